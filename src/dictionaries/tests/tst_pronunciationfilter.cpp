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
        m_dir.reset(new QTemporaryDir);
        writeFile(m_dir->filePath("digits.rex"), "(\\d+)\\s*кг=$1 килограммов\n");
        writeFile(m_dir->filePath("words.dic"), "кот=кошак\nтт=тысяча тонн\n");
    }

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
        QString expected = RexFilter(text, LoadDictionarySet(set, ".rex", m_dir->path()));
        const QStringList dic = LoadDictionarySet(set, ".dic", m_dir->path(), true, hashed);
        if (hashed) {
            if (!dic.isEmpty())
                expected = Filter(expected, dic);
        } else {
            expected = Filter0(expected, dic);
        }
        bool changed = false;
        QCOMPARE(filter.apply(text, settings, nullptr, &changed), expected);
        QVERIFY(changed);
        // The second fragment takes the compiled rules from before and gives the same result.
        QCOMPARE(filter.apply(text, settings), expected);
        QVERIFY(cache.hits() >= 1);
    }

    void noSpeechDictionariesLeaveTheText()
    {
        DictionaryCache cache;
        PronunciationFilter filter(cache);
        const QString text = QStringLiteral("  два\tпробела  ");
        bool changed = false;
        QCOMPARE(filter.apply(text, {"a.hmg|b.orfo", m_dir->path(), true, false}, nullptr, &changed), text);
        QVERIFY(!changed);
        QVERIFY(!PronunciationFilter::HasSpeechDictionaries("a.hmg"));
        QVERIFY(PronunciationFilter::HasSpeechDictionaries("x.DIC"));
    }

    void editedDictionaryTakesEffect()
    {
        DictionaryCache cache;
        PronunciationFilter filter(cache);
        const PronunciationSettings settings{"words.dic", m_dir->path(), true, true};
        QVERIFY(filter.apply("кот", settings).contains("кошак"));
        QThread::msleep(5);
        writeFile(m_dir->filePath("words.dic"), "кот=котейка\n");
        QVERIFY(filter.apply("кот", settings).contains("котейка"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(PronunciationFilterTest)
#include "tst_pronunciationfilter.moc"
