#pragma once
// What the benchmarks share: timing a piece of work over several runs, and generated Russian-like words
// and texts, so that every benchmark measures alike and its texts come out the same from run to run.

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace vocitor::bench {

/// The median time of `runs` calls of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work)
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

/// The shortest time of `runs` calls of `work`, in milliseconds: on a busy machine the ratios of best
/// times stay steadier than those of medians.
inline double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

/// Appends 2 to 10 random small Cyrillic letters (а to я) and returns how many.
inline int appendCyrillicLetters(std::mt19937& rng, QString& text)
{
    const int letters = 2 + int(rng() % 9);
    for (int l = 0; l < letters; ++l)
        text += QChar(0x0430 + int(rng() % 32));
    return letters;
}

/// Russian-like words built of syllables, for rule lists and texts of natural shape.
class WordGenerator
{
public:
    explicit WordGenerator(unsigned seed) : m_rng(seed) {}
    unsigned below(unsigned n) { return unsigned(m_rng() % n); }
    double unit() { return double(m_rng()) / double(std::mt19937::max()); }

    static const QString& consonants()
    {
        static const QString letters = QStringLiteral("бвгджзклмнпрстфхцчшщ");
        return letters;
    }
    static const QString& vowels()
    {
        static const QString letters = QStringLiteral("аеиоуыэюяё");
        return letters;
    }

    /// A consonant and a vowel, now and then with a closing consonant.
    QString syllable()
    {
        QString s;
        s += consonants().at(below(consonants().size()));
        s += vowels().at(below(vowels().size()));
        if (below(4) == 0) s += consonants().at(below(consonants().size()));
        return s;
    }

    /// `size` different words of one to four syllables.
    QStringList vocabulary(int size)
    {
        QStringList words;
        QSet<QString> seen;
        while (words.size() < size) {
            QString word;
            const unsigned syllables = 1 + below(4);
            for (unsigned i = 0; i < syllables; ++i)
                word += syllable();
            if (!seen.contains(word)) {
                seen.insert(word);
                words.append(word);
            }
        }
        return words;
    }

private:
    std::mt19937 m_rng;
};

} // namespace vocitor::bench
