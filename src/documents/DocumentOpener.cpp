/*
 * Opens a file by name into a QTextDocument and reports the result in an OpenResult. open()
 * resolves the path, then tries the external converter list before any built-in reader, then picks
 * a reader by extension and sometimes by the leading bytes: .vok, zipped .epub/.docx, binary .doc,
 * RTF, or a decoded text that may still be markup. Readers that return an ImportResult go through
 * takeImport, which enforces the character limit; errors go through refuse, which sets the status
 * and reason and shows one message. Successful paths reset the document's modified flag.
 */
#include "documents/DocumentOpener.h"

#include "common/Interaction.h"
#include "common/ProcessRunner.h"
#include "common/TextCodec.h"
#include "documents/ConverterList.h"
#include "documents/DocumentNames.h"
#include "documents/PlainText.h"
#include "documents/formats/doc/DocToText.h"
#include "documents/formats/docx/DocxToText.h"
#include "documents/formats/epub/EpubToText.h"
#include "documents/formats/html/MarkupToText.h"
#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/vok/VokReader.h"
#include "documents/formats/zip/InMemoryZip.h"
#include "i18n/FormatMsg.h"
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

// 1 GiB: larger .vok, .epub and .docx files are refused by size before any byte is read into
// memory.
constexpr qint64 MaxContainerBytes = qint64(1) << 30;

/// Strictly valid UTF-8, a leading byte-order mark skipped.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    // Only a UTF-8 mark is skipped; any invalid sequence makes the whole output count as
    // unreadable.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    return TextCodec::decodeUtf8Strict(bytes);
}

/// Why an import gave no text, in the words of the message that says so.
QString reasonFor(const ImportResult& imported, qsizetype maxChars)
{
    const QString& part = imported.errorDetail;
    // Errors not listed here, such as NoConverter or Cancelled, give an empty reason.
    switch (imported.error) {
    case ImportError::Damaged:
        return part.isEmpty() ? i18n::msg(u"Msg_FileDamaged")
                              : i18n::formatMsg(i18n::msg(u"Msg_FilePartDamaged"), {part});
    case ImportError::MissingPart:
        return i18n::formatMsg(i18n::msg(u"Msg_FilePartMissing"), {part});
    case ImportError::PartTooLarge:
        return i18n::formatMsg(i18n::msg(u"Msg_FilePartTooLarge"), {part});
    case ImportError::TooLong:
        return i18n::formatMsg(i18n::msg(u"Msg_TextTooLong"), {qint64(maxChars)});
    case ImportError::TooDeep:
        return i18n::formatMsg(i18n::msg(u"Msg_RtfTooDeep"), {RtfReader::depthLimit()});
    default:
        return {};
    }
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
    // A relative name is taken from startDir, not from the process's current folder.
    if (QDir::isRelativePath(path)) path = QDir(startDir).filePath(path);
    // Fallback for a name written with backslashes that does not exist as given: "sub\a.txt" is
    // retried as "sub/a.txt" and used only if that file exists.
    if (path.contains(u'\\') && !QFileInfo::exists(path)) {
        QString slashed = name;
        slashed.replace(u'\\', u'/');
        if (QDir::isRelativePath(slashed)) slashed = QDir(startDir).filePath(slashed);
        if (QFileInfo::exists(slashed)) path = slashed;
    }
    return QFileInfo(path).absoluteFilePath();
}

