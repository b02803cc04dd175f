// Applies 500 regular-expression rules to a generated 1 MB Russian-like text with the program's rule
// engine, and the same 500 substitutions with perl (precompiled qr// patterns, s///g) on the same text in
// the same run. Prints both times, the ratio, and whether the two results are identical.
//
//   cmake --build build/dev --target rexfilter_bench && build/dev/bench/rexfilter_bench [runs]

#include "BenchSupport.h"
#include "common/RegexService.h"
#include "dictionaries/RexFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace vocitor::dictionaries;
using vocitor::common::RegexService;

namespace {

using Generator = vocitor::bench::WordGenerator;

// The units appear both in the text (a number, a unit and a dot) and in the unit rules, so those
// rules find matches.
const QStringList units{"руб", "кг", "км", "см", "мм", "шт", "мин", "сек", "коп", "тыс"};

// On average one token in 60 is a number with a unit. After each token comes ". " with chance 8 in
// 100, ", " with 6 in 100, and a blank otherwise. A paragraph ends at the first sentence end after
// more than 60 tokens.
QString makeText(Generator& g, const QStringList& words, qsizetype length)
{
    QString text;
    text.reserve(length + 100);
    bool sentenceStart = true;
    int wordsInParagraph = 0;
    while (text.size() < length) {
        if (g.below(60) == 0) {
            text += QString::number(1 + g.below(999)) + u' ' + units.at(g.below(units.size())) + u'.';
        } else {
            // Frequent words much more often than rare ones.
            QString word = words.at(int(std::pow(g.unit(), 2.5) * words.size()) % words.size());
            // The power 2.5 above maps 0.5 to about 0.177, so early list entries come up far more
            // often; the modulo keeps the index inside the list. Capitals at sentence starts give
            // the 30 case-sensitive rules something to match.
            if (sentenceStart) word[0] = word[0].toUpper();
            text += word;
        }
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
            // chop removes the blank of ". ", so the paragraph ends in "." followed directly by
            // the line break.
            text.chop(1);
            text += u'\n';
            wordsInParagraph = 0;
        }
    }
    return text;
}

QString stressed(const QString& word)
{
    // A '+' goes after the first character that is in Generator::vowels() when lowered. A word
    // with none of them gets '+' at its end.
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (Generator::vowels().contains(word.at(i).toLower()))
            return word.left(i + 1) + u'+' + word.mid(i + 1);
    }
    return word + u'+';
}

struct Substitution
{
    QString pattern;     // the same text for both engines
    QString replacement; // only letters, blanks, "+", "'" and $1
    bool caseSensitive = false;
};

// The mix is 400 whole-word rules (words 0–399), 30 case-sensitive ones for capitalised words
// 400–429, 40 distinct three-letter prefix rules drawn from word 500 on, and 20 unit rules. Ten
// ending rules fill the set up to 500. Rules apply in order, so the second unit rule rewrites the
// first one's output: "5 кг." becomes "5 кгов" and then "5 кговых".
QList<Substitution> makeRules(const QStringList& words)
{
    QList<Substitution> rules;
    int next = 0;
    for (int i = 0; i < 400; ++i, ++next)
        rules.append({"\\b" + words.at(next) + "\\b", stressed(words.at(next)), false});
    for (int i = 0; i < 30; ++i, ++next) {
        QString word = words.at(next);
        word[0] = word[0].toUpper();
        rules.append({"\\b" + word + "\\b", stressed(word), true});
    }
    QStringList prefixes;
    for (int i = 0; prefixes.size() < 40; ++i) {
        const QString prefix = words.at(500 + i).left(3);
        if (prefix.size() == 3 && !prefixes.contains(prefix)) prefixes.append(prefix);
    }
    for (const QString& prefix : prefixes)
        rules.append({"\\b" + prefix + "(\\w+)", stressed(prefix) + "'$1", false});
    for (const QString& unit : units) {
        rules.append({"(\\d+)\\s*" + unit + "\\.", "$1 " + unit + "ов", false});
        rules.append({"\\b(\\d+) " + unit + "ов\\b", "$1 " + unit + "овых", false});
    }
    for (int i = 0; rules.size() < 500; ++i)
        rules.append({"([" + Generator::vowels().mid(i % 5, 2) + "])" + words.at(next + i).right(2) + "\\b",
                      "$1" + stressed(words.at(next + i).right(2)), false});
    return rules;
}

QString perlScript(const QList<Substitution>& rules)
{
    // The script reads the whole file into one string, since local $/ turns off line splitting. It
    // compiles every pattern with m, adding i unless the rule is case-sensitive. It then times
    // only the substitutions, writes the result and prints the milliseconds for main to read.
    QString script =
        QStringLiteral("use strict; use warnings; use Time::HiRes qw(time);\n"
                       "open(my $in, '<', $ARGV[0]) or die; local $/; my $t = <$in>; close $in;\n"
                       "");
    // One scalar per pattern: inside s{} perl might read "$r[12]" as $r and a character class.
    for (int i = 0; i < rules.size(); ++i)
        script += QStringLiteral("my $r%1 = qr{%2}%3;\n")
                      .arg(i)
                      .arg(rules.at(i).pattern, rules.at(i).caseSensitive ? "m" : "mi");
    script += "my $t0 = time;\n";
    for (int i = 0; i < rules.size(); ++i)
        script += QStringLiteral("$t =~ s{$r%1}{%2}g;\n").arg(i).arg(rules.at(i).replacement);
    script += "my $t1 = time;\n"
              "open(my $out, '>', $ARGV[1]) or die; print $out $t; close $out;\n"
              "printf(\"%.3f\\n\", ($t1 - $t0) * 1000);\n";
    return script;
}

