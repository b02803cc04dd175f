// Opens and saves a 20 MB UTF-8 text and a 20 MB Windows-1251 text as the program does (encoding detection
// with the code-page heuristic on, decoding, loading into a QTextDocument; writing in the same encoding
// through a temporary file), and compares each step with reading or writing the same bytes with a plain file
// access in the same run.
//
//   cmake --build build/dev --target documents_bench && build/dev/bench/documents_bench [runs] [megabytes]

#include "common/TextCodec.h"
#include "documents/DocumentOpener.h"
#include "documents/DocumentSaver.h"
#include "documents/PlainText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace vocitor;
using namespace vocitor::documents;

namespace {

/// Lines of Russian-like words with punctuation, about `bytes` long once written in UTF-8 (`utf8`) or in a
/// single-byte code page.
QString generateText(qsizetype bytes, bool utf8Size)
{
    std::mt19937 rng(20261213);
    QString text;
    text.reserve(bytes / 2 + 1024);
    qsizetype utf8 = 0;
    while (utf8 < bytes) {
        const int words = 6 + int(rng() % 10);
        for (int w = 0; w < words; ++w) {
            const int letters = 2 + int(rng() % 9);
            for (int l = 0; l < letters; ++l)
                text += QChar(0x0430 + int(rng() % 32));
            utf8 += (utf8Size ? 2 : 1) * letters + 1;
            text += (rng() % 12 == 0) ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral(".\r\n");
        utf8 += 3;
    }
    return text;
}

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QByteArray plainRead(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void plainWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void row(const char* what, double ms, double reference)
{
    std::printf("  %-44s %9.1f ms   x%.1f\n", what, ms, ms / reference);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const qsizetype megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir;

    struct Case
    {
        const char* name;
        common::Encoding encoding;
    };
    for (const Case& c :
         {Case{"UTF-8 (no mark)", common::Encoding::Utf8}, Case{"Windows-1251", common::Encoding::Ansi}}) {
        const QString text = generateText(megabytes << 20, c.encoding == common::Encoding::Utf8);
        // The UTF-8 file is written without a mark, so that the heuristic has to find it.
        const QByteArray bytes = common::TextCodec::encode(text, c.encoding, false);
        const QString path = dir.filePath(QStringLiteral("book.txt"));
        plainWrite(path, bytes);
        std::printf("%s: %.1f MB, %lld characters, median of %d runs\n", c.name, bytes.size() / 1048576.0,
                    static_cast<long long>(text.size()), runs);

        const double read = medianMs(runs, [&] { (void)plainRead(path); });
        row("plain file read (reference)", read, read);
        row("read + detect + decode",
            medianMs(runs,
                     [&] {
                         const auto decoded = PlainText::decode(plainRead(path), true, true);
                         if (!decoded || decoded->text.size() != text.size())
                             std::printf("  wrong decoding!\n");
                     }),
            read);
        QTextDocument document;
        const double load = medianMs(runs, [&] { document.setPlainText(text); });
        row("QTextDocument::setPlainText alone (Qt's part)", load, read);
        const DocumentOpener opener({dir.path() + u'/', true, false, nullptr});
        const double open = medianMs(runs, [&] { opener.open(path, document); });
        row("open into a QTextDocument", open, read);
        std::printf("  %-44s %9s      x%.2f\n", "open against read + setPlainText", "", open / (read + load));

        const QString target = dir.filePath(QStringLiteral("saved.txt"));
        const QByteArray written = PlainText::encode(PlainText::documentText(document), c.encoding);
        const double write = medianMs(runs, [&] { plainWrite(target, written); });
        row("plain file write (reference)", write, write);
        row("document text to bytes",
            medianMs(runs, [&] { (void)PlainText::encode(PlainText::documentText(document), c.encoding); }),
            write);
        row("save from the QTextDocument",
            medianMs(runs, [&] { DocumentSaver::savePlainText(document, target, c.encoding); }), write);
        std::printf("\n");
    }
    return 0;
}
