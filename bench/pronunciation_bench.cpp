// What keeping dictionary sets prepared saves when a book is read fragment by fragment: the first
// fragment reads and prepares a large set, every later fragment only checks that the files are unchanged.
// Prints the cost of that check against reading the files (target: under 5 %), the whole second fragment
// against the first (target: under 5 %), and a book whose voice markers switch between two large sets
// every sentence against the same fragments filtered set by set (target: about 1, and each set prepared
// once). Times are the best of several runs, so that a busy machine shows the same ratios.

#include "BenchSupport.h"
#include "common/Fragments.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/PronunciationFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vocitor::dictionaries;

namespace {

using vocitor::bench::bestMs;

QString word(QRandomGenerator& rng, const QString& letters)
{
    QString w;
    const int n = 3 + int(rng.bounded(8));
    for (int i = 0; i < n; ++i)
        w += letters.at(int(rng.bounded(letters.size())));
    return w;
}

/// `count` words of `letters` (appended to `words`) and a plain rule for each that writes it in capitals.
QString capitalsRules(QRandomGenerator& rng, const QString& letters, int count, QStringList& words)
{
    QString rules;
    for (int i = 0; i < count; ++i) {
        const QString w = word(rng, letters);
        words << w;
        rules += w + u'=' + w.toUpper() + u'\n';
    }
    return rules;
}

void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(text.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QRandomGenerator rng(42);
    QTemporaryDir dir;
    const QString russian = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщыэюя");
    const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QStringList vocabulary;
    QString dic = capitalsRules(rng, russian, 100000, vocabulary);
    for (int i = 0; i < 300; ++i)
        dic += word(rng, russian) + QStringLiteral("*=x\n") + word(rng, russian) + u' ' + word(rng, russian) +
               QStringLiteral("=фраза\n");
    QString rex;
    for (int i = 0; i < 500; ++i)
        rex += QStringLiteral("\\b%1\\b=%2\n").arg(word(rng, russian), word(rng, russian));
    QStringList englishWords;
    const QString english = capitalsRules(rng, latin, 100000, englishWords);
    writeText(dir.filePath("big.dic"), dic);
    writeText(dir.filePath("rules.rex"), rex);
    writeText(dir.filePath("english.dic"), english);

    QString fragment;
    while (fragment.size() < 10000)
        fragment += vocabulary.at(int(rng.bounded(vocabulary.size()))) + (rng.bounded(12) == 0 ? ". " : " ");

    const PronunciationSettings settings{QStringLiteral("rules.rex|big.dic"), dir.path(), true, true};
    const PronunciationSettings englishSettings{QStringLiteral("english.dic"), dir.path(), true, true};

    // The first fragment with nothing prepared: each run with a cache of its own.
    const double first = bestMs(std::min(runs, 3), [&] {
        DictionaryCache cold;
        PronunciationFilter filter(cold);
        filter.apply(fragment, settings);
    });
    DictionaryCache cache;
    PronunciationFilter filter(cache);
    filter.apply(fragment, settings);
    const double second = bestMs(runs * 4, [&] { filter.apply(fragment, settings); });
    const double check =
        bestMs(runs,
               [&] {
                   for (int i = 0; i < 100; ++i) {
                       cache.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, true, true);
                       cache.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
                   }
               }) /
        100;
    const double load = bestMs(std::min(runs, 3), [&] {
        DictionaryCache cold;
        cold.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, true, true);
        cold.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
    });

    // A bilingual book: every sentence under the marker of the other voice.
    QString book;
    for (int sentence = 0; sentence < 400; ++sentence) {
        const bool en = sentence % 2 == 1;
        book += en ? QStringLiteral("{{English}}") : QStringLiteral("{{Russian}}");
        const int words = 6 + int(rng.bounded(10));
        for (int i = 0; i < words; ++i) {
            book += en ? englishWords.at(int(rng.bounded(englishWords.size())))
                       : vocabulary.at(int(rng.bounded(vocabulary.size())));
            book += i + 1 < words ? QStringLiteral(" ") : QStringLiteral(". ");
        }
    }
    const QList<vocitor::common::TFrag> frags = vocitor::common::SplitIntoFragments(book, 3000, true, true);
    qsizetype bookCharacters = 0;
    for (const auto& f : frags)
        bookCharacters += f.Text.size();
    const auto settingsOf = [&](const vocitor::common::TFrag& f) {
        return f.Lang.startsWith(QStringLiteral("English")) ? englishSettings : settings;
    };
    DictionaryCache bookCache;
    PronunciationFilter bookFilter(bookCache);
    // Both sets prepared before the clock runs, as after the first sentences of the book.
    bookFilter.apply(fragment, settings);
    bookFilter.apply(fragment, englishSettings);
    const int preparedBefore = bookFilter.preparations();
    const double switching = bestMs(runs, [&] {
        for (const auto& f : frags)
            bookFilter.apply(f.Text, settingsOf(f));
    });
    const int switchPreparations = bookFilter.preparations() - preparedBefore;
    const double grouped = bestMs(runs, [&] {
        for (const bool en : {false, true})
            for (const auto& f : frags)
                if (f.Lang.startsWith(QStringLiteral("English")) == en)
                    bookFilter.apply(f.Text, settingsOf(f));
    });
    const double prepareEnglish = bestMs(std::min(runs, 3), [&] {
        DictionaryCache cold;
        PronunciationFilter fresh(cold);
        fresh.apply(QStringLiteral("x"), englishSettings);
    });

    std::printf(
        "set: 100600 plain rules, 500 regular-expression rules; fragment: %lld characters; best of %d\n",
        static_cast<long long>(fragment.size()), runs);
    std::printf("first fragment (read, prepare, filter): %9.2f ms\n", first);
    std::printf("second fragment (prepared):             %9.2f ms  ratio %.3f (target < 0.05)\n", second,
                second / first);
    std::printf("reading the set's files:                %9.2f ms\n", load);
    std::printf("cache check per fragment:               %9.3f ms  ratio to reading %.4f (target < 0.05)\n",
                check, check / load);
    std::printf("book: %lld fragments, %lld characters, a voice switch every sentence between the set above "
                "and a 100000-rule English set (read and prepared alone: %.2f ms)\n",
                static_cast<long long>(frags.size()), static_cast<long long>(bookCharacters), prepareEnglish);
    std::printf("switching book:                         %9.2f ms  %.3f ms per fragment, %d sets prepared\n",
                switching, switching / frags.size(), switchPreparations);
    std::printf("same fragments set by set:              %9.2f ms  ratio switching / set by set %.2f (target "
                "about 1)\n",
                grouped, switching / grouped);
    std::printf("per fragment of the switching book against the first fragment: %.4f (target < 0.05)\n",
                switching / frags.size() / first);
    return 0;
}
