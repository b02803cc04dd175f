/*
 * Checks isBlankText: spaces, tabs, CR and LF count as blank, a no-break space does not, and a
 * text of 32769 units is not blank even when it holds nothing but spaces.
 */
#include <QTest>

#include "common/TextUtil.h"

using namespace vocitor::common;

class TextUtilTest : public QObject
{
    Q_OBJECT
private slots:
    void blankText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks and breaks") << QStringLiteral(" \t\r\n ") << true;
        QTest::newRow("no-break space is text") << QStringLiteral(" \u00A0 ") << false;
        QTest::newRow("a letter") << QStringLiteral("  a") << false;
        QTest::newRow("32768 blanks") << QString(32768, u' ') << true;
        QTest::newRow("32769 blanks") << QString(32769, u' ') << false;
    }
    void blankText()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(isBlankText(text), blank);
    }
};

QTEST_GUILESS_MAIN(TextUtilTest)
#include "tst_textutil.moc"
