// Applies plain rules to a generated 1 MB Russian-like text: the hashed engine with a 100,000-rule word
// dictionary plus a few hundred star and phrase rules, and the plain engine with 2,000 rules. The
// reference, run in the same process, is the least a word dictionary can do: a QHash built from the same
// word rules, one lookup per word of the text split beforehand, and the words joined again. Prints the
// times and the ratios.
//
//   cmake --build build/dev --target dicfilter_bench && build/dev/bench/dicfilter_bench [runs] [hashed]
//
// With "hashed" the plain engine is left out (for profiling the hashed one).

#include "dictionaries/DicFilter.h"
#include "dictionaries/DicWordSteps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace vocitor::dictionaries;

namespace {

const QString consonants = QStringLiteral("бвгджзклмнпрстфхцчшщ");
const QString vowels = QStringLiteral("аеиоуыэюяё");

class Generator
{
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    unsigned below(unsigned n) { return unsigned(m_rng() % n); }
    double unit() { return double(m_rng()) / double(std::mt19937::max()); }

private:
    std::mt19937 m_rng;
};

QString syllable(Generator& g)
{
    QString s;
    s += consonants.at(g.below(consonants.size()));
    s += vowels.at(g.below(vowels.size()));
    if (g.below(4) == 0) s += consonants.at(g.below(consonants.size()));
    return s;
}

QStringList vocabulary(Generator& g, int size)
{
    QStringList words;
    QSet<QString> seen;
    while (words.size() < size) {
        QString word;
        const unsigned syllables = 1 + g.below(4);
        for (unsigned i = 0; i < syllables; ++i)
            word += syllable(g);
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

QString makeText(Generator& g, const QStringList& words, qsizetype length)
{
    QString text;
    text.reserve(length + 100);
    bool sentenceStart = true;
    int wordsInParagraph = 0;
    while (text.size() < length) {
        // Word frequencies as in natural language (Zipf: the word of rank r about 1/r as often as the first).
        const double rank = std::exp(g.unit() * std::log(double(words.size()) + 1.0)) - 1.0;
        QString word = words.at(std::min<qsizetype>(qsizetype(rank), words.size() - 1));
        if (sentenceStart) word[0] = word[0].toUpper();
        text += word;
        sentenceStart = false;
        ++wordsInParagraph;
        const unsigned r = g.below(100);
        if (r < 8) {
            text += QStringLiteral(". ");
            sentenceStart = true;
        } else if (r < 14) {
            text += QStringLiteral(", ");
        } else {
            text += u' ';
        }
        if (sentenceStart && wordsInParagraph > 60) {
            text.chop(1);
            text += QStringLiteral("\r\n");
            wordsInParagraph = 0;
        }
    }
    return text;
}

QString stressed(const QString& word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (vowels.contains(word.at(i))) return word.left(i + 1) + u'+' + word.mid(i + 1);
    }
    return word + u'+';
}

struct Rules
{
    QStringList words;  // word=respelling
    QStringList others; // star and phrase rules
};

Rules makeRules(Generator& g, const QStringList& words, int wordRules)
{
    Rules rules;
    // Every other one of the 400 most frequent words, then the rarer ones.
    QList<int> chosen;
    for (int i = 0; i < 400; i += 2)
        chosen.append(i);
    for (int i = 400; chosen.size() < wordRules; ++i)
        chosen.append(i);
    for (int i : chosen)
        rules.words.append(words.at(i) + u'=' + stressed(words.at(i)));

    QSet<QString> seen;
    auto add = [&](const QString& rule) {
        if (!seen.contains(rule)) {
            seen.insert(rule);
            rules.others.append(rule);
        }
    };
    for (int i = 0; rules.others.size() < 120; ++i)
        add(u'*' + words.at(1000 + i).right(3) + u'=' + stressed(words.at(1000 + i).right(3)));
    for (int i = 0; rules.others.size() < 240; ++i)
        add(words.at(2000 + i).left(3) + "*=" + stressed(words.at(2000 + i).left(3)));
    for (int i = 0; rules.others.size() < 300; ++i)
        add(u'*' + words.at(3000 + i).mid(1, 3) + "*=" + words.at(3000 + i).mid(1, 3).toUpper());
    for (int i = 0; rules.others.size() < 360; ++i)
        add(u'$' + words.at(4000 + i).left(1).toUpper() + words.at(4000 + i).mid(1) +
            "*=" + words.at(4000 + i));
    for (int i = 0; rules.others.size() < 500; ++i) {
        const QString first = words.at(g.below(300));
        const QString second = words.at(g.below(300));
        add(first + u' ' + second + u'=' + stressed(first) + u' ' + stressed(second));
        if (i % 4 == 0) add(first + " * " + second + u'=' + stressed(first) + u' ' + second);
    }
    return rules;
}

// The reference: a hash of the word rules, one lookup per word, the words joined.
Q_NEVER_INLINE QString reference(const QStringList& words, const QStringList& wordRules, double* buildMs,
                                 double* lookupMs, qsizetype* hits)
{
    QElapsedTimer timer;
    timer.start();
    QHash<QString, QString> table;
    table.reserve(wordRules.size());
    for (const QString& rule : wordRules) {
        const qsizetype at = rule.indexOf(u'=');
        table.insert(rule.left(at), rule.mid(at + 1));
    }
    *buildMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    QString result;
    result.reserve(words.size() * 8);
    *hits = 0;
    for (const QString& word : words) {
        const auto found = table.constFind(word);
        result += u' ';
        if (found != table.constEnd()) {
            result += *found;
            ++*hits;
        } else {
            result += word;
        }
    }
    *lookupMs = timer.nsecsElapsed() / 1e6;
    return result;
}

template <typename Run> double best(int runs, Run run)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool plainToo = argc <= 2 || qstrcmp(argv[2], "hashed") != 0;

    Generator g(20240612);
    const QStringList words = vocabulary(g, 120'000);
    const QString text = makeText(g, words, 1'000'000);
    const Rules rules = makeRules(g, words, 100'000);
    const QStringList dic = rules.words + rules.others;
    const QStringList textWords = SplitWords(text);

    double buildMs = 0;
    double lookupMs = 0;
    qsizetype hits = 0;
    double referenceMs = best(runs, [&] { reference(textWords, rules.words, &buildMs, &lookupMs, &hits); });

    QString filtered;
    bool changed = false;
    const double filterMs = best(runs, [&] { filtered = Filter(text, dic, {}, nullptr, nullptr, &changed); });
    const double tableMs = best(runs, [&] { DicRuleTable table(dic); });
    const DicRuleTable table(dic);
    const double wordsMs = best(runs, [&] { Filter(text, table); });

    // The plain engine: 2,000 rules, the star and phrase rules among them.
    const QStringList dic0 = rules.words.mid(0, 2000 - rules.others.size()) + rules.others;
    QString filtered0;
    const double filter0Ms = plainToo ? best(std::min(runs, 2), [&] { filtered0 = Filter0(text, dic0); }) : 0;

    qsizetype lineBreaks = 0;
    for (const QString& word : textWords)
        lineBreaks += word.size() == 1 && word.front() == kLineBreakMark;
    const qsizetype wordCount = textWords.size() - lineBreaks;
    const qsizetype distinct = QSet<QString>(textWords.begin(), textWords.end()).size();

    std::printf(
        "text: %lld characters, %lld words (%lld different, punctuation and case counted); best of %d "
        "runs\n",
        qlonglong(text.size()), qlonglong(wordCount), qlonglong(distinct), runs);
    std::printf("word rules: %lld, star and phrase rules: %lld; words with a word rule: %.1f%%\n",
                qlonglong(rules.words.size()), qlonglong(rules.others.size()), 100.0 * hits / wordCount);
    std::printf(
        "reference (QHash of the word rules, lookups, join): %8.1f ms (building %.1f, lookups %.1f)\n",
        referenceMs, buildMs, lookupMs);
    std::printf("Filter (%lld rules, table built in the call):        %8.1f ms (building the table %.1f)\n",
                qlonglong(dic.size()), filterMs, tableMs);
    std::printf("Filter with the table built beforehand:              %8.1f ms\n", wordsMs);
    std::printf("Filter0 (%lld rules):                                %8.1f ms\n", qlonglong(dic0.size()),
                filter0Ms);
    std::printf("ratio Filter / reference: %.2f (below 1 is faster than the reference)\n",
                filterMs / referenceMs);
    std::printf("ratio Filter with its table / reference lookups: %.2f\n", wordsMs / lookupMs);
    std::printf("ratio Filter0 / reference: %.2f\n", filter0Ms / referenceMs);
    std::printf("text changed: %s, output %lld and %lld characters\n", changed ? "yes" : "NO",
                qlonglong(filtered.size()), qlonglong(filtered0.size()));
    // For comparing the results of two builds of the engines.
    if (const QString path = qEnvironmentVariable("BENCH_OUTPUT"); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write((filtered + u'\f' + filtered0).toUtf8());
    }
    return changed ? 0 : 2;
}
