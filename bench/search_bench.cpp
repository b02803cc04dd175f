// Search and replace over a generated 5 MB Russian text, against the plain loops they are built from, in the
// same run: counting and replace all in the Normal mode against a QString::indexOf loop, in the REX mode
// against a bare PCRE2 (JIT) loop; then replace all of 20,000 matches in a formatted document shown in an
// editor, which should take under a second. Prints the best of several runs, the ratios, and whether the
// results agree.
//
//   cmake --build build/dev --target search_bench && build/dev/bench/search_bench [runs]

#include "search/DocumentSearch.h"
#include "search/SearchEngine.h"

#include <pcre2.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <random>

using namespace vocitor::search;

namespace {

// Each invented word is made of consonant-vowel syllables from these two sets. Since к, о and т
// are among them, "кот" can also appear by chance, not only as a target word.
const QString kConsonants = QStringLiteral("бвгджзклмнпрстфхцчшщ");
const QString kVowels = QStringLiteral("аеиоуыэюя");

/// Words of invented Russian, with "кот" and its forms among them (about one word in `targetEvery`).
QString russianText(qsizetype size, int targetEvery, unsigned seed)
{
    // A fixed seed gives the same text on every call, so the engine and the reference loops search
    // identical input. below(n) yields 0 to n-1.
    std::mt19937 rng(seed);
    auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QStringList targets{"кот", "Кот", "кота", "котом", "КОТ"};
    QString text;
    text.reserve(size + 64);
    int inSentence = 0;
    int inParagraph = 0;
    while (text.size() < size) {
        if (below(targetEvery) == 0) {
            text += targets.at(below(targets.size()));
        } else {
            const int syllables = 1 + below(4);
            for (int s = 0; s < syllables; ++s) {
                text += kConsonants.at(below(kConsonants.size()));
                text += kVowels.at(below(kVowels.size()));
            }
        }
        // The limit is drawn anew after each word, so a sentence ends after 7 to 16 words. Every
        // sixth sentence also ends its paragraph with '\r', and continue skips the separator so
        // the next paragraph starts without a space.
        if (++inSentence > 6 + below(10)) {
            text += u'.';
            inSentence = 0;
            if (++inParagraph > 5) {
                text += u'\r';
                inParagraph = 0;
                continue;
            }
        }
        text += below(12) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return text;
}

// Returns the fastest run in milliseconds. The start value 1e300 is always replaced by the first
// run, and main never passes fewer than one run.
double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The ratio is ours over the reference: 12.0 ms against 8.0 ms prints 1.50, and anything below
// 1.00 means the program's code was faster.
void line(const char* what, double ours, double reference, const char* referenceName, bool same)
{
    std::printf("%-34s %9.1f ms   %-22s %9.1f ms   ratio %5.2f   %s\n", what, ours, referenceName, reference,
                ours / reference, same ? "same result" : "RESULTS DIFFER");
}

/// A compiled PCRE2 expression with the options the program uses, matched in a plain loop.
class Pcre2Loop
{
public:
    // The QString's UTF-16 code units go to PCRE2 as they are, so every offset PCRE2 reports is a
    // QString index. UCP makes \b and \w treat Cyrillic letters as word characters, and ANYCRLF
    // makes the generator's '\r' a line end.
    explicit Pcre2Loop(const QString& pattern)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
        m_code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                          PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MULTILINE, &error, &offset, context);
        pcre2_compile_context_free(context);
        pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
        m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~Pcre2Loop()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }

