/*
 * Checks the Regex wrapper and RegexService, its compiler and cache, which the skip message in
 * jitWhenAvailable ties to PCRE2. Patterns are compiled with options and run through match,
 * matchAll, countMatches and replaceAll, and spansOf flattens the matches into start, length pairs
 * for comparison. The rows cover Unicode classes and case folding, CR and CR LF line breaks, how
 * empty matches advance, capture groups, start offsets, error reporting and matching-limit
 * failures. They also cover escaping, lone surrogates, sharing of the unchanged subject, and the
 * bounded compile cache keyed on pattern and options.
 */
#include <QTest>

#include "common/Regex.h"
#include "common/RegexService.h"
#include "common/ReplacementTemplate.h"

using namespace vocitor::common;

using Spans = QList<qsizetype>; // start, length of each match

namespace {

// Offsets and lengths are in UTF-16 units, as the surrogate-pair rows show.
Spans spansOf(const QList<RegexMatch>& matches)
{
    Spans spans;
    for (const RegexMatch& m : matches)
        spans << m.capturedStart() << m.capturedLength();
    return spans;
}

// The rows show that the default options are caseless and multi-line, while MultiLine alone is
// case-sensitive.
const Regex::Options caseless = Regex::DefaultOptions;
const Regex::Options caseSensitive = Regex::MultiLine;

} // namespace

class RegexServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void options_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<Spans>("expected");

        // \b follows Unicode letters, so the "кот" inside "котик" is followed by a letter and only
        // offset 6 matches.
        QTest::newRow("word boundary on Cyrillic")
            << "\\bкот\\b" << int(caseless) << "котик кот" << Spans{6, 3};
        QTest::newRow("\\w takes Cyrillic and ё")
            << "\\w+" << int(caseless) << "ёлка, ель" << Spans{0, 4, 6, 3};
        // A lone CR ends a line, and CR LF counts as a single break, so the match after it is at
        // 5, not 4.
        QTest::newRow("^ after CR") << "^к" << int(caseless) << "кот\rкит\rкот" << Spans{0, 1, 4, 1, 8, 1};
        QTest::newRow("^ after CR LF and LF")
            << "^к" << int(caseless) << "кот\r\nкит\nкот" << Spans{0, 1, 5, 1, 9, 1};
        QTest::newRow("^ without multi-line")
            << "^к" << int(Regex::CaseInsensitive) << "кот\rкит" << Spans{0, 1};
        QTest::newRow("$ before CR") << "т$" << int(caseless) << "кот\rкит" << Spans{2, 1, 6, 1};
        // The dot does not cross CR, so "а\rб" fails and only "а-б" at offset 4 matches.
        QTest::newRow("dot stops at CR") << "а.б" << int(caseless) << "а\rб а-б" << Spans{4, 3};
        QTest::newRow("Cyrillic caseless")
            << "кОт" << int(caseless) << "кот Кот КОТ" << Spans{0, 3, 4, 3, 8, 3};
        QTest::newRow("Cyrillic case-sensitive")
            << "Кот" << int(caseSensitive) << "кот Кот КОТ" << Spans{4, 3};
        QTest::newRow("ё and Ё") << "ё" << int(caseless) << "ЁЕё" << Spans{0, 1, 2, 1};
        // The emoji takes two UTF-16 units, so the match of the emoji plus "b" starts at 1 with
        // length 3.
        QTest::newRow("character beyond the BMP")
            << "\\x{1F600}." << int(caseless) << "a\U0001F600b" << Spans{1, 3};
        QTest::newRow("Unicode property") << "\\p{Lu}+" << int(caseSensitive) << "абВГд" << Spans{2, 2};
    }
    void options()
    {
        QFETCH(QString, pattern);
        QFETCH(int, options);
        QFETCH(QString, subject);
        QFETCH(Spans, expected);
        const Regex regex = RegexService::compile(pattern, Regex::Options(options));
        QVERIFY2(regex.isValid(), qPrintable(regex.errorText()));
        QCOMPARE(spansOf(regex.matchAll(subject)), expected);
        QCOMPARE(regex.countMatches(subject), expected.size() / 2);
    }

    // After an empty match the search moves on one character. \d* on "ab12" finds empty matches at
    // 0 and 1, "12" at 2, and an empty match at the end. A CR LF pair and a surrogate pair each
    // count as one step, so no empty match falls inside them.
    void emptyMatchesMoveOn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<Spans>("expected");
        QTest::newRow("digits or nothing") << "\\d*"
                                           << "ab12" << Spans{0, 0, 1, 0, 2, 2, 4, 0};
        QTest::newRow("CR LF is one step") << "x*"
                                           << "a\r\nb" << Spans{0, 0, 1, 0, 3, 0, 4, 0};
        QTest::newRow("surrogate pair is one step") << "x*"
                                                    << "\U0001F600" << Spans{0, 0, 2, 0};
        QTest::newRow("empty subject") << "x*"
                                       << "" << Spans{0, 0};
        QTest::newRow("line starts") << "^"
                                     << "а\rб" << Spans{0, 0, 2, 0};
    }
    void emptyMatchesMoveOn()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(Spans, expected);
        QCOMPARE(spansOf(Regex(pattern).matchAll(subject)), expected);
    }

    // captureCount counts every group, including the unnamed "(x)", while groupNames lists only
    // named groups. "дата " is five units, so the match starts at 5 and the month at 8. The
    // optional group 3 took no part, so it reports -1 and empty text, as do number 7 and the
    // unknown name. lastCapturedIndex is therefore 2.
    void groups()
    {
        const Regex regex(QStringLiteral("(?<day>\\d+)\\.(?<month>\\d+)(x)?"));
        QCOMPARE(regex.captureCount(), 3);
        QCOMPARE(regex.groupNames(), QStringList({"day", "month"}));
        const QString subject = QStringLiteral("дата 12.05!");
        const RegexMatch m = regex.match(subject);
        QVERIFY(m.isValid());
        QCOMPARE(m.captured(), QStringLiteral("12.05"));
        QCOMPARE(m.capturedStart(), 5);
        QCOMPARE(m.captured(1), QStringLiteral("12"));
        QCOMPARE(m.captured(u"month"), QStringLiteral("05"));
        QCOMPARE(m.capturedStart(u"month"), 8);
        QVERIFY(!m.hasCaptured(3));
        QCOMPARE(m.capturedStart(3), -1);
        QCOMPARE(m.captured(3), QString());
        QCOMPARE(m.captured(7), QString());
        QCOMPARE(m.captured(u"year"), QString());
        QCOMPARE(m.lastCapturedIndex(), 2);
    }

    // (?J) allows duplicate names. Looking up "n" takes the group that actually matched, here
    // group 2, both in captured() and in a template's ${n}.
    void duplicateNamesTakeTheOneThatMatched()
    {
        const Regex regex(QStringLiteral("(?J)(?<n>а)|(?<n>б)"));
        QCOMPARE(regex.groupNumbers(u"n"), QList<int>({1, 2}));
        QCOMPARE(regex.match(QStringLiteral("б")).captured(u"n"), QStringLiteral("б"));
        QCOMPARE(ReplacementTemplate(QStringLiteral("<${n}>")).expand(regex.match(QStringLiteral("б"))),
                 QStringLiteral("<б>"));
    }

    // The subject is searched in place from the start offset: look-behind, \b and ^ see the text before.
    void startOffset_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("found");
        // The space at offset 1 matches because the look-behind still sees the "1" before the
        // offset.
        QTest::newRow("look-behind sees earlier text") << "(?<=\\d) (?=\\d)"
                                                       << "1 000" << 1 << 1;
        // From offset 1, the "кот" inside "скот" follows a letter, so the first boundary match is
        // at 5.
        QTest::newRow("\\b sees the letter before") << "\\bкот"
                                                    << "скот кот" << 1 << 5;
        QTest::newRow("^ is not at the offset") << "^б"
                                                << "аб\rб" << 1 << 3;
        QTest::newRow("offset at the end") << "$"
                                           << "аб" << 2 << 2;
        // An offset past the end, or a negative one, gives no match even for the empty pattern,
        // which otherwise matches everywhere.
        QTest::newRow("offset beyond the end") << ""
                                               << "аб" << 3 << -1;
        QTest::newRow("negative offset") << ""
                                         << "аб" << -1 << -1;
    }
    void startOffset()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(int, start);
        QFETCH(int, found);
        const RegexMatch m = Regex(pattern).match(subject, start);
        QCOMPARE(m.isValid() ? m.capturedStart() : -1, found);
    }

    // Offsets are in UTF-16 units of the pattern. For example, "(кот" fails at 4, its end. The
    // static errorText reports the same message, an invalid regex never matches, and replaceAll
    // returns the subject with zero replacements and the compile message as its error.
    void invalidPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("offset");
        QTest::newRow("open group") << "(кот"
                                    << "missing closing parenthesis" << 4;
        QTest::newRow("open class") << "[а-"
                                    << "missing terminating ] for character class" << 3;
        QTest::newRow("bad quantifier") << "*кот"
                                        << "quantifier does not follow a repeatable item" << 0;
        QTest::newRow("unknown group") << "(a)\\2"
                                       << "reference to non-existent subpattern" << 4;
    }
    void invalidPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, error);
        QFETCH(int, offset);
        const Regex regex = RegexService::compile(pattern);
        QVERIFY(!regex.isValid());
        QCOMPARE(regex.errorText(), error);
        QCOMPARE(regex.errorOffset(), offset);
        QCOMPARE(RegexService::errorText(pattern), error);
        QVERIFY(!regex.isMatch(QStringLiteral("кот")));

        const QString subject = QStringLiteral("(кот");
        QString matchError;
        qsizetype count = -1;
        QCOMPARE(regex.replaceAll(subject, QStringLiteral("x"), &count, {}, &matchError), subject);
        QCOMPARE(count, 0);
        QCOMPARE(matchError, error);
    }

    void validPatternHasNoError()
    {
        // A valid pattern containing a hex escape reports empty error text, and a valid Regex
        // reports offset -1.
        QCOMPARE(RegexService::errorText(QStringLiteral("a\\x3db")), QString());
        QCOMPARE(Regex(QStringLiteral("a")).errorOffset(), -1);
    }

    void matchingFailureLeavesSubjectUnchanged()
    {
        // Nested quantifiers on a near miss exceed the backtracking limit.
        const Regex regex(QStringLiteral("(a+)+$"), Regex::MultiLine);
        // The subject is 40 "a" followed by "b". replaceAll must give back the subject unchanged,
        // report zero replacements and set a non-empty error.
        const QString subject = QString(40, u'a') + u'b';
        QString error;
        qsizetype count = -1;
        QCOMPARE(regex.replaceAll(subject, QStringLiteral("x"), &count, {}, &error), subject);
        QCOMPARE(count, 0);
        QVERIFY(!error.isEmpty());
    }

    void deepBacktrackingOnLongText()
    {
        // Each repetition of the group keeps a backtracking frame: far more than the JIT's default stack.
        const QString subject = QString(200000, u'а') + u'в';
        const Regex regex(QStringLiteral("(а|б)*в"));
        QString error;
        const RegexMatch m = regex.match(subject, 0, {}, &error);
        QVERIFY2(m.isValid(), qPrintable(error));
        QCOMPARE(m.capturedLength(), subject.size());
    }

    // Each literal is escaped, embedded after "xyz ", and must be found exactly at offset 4 under
    // both caseless and no options. The escaped pattern must also not match "a.b.c", which shows a
    // dot in a literal stays literal. An empty literal matches empty at the start, so only its
    // captured text is compared.
    void escape_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::newRow("punctuation") << QStringLiteral(".*+?()[]{}^$|\\/-#&~\"'`!@%=,;:<>");
        QTest::newRow("quote markers") << QStringLiteral("\\Q.\\E*");
        QTest::newRow("Cyrillic and blanks") << QStringLiteral("Ёж и  ёлка\tв\rлесу");
        QTest::newRow("beyond the BMP") << QStringLiteral("a\U0001F600.");
        QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("empty") << QString();
    }
    void escape()
    {
        QFETCH(QString, literal);
        const QString subject = QStringLiteral("xyz ") + literal + QStringLiteral(" xyz");
        const QString noise = QStringLiteral("a.b.c");
        for (Regex::Options options : {Regex::Options(caseless), Regex::Options(Regex::NoOption)}) {
            const Regex regex(RegexService::escape(literal), options);
            QVERIFY2(regex.isValid(), qPrintable(regex.errorText()));
            const RegexMatch m = regex.match(subject);
            QVERIFY(m.isValid());
            QCOMPARE(m.captured(), literal);
            if (!literal.isEmpty()) {
                QCOMPARE(m.capturedStart(), 4);
                QVERIFY(!regex.isMatch(noise));
            }
        }
    }

    // Lone surrogates make the subject ill-formed, but matching still works on it in UTF-16 units.
    // "б" is found at 2, "." takes the trailing lone surrogate as one character, and replaceAll
    // keeps both surrogates. Taking left(2) of "a" plus the emoji cuts the surrogate pair in half.
    void loneSurrogatesAreKept()
    {
        const QString subject = QStringLiteral("а") + QChar(0xD800) + QStringLiteral("б") + QChar(0xDC00);
        QVERIFY(!Regex::isWellFormed(subject));
        QCOMPARE(Regex(QStringLiteral("б")).match(subject).capturedStart(), 2);
        const RegexMatch any = Regex(QStringLiteral(".$")).match(subject);
        QCOMPARE(any.captured(), QString(QChar(0xDC00)));
        QCOMPARE(Regex(QStringLiteral("б")).replaceAll(subject, QStringLiteral("в")),
                 QStringLiteral("а") + QChar(0xD800) + QStringLiteral("в") + QChar(0xDC00));
        QVERIFY(Regex::isWellFormed(QStringLiteral("a\U0001F600")));
        QVERIFY(!Regex::isWellFormed(QStringLiteral("a\U0001F600").left(2)));
    }

    // With no match, replaceAll returns a string that shares the subject's data rather than a
    // copy, which isSharedWith checks.
    void replaceAllWithoutMatchSharesTheSubject()
    {
        const QString subject = QString::fromUtf8("кот и пёс"); // heap data, not a literal
        qsizetype count = -1;
        const QString result = Regex(QStringLiteral("ёж")).replaceAll(subject, QStringLiteral("x"), &count);
        QCOMPARE(count, 0);
        QVERIFY(result.isSharedWith(subject));
    }

    // Look-around sees the original text, so only the two spaces between digits go and the count
    // is 2. Each "а" becomes "ааа" once, giving six letters. "x*" on "ab" matches empty at 0, 1
    // and 2, giving "-a-b-".
    void replaceAllUsesContext()
    {
        qsizetype count = 0;
        QCOMPARE(Regex(QStringLiteral("(?<=\\d) (?=\\d)"))
                     .replaceAll(QStringLiteral("1 000 и 2 3"), QString(), &count),
                 QStringLiteral("1000 и 23"));
        QCOMPARE(count, 2);
        // Replacements never feed later matches of the same pass.
        QCOMPARE(Regex(QStringLiteral("а")).replaceAll(QStringLiteral("аа"), QStringLiteral("ааа")),
                 QStringLiteral("аааааа"));
        QCOMPARE(Regex(QStringLiteral("x*")).replaceAll(QStringLiteral("ab"), QStringLiteral("-")),
                 QStringLiteral("-a-b-"));
    }

    // The cache is cleared first so that sizes count from zero. Compiling the same pattern with
    // the same options reuses the entry, and other options add a second entry that behaves
    // differently on "КЭШ1".
    void cacheKeysOnPatternAndOptions()
    {
        RegexService::clearCache();
        const QString pattern = QStringLiteral("кэш\\d");
        const Regex first = RegexService::compile(pattern, caseless);
        QCOMPARE(RegexService::cacheSize(), 1);
        RegexService::compile(pattern, caseless);
        QCOMPARE(RegexService::cacheSize(), 1);
        const Regex second = RegexService::compile(pattern, caseSensitive);
        QCOMPARE(RegexService::cacheSize(), 2);
        QVERIFY(first.isMatch(QStringLiteral("КЭШ1")));
        QVERIFY(!second.isMatch(QStringLiteral("КЭШ1")));
    }

    // The loop compiles ten more distinct patterns than the capacity, yet the size must stay
    // within it, and "17" must still compile correctly whether or not it was evicted.
    void cacheStaysBounded()
    {
        RegexService::clearCache();
        for (qsizetype i = 0; i < RegexService::CacheCapacity + 10; ++i)
            RegexService::compile(QString::number(i));
        QVERIFY(RegexService::cacheSize() <= RegexService::CacheCapacity);
        QVERIFY(RegexService::compile(QStringLiteral("17")).isMatch(QStringLiteral("x17")));
    }

    void jitWhenAvailable()
    {
        if (!RegexService::isJitAvailable()) QSKIP("this PCRE2 has no JIT");
        QVERIFY(Regex(QStringLiteral("кот")).isJitCompiled());
    }
};

QTEST_GUILESS_MAIN(RegexServiceTest)
#include "tst_regexservice.moc"
