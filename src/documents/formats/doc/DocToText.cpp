#include "documents/formats/doc/DocToText.h"

#include "common/ProcessRunner.h"
#include "common/TextCodec.h"
#include "documents/formats/doc/DocToHtml.h"
#include "documents/formats/html/MarkupSource.h"
#include "documents/formats/html/MarkupToText.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;
using common::ProcessResult;
using common::ProcessRunner;

constexpr int kTimeoutMs = 60 * 1000;

struct TextConverter
{
    const char* program;
    QStringList options; // given before the document's path
};

// Text in the converter's UTF-8, its line ends made CR LF.
QString textOf(const QByteArray& output)
{
    QString text = vocitor::common::TextCodec::decode(output, vocitor::common::Encoding::Utf8);
    text.replace("\r\n"_L1, "\n"_L1);
    text.replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    text.replace("\n"_L1, "\r\n"_L1);
    return text;
}

// The office's page, read as the page of a word processor on Windows: the office breaks long paragraphs
// into lines at a space and ends its lines with a bare LF, which the markup reader drops; as CR LF the
// break reads as the space it replaced.
QString officePageSource(const QByteArray& bytes)
{
    QString source = MarkupSource::decode(bytes);
    source.replace("\r\n"_L1, "\n"_L1);
    source.replace("\n"_L1, "\r\n"_L1);
    return source;
}

ImportResult cancelled(const QString& path)
{
    ImportResult result;
    result.error = ImportError::Cancelled;
    result.errorDetail = u"stopped while converting "_s + path;
    return result;
}

} // namespace

ImportResult DocToText::convert(const QString& documentPath, bool importPictures,
                                const std::atomic_bool* stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    ImportResult result;
    const QString absolute = QFileInfo(documentPath).absoluteFilePath();
    if (stopped()) return cancelled(absolute);
    bool anyConverter = false;

    if (!DocToHtml::program().isEmpty()) {
        anyConverter = true;
        // The office names the page and its pictures after the document and writes the pictures' names into
        // the page as URLs ("My%20book_html_1.png"), so a copy under a plain name is converted: the names in
        // the page are then the names on disk.
        QTemporaryDir folder;
        const QString copy = folder.filePath(u"document.doc"_s);
        const QString page = folder.isValid() && QFile::copy(absolute, copy)
                                 ? DocToHtml::convert(copy, folder.path(), stop)
                                 : QString();
        if (stopped()) return cancelled(absolute);
        QFile file(page);
        if (!page.isEmpty() && file.open(QIODevice::ReadOnly)) {
            MarkupOptions options;
            options.webPage = true; // the office writes its style sheet into the page
            options.importPictures = importPictures;
            options.pagePath = page;
            return MarkupToText::convert(officePageSource(file.readAll()), options);
        }
    }

    // Without line wrapping (-w 0, -w), so that a paragraph stays one line.
    const TextConverter converters[] = {
        {"antiword", {u"-m"_s, u"UTF-8.txt"_s, u"-w"_s, u"0"_s}},
        {"catdoc", {u"-d"_s, u"utf-8"_s, u"-w"_s}},
    };
    for (const TextConverter& converter : converters) {
        const QString program = ProcessRunner::findProgram(QString::fromLatin1(converter.program));
        if (program.isEmpty()) continue;
        anyConverter = true;
        ProcessRunner runner;
        runner.setTimeout(kTimeoutMs);
        runner.setStopFlag(stop);
        const ProcessResult run = runner.run(program, QStringList(converter.options) << absolute);
        if (run.status == ProcessResult::Status::Cancelled || stopped()) return cancelled(absolute);
        if (run.ok() && !run.standardOutput.trimmed().isEmpty()) {
            result.text = textOf(run.standardOutput);
            return result;
        }
    }
    result.error = anyConverter ? ImportError::ConverterFailed : ImportError::NoConverter;
    result.errorDetail = anyConverter ? u"no converter could read "_s + absolute
                                      : u"neither LibreOffice nor antiword nor catdoc is installed"_s;
    return result;
}

} // namespace vocitor::documents
