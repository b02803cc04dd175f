/*
 * Checks two pure functions with no window: computeStatus, which builds the status-bar panels and
 * the window title from a StatusInput, and parseHotKey, which turns hot key text into a modifier
 * mask and a key code. Both are data-driven, one row per case.
 */
#include <QTest>

#include "app/core/HotKeys.h"
#include "workbench/StatusLogic.h"

using namespace vocitor::app;
namespace workbench = vocitor::workbench;

// Registers std::optional<QString> with the meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)

class ShellLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void status_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("caret");
        QTest::addColumn<bool>("speaking");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("modeIO");
        QTest::addColumn<int>("mSpeak");
        QTest::addColumn<QString>("panel2");
        QTest::addColumn<QString>("title");
        QTest::newRow("idle at end of 200")
            << qsizetype(200) << qsizetype(200) << false << false << 0 << 0 << "200=100%"
            << "Vocitor";
        // An empty text gives "0=0%", so the percentage must not divide by a zero length.
        QTest::newRow("idle empty text") << qsizetype(0) << qsizetype(0) << false << false << 0 << 0 << "0=0%"
                                         << "Vocitor";
        // The percentage is truncated: 100 of 300 gives 33, not 33.3.
        QTest::newRow("idle a third")
            << qsizetype(300) << qsizetype(100) << false << false << 0 << 0 << "100=33%"
            << "Vocitor";
        // While speaking, "Чтение" replaces the caret position and the title repeats panel 2.
        QTest::newRow("reading document")
            << qsizetype(200) << qsizetype(50) << true << false << 0 << 0 << "Чтение=25%"
            << "Чтение=25%";
        QTest::newRow("recording") << qsizetype(200) << qsizetype(100) << true << false << 1 << 0
                                   << "Аудио=50%"
                                   << "Аудио=50%";
        // With mSpeak 3 the label has no percentage.
        QTest::newRow("script reading")
            << qsizetype(200) << qsizetype(100) << true << false << 0 << 3 << "Чтение"
            << "Чтение";
        // modeIO 1 shows "Аудио" even when not speaking.
        QTest::newRow("recording, not speaking")
            << qsizetype(10) << qsizetype(5) << false << false << 1 << 0 << "Аудио=50%"
            << "Аудио=50%";
        // Pause takes priority and shows no percentage.
        QTest::newRow("paused") << qsizetype(10) << qsizetype(5) << false << true << 0 << 0 << "Пауза"
                                << "Пауза";
    }
    void status()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, caret);
        QFETCH(bool, speaking);
        QFETCH(bool, paused);
        QFETCH(int, modeIO);
        QFETCH(int, mSpeak);
        QFETCH(QString, panel2);
        QFETCH(QString, title);
        workbench::StatusInput in;
        in.textLength = length;
        in.caretEnd = caret;
        in.speaking = speaking;
        in.paused = paused;
        in.modeIO = modeIO;
        in.mSpeak = mSpeak;
        const workbench::StatusTexts out = workbench::computeStatus(in);
        QCOMPARE(out.panel2, panel2);
        QCOMPARE(out.appTitle, title);
    }

    void characterPanel_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("panel");
        QTest::newRow("letter") << 1078u << "1078 (436)";
        // The panel shows the decimal code and its hex form, and appends " *" for some characters,
        // such as the comma, soft hyphen and guillemet, but not for a letter or the no-break
        // space.
        QTest::newRow("comma") << uint(',') << "44 (2C) *";
        QTest::newRow("soft hyphen") << 173u << "173 (AD) *";
        QTest::newRow("guillemet") << 171u << "171 (AB) *";
        QTest::newRow("no-break space") << 160u << "160 (A0)";
    }
    void characterPanel()
    {
        QFETCH(uint, code);
        QFETCH(QString, panel);
        workbench::StatusInput in;
        in.textLength = 2;
        in.charAtCaret = char32_t(code);
        // "<unchanged>" only stands in for an absent panel1, so a missing value fails the
        // comparison visibly.
        QCOMPARE(workbench::computeStatus(in).panel1.value_or(QStringLiteral("<unchanged>")), panel);
        in.charAtCaret.reset();
        // With no character at the caret, panel1 is left empty, meaning the panel is not updated.
        QVERIFY(!workbench::computeStatus(in).panel1.has_value());
    }

    void hotKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("none") << "< NO >" << 0 << 0;
        QTest::newRow("break") << "Break" << 0 << 19;
        // The rows show Alt as 1, Ctrl as 2 and Shift as 4, combined bitwise, so Ctrl+Alt gives 3
        // and Ctrl+Shift gives 6.
        QTest::newRow("ctrl plus") << "Ctrl+Plus" << 2 << 999;
        QTest::newRow("ctrl alt f5") << "Ctrl+Alt+F5" << 3 << 116;
        // Modifier and key names are parsed without regard to case.
        QTest::newRow("shift f12 lower case") << "shift+f12" << 4 << 123;
        QTest::newRow("alt z") << "Alt+Z" << 1 << int('Z');
        QTest::newRow("digit") << "Ctrl+Shift+7" << 6 << int('7');
        QTest::newRow("arrows") << "Ctrl+Down" << 2 << 40;
        QTest::newRow("space") << "Ctrl+Space" << 2 << 32;
        // Unknown keys such as F13 and a Cyrillic letter give key 0, but the modifiers already
        // parsed are kept.
        QTest::newRow("F13 is nothing") << "F13" << 0 << 0;
        QTest::newRow("Cyrillic letter is nothing") << "Ctrl+Ж" << 2 << 0;
    }
    void hotKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        const HotKey hk = parseHotKey(text);
        QCOMPARE(hk.modifiers, modifiers);
        QCOMPARE(hk.key, key);
    }
};

QTEST_GUILESS_MAIN(ShellLogicTest)
#include "tst_shelllogic.moc"
