/*
 * Checks the logic behind the tab strip, captions, status bar and hot keys with data-driven Qt
 * tests. Each slot ending in _data declares named columns and rows. The slot of the same name
 * without the suffix then runs once per row, fetches that row's values with QFETCH and compares
 * one call's result. No slot depends on another and no window is built, so QTEST_GUILESS_MAIN at
 * the end is enough.
 */
#include <QTest>

#include "app/core/HotKeys.h"
#include "app/core/StatusLogic.h"
#include "app/core/TabLogic.h"

using namespace vocitor::app;

// Registers std::optional<QString> with Qt's meta-type system so that type can be carried in a
// QVariant, such as a test data column.
Q_DECLARE_METATYPE(std::optional<QString>)

class TabLogicTest : public QObject
{
    Q_OBJECT
private slots:
    // Tabs 1 to 9 are labelled by their digit, 10 to 15 by the letters A to F, and tab 16 by 0;
    // any number past 16 gets an empty label.
    void labels()
    {
        QCOMPARE(tabLabel(1), QStringLiteral("1"));
        QCOMPARE(tabLabel(9), QStringLiteral("9"));
        QCOMPARE(tabLabel(10), QStringLiteral("A"));
        QCOMPARE(tabLabel(15), QStringLiteral("F"));
        QCOMPARE(tabLabel(16), QStringLiteral("0"));
        QCOMPARE(tabLabel(17), QString());
    }

    // The result is a zero-based tab index, so the file found in tab 2 gives 1. The rows imply
    // that only tabs 1 to visibleTabs-1 are candidates: with visibleTabs 3, tab 3 is passed over
    // whether it holds the file or is blank, and the answer falls back to 15, the sixteenth tab.
    // Names match case-sensitively. A tab with no name but with text, like tab 2 of the second
    // row, is not taken.
    void whereToPlace_data()
    {
        // Tabs are described as "name:text" per number 1..16 separated by "|"; blank text is " ".
        QTest::addColumn<int>("visibleTabs");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("index");
        QTest::newRow("already open elsewhere") << 10 << "a.txt:x|/b/c.txt:y|:" << "/b/c.txt" << 1;
        QTest::newRow("first free blank tab") << 10 << "a.txt:x|:text|: \t\r\n" << "/new.txt" << 2;
        QTest::newRow("name compared exactly") << 10 << "/B/C.txt:y|:" << "/b/c.txt" << 1;
        QTest::newRow("hidden tab holding it is not used") << 3 << "a:x|b:y|/c.txt:z" << "/c.txt" << 15;
        QTest::newRow("no free visible tab: statistics") << 3 << "a:x|:y|:" << "/n.txt" << 15;
        QTest::newRow("two tabs: second document") << 2 << "a:x|:|:" << "/n.txt" << 15;
        QTest::newRow("empty name takes a free tab") << 10 << "a:x|:" << "" << 1;
    }
    void whereToPlace()
    {
        QFETCH(int, visibleTabs);
        QFETCH(QString, tabs);
        QFETCH(QString, fileName);
        QFETCH(int, index);
        // Both lists get 17 entries so tab number n indexes them directly; entry 0 stays unused.
        QStringList names(17), texts(17);
        const QStringList parts = tabs.split(u'|');
        for (int n = 1; n <= 16; ++n) {
            // Tabs past the described ones get an empty name and empty text, which makes them
            // blank.
            const QString part = n <= parts.size() ? parts[n - 1] : QString();
            // The name is everything before the first colon and the text everything after it, so a
            // text may itself hold colons.
            names[n] = part.section(u':', 0, 0);
            texts[n] = part.section(u':', 1);
        }
        TabsSnapshot snapshot;
        snapshot.visibleTabs = visibleTabs;
        snapshot.fileName = [&](int n) { return names[n]; };
        // The snapshot reads these locals through lambdas capturing them by reference, so it is
        // valid only inside this slot; text made only of spaces, tabs and line breaks counts as
        // blank.
        snapshot.isBlank = [&](int n) { return texts[n].trimmed().isEmpty(); };
        QCOMPARE(WhereToPlace(fileName, snapshot), index);
    }

