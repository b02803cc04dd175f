// Applies plain rules to a generated 1 MB Russian-like text: the hashed engine with a 100,000-rule word
// dictionary plus a few hundred star and phrase rules, and the plain engine with 2,000 rules. The
// reference, run in the same process, is the least a word dictionary can do: a QHash built from the same
// word rules, one lookup per word of the text split beforehand, and the words joined again. Prints the
// times and the ratios, and what explains them: the words and how many the engine worked out afresh, the
// keys found and rules tried per word, the size of the rule table, and the fresh memory pages each part
// needed. Ratios are taken of CPU time: on a shared machine the time on the clock depends on what else
// runs, and fresh pages cost many times more in a virtual machine than on bare metal.
//
// The ratios move from machine to machine with what the caches hold: the rule table built beforehand has
// been pushed out of them by the other parts when its turn comes, while the reference looks up in a QHash
// it has just built. So the lookups are timed again in a QHash built before the runs too, and the engine
// again straight after itself; with the cache sizes the system reports and its use of large pages printed
// beside them, two machines' figures can be told apart.
//
//   cmake --build build/dev --target dicfilter_bench && build/dev/bench/dicfilter_bench [runs] [hashed]
//   build/dev/bench/dicfilter_bench runs filter|reference
//   build/dev/bench/dicfilter_bench check FILE [TEXT DICTIONARIES]
//
// With "hashed" the plain engine is left out (for profiling the hashed one). With "filter" or "reference"
// only the engine with the table built beforehand, or only the reference lookups, run so many times and
// nothing is timed: for counting either alone with perf stat or valgrind. With "check" nothing is
// timed: the results of the engines on the benchmark's text and rules (sorted and unsorted, with star
// rules of every form and case-sensitive rules added) and on a few thousand small random rule lists and
// texts go to FILE, so that two builds of the engines can be compared byte for byte. Given a text file and
// a set of dictionary files ("a.dic|b.dic", read as the program reads them, sorted for the hashed engine
// and for the plain one), the results on them go to FILE as well.

#include "BenchSupport.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/DicWordSteps.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RuleObserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

using namespace vocitor::dictionaries;

namespace {

using Generator = vocitor::bench::WordGenerator;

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
        if (Generator::vowels().contains(word.at(i))) return word.left(i + 1) + u'+' + word.mid(i + 1);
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
using ReferenceTable = QHash<QString, QString>;

Q_NEVER_INLINE ReferenceTable referenceTable(const QStringList& wordRules)
{
    ReferenceTable table;
    table.reserve(wordRules.size());
    for (const QString& rule : wordRules) {
        const qsizetype at = rule.indexOf(u'=');
        table.insert(rule.left(at), rule.mid(at + 1));
    }
    return table;
}

Q_NEVER_INLINE QString referenceLookups(const QStringList& words, const ReferenceTable& table,
                                        qsizetype* hits)
{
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
    return result;
}

// The system's use of large pages: "always", "madvise" (only where a program asks, as the rule table
// does) or "never".
QString largePages()
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    const QString modes = QString::fromLatin1(file.readAll()).trimmed();
    const qsizetype open = modes.indexOf(u'[');
    const qsizetype close = modes.indexOf(u']', open);
    return open >= 0 && close > open ? modes.mid(open + 1, close - open - 1) : modes;
}

// One thing measured: the CPU time of this thread (which a busy machine does not stretch the way it
// stretches the time on the clock), the time on the clock, and the pages the system had to give the
// thread for the first time (minor page faults: fresh memory, which costs far more in a virtual machine
// than on bare metal).
struct Sample
{
    double cpuMs = 1e300;
    double wallMs = 1e300;
    long pageFaults = 0;
};

class Measure
{
public:
    Measure() { start(); }
    void start()
    {
        m_wall.start();
        m_cpu = threadCpuMs();
        m_faults = threadPageFaults();
    }
    /// Keeps the sample with the least CPU time.
    void keep(Sample& best) const
    {
        const double cpu = threadCpuMs() - m_cpu;
        if (cpu < best.cpuMs) best = {cpu, m_wall.nsecsElapsed() / 1e6, threadPageFaults() - m_faults};
    }

private:
    static double threadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    static long threadPageFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
    long m_faults = 0;
};

