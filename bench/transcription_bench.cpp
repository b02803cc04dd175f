// Russian text into IPA: 1 MB of real Russian text (the fortunes-ru package), a stress capital on one
// vowel of every second word, against a plain pass over the same text that looks each letter up in a
// table and appends its IPA sign to one string, in the same run. Target: at most 100 times the plain pass.
//
//   cmake --build build/dev --target transcription_bench && nice -n 19 build/dev/bench/transcription_bench
//   [runs]

#include "BenchSupport.h"
#include "phonetics/RussianTranscription.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstdio>

using vocitor::bench::bestMs;

namespace {

const QString Folder = QStringLiteral("/usr/share/games/fortunes/ru");

/// The first megabyte (UTF-8 bytes) of the fortune files, in name order.
QString realText()
{
    QByteArray bytes;
    const QStringList names = QDir(Folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name.endsWith(u".dat") || name.endsWith(u".u8")) continue;
        QFile file(QDir(Folder).filePath(name));
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
        if (bytes.size() >= 1 << 20) break;
    }
    bytes.truncate(1 << 20);
    return QString::fromUtf8(bytes);
}

/// The first lower-case vowel of every second word written as a capital.
QString withStress(QString text)
{
    static const QString Vowels = QStringLiteral("аеиоуыэюяё");
    bool inWord = false;
    bool marked = false;
    int word = 0;
    for (QChar& c : text) {
        if (!c.isLetter()) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            marked = ++word % 2 != 0;
        }
        if (!marked && Vowels.contains(c)) {
            c = c.toUpper();
            marked = true;
        }
    }
    return text;
}

/// Each small Cyrillic letter to one IPA sign, everything else kept.
QString letterByLetter(const QString& text, const std::array<QString, 0x60>& table)
{
    QString out;
    for (QChar c : text) {
        const unsigned i = c.unicode() - 0x0430u;
        if (i < table.size() && !table[i].isEmpty())
            out += table[i];
        else
            out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString text = withStress(realText());
    if (text.size() < 100000) {
        std::fprintf(stderr, "The fortunes-ru package is needed (%s): apt-get install fortunes-ru\n",
                     qPrintable(Folder));
        return 1;
    }
    std::array<QString, 0x60> table;
    const char16_t* signs[] = {u"a",  u"b",  u"v", u"ɡ",  u"d", u"e", u"ʐ", u"z", u"i", u"j", u"k",
                               u"l",  u"m",  u"n", u"o",  u"p", u"r", u"s", u"t", u"u", u"f", u"x",
                               u"t͡s", u"t͡ɕ", u"ʂ", u"ɕː", u"",  u"ɨ", u"ʲ", u"ɛ", u"ʉ", u"æ"};
    for (int i = 0; i < 32; ++i)
        table[i] = QString::fromUtf16(signs[i]);
    table[0x21] = QStringLiteral("ɵ"); // ё

    qsizetype outSize = 0;
    const double plain = bestMs(runs, [&] { outSize += letterByLetter(text, table).size(); });
    const double full = bestMs(runs, [&] { outSize += vocitor::phonetics::TranscribeRuToIpa(text).size(); });
    std::printf("Russian text into IPA, %lld characters (%d runs, best times)\n", qlonglong(text.size()),
                runs);
    std::printf("  %-40s %9.1f ms   x1.00\n", "letter by letter (reference)", plain);
    std::printf("  %-40s %9.1f ms   x%.1f   (target: at most x100)\n", "TranscribeRuToIpa", full,
                full / plain);
    return outSize > 0 ? 0 : 1;
}
