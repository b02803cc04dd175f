// Turning a document's text into the bytes of a text file: Windows-1251 (ANSI) against UTF-8 for the same
// text, with writing the bytes to a file as the reference, in the same run. Also the check that tells a
// save whether ANSI would lose characters.
//
//   cmake --build build/dev --target codec_bench && nice -n 19 build/dev/bench/codec_bench [runs] [megabytes]

#include "BenchSupport.h"
#include "common/TextCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace vocitor::common;

namespace {

using vocitor::bench::medianMs;

/// Russian-like words with spaces, punctuation and line ends: `characters` characters.
QString generateText(qsizetype characters)
{
    std::mt19937 rng(20261213);
    QString text;
    text.reserve(characters + 64);
    while (text.size() < characters) {
        vocitor::bench::appendCyrillicLetters(rng, text);
        const unsigned r = rng() % 40;
        text += r == 0   ? QStringLiteral(".\r\n")
                : r < 4  ? QStringLiteral(", ")
                : r == 4 ? QStringLiteral(" ё ")
                         : QStringLiteral(" ");
    }
    text.truncate(characters);
    return text;
}

void row(const char* what, double ms, double reference)
{
    std::printf("  %-40s %9.1f ms   x%.2f\n", what, ms, ms / reference);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const qsizetype megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const QString text = generateText(megabytes << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    const QByteArray ansi = TextCodec::encode(text, Encoding::Ansi, false);
    const QByteArray utf8 = TextCodec::encode(text, Encoding::Utf8, false);
    if (TextCodec::decodeAnsi(ansi) != text || TextCodec::firstMissingInAnsi(text) != -1) {
        std::printf("wrong encoding!\n");
        return 1;
    }
    std::printf("%lld characters (%.1f MB in Windows-1251, %.1f MB in UTF-8), median of %d runs\n",
                static_cast<long long>(text.size()), ansi.size() / 1048576.0, utf8.size() / 1048576.0, runs);

    const double write = medianMs(runs, [&] {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(ansi);
    });
    row("write the Windows-1251 bytes (reference)", write, write);
    const double toUtf8 = medianMs(runs, [&] { (void)TextCodec::encode(text, Encoding::Utf8, false); });
    row("text to UTF-8", toUtf8, write);
    const double toAnsi = medianMs(runs, [&] { (void)TextCodec::encode(text, Encoding::Ansi, false); });
    row("text to Windows-1251", toAnsi, write);
    const double check = medianMs(runs, [&] { (void)TextCodec::firstMissingInAnsi(text); });
    row("does Windows-1251 hold the text?", check, write);
    std::printf("  %-40s %9s      x%.2f\n", "Windows-1251 against UTF-8", "", toAnsi / toUtf8);
    std::printf("  %-40s %9s      x%.2f\n", "check + Windows-1251 against UTF-8", "",
                (check + toAnsi) / toUtf8);
    return 0;
}