    // A caption is built from the tab label (index 9 gives A), a dash, and the base name without
    // its last extension, so a.b.txt shows as a.b. Backslash paths are split too and the name is
    // cut to 64 characters. An untitled tab shows only its label, and index 15 always takes the
    // statistics caption passed in.
    void captions_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first tab") << "/home/u/Книга.txt" << 0 << "1 - Книга";
        QTest::newRow("letter tab") << "/x/a.b.txt" << 9 << "A - a.b";
        QTest::newRow("untitled") << "" << 14 << "F";
        QTest::newRow("stored backslash path") << "C:\\books\\war.fb2" << 2 << "3 - war";
        QTest::newRow("64 characters at most") << "/x/" + QString(70, u'ж') + ".txt" << 1 << "2 - " + QString(64, u'ж');
        QTest::newRow("statistics tab keeps its caption") << "/x/a.txt" << 15 << "0 - Статистика";
    }
    void captions()
    {
        QFETCH(QString, fileName);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QCOMPARE(APTitle(fileName, index, QStringLiteral("0 - Статистика")), caption);
    }

    // The window caption is the program name, then a dash and the file name with extension but
    // without folders, with an asterisk and space in front when modified.
    void mainCaption_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("caption");
        QTest::newRow("untitled") << "" << false << "Vocitor";
        QTest::newRow("untitled modified") << "" << true << "* Vocitor";
        QTest::newRow("name without its folder") << "/home/u/a.txt" << false << "Vocitor - a.txt";
        QTest::newRow("modified, extension kept") << "/home/u/Книга.fb2" << true << "* Vocitor - Книга.fb2";
        QTest::newRow("stored with backslashes") << "C:\\books\\b.rtf" << false << "Vocitor - b.rtf";
    }
    void mainCaption()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, modified);
        QFETCH(QString, caption);
        QCOMPARE(GoodMainFormCap(fileName, modified), caption);
    }

    // While idle, panel2 pairs the caret offset with its share of the text: 100 of 300 gives
    // 100=33%, and empty text gives 0=0%. While reading, or in mode 1 even when not speaking, the
    // offset gives way to a word. mSpeak 3 drops the percentage and a pause shows a word alone.
    // The title repeats panel2 whenever the state is not idle.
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
        QTest::newRow("idle at end of 200") << qsizetype(200) << qsizetype(200) << false << false << 0 << 0
                                            << "200=100%" << "Vocitor";
        QTest::newRow("idle empty text") << qsizetype(0) << qsizetype(0) << false << false << 0 << 0 << "0=0%"
                                         << "Vocitor";
        QTest::newRow("idle a third") << qsizetype(300) << qsizetype(100) << false << false << 0 << 0 << "100=33%"
                                      << "Vocitor";
        QTest::newRow("reading document") << qsizetype(200) << qsizetype(50) << true << false << 0 << 0
                                          << "Чтение=25%" << "Чтение=25%";
        QTest::newRow("recording") << qsizetype(200) << qsizetype(100) << true << false << 1 << 0 << "Аудио=50%"
                                   << "Аудио=50%";
        QTest::newRow("script reading") << qsizetype(200) << qsizetype(100) << true << false << 0 << 3 << "Чтение"
                                        << "Чтение";
        QTest::newRow("recording, not speaking") << qsizetype(10) << qsizetype(5) << false << false << 1 << 0
                                                 << "Аудио=50%" << "Аудио=50%";
        QTest::newRow("paused") << qsizetype(10) << qsizetype(5) << false << true << 0 << 0 << "Пауза" << "Пауза";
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
        StatusInput in;
        in.textLength = length;
        in.caretEnd = caret;
        in.speaking = speaking;
        in.paused = paused;
        in.modeIO = modeIO;
        in.mSpeak = mSpeak;
        const StatusTexts out = computeStatus(in);
        QCOMPARE(out.panel2, panel2);
        QCOMPARE(out.appTitle, title);
    }

    // panel1 shows the caret character's decimal code with its hex in parentheses. The comma, soft
    // hyphen and guillemet rows expect a trailing asterisk; the letter and no-break space rows do
    // not.
    void characterPanel_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("panel");
        QTest::newRow("letter") << 1078u << "1078 (436)";
        QTest::newRow("comma") << uint(',') << "44 (2C) *";
        QTest::newRow("soft hyphen") << 173u << "173 (AD) *";
        QTest::newRow("guillemet") << 171u << "171 (AB) *";
        QTest::newRow("no-break space") << 160u << "160 (A0)";
    }
    void characterPanel()
    {
        QFETCH(uint, code);
        QFETCH(QString, panel);
        StatusInput in;
        in.textLength = 2;
        in.charAtCaret = char32_t(code);
        // value_or turns a missing panel into a visible marker, so a failed comparison shows that
        // no text was produced.
        QCOMPARE(computeStatus(in).panel1.value_or(QStringLiteral("<unchanged>")), panel);
        // Without a character at the caret, panel1 carries no value at all.
        in.charAtCaret.reset();
        QVERIFY(!computeStatus(in).panel1.has_value());
    }

    // The rows give the modifier bits Alt 1, Ctrl 2 and Shift 4, added together (Ctrl+Alt is 3,
    // Ctrl+Shift is 6). Names match regardless of case, and letters and digits map to their
    // character code. An unknown key yields 0 but keeps its modifiers, as Ctrl+Ж shows.
    void hotKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("none") << "< NO >" << 0 << 0;
        QTest::newRow("break") << "Break" << 0 << 19;
        QTest::newRow("ctrl plus") << "Ctrl+Plus" << 2 << 999;
        QTest::newRow("ctrl alt f5") << "Ctrl+Alt+F5" << 3 << 116;
        QTest::newRow("shift f12 lower case") << "shift+f12" << 4 << 123;
        QTest::newRow("alt z") << "Alt+Z" << 1 << int('Z');
        QTest::newRow("digit") << "Ctrl+Shift+7" << 6 << int('7');
        QTest::newRow("arrows") << "Ctrl+Down" << 2 << 40;
        QTest::newRow("space") << "Ctrl+Space" << 2 << 32;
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

// Creates only a QCoreApplication, since no test here needs widgets.
QTEST_GUILESS_MAIN(TabLogicTest)
#include "tst_tablogic.moc"