OpenResult DocumentOpener::open(const QString& name, QTextDocument& document) const
{
    OpenResult result;
    // An empty name leaves both the document and the result's status untouched.
    if (name.isEmpty()) return result;
    const QString path = resolvePath(name, m_options.startDir);
    result.path = path;
    if (!QFileInfo(path).isFile()) {
        document.clear();
        document.setModified(false);
        result.status = OpenResult::Status::Missing;
        return result;
    }
    // Converters come first, so a converter line for a built-in extension replaces its built-in
    // reader whenever its program exists.
    if (openConverted(path, document, result)) return result;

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
    if (extension == QLatin1String(".epub") || extension == QLatin1String(".docx")) {
        // A container over the limit is refused with the file's own name as the part that is too
        // large.
        if (file.size() > MaxContainerBytes) {
            ImportResult tooLarge;
            tooLarge.error = ImportError::PartTooLarge;
            tooLarge.errorDetail = QFileInfo(path).fileName();
            refuse(tooLarge, result);
            return result;
        }
        const QByteArray container = file.readAll();
        takeImport(extension == QLatin1String(".epub")
                       ? EpubToText::convert(container, m_options.importPictures, m_options.maxImportChars)
                       : DocxToText::convert(container, m_options.importPictures, m_options.maxImportChars),
                   document, result);
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    bool rtf = extension == QLatin1String(".rtf");
    if (extension == QLatin1String(".doc")) {
        // A .doc starting with these five bytes goes to the external Word converter instead of
        // being read here.
        if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1")) {
            openWord(path, document, result);
            return result;
        }
        // A .doc that is RTF inside opens formatted; any other is plain text.
        rtf = bytes.startsWith("{\\rtf");
    }
    // A file named .rtf that is not RTF is shown as the text it is.
    if (rtf && RtfReader::isRtf(bytes) && RtfReader::nestsTooDeep(bytes)) {
        ImportResult tooDeep;
        tooDeep.error = ImportError::TooDeep;
        refuse(tooDeep, result);
        return result;
    }
    // When an RTF file fails to read, the same bytes fall through to openText and are shown as
    // text.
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
    const ConverterList list =
        ConverterList::load(m_options.startDir + QStringLiteral("profiles/aliens.lst"));
    const Converter* converter = list.find(DocumentNames::extensionOf(path));
    if (!converter) return false;
    // Only the first line for the extension counts; when its program is missing the file is read as usual.
    const QString program = ConverterList::programPath(*converter, m_options.startDir);
    if (program.isEmpty()) return false;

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
    // Cancelling returns true so open() stops, and the document is left as it was.
    if (run.status == ProcessResult::Status::Cancelled) {
        result.status = OpenResult::Status::Cancelled;
        return true;
    }
    // A converter that did not start is reported, but its missing output still leads to the
    // placeholder text below, so the tab opens showing it.
    if (run.notStarted()) reportCannotExecute(run.commandLine);

    QString text;
    QFile file(output);
    if (!file.exists()) {
        text = noConverterOutputText();
    } else if (!file.open(QIODevice::ReadOnly)) {
        text = unreadableConverterOutputText();
    } else {
        const std::optional<QString> decoded = utf8Text(file.readAll());
        // Output must be strict UTF-8; another encoding shows the same fixed text as an output
        // that cannot be opened.
        text = decoded ? *decoded : unreadableConverterOutputText();
    }
    // Converted output is always plain text: the document is never rich and gets no bookmarks or
    // pictures.
    document.setPlainText(text);
    document.setModified(false);
    result.status = OpenResult::Status::Opened;
    result.rich = false;
    return true;
}

void DocumentOpener::openVok(const QString& path, QTextDocument& document, OpenResult& result) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.clear();
        result.status = OpenResult::Status::Missing;
        return;
    }
    ImportResult read;
    // On a refusal the document is not cleared here, and status, already set to Opened by open(),
    // is changed only by refuse().
    if (file.size() > MaxContainerBytes) {
        read.error = ImportError::PartTooLarge;
        read.errorDetail = QFileInfo(path).fileName();
    } else {
        read = VokReader::read(file.readAll(), document, m_options.importPictures);
    }
    if (!read.ok()) {
        refuse(read, result);
        return;
    }
    document.setModified(false);
    result.rich = true;
    // Only a successful .vok read sets both bookmarks and pictures; a refusal above leaves them
    // empty.
    result.bookmarks = read.bookmarks;
    result.pictures = std::move(read.pictures);
}

