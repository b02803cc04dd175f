/*
 * Checks SplitIntoFragments: where it cuts under a length limit, how it reads voice markers when
 * the multilingual flag is on, and that fragments cover the text without gaps at any limit. Rows
 * write line breaks as "|", which is turned into CR before the call. describe turns each fragment
 * into one string, so a row lists the expected pieces in order.
 */
#include <QTest>

#include "common/Fragments.h"

using namespace vocitor::common;

namespace {

/// Fragments as "pos:len:lang:text" with CR LF written as "¶".
QStringList describe(const QList<TFrag>& frags)
{
    QStringList out;
    for (const TFrag& f : frags)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(f.Pos)
                   .arg(f.Len)
                   .arg(f.Lang, QString(f.Text).replace(QStringLiteral("\r\n"), QStringLiteral("¶")));
    return out;
}

} // namespace

class FragmentsTest : public QObject
{
    Q_OBJECT
private slots:
    void cutting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLen");
        QTest::addColumn<bool>("multilingva");
        QTest::addColumn<QStringList>("fragments");
        QTest::newRow("one character: nothing") << "a" << 100 << false << QStringList{};
        // A limit of 0 cuts nothing, and Pos counts from 1.
        QTest::newRow("whole text") << "Мама мыла раму." << 0 << false
                                    << QStringList{"1:15::Мама мыла раму."};
        QTest::newRow("paragraphs stay together without a limit")
            << "Раз.|Два три|четыре" << 0 << false << QStringList{"1:19::Раз.¶Два три¶четыре"};
        // With the last argument true, a source CR comes out in Text as CR LF (shown as "¶") but
        // counts once in Len: "Раз два." and CR make 9, so the next piece starts at 10.
        QTest::newRow("limit: paragraph end first")
            << "Раз два.|Три четыре пять" << 12 << false
            << QStringList{"1:9::Раз два.¶", "10:11::Три четыре ", "21:4::пять"};
        // The cut comes after the full stop, so the blank after it begins the second piece: 6 + 9
        // = 15.
        QTest::newRow("limit: sentence end, then blank")
            << "Один. Два три четыре" << 12 << false
            << QStringList{"1:5::Один.", "6:9:: Два три ", "15:6::четыре"};
        QTest::newRow("no blank: cut at the limit")
            << "абвгдежзий" << 4 << false << QStringList{"1:4::абвг", "5:4::дежз", "9:2::ий"};
        // Each marker becomes as many blanks in Text as it had characters and sets Lang to what
        // was inside the braces. "{{Russian}}" is 11, plus 7 for "Привет." gives 18, and the lone
        // blank at 19 keeps Russian.
        QTest::newRow("markers switch the voice")
            << "{{Russian}}Привет. {{English,2}}Hello." << 0 << true
            << QStringList{"1:18:Russian:           Привет.",
                           "19:1:Russian: ", "20:19:English,2:             Hello."};
        QTest::newRow("markers are text when off")
            << "{{Russian}}Да." << 0 << false << QStringList{"1:14::{{Russian}}Да."};
        QTest::newRow("braces across a line are text") << "Текст {{ без конца.|И }} ещё." << 0 << true
                                                       << QStringList{"1:29::Текст {{ без конца.¶И }} ещё."};
        QTest::newRow("marker look-alikes are text")
            << "Знаки ¤ и ¦ читаются." << 0 << true << QStringList{"1:21::Знаки ¤ и ¦ читаются."};
        // Only the first piece holds the marker, yet the second, 10 characters from 11, still
        // carries Ru.
        QTest::newRow("the voice goes on to the next fragment")
            << "{{Ru}}Раз. Два. Три." << 10 << true
            << QStringList{"1:10:Ru:      Раз.", "11:10:Ru: Два. Три."};
    }
    void cutting()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLen);
        QFETCH(bool, multilingva);
        QFETCH(QStringList, fragments);
        const QList<TFrag> frags =
            SplitIntoFragments(QString(text).replace(u'|', u'\r'), maxLen, multilingva, true);
        QCOMPARE(describe(frags), fragments);
    }

    void fragmentsCoverTheWholeText()
    {
        QString text;
        // Every seventh word, starting with the first, is followed by ".\r", so sentence and
        // paragraph ends occur throughout.
        for (int i = 0; i < 500; ++i)
            text += QStringLiteral("Слово%1 ").arg(i) + (i % 7 == 0 ? QStringLiteral(".\r") : QString());
        for (int maxLen : {1, 3, 17, 100, 1000, 0}) {
            // With the last argument false a CR is kept as it is, so the pieces must join back to
            // exactly the source.
            const QList<TFrag> frags = SplitIntoFragments(text, maxLen, false, false);
            QString joined;
            int expectedPos = 1;
            for (const TFrag& f : frags) {
                QCOMPARE(f.Pos, expectedPos);
                QVERIFY(maxLen <= 0 || f.Len <= maxLen);
                joined += f.Text;
                expectedPos += f.Len;
            }
            QCOMPARE(joined, text);
        }
    }
};

QTEST_GUILESS_MAIN(FragmentsTest)
#include "tst_fragments.moc"
