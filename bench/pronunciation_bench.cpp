// What the dictionary cache saves when a book is read fragment by fragment: the first fragment reads and
// compiles a large set, every later fragment only checks that the files are unchanged. Prints the cost
// of that check against the first load (target: under 5 %), and the whole second fragment against the
// first.

#include "dictionaries/DictionaryCache.h"
#include "dictionaries/PronunciationFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace vocitor::dictionaries;

namespace {

QString word(QRandomGenerator& rng)
{
    static const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщыэюя");
    QString w;
    const int n = 3 + int(rng.bounded(8));
    for (int i = 0; i < n; ++i)
        w += letters.at(int(rng.bounded(letters.size())));
    return w;
}

void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(text.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(42);
    QTemporaryDir dir;
    QString dic;
    QStringList vocabulary;
    for (int i = 0; i < 100000; ++i) {
        const QString w = word(rng);
        vocabulary << w;
        dic += w + u'=' + w.toUpper() + u'\n';
    }
    for (int i = 0; i < 300; ++i)
        dic += word(rng) + QStringLiteral("*=x\n") + word(rng) + u' ' + word(rng) + QStringLiteral("=фраза\n");
    QString rex;
    for (int i = 0; i < 500; ++i)
        rex += QStringLiteral("\\b%1\\b=%2\n").arg(word(rng), word(rng));
    writeText(dir.filePath("big.dic"), dic);
    writeText(dir.filePath("rules.rex"), rex);

    QString fragment;
    while (fragment.size() < 10000)
        fragment += vocabulary.at(int(rng.bounded(vocabulary.size()))) + (rng.bounded(12) == 0 ? ". " : " ");

    const PronunciationSettings settings{QStringLiteral("rules.rex|big.dic"), dir.path(), true, true};
    DictionaryCache cache;
    PronunciationFilter filter(cache);

    QElapsedTimer t;
    t.start();
    filter.apply(fragment, settings);
    const double first = t.nsecsElapsed() / 1e6;
    t.restart();
    filter.apply(fragment, settings);
    const double second = t.nsecsElapsed() / 1e6;
    t.restart();
    for (int i = 0; i < 100; ++i) {
        cache.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, true, true);
        cache.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
    }
    const double check = t.nsecsElapsed() / 1e6 / 100;
    DictionaryCache cold;
    t.restart();
    cold.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, true, true);
    cold.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
    const double load = t.nsecsElapsed() / 1e6;

    std::printf("set: 100600 plain rules, 500 regular-expression rules; fragment: %lld characters\n",
                static_cast<long long>(fragment.size()));
    std::printf("first fragment (read, compile, filter): %9.2f ms\n", first);
    std::printf("second fragment (cached):               %9.2f ms  ratio %.3f\n", second, second / first);
    std::printf("reading the set's files:                %9.2f ms\n", load);
    std::printf("cache check per fragment:               %9.3f ms  ratio to reading %.4f (target < 0.05)\n", check,
                check / load);
    return 0;
}