void DocumentOpener::openWord(const QString& path, QTextDocument& document, OpenResult& result) const
{
    ImportResult imported = DocToText::convert(path, m_options.importPictures, m_options.stop);
    if (imported.error == ImportError::Cancelled) {
        result.status = OpenResult::Status::Cancelled;
        return;
    }
    if (imported.error == ImportError::NoConverter) {
        reportCannotExecute(ProcessRunner::displayCommand(
            QStringLiteral("antiword"), {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), path}));
    }
    // A converter that failed gives an empty text, as there is nothing better to show.
    takeImport(std::move(imported), document, result);
}

void DocumentOpener::refuse(const ImportResult& imported, OpenResult& result) const
{
    result.status = OpenResult::Status::Unreadable;
    // result.path was set by open() before any reader runs, so the message always names the
    // resolved file.
    result.reason = reasonFor(imported, m_options.maxImportChars);
    Interaction::instance().message(
        QStringLiteral("Msg_CannotOpen"),
        i18n::formatMsg(i18n::msg(u"Msg_CannotOpen"), {result.path, result.reason}),
        common::MessageKind::Error);
}

void DocumentOpener::takeImport(ImportResult imported, QTextDocument& document, OpenResult& result) const
{
    // The limit turns an otherwise successful import into TooLong and drops its text, so an
    // oversized text is refused as a whole, not shown cut off.
    if (imported.ok() && imported.text.size() > m_options.maxImportChars) {
        imported.error = ImportError::TooLong;
        imported.text.clear();
    }
    switch (imported.error) {
    case ImportError::Damaged:
    case ImportError::MissingPart:
    case ImportError::PartTooLarge:
    case ImportError::TooLong:
    case ImportError::TooDeep:
        refuse(imported, result);
        return;
    // Other errors, NoConverter among them, fall through and show the text as it is, often empty.
    default:
        break;
    }
    document.setPlainText(imported.text);
    document.setModified(false);
    result.rich = false;
    // Bookmarks already in the result are kept when the import brought none.
    if (!imported.bookmarks.isEmpty()) result.bookmarks = imported.bookmarks;
    result.pictures = std::move(imported.pictures);
}

void DocumentOpener::openText(const QString& path, QByteArrayView bytes, QTextDocument& document,
                              OpenResult& result) const
{
    // The extra DOS and KOI8 guesses are offered only for .txt files; other text extensions get
    // the basic detection.
    const bool dosAndKoi8 = DocumentNames::extensionOf(path) == QLatin1String(".txt");
    const std::optional<PlainText::Decoded> decoded =
        PlainText::decode(bytes, m_options.heuristic, dosAndKoi8);
    if (!decoded) {
        Interaction::instance().message(QStringLiteral("Msg_BadEncoding"),
                                        u'"' + path + QStringLiteral("\"\n") + i18n::msg(u"Msg_BadEncoding"),
                                        common::MessageKind::Error);
        result.status = OpenResult::Status::BadEncoding;
        // On a bad encoding the document is left untouched and nothing further is tried.
        return;
    }
    static const QStringList markup{".htm", ".html", ".shtml", ".fb2"};
    const QString extension = DocumentNames::extensionOf(path);
    if (markup.contains(extension)) {
        MarkupOptions options;
        // FB2 is read as markup but not as a web page; the other three extensions are.
        options.webPage = extension != QLatin1String(".fb2");
        options.noteTemplate = m_options.noteTemplate;
        options.importPictures = m_options.importPictures;
        options.pagePath = path;
        options.maxChars = m_options.maxImportChars;
        takeImport(MarkupToText::convert(decoded->text, options), document, result);
        return;
    }
    document.setPlainText(decoded->text);
    document.setModified(false);
    result.rich = false;
    // Only this plain-text path records the decoded encoding and whether a byte-order mark was
    // present; markup, converted and rich documents leave plainText unset.
    result.plainText = TextSource{decoded->encoding, decoded->hadMark};
}

} // namespace vocitor::documents
