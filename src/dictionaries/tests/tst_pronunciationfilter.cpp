/*
 * Tests PronunciationFilter, which applies the .rex and then the .dic dictionaries of a set to a
 * text, reusing its prepared rules. Each test gets a fresh folder with a regex rule for kilograms
 * and a two-word dictionary. Results are compared with running RexFilter and then Filter or
 * Filter0 by hand. Other tests check that edited files are read again, that switching between sets
 * prepares each set within a memory budget, and that DictionaryCache counts its hits and misses
 * under its own budget.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"
#include <QThread>

#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/PronunciationFilter.h"
#include "dictionaries/RexFilter.h"

using namespace vocitor::dictionaries;

using vocitor::testing::writeFile;

class PronunciationFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // init runs before every test, so files rewritten by one test, such as words.dic, never
        // reach the next.
        m_dir.reset(new QTemporaryDir);
        writeFile(m_dir->filePath("digits.rex"), "(\\d+)\\s*кг=$1 килограммов\n");
        writeFile(m_dir->filePath("words.dic"), "кот=кошак\nтт=тысяча тонн\n");
    }

    // hashed picks Filter over Filter0 when the expected text is built by hand; set order is
    // varied to show that .rex rules run first anyway.
    void sameAsTheEnginesOneAfterTheOther_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("hashed");
        QTest::newRow("both, hashed") << "digits.rex|words.dic" << true;
        QTest::newRow("both, plain") << "words.dic|digits.rex" << false;
        QTest::newRow("rex only, hashed") << "digits.rex" << true;
        QTest::newRow("rex only, plain") << "digits.rex" << false;
        QTest::newRow("dic only") << "words.dic" << true;
    }
    void sameAsTheEnginesOneAfterTheOther()
    {
        QFETCH(QString, set);
        QFETCH(bool, hashed);
        const QString text = QStringLiteral("Кот весит 5кг,\tа\tтт — много.");
        DictionaryCache cache;
        PronunciationFilter filter(cache);
        const PronunciationSettings settings{set, m_dir->path(), true, hashed};
        // Builds the expected text: the .rex rules first, then the .dic lines with the same sort
        // and hash flags.
        QString expected = RexFilter(text, LoadDictionarySet(set, ".rex", m_dir->path()));
        const QStringList dic = LoadDictionarySet(set, ".dic", m_dir->path(), true, hashed);
        if (hashed) {
            // The hashed path skips Filter when the set has no .dic lines, as in the rex-only row.
            if (!dic.isEmpty()) expected = Filter(expected, dic);
        } else {
            expected = Filter0(expected, dic);
        }
        bool changed = false;
        // The null argument gives no stop flag; changed reports whether the text differs.
        QCOMPARE(filter.apply(text, settings, nullptr, &changed), expected);
        QVERIFY(changed);
        // The second fragment takes the compiled rules from before and gives the same result.
        QCOMPARE(filter.apply(text, settings), expected);
        // The second call takes its rules from the cache, so at least one hit is counted.
        QVERIFY(cache.hits() >= 1);
    }

    void noSpeechDictionariesLeaveTheText()
    {
        DictionaryCache cache;
        PronunciationFilter filter(cache);
        const QString text = QStringLiteral("  два\tпробела  ");
        bool changed = false;
        // Neither name is .rex or .dic, so the text comes back as it was, with its tabs and outer
        // blanks.
        QCOMPARE(filter.apply(text, {"a.hmg|b.orfo", m_dir->path(), true, false}, nullptr, &changed), text);
        QVERIFY(!changed);
        QVERIFY(!PronunciationFilter::HasSpeechDictionaries("a.hmg"));
        // The extension check ignores case.
        QVERIFY(PronunciationFilter::HasSpeechDictionaries("x.DIC"));
    }

    void editedDictionaryTakesEffect()
    {
        DictionaryCache cache;
        PronunciationFilter filter(cache);
        const PronunciationSettings settings{"words.dic", m_dir->path(), true, true};
        QVERIFY(filter.apply("кот", settings).contains("кошак"));
        // Lets the rewritten file get a later modification time than the one read first.
        QThread::msleep(5);
        writeFile(m_dir->filePath("words.dic"), "кот=котейка\n");
        QVERIFY(filter.apply("кот", settings).contains("котейка"));
    }

    // A book whose voices switch between two sets sentence by sentence prepares each set once, and each
    // fragment still gets the rules of its own set.
    void switchingSetsPrepareEachOnce_data()
    {
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<int>("preparations");
        QTest::addColumn<int>("kept");
        // With the default budget, all prepared rules are kept after the first round: 3
        // preparations and 3 kept.
        QTest::newRow("room for both") << PronunciationFilter::kDefaultMemoryBudget << 3 << 3;
        // With no room, only the set in use is kept, and each switch prepares again.
        QTest::newRow("no room") << qsizetype(1) << 3 * 10 << 1;
    }
    void switchingSetsPrepareEachOnce()
    {
        QFETCH(qsizetype, budget);
        QFETCH(int, preparations);
        QFETCH(int, kept);
        writeFile(m_dir->filePath("en.dic"), "cat=kitty\n");
        DictionaryCache cache;
        PronunciationFilter filter(cache, budget);
        const PronunciationSettings russian{"digits.rex|words.dic", m_dir->path(), true, true};
        const PronunciationSettings english{"en.dic", m_dir->path(), true, true};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(filter.apply("кот 5 кг cat", russian), " кошак 5 килограммов cat");
            QCOMPARE(filter.apply("кот 5 кг cat", english), " кот 5 кг kitty");
        }
        QCOMPARE(filter.preparations(), preparations);
        QCOMPARE(filter.preparedCount(), kept);
        QVERIFY(filter.preparedBytes() > 0);
        // A one-byte budget cannot hold any prepared rules, so the upper bound is checked only
        // with room to spare.
        if (budget > 1) QVERIFY(filter.preparedBytes() <= budget);
    }

    void cacheKeepsWithinItsBudget()
    {
        writeFile(m_dir->filePath("en.dic"), "cat=kitty\n");
        // A one-byte budget keeps only the set loaded last.
        DictionaryCache cache(1);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cache.load("words.dic", ".dic", m_dir->path(), true, true).size(), 2);
            QCOMPARE(cache.load("en.dic", ".dic", m_dir->path(), true, true).size(), 1);
        }
        // Only the set loaded last is kept: every switch reads the files again.
        QCOMPARE(cache.misses(), 6);
        QCOMPARE(cache.hits(), 0);
        DictionaryCache roomy;
        for (int i = 0; i < 3; ++i) {
            roomy.load("words.dic", ".dic", m_dir->path(), true, true);
            roomy.load("en.dic", ".dic", m_dir->path(), true, true);
        }
        // Each set is read once; the other 4 loads are hits.
        QCOMPARE(roomy.misses(), 2);
        QCOMPARE(roomy.hits(), 4);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(PronunciationFilterTest)
#include "tst_pronunciationfilter.moc"