// The best of each thing measured; the things take turns, so that a busy machine slows them alike.
struct Times
{
    Sample reference; ///< building, lookups and freeing the table
    Sample referenceBuild;
    Sample referenceLookups;
    Sample filter; ///< with the rule table built in the call
    Sample table;  ///< building the rule table alone
    Sample filterWithTable;
    Sample filterAgain;   ///< again at once, its table still in the caches
    Sample referenceKept; ///< lookups in a QHash built before the runs, as the rule table is
};

template <typename Run> Sample best(int runs, Run run)
{
    Sample fastest;
    for (int i = 0; i < runs; ++i) {
        Measure m;
        run();
        m.keep(fastest);
    }
    return fastest;
}

// What the engines report, written down in the order it comes.
struct Recorder : RuleObserver
{
    QString events;
    void ruleApplied(qsizetype index, const QString& line, qsizetype count) override
    {
        events += QStringLiteral("%1 [%2] %3\n").arg(index).arg(line).arg(count);
    }
};

// The checks are written as UTF-16, so that lone surrogates and NULs come out as they are.
class CheckFile
{
public:
    explicit CheckFile(const QString& path) : m_file(path) { m_ok = m_file.open(QIODevice::WriteOnly); }
    bool isOpen() const { return m_ok; }
    void write(const QString& label, const QString& text)
    {
        const QString record = u'\x1e' + label + u'\x1f' + text;
        m_file.write(reinterpret_cast<const char*>(record.utf16()), record.size() * 2);
    }

private:
    QFile m_file;
    bool m_ok = false;
};

// Runs every engine on one text with one rule list, both sort orders, and writes what comes out.
void checkEngines(CheckFile& out, const QString& label, const QString& text, const QStringList& dic,
                  bool plain, bool keys)
{
    for (const bool sorted : {true, false}) {
        DicOptions options;
        options.sortRules = sorted;
        QString progress;
        options.progress = [&](qsizetype done, qsizetype total) {
            progress += QStringLiteral("%1/%2 ").arg(done).arg(total);
        };
        const QString name = label + (sorted ? " sorted" : " unsorted");
        Recorder recorder;
        bool changed = false;
        out.write(name + " Filter", Filter(text, dic, options, nullptr, &recorder, &changed));
        out.write(name + " Filter events", recorder.events + (changed ? "changed" : "unchanged") + progress);
        const DicRuleTable table(dic);
        Recorder again;
        out.write(name + " Filter, table", Filter(text, table, options, nullptr, &again, &changed));
        out.write(name + " Filter, table events", again.events + (changed ? "changed" : "unchanged"));
        if (plain && sorted) {
            Recorder plainRecorder;
            progress.clear();
            out.write(name + " Filter0", Filter0(text, dic, options, nullptr, &plainRecorder, &changed));
            out.write(name + " Filter0 events",
                      plainRecorder.events + (changed ? "changed" : "unchanged") + progress);
        }
    }
    if (keys) {
        const DicRuleTable table(dic);
        QString all;
        QSet<QString> seen;
        for (const QString& word : SplitWords(text)) {
            if (seen.contains(word)) continue;
            seen.insert(word);
            all += word + u'\x1d' + CandidateKeys(word, table).join(u'\x1c') + u'\n';
        }
        out.write(label + " keys", all);
    }
}