    /// Calls onMatch(ovector) for every non-empty match.
    template <class F> void forEach(const QString& text, F&& onMatch)
    {
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
        PCRE2_SIZE at = 0;
        // The first call lets PCRE2 check the whole subject for valid UTF. Later calls add
        // PCRE2_NO_UTF_CHECK, so the 5 MB are not rescanned at every match. The loop ends once
        // pcre2_match returns zero or less.
        uint32_t options = 0;
        while (pcre2_match(m_code, subject, PCRE2_SIZE(text.size()), at, options | PCRE2_NOTEMPTY, m_data,
                           nullptr) > 0) {
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_data);
            onMatch(ov);
            at = ov[1];
            options = PCRE2_NO_UTF_CHECK;
        }
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

SearchRequest request(SearchMode mode, const QString& pattern, const QString& replacement = {})
{
    SearchRequest r;
    r.mode = mode;
    r.pattern = pattern;
    r.replacement = replacement;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display the offscreen platform is used, so the editor part also runs with no
    // screen. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    const QString text = russianText(5 * 1024 * 1024, 40, 7);
    std::printf("text: %lld characters; best of %d runs\n\n", qlonglong(text.size()), runs);

    // Normal mode, letter case aside: the engine lower-cases the text once and searches with case.
    {
        qsizetype ours = 0, reference = 0;
        const double t1 =
            bestMs(runs, [&] { ours = SearchEngine(request(SearchMode::Normal, "кот"), text).count(); });
        const double t2 = bestMs(runs, [&] {
            reference = 0;
            // Each search restarts three characters past the last hit, the length of "кот". Hits
            // never overlap, and "котом" counts once.
            for (qsizetype at = text.indexOf(u"кот", 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(u"кот", at + 3, Qt::CaseInsensitive))
                ++reference;
        });
        line("count, Normal", t1, t2, "indexOf loop", ours == reference);
        std::printf("%34s %lld matches\n", "", qlonglong(ours));
    }
    {
        QString ours, reference;
        const double t1 = bestMs(
            runs, [&] { ours = SearchEngine(request(SearchMode::Normal, "кот", "пёс"), text).replaceAll(); });
        const double t2 = bestMs(runs, [&] {
            reference.clear();
            // The replacement has the pattern's three characters, so the result is exactly as long
            // as the text and this reservation is never outgrown.
            reference.reserve(text.size());
            qsizetype copied = 0;
            for (qsizetype at = text.indexOf(u"кот", 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(u"кот", at + 3, Qt::CaseInsensitive)) {
                // copied is the end of the previous match. The gap up to this match goes over
                // unchanged, followed by the literal lower-case "пёс", so "Кот" and "КОТ" also
                // become "пёс".
                reference += QStringView(text).sliced(copied, at - copied);
                reference += u"пёс";
                copied = at + 3;
            }
            reference += QStringView(text).sliced(copied);
        });
        line("replace all, Normal", t1, t2, "indexOf loop", ours == reference);
    }

    // REX mode: every search starts at the end of the previous match, on the text in place.
    const QString expression = QStringLiteral("\\bкот(\\w*)");
    {
        qsizetype ours = 0, reference = 0;
        // With caseless matching, \bкот(\w*) matches a word that begins with кот and captures the
        // rest of it: "котом" gives group 1 "ом".
        const double t1 =
            bestMs(runs, [&] { ours = SearchEngine(request(SearchMode::Rex, expression), text).count(); });
        const double t2 = bestMs(runs, [&] {
            reference = 0;
            // The Pcre2Loop is built inside the timed work, so compiling and JIT count in the
            // reference time, just as the engine's setup counts in t1.
            Pcre2Loop(expression).forEach(text, [&](const PCRE2_SIZE*) { ++reference; });
        });
        line("count, REX", t1, t2, "PCRE2 loop", ours == reference);
        std::printf("%34s %lld matches\n", "", qlonglong(ours));
    }
    {
        QString ours, reference;
        const double t1 = bestMs(runs, [&] {
            ours = SearchEngine(request(SearchMode::Rex, expression, "пёс$1"), text).replaceAll();
        });
        const double t2 = bestMs(runs, [&] {
            reference.clear();
            reference.reserve(text.size());
            qsizetype copied = 0;
            Pcre2Loop(expression).forEach(text, [&](const PCRE2_SIZE* ov) {
                reference += QStringView(text).sliced(copied, qsizetype(ov[0]) - copied);
                reference += u"пёс";
                // ov[2] and ov[3] bound group 1. \w* can match nothing, so for a bare "кот" this
                // appends an empty slice.
                reference += QStringView(text).sliced(qsizetype(ov[2]), qsizetype(ov[3] - ov[2]));
                copied = qsizetype(ov[1]);
            });
            reference += QStringView(text).sliced(copied);
        });
        line("replace all, REX", t1, t2, "PCRE2 loop", ours == reference);
    }

    // A formatted document in an editor: every other sentence in bold, 20,000 matches, one edit block.
    {
        const QString source = russianText(1024 * 1024, 8, 11);
        SearchEngine probe(request(SearchMode::Normal, "кот"), source);
        std::printf("\nformatted document: %lld characters, %lld matches of \"кот\"\n",
                    qlonglong(source.size()), qlonglong(probe.count()));
        double best = 1e300;
        qsizetype replaced = 0;
        for (int i = 0; i < runs; ++i) {
            // A new editor each run, so every replace all starts from the unedited document.
            QTextEdit editor;
            editor.resize(800, 600);
            editor.show();
            QTextCursor cursor(editor.document());
            QTextCharFormat bold, plain;
            bold.setFontWeight(QFont::Bold);
            // Splitting on '.' and putting the dot back after every piece but the last rebuilds
            // the source text, with odd-numbered sentences bold.
            const QStringList sentences = source.split(u'.');
            for (qsizetype s = 0; s < sentences.size(); ++s)
                cursor.insertText(sentences[s] + (s + 1 < sentences.size() ? "." : ""), s % 2 ? bold : plain);
            // Building the document is kept out of the undo history, and its pending events are
            // handled before the timer starts so they are not counted.
            editor.document()->clearUndoRedoStacks();
            QCoreApplication::processEvents();
            DocumentSearch search;
            QElapsedTimer timer;
            timer.start();
            // Updates are off during the replace. The processEvents after turning them back on is
            // inside the timed span, so the repaint of the edited document is counted.
            editor.setUpdatesEnabled(false);
            replaced = search.replaceAll(*editor.document(), request(SearchMode::Normal, "кот", "собака"), 0)
                           .replaced;
            editor.setUpdatesEnabled(true);
            QCoreApplication::processEvents();
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        std::printf("%-34s %9.1f ms   target 1000 ms   %s (%lld replaced)\n",
                    "replace all, formatted document", best, best < 1000 ? "within target" : "OVER TARGET",
                    qlonglong(replaced));
    }
    return 0;
}
