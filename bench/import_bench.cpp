// Converts a generated FB2 book and a generated EPUB book of the same text (20 MB of markup by default) with
// the program's importers, and the same files with `pandoc -t plain` in the same run. Prints both times and
// their ratio, and the length of both texts as a check that both read the whole book.
//
//   cmake --build build/dev --target import_bench && build/dev/bench/import_bench [megabytes] [runs]

#include "documents/ZipWriter.h"
#include "documents/formats/epub/EpubToText.h"
#include "documents/formats/html/MarkupSource.h"
#include "documents/formats/html/MarkupToText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace vocitor::documents;
using namespace Qt::Literals::StringLiterals;

namespace {

// Letters that word() draws from at random; every one of them takes two bytes in UTF-8, so the
// byte count of the generated markup grows faster than its character count.
const QString kConsonants = u"бвгджзклмнпрстфхцчшщ"_s;
const QString kVowels = u"аеиоуыэюя"_s;

// Builds one to four syllables of a consonant then a vowel, e.g. rng() % 4 == 2 gives three
// syllables and six letters; the caller's generator is advanced, so the order of calls fixes the
// whole book.
QString word(std::mt19937& rng)
{
    QString w;
    const int syllables = 1 + int(rng() % 4);
    for (int s = 0; s < syllables; ++s) {
        w += kConsonants[int(rng() % kConsonants.size())];
        w += kVowels[int(rng() % kVowels.size())];
    }
    return w;
}

// One paragraph of marked-up text: words with some emphasis, an entity and a reference.
QString paragraph(std::mt19937& rng)
{
    // Each paragraph has 20 to 79 words; the first check draws for every word, and the second
    // draws only when the first fails.
    QString p = u"<p>"_s;
    const int words = 20 + int(rng() % 60);
    for (int i = 0; i < words; ++i) {
        if (i) p += u' ';
        // About one word in 17 is wrapped in FB2 emphasis, and of the rest about one in 41 is
        // quoted with numeric character references and followed by named and numeric ones, so
        // importers must resolve both kinds.
        if (rng() % 17 == 0)
            p += u"<emphasis>"_s + word(rng) + u"</emphasis>"_s;
        else if (rng() % 41 == 0)
            p += u"&#171;"_s + word(rng) + u"&#187; &amp; &#8212;"_s;
        else
            p += word(rng);
    }
    // Every paragraph closes with a full stop, its end tag and a newline.
    return p + u".</p>\n"_s;
}

struct Book
{
    // Paragraph markup ready to paste, grouped by chapter; both writers below walk it in the same
    // order.
    QList<QList<QString>> chapters; // paragraphs per chapter
};

// The fixed seed gives the same text on every run and for both formats; chapters hold at most 300
// paragraphs, and the inner check stops mid-chapter once the UTF-8 size of the paragraphs reaches
// `bytes`, so the last paragraph may overshoot it; with `bytes` of zero or less no chapters are
// made.
Book makeBook(qsizetype bytes)
{
    std::mt19937 rng(20240613);
    Book book;
    qsizetype size = 0;
    while (size < bytes) {
        QList<QString> chapter;
        for (int i = 0; i < 300 && size < bytes; ++i) {
            chapter.append(paragraph(rng));
            size += chapter.last().toUtf8().size();
        }
        book.chapters.append(chapter);
    }
    return book;
}

// Emits one FictionBook document with a section per chapter titled by its 1-based number;
// paragraphs go in unchanged because they already use FB2's emphasis tag, and the text is
// converted to UTF-8 once at the end.
QByteArray fb2(const Book& book)
{
    QString s =
        u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/"
        "fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info><genre>prose"
        "</genre><author><first-name>Иван</first-name><last-name>Петров</last-name></author><book-title>"
        "Книга</book-title><lang>ru</lang></title-info></description>\n<body>\n"_s;
    for (qsizetype c = 0; c < book.chapters.size(); ++c) {
        s += u"<section><title><p>Глава "_s + QString::number(c + 1) + u"</p></title>\n"_s;
        for (const QString& p : book.chapters[c])
            s += p;
        s += u"</section>\n"_s;
    }
    return (s + u"</body></FictionBook>\n"_s).toUtf8();
}

// Packs the same chapters as an EPUB: the mimetype entry goes in first, each chapter becomes
// Text/cN.xhtml, and every chapter is listed in both the manifest and the spine in book order.
QByteArray epub(const Book& book)
{
    ZipWriter zip;
    zip.add(u"mimetype"_s, "application/epub+zip", false);
    zip.add(u"META-INF/container.xml"_s,
            "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:"
            "container\"><rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/"
            "oebps-package+xml\"/></rootfiles></container>");
    QString manifest, spine;
    for (qsizetype c = 0; c < book.chapters.size(); ++c) {
        const QString id = u"c"_s + QString::number(c + 1);
        QString x =
            u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
            "<head><title>"_s +
            id + u"</title><link rel=\"stylesheet\" href=\"../Styles/s.css\"/></head><body>\n<h1>Глава "_s +
            QString::number(c + 1) + u"</h1>\n"_s;
        for (const QString& p : book.chapters[c])
            x += QString(p).replace(u"emphasis>"_s, u"em>"_s);
        zip.add(u"OEBPS/Text/"_s + id + u".xhtml"_s, (x + u"</body></html>\n"_s).toUtf8());
        manifest += u"<item id=\""_s + id + u"\" href=\"Text/"_s + id +
                    u".xhtml\" media-type=\"application/xhtml+xml\"/>"_s;
        spine += u"<itemref idref=\""_s + id + u"\"/>"_s;
    }
    zip.add(u"OEBPS/Styles/s.css"_s, "p { text-indent: 1em }");
    zip.add(u"OEBPS/toc.ncx"_s,
            "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" "
            "version=\"2005-1\"><head/><docTitle><text>Книга</text></docTitle><navMap/></ncx>");
    const QString opf =
        u"<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" "
        "unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:opf=\"http://www.idpf.org/2007/opf\"><dc:title>Книга</dc:title><dc:creator "
        "opf:role=\"aut\">Иван Петров</dc:creator><dc:language>ru</dc:language><dc:identifier "
        "id=\"id\">bench</dc:identifier></metadata><manifest><item id=\"ncx\" href=\"toc.ncx\" "
        "media-type=\"application/x-dtbncx+xml\"/><item id=\"css\" href=\"Styles/s.css\" "
        "media-type=\"text/css\"/>"_s +
        manifest + u"</manifest><spine toc=\"ncx\">"_s + spine + u"</spine></package>"_s;
    zip.add(u"OEBPS/content.opf"_s, opf.toUtf8());
    // A failed finish yields an empty array, which main treats as a failure to write the books.
    return zip.finish().value_or(QByteArray());
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file gives an empty array rather than an error.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Best of `runs` for the program's importer, the file read included.
template <typename Convert> double timeOurs(int runs, qsizetype& length, Convert convert)
{
    // Keeps the fastest run in seconds; `length` is overwritten each run, so it holds the last
    // run's text length, and with zero runs the result stays 1e300 and `length` is untouched.
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        length = convert();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// A single run timed from before the process starts, so pandoc's start-up is counted; its output
// file is read only after the timer is taken.
double timePandoc(const QString& from, const QString& input, const QString& output, qsizetype& length)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(u"pandoc"_s, {u"-f"_s, from, u"-t"_s, u"plain"_s, u"-o"_s, output, input});
    // Waits without a timeout; a failed start, abnormal end or nonzero exit prints up to 500 bytes
    // of pandoc's error output and returns -1, leaving `length` unchanged.
    if (!process.waitForStarted() || !process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "pandoc -f %s failed: %s\n", qPrintable(from),
                     process.readAllStandardError().left(500).constData());
        return -1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    length = QString::fromUtf8(readFile(output)).size();
    return seconds;
}

// Sizes are printed in MiB, and a ratio above 1 means pandoc took longer than the program's
// importer.
void report(const char* format, qsizetype markupBytes, qsizetype fileBytes, double ours, qsizetype oursLength,
            double pandoc, qsizetype pandocLength)
{
    std::printf("%-5s markup %5.1f MB, file %5.1f MB   ours %7.3f s (%lld chars)   pandoc -t plain %8.3f s "
                "(%lld chars)   pandoc/ours %6.1f\n",
                format, markupBytes / 1048576.0, fileBytes / 1048576.0, ours,
                static_cast<long long>(oursLength), pandoc, static_cast<long long>(pandocLength),
                pandoc / ours);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Not clamped: an argument that is not a number gives zero megabytes and thus a book with no
    // chapters.
    const qsizetype megabytes = args.size() > 1 ? args[1].toLongLong() : 20;
    const int runs = args.size() > 2 ? args[2].toInt() : 3;
    // Exits before any book is built when there is nothing to compare against.
    if (QStandardPaths::findExecutable(u"pandoc"_s).isEmpty()) {
        std::fprintf(stderr, "pandoc is not installed: no reference to compare with\n");
        return 1;
    }
    QTemporaryDir dir;
    // The requested size counts paragraph markup only; titles, headers and archive structure come
    // on top.
    const Book book = makeBook(megabytes * 1024 * 1024);
    const QString fb2Path = dir.filePath(u"book.fb2"_s);
    const QString epubPath = dir.filePath(u"book.epub"_s);
    const QByteArray fb2Bytes = fb2(book);
    const QByteArray epubBytes = epub(book);
    if (epubBytes.isEmpty() || !writeFile(fb2Path, fb2Bytes) || !writeFile(epubPath, epubBytes)) {
        std::fprintf(stderr, "cannot write the books\n");
        return 1;
    }

    qsizetype oursLength = 0, pandocLength = 0;
    // The timed lambda includes reading the file, decoding the markup and converting it.
    const double oursFb2 = timeOurs(runs, oursLength, [&] {
        return MarkupToText::convert(MarkupSource::decode(readFile(fb2Path))).text.size();
    });
    const double pandocFb2 = timePandoc(u"fb2"_s, fb2Path, dir.filePath(u"fb2.txt"_s), pandocLength);
    report("FB2", fb2Bytes.size(), fb2Bytes.size(), oursFb2, oursLength, pandocFb2, pandocLength);

    const double oursEpub =
        timeOurs(runs, oursLength, [&] { return EpubToText::convert(readFile(epubPath), true).text.size(); });
    const double pandocEpub = timePandoc(u"epub"_s, epubPath, dir.filePath(u"epub.txt"_s), pandocLength);
    // The FB2 markup size is passed as the book's markup for EPUB too, beside the zip file's own
    // size.
    report("EPUB", fb2Bytes.size(), epubBytes.size(), oursEpub, oursLength, pandocEpub, pandocLength);
    // The status reflects only whether pandoc succeeded; the importer's lengths and times never
    // make it fail.
    return pandocFb2 < 0 || pandocEpub < 0 ? 1 : 0;
}
