// Loads 1 MB of generated RTF (Cyrillic in \'hh and \uN, character formats, bulleted paragraphs, a table now
// and then, a picture) into a QTextDocument with the program's RTF reader, and compares the time with reading
// the same bytes from the file, and with loading plain text of the same length into a QTextDocument. Also
// writes the loaded document back as RTF.
//
//   cmake --build build/dev --target rtf_bench && build/dev/bench/rtf_bench [runs] [copy-of-the-input.rtf]

#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/rtf/RtfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace vocitor::documents;

namespace {

// below(n) returns 0 … n−1 by taking the Mersenne Twister output modulo n, so n must not be zero.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    unsigned below(unsigned n) { return unsigned(m_rng() % n); }

private:
    std::mt19937 m_rng;
};

// Windows-1251 bytes of lower-case Cyrillic letters, as editors write them with \'hh.
QByteArray cyrillicWord(Generator& g)
{
    QByteArray word;
    const unsigned letters = 2 + g.below(8);
    for (unsigned i = 0; i < letters; ++i) {
        // The byte lies in 0xE0 … 0xFF, so the hex form always has two digits. For example, 0xE5
        // is written as \'e5.
        const unsigned byte = 0xE0 + g.below(32);
        word += "\\'" + QByteArray::number(byte, 16);
    }
    return word;
}

QByteArray unicodeWord(Generator& g)
{
    QByteArray word;
    const unsigned letters = 2 + g.below(8);
    for (unsigned i = 0; i < letters; ++i)
        word += "\\u" + QByteArray::number(0x430 + g.below(32)) + '?';
    return word;
}

QByteArray paragraph(Generator& g)
{
    QByteArray text;
    // A paragraph has 20 to 79 words. One in ten is bold, one italic, one in colour 1 and one the
    // ASCII "word". The other six are split between the two encodings, and one word in twelve is
    // followed by a comma.
    const unsigned words = 20 + g.below(60);
    for (unsigned i = 0; i < words; ++i) {
        switch (g.below(10)) {
        case 0:
            text += "{\\b " + cyrillicWord(g) + "}";
            break;
        case 1:
            text += "\\i " + cyrillicWord(g) + "\\i0";
            break;
        case 2:
            text += "{\\cf1 " + unicodeWord(g) + "}";
            break;
        case 3:
            text += "word";
            break;
        default:
            text += (g.below(2) ? cyrillicWord(g) : unicodeWord(g));
            break;
        }
        text += g.below(12) == 0 ? ", " : " ";
    }
    return text;
}

QByteArray makeRtf(Generator& g, qsizetype size)
{
    // The header declares code page 1251, font 0 with charset 204 and font 1. The colour table
    // starts with an empty entry, so \cf1 selects the red one.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl ;\\red192\\green0\\blue0;}\\uc1\r\n";
    // The picture group comes once, before all paragraphs, so every generated file holds exactly
    // one picture.
    rtf += "{\\pict\\pngblip\\picwgoal300\\pichgoal300 "
           "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a73000000104944415478"
           "9c63f8cfc000440c100a001fee03fd8b5f14d40000000049454e44ae426082}\\par\r\n";
    // Of the 20 kinds, kind 0 is a 4-row, 3-cell table, kinds 1–3 a bulleted paragraph, kind 4 a
    // justified one, and the rest plain. The loop stops only after passing the size, so the file
    // ends up somewhat larger.
    while (rtf.size() < size) {
        const unsigned kind = g.below(20);
        if (kind == 0) {
            rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\r\n";
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 3; ++c)
                    rtf += "\\pard\\intbl " + cyrillicWord(g) + "\\cell ";
                rtf += "\\row\r\n";
            }
            rtf += "\\pard\r\n";
        } else if (kind < 4) {
            // Each bulleted paragraph carries its own bullet text and numbering group with a
            // hanging indent. The trailing \pard resets the formatting, so the indent does not
            // leak into the next paragraph.
            rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-"
                   "360\\li720 " +
                   paragraph(g) + "\\par\\pard\r\n";
        } else {
            rtf += (kind == 4 ? "\\qj " : "") + paragraph(g) + "\\par\r\n";
        }
    }
    rtf += "}";
    return rtf;
}

// The median is taken on a sorted copy. With an even count it is the upper middle value, for
// example index 2 of 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Without a platform set by the user, the offscreen one lets the application start without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    Generator generator(20240601);
    const QByteArray rtf = makeRtf(generator, 1 << 20);
    QTemporaryDir dir;
    // With a second argument, the generated RTF is written to that path and kept. Otherwise it
    // goes to the temporary folder.
    const QString path =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.rtf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    std::vector<double> plainRead, rtfRead, plainLoad, rtfWrite;
    QString text;
    qsizetype characters = 0;
    QByteArray written;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;

        timer.start();
        QFile raw(path);
        raw.open(QIODevice::ReadOnly);
        const QByteArray bytes = raw.readAll();
        plainRead.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QTextDocument document;
        // The RTF time includes opening and reading the file, so it compares directly with the
        // plain read above.
        if (!RtfReader().read(file.readAll(), &document)) {
            std::fprintf(stderr, "the RTF was not read\n");
            return 1;
        }
        rtfRead.push_back(timer.nsecsElapsed() / 1e6);
        characters = document.characterCount();
        // The raw text is taken only in the first run and then reused for the plain-text load in
        // every run.
        if (text.isEmpty()) text = document.toRawText();

        timer.restart();
        QTextDocument plain;
        plain.setPlainText(text);
        plainLoad.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        written = RtfWriter().write(document);
        rtfWrite.push_back(timer.nsecsElapsed() / 1e6);
        // If the plain read returned a different number of bytes than were generated, the program
        // exits with 1.
        if (bytes.size() != rtf.size()) return 1;
    }

    // Each figure is the median of its own measurements, so the ratios can combine values from
    // different runs.
    const double read = median(rtfRead);
    std::printf("RTF input: %lld bytes, %lld characters in the document, %d runs (medians)\n",
                static_cast<long long>(rtf.size()), static_cast<long long>(characters), runs);
    std::printf("plain file read:              %9.3f ms\n", median(plainRead));
    std::printf("RTF read into QTextDocument:  %9.3f ms  (%.0fx the file read)\n", read,
                read / median(plainRead));
    std::printf("same text as plain text:      %9.3f ms  (RTF read is %.1fx this)\n", median(plainLoad),
                read / median(plainLoad));
    std::printf("RTF written back:             %9.3f ms  (%lld bytes)\n", median(rtfWrite),
                static_cast<long long>(written.size()));
    return 0;
}