// Small rule lists and texts from a few characters, so that rules meet each other often: stars, "$", "#",
// the three separators, sort prefixes, punctuation, letters whose lower case is special, surrogate pairs,
// the engine's own marks, empty and surplus replacement words.
void checkRandom(CheckFile& out, int count)
{
    Generator g(777);
    const QStringList pieces{"а",      "б",      "А",  "Б",  "ё",   "Ё",   "Ѐ",  "a",  "B",      "İ",
                             "Σ",      "ς",      "𐐀",  "𐐨",  "1",   ",",   ".",  "-",  "«",      "»",
                             "!",      "\u00AD", "—",  "*",  "$",   "#",   "=",  "::", "\u0006", "\u0003",
                             "\u0005", "\u0014", "ab", "аб", "кот", "Кот", "пёс"};
    auto word = [&](int longest) {
        QString w;
        const unsigned n = 1 + g.below(unsigned(longest));
        for (unsigned i = 0; i < n; ++i)
            w += pieces.at(g.below(unsigned(pieces.size())));
        return w;
    };
    for (int c = 0; c < count; ++c) {
        QStringList vocabulary;
        for (int i = 0; i < 12; ++i)
            vocabulary << word(3);
        QStringList dic;
        const unsigned rules = 1 + g.below(c % 10 == 0 ? 60 : 12);
        for (unsigned r = 0; r < rules; ++r) {
            QString pattern;
            const unsigned words = g.below(5) == 0 ? 2 + g.below(3) : 1;
            for (unsigned i = 0; i < words; ++i) {
                QString w = g.below(3) == 0 ? word(2) : vocabulary.at(g.below(unsigned(vocabulary.size())));
                if (g.below(8) == 0) w = QStringLiteral("*");
                if (g.below(4) == 0) w.prepend(u'*');
                if (g.below(4) == 0) w.append(u'*');
                if (i > 0) pattern += g.below(6) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
                pattern += w;
            }
            switch (g.below(10)) {
            case 0:
                pattern.prepend(u'$');
                break;
            case 1:
                pattern.prepend(u'$');
                pattern[1] = pattern[1].toUpper();
                break;
            case 2:
                pattern.prepend(QStringLiteral("##"));
                break;
            case 3:
                pattern.prepend(u'#');
                break;
            case 4:
                pattern = QStringLiteral("*").repeated(1 + int(g.below(4)));
                break;
            default:
                break;
            }
            if (g.below(10) == 0) pattern.prepend(u' ');
            if (g.below(10) == 0) pattern.append(u' ');
            QString replacement;
            const unsigned replacementWords = g.below(4);
            for (unsigned i = 0; i < replacementWords; ++i)
                replacement +=
                    (i > 0 ? QStringLiteral(" ") : QString()) + (g.below(5) == 0 ? QString() : word(2));
            const QStringList separators{"=", "=", "=", "::", "\u0006", " = "};
            QString line = pattern + separators.at(g.below(unsigned(separators.size()))) + replacement;
            if (g.below(12) == 0)
                line = QStringLiteral("%1").arg(g.below(1000), 12, 10, QChar(u'0')) + u'\x03' + line;
            if (g.below(40) == 0) line = pattern; // no separator
            if (g.below(60) == 0) line = pattern + u'=' + QString(520, u'я');
            if (g.below(60) == 0) line.clear();
            dic << line;
        }
        QString text;
        const unsigned words = 1 + g.below(c % 10 == 0 ? 400 : 40);
        const QStringList gaps{" ",       " ", " ", " ", "  ", "\t", "\r\n", "\r", "\n", QString(QChar(0)),
                               "\r\n\r\n"};
        for (unsigned i = 0; i < words; ++i) {
            QString w = g.below(3) == 0 ? word(3) : vocabulary.at(g.below(unsigned(vocabulary.size())));
            if (g.below(6) == 0) w = w.toUpper();
            if (g.below(7) == 0) w += pieces.at(15 + g.below(7));
            if (g.below(9) == 0) w.prepend(pieces.at(15 + g.below(7)));
            text += w + gaps.at(g.below(unsigned(gaps.size())));
        }
        if (c % 500 == 0) text += QString(kLongWord + 10, u'а') + u' ' + text;
        checkEngines(out, QStringLiteral("random %1").arg(c), text, dic, true, true);
    }
}