bool writeUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    // toUtf8 writes no byte-order mark, so perl and the engine read the same characters.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty()) {
        std::fprintf(stderr, "perl is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    // Setting KEEP_BENCH_FILES to any non-empty value keeps the text, script and perl output for
    // inspection.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_BENCH_FILES"));

    // The fixed seed gives the same words, text and rules on every invocation.
    Generator g(20240611);
    const QStringList words = g.vocabulary(4000);
    const QString text = makeText(g, words, 1'000'000);
    const QList<Substitution> rules = makeRules(words);
    QStringList rexRules;
    for (const Substitution& rule : rules)
        rexRules.append((rule.caseSensitive ? "@" : "") + rule.pattern + u'=' + rule.replacement);

    const QString input = dir.filePath(QStringLiteral("text.txt"));
    const QString script = dir.filePath(QStringLiteral("rules.pl"));
    const QString perlOutput = dir.filePath(QStringLiteral("perl.txt"));
    if (!writeUtf8(input, text) || !writeUtf8(script, perlScript(rules))) {
        std::fprintf(stderr, "cannot write to %s\n", qPrintable(dir.path()));
        return 1;
    }

    // Ours: the whole call, compiling the rules included (the cache is emptied before every run).
    double oursBest = 1e300;
    double compileBest = 1e300;
    QString ours;
    for (int run = 0; run < runs; ++run) {
        // The cache is emptied before building the rule set, so compiling is timed cold. It is
        // emptied again so that the RexFilter call compiles everything itself instead of reusing
        // the patterns just built.
        RegexService::clearCache();
        QElapsedTimer timer;
        timer.start();
        const RexRuleSet set(rexRules);
        compileBest = std::min(compileBest, timer.nsecsElapsed() / 1e6);
        RegexService::clearCache();
        timer.restart();
        // Each run overwrites ours. The last result is the one compared with perl's.
        ours = RexFilter(text, rexRules);
        oursBest = std::min(oursBest, timer.nsecsElapsed() / 1e6);
    }

    // Perl: the substitutions only, timed inside perl; patterns are compiled before the clock starts.
    double perlBest = 1e300;
    double perlProcessBest = 1e300;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        // -CSD makes perl read and write UTF-8 on its standard streams and files. -Mutf8 makes it
        // read the script's Cyrillic patterns as characters.
        process.start(perl, {"-CSD", "-Mutf8", script, input, perlOutput});
        // The wait is limited to 600,000 ms, ten minutes. A timeout or a nonzero exit code ends
        // the benchmark with 1.
        if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
            std::fprintf(stderr, "perl failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        perlProcessBest = std::min(perlProcessBest, timer.nsecsElapsed() / 1e6);
        // The substitution time comes from the number perl prints. The whole-process time also
        // includes start-up, pattern compiling and file input and output.
        perlBest = std::min(perlBest, process.readAllStandardOutput().trimmed().toDouble());
    }
    if (qEnvironmentVariableIsSet("BENCH_SLOWEST")) {
        // Which rules cost most, applied one after the other as the engine does.
        QList<std::pair<double, QString>> costs;
        QString current = text;
        // Each rule runs alone on the output of all the earlier rules, so it sees the same text as
        // in the full run. The 15 costliest are printed, largest first.
        for (const QString& rule : rexRules) {
            QElapsedTimer timer;
            timer.start();
            current = RexFilter(current, QStringList{rule});
            costs.append({timer.nsecsElapsed() / 1e6, rule});
        }
        std::sort(costs.begin(), costs.end(), std::greater<>());
        for (qsizetype i = 0; i < std::min<qsizetype>(15, costs.size()); ++i)
            std::printf("%8.2f ms  %s\n", costs[i].first, qPrintable(costs[i].second));
    }

    QFile result(perlOutput);
    // If perl's output cannot be opened, the results count as different, and a difference makes
    // the exit code 2.
    const bool same = result.open(QIODevice::ReadOnly) && QString::fromUtf8(result.readAll()) == ours;

    std::printf("text: %lld characters, %lld rules, best of %d runs\n", qlonglong(text.size()),
                qlonglong(rexRules.size()), runs);
    std::printf("RexFilter:          %9.1f ms (compiling the rules: %.1f ms)\n", oursBest, compileBest);
    std::printf("perl s///g:         %9.1f ms (whole process: %.1f ms)\n", perlBest, perlProcessBest);
    std::printf("ratio RexFilter / perl: %.2f (below 1 is faster than perl)\n", oursBest / perlBest);
    std::printf("results identical: %s\n", same ? "yes" : "NO");
    return same ? 0 : 2;
}
