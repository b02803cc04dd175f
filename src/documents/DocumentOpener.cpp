#include "documents/DocumentOpener.h"

#include "common/Interaction.h"
#include "common/ProcessRunner.h"
#include "common/TextCodec.h"
#include "documents/ConverterList.h"
#include "documents/DocumentNames.h"
#include "documents/PlainText.h"
#include "documents/ZipReader.h"
#include "documents/formats/rtf/RtfReader.h"
#include "i18n/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

namespace vocitor::documents {

using common::Interaction;
using common::ProcessResult;
using common::ProcessRunner;
namespace TextCodec = common::TextCodec;

namespace {

void reportCannotExecute(const QString& commandLine)
{
    Interaction::instance().message(QStringLiteral("Msg_CannotExecute"),
                                    i18n::msg(u"Msg_CannotExecute") + u' ' + commandLine,
                                    common::MessageKind::Error);
}

/// Strictly valid UTF-8, a leading byte-order mark skipped.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return TextCodec::decodeUtf8Strict(bytes);
}

} // namespace

QString DocumentOpener::noConverterOutputText()
{
    return QStringLiteral("ENCRYPTED OR UNKNOWN FORMAT");
}

QString DocumentOpener::unreadableConverterOutputText()
{
    // The letter before the last "T" is the Cyrillic "Х": documents and scripts compare with this very text.
    return QStringLiteral("ERROR EXTRACTING TE\u0425T");
}

QString DocumentOpener::resolvePath(const QString& name, const QString& startDir)
{
    QString path = name;
    if (QDir::isRelativePath(path))
        path = QDir(startDir).filePath(path);
    if (path.contains(u'\\') && !QFileInfo::exists(path)) {
        QString slashed = name;
        slashed.replace(u'\\', u'/');
        if (QDir::isRelativePath(slashed))
            slashed = QDir(startDir).filePath(slashed);
        if (QFileInfo::exists(slashed))
            path = slashed;
    }
    return QFileInfo(path).absoluteFilePath();
}

OpenResult DocumentOpener::open(const QString& name, QTextDocument& document) const
{
    OpenResult result;
    if (name.isEmpty())
        return result;
    const QString path = resolvePath(name, m_options.startDir);
    result.path = path;
    if (!QFileInfo(path).isFile()) {
        document.clear();
        document.setModified(false);
        result.status = OpenResult::Status::Missing;
        return result;
    }
    if (openConverted(path, document, result))
        return result;

    const QString extension = DocumentNames::extensionOf(path);
    result.status = OpenResult::Status::Opened;
    if (extension == QLatin1String(".vok")) {
        openVok(path, document, result);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.clear();
        result.status = OpenResult::Status::Missing;
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    bool rtf = extension == QLatin1String(".rtf");
    if (extension == QLatin1String(".doc")) {
        // Word's own format is not imported yet: such a file comes in as plain text, like web pages and
        // e-books for now. A .doc that is RTF inside opens formatted.
        rtf = bytes.startsWith("{\\rtf");
    }
    // A file named .rtf that is not RTF is shown as the text it is.
    if (rtf && RtfReader().read(bytes, &document)) {
        result.rich = true;
        document.setModified(false);
        return result;
    }
    openText(path, bytes, document, result);
    return result;
}

bool DocumentOpener::openConverted(const QString& path, QTextDocument& document, OpenResult& result) const
{
    const ConverterList list = ConverterList::load(m_options.startDir + QStringLiteral("profiles/aliens.lst"));
    const Converter* converter = list.find(DocumentNames::extensionOf(path));
    if (!converter)
        return false;
    // Only the first line for the extension counts; when its program is missing the file is read as usual.
    const QString program = ConverterList::programPath(*converter, m_options.startDir);
    if (program.isEmpty())
        return false;

    // The converter writes into a folder of its own, so that neither the source nor a text file lying next
    // to it can be taken for its output, and nothing the converter leaves behind stays.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        reportCannotExecute(ProcessRunner::displayCommand(program, converter->arguments));
        return false;
    }
    const QString output = folder.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".txt"));
    ProcessRunner runner;
    runner.setWorkingDirectory(folder.path());
    runner.setStopFlag(m_options.stop);
    const ProcessResult run = runner.run(program, ConverterList::arguments(*converter, path, output));
    if (run.status == ProcessResult::Status::Cancelled) {
        result.status = OpenResult::Status::Cancelled;
        return true;
    }
    if (run.notStarted())
        reportCannotExecute(run.commandLine);

    QString text;
    QFile file(output);
    if (!file.exists()) {
        text = noConverterOutputText();
    } else if (!file.open(QIODevice::ReadOnly)) {
        text = unreadableConverterOutputText();
    } else {
        const std::optional<QString> decoded = utf8Text(file.readAll());
        text = decoded ? *decoded : unreadableConverterOutputText();
    }
    document.setPlainText(text);
    document.setModified(false);
    result.status = OpenResult::Status::Opened;
    result.rich = false;
    return true;
}

void DocumentOpener::openVok(const QString& path, QTextDocument& document, OpenResult& result) const
{
    // A damaged document opens empty and without a message, as an empty page is all there is to show.
    document.clear();
    result.rich = true;
    result.bookmarks = QString();
    ZipReader zip;
    if (zip.openFile(path)) {
        if (const std::optional<QByteArray> entry = zip.read(zip.findEnding(u".content"))) {
            const QString content = TextCodec::decode(*entry, common::Encoding::Utf8);
            VokContent::Parsed parsed = VokContent::parse(content, m_options.importPictures);
            // The rich text is 7-bit RTF; anything else in it is taken in the ANSI code page.
            RtfReader().read(TextCodec::encodeAnsi(parsed.rtf), &document);
            result.bookmarks = parsed.bookmarks;
            result.pictures = std::move(parsed.pictures);
        }
    }
    document.setModified(false);
}

void DocumentOpener::openText(const QString& path, QByteArrayView bytes, QTextDocument& document,
                              OpenResult& result) const
{
    const bool dosAndKoi8 = DocumentNames::extensionOf(path) == QLatin1String(".txt");
    const std::optional<PlainText::Decoded> decoded = PlainText::decode(bytes, m_options.heuristic, dosAndKoi8);
    if (!decoded) {
        Interaction::instance().message(QStringLiteral("Msg_BadEncoding"),
                                        u'"' + path + QStringLiteral("\"\n") + i18n::msg(u"Msg_BadEncoding"),
                                        common::MessageKind::Error);
        result.status = OpenResult::Status::BadEncoding;
        return;
    }
    document.setPlainText(decoded->text);
    document.setModified(false);
    result.rich = false;
}

} // namespace vocitor::documents