// Phrase rules among words that end in punctuation, begin with "$" or are line breaks, so that every way a
// group of words can end is met.
void checkPhrases(CheckFile& out, int count)
{
    Generator g(4242);
    const QStringList stems{"кот", "Кот", "пёс", "ab", "AB", "$кот", "*", "к*", "*т", "*о*", "—", ",", "$"};
    const QStringList ends{"", "", "", ",", ".", "!", "»", "\u00AD", ",,", "\u0001", "*", "т", "$"};
    auto word = [&] {
        QString w = stems.at(g.below(unsigned(stems.size())));
        if (g.below(3) == 0) w += stems.at(g.below(unsigned(stems.size())));
        return w + ends.at(g.below(unsigned(ends.size())));
    };
    for (int c = 0; c < count; ++c) {
        QStringList dic;
        const unsigned rules = 1 + g.below(6);
        for (unsigned r = 0; r < rules; ++r) {
            QString pattern = word();
            const unsigned more = 1 + g.below(3);
            for (unsigned i = 0; i < more; ++i)
                pattern += u' ' + word();
            if (g.below(4) == 0) pattern.prepend(u'$');
            dic << pattern + u'=' + (g.below(3) == 0 ? QString() : word() + u' ' + word());
        }
        QString text;
        const unsigned words = 1 + g.below(30);
        for (unsigned i = 0; i < words; ++i) {
            if (g.below(2) == 0) {
                // A rule's own words, stars and "$" taken away or not, the last one's end changed or not.
                QString copy = dic.at(g.below(unsigned(dic.size()))).section(u'=', 0, 0);
                if (g.below(2) == 0) copy.remove(u'*');
                if (g.below(2) == 0) copy.remove(u'$');
                if (g.below(3) == 0) copy += ends.at(g.below(unsigned(ends.size())));
                if (g.below(4) == 0) copy = copy.toUpper();
                text += copy;
            } else {
                text += word();
            }
            text += g.below(8) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        }
        checkEngines(out, QStringLiteral("phrases %1").arg(c), text, dic, false, false);
    }
}

