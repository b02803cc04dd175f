#include "documents/formats/doc/DocToText.h"

#include "common/TextCodec.h"
#include "documents/formats/doc/ConverterProcess.h"
#include "documents/formats/doc/DocToHtml.h"
#include "documents/formats/html/MarkupSource.h"
#include "documents/formats/html/MarkupToText.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;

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

} // namespace

ImportResult DocToText::convert(const QString& documentPath, bool importPictures)
{
    ImportResult result;
    const QString absolute = QFileInfo(documentPath).absoluteFilePath();
    bool anyConverter = false;

    if (!DocToHtml::program().isEmpty()) {
        anyConverter = true;
        QTemporaryDir folder;
        const QString page = folder.isValid() ? DocToHtml::convert(absolute, folder.path()) : QString();
        QFile file(page);
        if (!page.isEmpty() && file.open(QIODevice::ReadOnly)) {
            MarkupOptions options;
            options.webPage = true; // the office writes its style sheet into the page
            options.importPictures = importPictures;
            options.pagePath = page;
            return MarkupToText::convert(MarkupSource::decode(file.readAll()), options);
        }
    }

    // Without line wrapping (-w 0, -w), so that a paragraph stays one line.
    const TextConverter converters[] = {
        {"antiword", {u"-m"_s, u"UTF-8.txt"_s, u"-w"_s, u"0"_s}},
        {"catdoc", {u"-d"_s, u"utf-8"_s, u"-w"_s}},
    };
    for (const TextConverter& converter : converters) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(converter.program));
        if (program.isEmpty()) continue;
        anyConverter = true;
        const ConverterProcess::Outcome outcome =
            ConverterProcess::run(program, QStringList(converter.options) << absolute, kTimeoutMs);
        if (outcome.finished && outcome.exitCode == 0 && !outcome.output.trimmed().isEmpty()) {
            result.text = textOf(outcome.output);
            return result;
        }
    }
    result.error = anyConverter ? ImportError::ConverterFailed : ImportError::NoConverter;
    result.errorDetail = anyConverter ? u"no converter could read "_s + absolute
                                      : u"neither LibreOffice nor antiword nor catdoc is installed"_s;
    return result;
}

} // namespace vocitor::documents