// The engines on a text and dictionary set from files, the rule list loaded as a reading loads it.
void checkFiles(CheckFile& out, const QString& textPath, const QString& set)
{
    QFile file(textPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(textPath));
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QStringList unreadable;
    const QStringList hashed =
        LoadDictionarySet(set, QStringLiteral(".dic"), QString(), true, true, &unreadable);
    const QStringList plain =
        LoadDictionarySet(set, QStringLiteral(".dic"), QString(), true, false, &unreadable);
    if (!unreadable.isEmpty()) std::fprintf(stderr, "cannot read %s\n", qPrintable(unreadable.join(u' ')));
    std::printf("%s: %lld characters; %lld rule lines\n", qPrintable(textPath), qlonglong(text.size()),
                qlonglong(hashed.size()));
    checkEngines(out, QStringLiteral("files"), text, hashed, false, false);
    checkEngines(out, QStringLiteral("files part, plain engine"), text.left(200'000), plain, true, true);
}

void writeChecks(const QString& path, const QString& textPath, const QString& set)
{
    CheckFile out(path);
    if (!out.isOpen()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    if (!textPath.isEmpty()) checkFiles(out, textPath, set);
    Generator g(20240612);
    const QStringList words = g.vocabulary(120'000);
    const QString text = makeText(g, words, 1'000'000);
    const Rules rules = makeRules(g, words, 100'000);
    const QStringList dic = rules.words + rules.others;
    checkEngines(out, QStringLiteral("benchmark"), text, dic, false, false);

    // The plain engine and the candidate keys on a part of the text.
    const QString part = text.left(60'000);
    const QStringList dic0 = rules.words.mid(0, 2000 - rules.others.size()) + rules.others;
    checkEngines(out, QStringLiteral("benchmark part"), part, dic0, true, true);

    // Star rules of every form, upper-case words and case-sensitive rules of every form.
    QStringList stars = dic;
    for (int i = 0; i < 3000; ++i) {
        const QString w = words.at(g.below(5000));
        const QString upper = w.left(1).toUpper() + w.mid(1);
        const QString core = w.mid(int(g.below(2)), 2 + int(g.below(3)));
        const QString upperCore = core.left(1).toUpper() + core.mid(1);
        switch (i % 12) {
        case 0:
            stars << u'*' + core + u'*' + u'=' + core.toUpper();
            break;
        case 1:
            stars << core + u'*' + u'=' + core + u'-';
            break;
        case 2:
            stars << u'*' + core + u'=' + u'-' + core;
            break;
        case 3:
            stars << QStringLiteral("$*") + upperCore + u'*' + u'=' + core;
            break;
        case 4:
            stars << u'$' + upperCore + u'*' + u'=' + core + u'+';
            break;
        case 5:
            stars << QStringLiteral("$*") + upperCore + u'=' + u'+' + core;
            break;
        case 6:
            stars << u'$' + upper + u'=' + w.toUpper();
            break;
        case 7:
            stars << upper + u'=' + w + u'!';
            break;
        case 8:
            stars << w + u' ' + words.at(g.below(300)) + u'=' + w;
            break;
        case 9:
            stars << w + QStringLiteral(" * ") + words.at(g.below(300)) + u'=' + QStringLiteral("x y");
            break;
        case 10:
            stars << u'*' + core + u' ' + words.at(g.below(300)) + u'=' + core;
            break;
        case 11:
            stars << w + u'=';
            break;
        }
    }
    stars << QStringLiteral("*=звезда") << QStringLiteral("$*=Звезда") << QStringLiteral("**=две");
    QString cased = text;
    for (qsizetype i = 0; i < cased.size(); i += 1 + g.below(40))
        cased[i] = cased[i].toUpper();
    checkEngines(out, QStringLiteral("star rules"), cased, stars, false, false);
    checkEngines(out, QStringLiteral("star rules part"), cased.left(60'000), stars, false, true);

    checkRandom(out, 3000);
    checkPhrases(out, 2000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "check") == 0) {
        writeChecks(QString::fromLocal8Bit(argv[2]), argc > 4 ? QString::fromLocal8Bit(argv[3]) : QString(),
                    argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool plainToo = argc <= 2 || qstrcmp(argv[2], "hashed") != 0;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    Generator g(20240612);
    const QStringList words = g.vocabulary(120'000);
    const QString text = makeText(g, words, 1'000'000);
    const Rules rules = makeRules(g, words, 100'000);
    const QStringList dic = rules.words + rules.others;
    const QStringList textWords = SplitWords(text);
    if (only == "filter" || only == "reference") {
        const DicRuleTable table(dic);
        const ReferenceTable reference = referenceTable(rules.words);
        qsizetype size = 0;
        for (int run = 0; run < runs; ++run) {
            qsizetype hits = 0;
            size += only == "filter" ? Filter(text, table).size()
                                     : referenceLookups(textWords, reference, &hits).size();
        }
        std::printf("%s: %d runs, %lld characters out\n", only.constData(), runs, qlonglong(size));
        return 0;
    }

    Times times;
    qsizetype hits = 0;
    QString filtered;
    bool changed = false;
    const DicRuleTable table(dic);
    const ReferenceTable kept = referenceTable(rules.words);
    DicCounts counts;
    for (int run = 0; run < runs; ++run) {
        Measure total;
        {
            Measure m;
            const ReferenceTable reference = referenceTable(rules.words);
            m.keep(times.referenceBuild);
            m.start();
            referenceLookups(textWords, reference, &hits);
            m.keep(times.referenceLookups);
        }
        total.keep(times.reference);

        Measure m;
        filtered = Filter(text, dic, {}, nullptr, nullptr, &changed);
        m.keep(times.filter);
        m.start();
        {
            const DicRuleTable built(dic);
        }
        m.keep(times.table);
        DicOptions options;
        options.counts = &counts;
        m.start();
        Filter(text, table, options);
        m.keep(times.filterWithTable);
        m.start();
        Filter(text, table, options);
        m.keep(times.filterAgain);
        m.start();
        referenceLookups(textWords, kept, &hits);
        m.keep(times.referenceKept);
    }

    // The plain engine: 2,000 rules, the star and phrase rules among them.
    const QStringList dic0 = rules.words.mid(0, 2000 - rules.others.size()) + rules.others;
    QString filtered0;
    const Sample filter0 =
        plainToo ? best(std::min(runs, 2), [&] { filtered0 = Filter0(text, dic0); }) : Sample{0, 0, 0};

    qsizetype lineBreaks = 0;
    for (const QString& word : textWords)
        lineBreaks += word.size() == 1 && word.front() == kLineBreakMark;
    const qsizetype wordCount = textWords.size() - lineBreaks;
    const qsizetype distinct = QSet<QString>(textWords.begin(), textWords.end()).size();
    const qsizetype workedOut = counts.words - counts.wordsReused;

    std::printf(
        "text: %lld characters, %lld words (%lld different, punctuation and case counted); best of %d "
        "runs by CPU time\n",
        qlonglong(text.size()), qlonglong(wordCount), qlonglong(distinct), runs);
    std::printf("word rules: %lld, star and phrase rules: %lld; words with a word rule: %.1f%%\n",
                qlonglong(rules.words.size()), qlonglong(rules.others.size()), 100.0 * hits / wordCount);
    std::printf("machine: caches L2 %ld KB, L3 %ld KB as the system reports them (in a virtual machine often "
                "the whole processor's); large pages: %s\n",
                sysconf(_SC_LEVEL2_CACHE_SIZE) / 1024, sysconf(_SC_LEVEL3_CACHE_SIZE) / 1024,
                qPrintable(largePages()));
    std::printf("rule table: %d keys, %.1f MB; reference table: %lld keys\n", table.size(),
                table.memoryBytes() / 1e6, qlonglong(rules.words.size()));
    std::printf(
        "Filter: %lld words, %lld worked out (the rest known from an earlier place); per word worked out: "
        "%.2f keys found, %.2f rules tried, %.2f applied\n",
        qlonglong(counts.words), qlonglong(workedOut), double(counts.keysFound) / workedOut,
        double(counts.rulesTried) / workedOut, double(counts.rulesApplied) / workedOut);
    const auto line = [](const char* what, const Sample& s) {
        std::printf("%-55s %9.1f ms CPU %9.1f ms clock %7ld fresh pages\n", what, s.cpuMs, s.wallMs,
                    s.pageFaults);
    };
    line("reference (QHash of the word rules, lookups, join):", times.reference);
    line("  building the QHash:", times.referenceBuild);
    line("  lookups and join:", times.referenceLookups);
    line("Filter, rule table built in the call:", times.filter);
    line("  building the rule table alone:", times.table);
    line("Filter with the table built beforehand:", times.filterWithTable);
    line("  the same again at once (its table in the caches):", times.filterAgain);
    line("  lookups in a QHash built before the runs:", times.referenceKept);
    if (plainToo) line("Filter0 (2000 rules):", filter0);
    std::printf(
        "ratio Filter, table built in the call / reference: %.2f CPU, %.2f clock (below 1 is faster)\n",
        times.filter.cpuMs / times.reference.cpuMs, times.filter.wallMs / times.reference.wallMs);
    std::printf("ratio Filter, table built beforehand / reference lookups: %.2f CPU, %.2f clock\n",
                times.filterWithTable.cpuMs / times.referenceLookups.cpuMs,
                times.filterWithTable.wallMs / times.referenceLookups.wallMs);
    std::printf("ratio Filter, table built beforehand / lookups in a QHash built before the runs: %.2f CPU\n",
                times.filterWithTable.cpuMs / times.referenceKept.cpuMs);
    if (plainToo) std::printf("ratio Filter0 / reference: %.2f CPU\n", filter0.cpuMs / times.reference.cpuMs);
    std::printf("text changed: %s, output %lld and %lld characters\n", changed ? "yes" : "NO",
                qlonglong(filtered.size()), qlonglong(filtered0.size()));
    // For comparing the results of two builds of the engines.
    if (const QString path = qEnvironmentVariable("BENCH_OUTPUT"); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write((filtered + u'\f' + filtered0).toUtf8());
    }
    return changed ? 0 : 2;
}
