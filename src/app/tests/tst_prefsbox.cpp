/*
 * Tests the preferences window of the whole program by driving its controls by object name and
 * then checking the results on disk and in the running program. The anonymous-namespace helpers
 * turn "name=value; name=value" strings into control edits (setControl) and control readings
 * (shown), and reload $.cfg from disk (readCfg) so each check sees what was written rather than
 * what is held in memory. Each test gets a fresh temporary home and a fresh Assembly from init,
 * and must pair every preferences->begin() with end(true) for OK or end(false) for Esc.
 * Data-driven tests keep their cases in the matching _data slots.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/Assembly.h"
#include "app/HotKeyBinding.h"
#include "app/SettingsController.h"
#include "common/IniFile.h"
#include "common/PrefsFile.h"
#include "common/TextCodec.h"
#include "i18n/Messages.h"
#include "speech/VoiceSession.h"
#include "support/TestSupport.h"
#include "workbench/ui/PrefsBox.h"
#include "workbench/ui/PrefsController.h"

using namespace vocitor;
using namespace vocitor::app;

namespace {

/// "name=value; name=value" as pairs (a value may hold "=").
QList<std::pair<QString, QString>> assignments(const QString& text)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& part : text.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        // Splitting at the first "=" lets a value keep later "=" signs; with no "=" at all,
        // indexOf gives -1, so left(-1) and mid(0) both return the whole part as name and value.
        const qsizetype eq = part.indexOf(u'=');
        // Only the name is trimmed, so a value keeps its inner and trailing spaces, e.g.
        // "eStart=Начало %1" gives ("eStart", "Начало %1"), and "ePrnL=" gives an empty value.
        out.append({part.left(eq).trimmed(), part.mid(eq + 1)});
    }
    return out;
}

/// Sets a control of the window as a user would leave it: a field's text, a box or button checked ("1")
/// or not, a list's entry by its text, the checked rows of a check list ("0|2|7").
void setControl(QWidget* window, const QString& name, const QString& value)
{
    // Controls are found by object name anywhere under the window, so names must be unique across
    // all its pages.
    QWidget* control = window->findChild<QWidget*>(name);
    // A Qt test macro that fails returns from this helper only, so a missing control is reported
    // by name and the caller's loop goes on.
    QVERIFY2(control, qPrintable(name));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Any value other than "1", including "0" or an empty string, unchecks the button.
        button->setChecked(value == u"1");
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
        // Combo entries are matched by their exact visible text, such as "OGG Vorbis" or
        // "Ctrl+Alt+F5", not by index.
        const int index = box->findText(value);
        QVERIFY2(index >= 0, qPrintable(name + u' ' + value));
        box->setCurrentIndex(index);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Every row whose index is absent from the list is unchecked, so the value gives the
        // complete checked set; an empty value unchecks all rows, and indices past the end are
        // ignored.
        const QStringList rows = value.split(u'|');
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(rows.contains(QString::number(i)) ? Qt::Checked : Qt::Unchecked);
    } else {
        // Reached for control kinds with no branch above, such as labels, which can only be read
        // through shown().
        QFAIL(qPrintable(QStringLiteral("no way to set ") + name));
    }
}

/// What a control shows, in the form setControl takes.
QString shown(QWidget* window, const QString& name)
{
    QWidget* control = window->findChild<QWidget*>(name);
    // A marker text instead of a null dereference, so a QCOMPARE on a misspelt name fails showing
    // the name.
    if (!control) return QStringLiteral("<no control %1>").arg(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    // Labels are tested before buttons; buttons report "1" or "0", matching what setControl takes.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked() ? "1" : "0";
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) rows << QString::number(i);
        // Checked rows come out in ascending index order joined by "|", e.g. rows 0, 2 and 7 give
        // "0|2|7", the same text the settings store.
        return rows.join(u'|');
    }
    return QStringLiteral("<unknown kind of %1>").arg(name);
}

// A new IniFile loaded from the path on every call, so each check reads the file as it currently
// is on disk.
common::IniFile readCfg(const QString& path)
{
    common::IniFile ini;
    ini.load(path);
    return ini;
}

/// The keys the window edits, as they are written.
const QList<std::pair<const char*, const char*>>& editedKeys()
{
    // Built once on first call and shared; okWithoutChangesWritesTheDefaults requires every pair
    // here to be present in $.cfg after an unchanged OK.
    static const QList<std::pair<const char*, const char*>> keys{
        {"AudioConverter", "ACNumber"},
        {"AudioConverter", "BRNumber"},
        {"AudioConverter", "QNumber"},
        {"AudioConverter", "Encoder"},
        {"AudioConverter", "AllParam"},
        {"AudioConverter", "AudioType"},
        {"AudioConverter", "CustomAudioEnc1"},
        {"AudioConverter", "CustomAudioEnc5"},
        {"AudioConverter", "AudioFromTop"},
        {"AudioConverter", "ConverterNormal"},
        {"AudioConverter", "ConverterMinimize"},
        {"AudioConverter", "ConverterHide"},
        {"AudioConverter", "AudioTarget"},
        {"LitText", "LitTextItems"},
        {"LitText", "Parag"},
        {"LitText", "AutoLitText"},
        {"LitText", "PrnMargL"},
        {"LitText", "PrnMargR"},
        {"LitText", "PrnMargT"},
        {"LitText", "PrnMargB"},
        {"LitText", "ParagChangeText"},
        {"Text", "PicImport"},
        {"Text", "PicMargin"},
        {"Highlight", "OrfoErrorColor"},
        {"Highlight", "HomographColor"},
        {"Highlight", "FreshEyeColor"},
        {"Highlight", "DeviateAddColor"},
        {"Highlight", "DeviateDelColor"},
        {"Highlight", "DeviateReplColor"},
        {"Series", "BytesInBlock"},
        {"Series", "NotBreakSentences"},
        {"Series", "AudioSplit"},
        {"Series", "SerieHeader"},
        {"Series", "SerieStart"},
        {"Series", "SerieEnd"},
        {"Series", "SerieStartNum"},
        {"Series", "AddFileNameToPartNum"},
        {"FreshEye", "Deep"},
        {"FreshEye", "Similarity"},
        {"FreshEye", "Length"},
        {"Text", "CanAutoTyping"},
        {"Text", "AutoCap"},
        {"Text", "AutoRepl"},
        {"Text", "ClosingChars"},
        {"Text", "AutoParag"},
        {"Text", "AutoAloud"},
        {"Text", "AutoAloudP"},
        {"Text", "AutoAloudA"},
        {"Text", "AutoRepeat"},
        {"Text", "ForbidTab"},
        {"Others", "BytesInFrag"},
        {"Others", "IsXML"},
        {"Others", "NoTrace"},
        {"Others", "DEBUG"},
        {"Others", "DicRulesSort"},
        {"Others", "HashAlgorithm"},
        {"Others", "GKName"},
        {"Others", "GKName2"},
        {"Others", "GKName3"},
        {"Others", "GKName4"},
        {"Others", "GKName5"},
        {"Others", "GK3Advanced"},
        {"Others", "IgnorePrev"},
        {"Others", "HandPointCursor"},
        {"Others", "NoModiSave"},
        {"Others", "ForbidRunSeveral"},
        {"Others", "CodePageHeuristic"},
        {"Others", "CheckUpdate"},
        {"Others", "NoteTemplate"},
        {"Others", "AskForInsertNotes"},
        {"Others", "AutoInsertNotes"},
        {"Others", "LastOpenedPrefs"},
    };
    return keys;
}

} // namespace

// The preferences window over the whole program: what it shows, what "OK" and Esc leave in the settings
// in force and in $.cfg, and what the program does with the new values.
class PrefsBoxTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each starts with an empty home
    // folder, no $.cfg and a newly assembled program.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_answers = std::make_unique<testing::ScopedAnswers>();
        // The home path is passed with a trailing slash, and the program is told to use $.cfg
        // inside that same folder.
        m_app = std::make_unique<Assembly>(m_home->path() + u'/', cfgPath());
    }
    void cleanup()
    {
        // The program is destroyed before the answers scope is, reversing the order of creation in
        // init.
        m_app.reset();
        m_answers.reset();
        // Undoes captions installed with i18n::setMessage, so languageCaptionsKeepEveryStep cannot
        // change the texts other tests expect.
        i18n::resetMessages();
    }

    // Each row sets controls, presses OK, reads $.cfg, then opens the window again and reads what it shows.
    void settingsRoundTrip_data()
    {
        // "controls" is what is set before OK, "stored" the section/key=value pairs expected in
        // $.cfg, "shownNext" the control readings when the window opens again.
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownNext");

        // Rows are given as UTF-8 literals so Cyrillic templates survive into the QString columns.
        const auto add = [](const char* name, const char* controls, const char* stored, const char* next) {
            QTest::newRow(name) << QString::fromUtf8(controls) << QString::fromUtf8(stored)
                                << QString::fromUtf8(next);
        };
        // Every key the window edits: the value set, the key as written, what the next opening shows.
        add("converter", "cbConverter=OGG Vorbis", "AudioConverter/ACNumber=2", "cbConverter=OGG Vorbis");
        add("bit rate", "cbBitRate=128", "AudioConverter/BRNumber=7", "cbBitRate=128");
        add("quality", "cbQuality=--X-------", "AudioConverter/QNumber=0", "cbQuality=--X-------");
        add("encoder program", "eEncoder=/opt/bin/lame", "AudioConverter/Encoder=/opt/bin/lame",
            "eEncoder=/opt/bin/lame");
        add("encoder parameters", "eAllParam=-b96 %1 %2", "AudioConverter/AllParam=-b96 %1 %2",
            "eAllParam=-b96 %1 %2");
        add("encoder output type", "eAudioType=m4a", "AudioConverter/AudioType=m4a", "eAudioType=m4a");
        // A checkbox row setting "0" shows the box's default must be on, otherwise the row would
        // test nothing.
        add("audio from the top", "chkbAudioFromTop=0", "AudioConverter/AudioFromTop=0",
            "chkbAudioFromTop=0");
        // Checking one radio button of the converter window group clears the "Normal" one, and
        // both keys are written as separate flags.
        add("converter minimized", "rbConvMinimize=1",
            "AudioConverter/ConverterMinimize=1; AudioConverter/ConverterNormal=0",
            "rbConvMinimize=1; rbConvNormal=0");
        add("converter hidden", "rbConvHide=1",
            "AudioConverter/ConverterHide=1; AudioConverter/ConverterNormal=0", "rbConvHide=1");
        add("audio target", "chkbAudioTarget=1", "AudioConverter/AudioTarget=1", "chkbAudioTarget=1");
        // The check list stores the indices of its checked rows in the same "0|2|7" form
        // setControl uses.
        add("literary steps", "CheckListBoxLitText=0|2|7", "LitText/LitTextItems=0|2|7",
            "CheckListBoxLitText=0|2|7");
        add("indent", "eAbzac=8", "LitText/Parag=8", "eAbzac=8");
        add("literary at opening", "chkbAutoLitText=1", "LitText/AutoLitText=1", "chkbAutoLitText=1");
        add("print margins", "ePrnL=25; ePrnR=12; ePrnT=10; ePrnB=11",
            "LitText/PrnMargL=25; LitText/PrnMargR=12; LitText/PrnMargT=10; LitText/PrnMargB=11",
            "ePrnL=25; ePrnR=12; ePrnT=10; ePrnB=11");
        add("pictures", "chkbPicImport=1", "Text/PicImport=1", "chkbPicImport=1");
        add("picture margin", "ePicMargin=50", "Text/PicMargin=50", "ePicMargin=50");
        add("part size", "eNB=40000", "Series/BytesInBlock=40000", "eNB=40000");
        add("whole sentences", "chkbGoodSeries=1", "Series/NotBreakSentences=1", "chkbGoodSeries=1");
        add("audio in parts", "chkbAudioSplit=1", "Series/AudioSplit=1", "chkbAudioSplit=1");
        // Templates keep their "%1" and "%2" placeholders untouched through the file and back.
        add("part headers", "chkbHeader=1; eStart=Начало %1; eEnd=Конец %2; eStartNum=5",
            "Series/SerieHeader=1; Series/SerieStart=Начало %1; Series/SerieEnd=Конец %2; "
            "Series/SerieStartNum=5",
            "chkbHeader=1; eStart=Начало %1; eEnd=Конец %2; eStartNum=5");
        add("file name in part numbers", "chkbAddFileNameToPartNum=0", "Series/AddFileNameToPartNum=0",
            "chkbAddFileNameToPartNum=0");
        add("fresh eye", "eFE1=10; eFE2=55; eFE3=5",
            "FreshEye/Deep=10; FreshEye/Similarity=55; FreshEye/Length=5", "eFE1=10; eFE2=55; eFE3=5");
        add("typing aids off", "chkbAutoTyping=0", "Text/CanAutoTyping=0", "chkbAutoTyping=0");
        add("typing aids", "chkbAutoCap=1; chkbAutoRepl=1; chkbClosingChars=1; chkbAutoParag=1",
            "Text/AutoCap=1; Text/AutoRepl=1; Text/ClosingChars=1; Text/AutoParag=1",
            "chkbAutoCap=1; chkbAutoRepl=1; chkbClosingChars=1; chkbAutoParag=1");
        // rbAutoAloud2 maps to AutoAloudA and rbAutoAloud1 to AutoAloudP; checking the second
        // writes the first as 0.
        add("reading while typing", "chkbAutoAloud=1; rbAutoAloud2=1; eRepeat=3",
            "Text/AutoAloud=1; Text/AutoAloudA=1; Text/AutoAloudP=0; Text/AutoRepeat=3",
            "chkbAutoAloud=1; rbAutoAloud2=1; rbAutoAloud1=0; eRepeat=3");
        add("no tab key", "chkbForbidTab=1", "Text/ForbidTab=1", "chkbForbidTab=1");
        add("fragment size", "eNF=5000", "Others/BytesInFrag=5000", "eNF=5000");
        // The checkbox is the reverse of its key: checking chkbTags writes IsXML=0.
        add("markup ignored", "chkbTags=1", "Others/IsXML=0", "chkbTags=1");
        add("no trace", "chkbNoTrace=1", "Others/NoTrace=1", "chkbNoTrace=1");
        add("debug", "chkbDebug=1", "Others/DEBUG=1", "chkbDebug=1");
        add("rules unsorted", "chkbDicRulesOrder=0", "Others/DicRulesSort=0", "chkbDicRulesOrder=0");
        add("no hashing", "chkbHashAlgorithm=0", "Others/HashAlgorithm=0", "chkbHashAlgorithm=0");
        add("changed text indent", "eAbzacChangeText=6", "LitText/ParagChangeText=6", "eAbzacChangeText=6");
        // The fifth key list also takes Ctrl+V, and the read-aloud-selection box is stored under
        // GK3Advanced.
        add("hot keys",
            "cbGKey=Ctrl+Alt+F5; cbGKey2=Shift+Up; cbGKey3=Alt+Q; cbGKey4=F9; cbGKey5=Ctrl+V; "
            "chkbReadAloudSel=1",
            "Others/GKName=Ctrl+Alt+F5; Others/GKName2=Shift+Up; Others/GKName3=Alt+Q; Others/GKName4=F9; "
            "Others/GKName5=Ctrl+V; Others/GK3Advanced=1",
            "cbGKey=Ctrl+Alt+F5; cbGKey2=Shift+Up; cbGKey3=Alt+Q; cbGKey4=F9; cbGKey5=Ctrl+V; "
            "chkbReadAloudSel=1");
        // chkbEvrika is stored as CodePageHeuristic; the other names map one to one.
        add("start-up and editing",
            "chkbPrev=1; chkbCursor=1; chkbNoModiSave=1; chkbForbidRunSeveral=0; chkbEvrika=1; chkbUpdate=1",
            "Others/IgnorePrev=1; Others/HandPointCursor=1; Others/NoModiSave=1; Others/ForbidRunSeveral=0; "
            "Others/CodePageHeuristic=1; Others/CheckUpdate=1",
            "chkbPrev=1; chkbCursor=1; chkbNoModiSave=1; chkbForbidRunSeveral=0; chkbEvrika=1; chkbUpdate=1");
        add("notes", "eNoteTemplate=[%1]; chkbInsertNotes=1; chkbAskForInsertNotes=0",
            "Others/NoteTemplate=[%1]; Others/AutoInsertNotes=1; Others/AskForInsertNotes=0",
            "eNoteTemplate=[%1]; chkbInsertNotes=1; chkbAskForInsertNotes=0");

        // Corrections the window makes.
        add("part size under 500", "eNB=300", "Series/BytesInBlock=300", "eNB=500");
        // Emptied margins are written back as 30, 15, 20 and 20 rather than as empty values. In
        // the row above, a part size of 300 is written as typed, yet the next opening shows 500.
        add("margins emptied", "ePrnL=; ePrnR=; ePrnT=; ePrnB=",
            "LitText/PrnMargL=30; LitText/PrnMargR=15; LitText/PrnMargT=20; LitText/PrnMargB=20",
            "ePrnL=30; ePrnR=15; ePrnT=20; ePrnB=20");
        // These three rows together show the picture margin kept within 30 to 70, with 65 taken
        // for text that is not a number.
        add("picture margin 90", "ePicMargin=90", "Text/PicMargin=70", "ePicMargin=70");
        add("picture margin 10", "ePicMargin=10", "Text/PicMargin=30", "ePicMargin=30");
        add("picture margin x", "ePicMargin=x", "Text/PicMargin=65", "ePicMargin=65");
        // The first part number is at least 1; both 0 and non-numeric text end up as 1.
        add("first part 0", "eStartNum=0", "Series/SerieStartNum=1", "eStartNum=1");
        add("first part x", "eStartNum=x", "Series/SerieStartNum=1", "eStartNum=1");
        // The indent is capped at 20 and falls back to 4 when not a number.
        add("indent 35", "eAbzac=35", "LitText/Parag=20", "eAbzac=20");
        add("indent x", "eAbzac=x", "LitText/Parag=4", "eAbzac=4");
        // Depth falls back to 6 when empty and is held between 2 and 50; the rows below hold
        // similarity at 100 with 40 for text.
        add("depth empty", "eFE1=", "FreshEye/Deep=6", "eFE1=6");
        add("depth -5", "eFE1=-5", "FreshEye/Deep=2", "eFE1=2");
        add("depth 999", "eFE1=999", "FreshEye/Deep=50", "eFE1=50");
        add("similarity x", "eFE2=x", "FreshEye/Similarity=40", "eFE2=40");
        add("similarity 150", "eFE2=150", "FreshEye/Similarity=100", "eFE2=100");
        // Repeat counts below 1, or empty, become 1; non-numeric fragment size becomes 10000.
        add("repeats empty", "eRepeat=", "Text/AutoRepeat=1", "eRepeat=1");
        add("repeats 0", "eRepeat=0", "Text/AutoRepeat=1", "eRepeat=1");
        add("fragment size abc", "eNF=abc", "Others/BytesInFrag=10000", "eNF=10000");
        // Choosing a custom encoder writes its program, parameters and output type as one
        // "|"-joined CustomAudioEnc2 value besides the three separate keys, and ACNumber becomes
        // 6.
        add("custom encoder 2",
            "cbConverter=Custom Encoder 2; eEncoder=sox; eAllParam=%1 %2; eAudioType=flac",
            "AudioConverter/ACNumber=6; AudioConverter/CustomAudioEnc2=sox|%1 %2|flac; "
            "AudioConverter/Encoder=sox; AudioConverter/AllParam=%1 %2; AudioConverter/AudioType=flac",
            "cbConverter=Custom Encoder 2; eEncoder=sox; eAllParam=%1 %2; eAudioType=flac");
    }
    // begin() returns the same window object each time, which is why the second opening reads
    // through the reference taken at the first.
    void settingsRoundTrip()
    {
        QFETCH(QString, controls);
        QFETCH(QString, stored);
        QFETCH(QString, shownNext);

        workbench::TPrefsBox& box = m_app->preferences->begin();
        for (const auto& [name, value] : assignments(controls))
            setControl(&box, name, value);
        // end(true) stands for OK: apply and save; end(false) below stands for Esc, so the second
        // opening leaves $.cfg untouched.
        m_app->preferences->end(true);

        const common::IniFile ini = readCfg(cfgPath());
        for (const auto& [place, value] : assignments(stored)) {
            // The first "/" divides section from key; section(u'/', 1) keeps everything after it.
            const QString section = place.section(u'/', 0, 0), key = place.section(u'/', 1);
            QVERIFY2(ini.contains(section, key), qPrintable(place));
            QCOMPARE(ini.value(section, key), value);
        }
        // The return value is unused because box already refers to the reopened window.
        m_app->preferences->begin();
        for (const auto& [name, value] : assignments(shownNext))
            QCOMPARE(shown(&box, name), value);
        m_app->preferences->end(false);
    }

    // The command opens the window as every program dialog opens: with no one at the screen, the answers
    // file sets its controls and presses its button, and a window left unanswered closes as with Esc.
    void theCommandRunsFromTheAnswersFile_data()
    {
        // The answers text is "PrefsBox = " followed by control settings and the button to press,
        // in the same "; " form that assignments() reads.
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("stored");
        // Pressing OKButton through the answers saves the same values setControl would; note the
        // IsXML inversion and the literal "0|2|7".
        QTest::newRow("OK")
            << "PrefsBox = eNB=300; chkbTags=1; cbGKey=Ctrl+Alt+F5; CheckListBoxLitText=0|2|7; OKButton"
            << "Series/BytesInBlock=300; Others/IsXML=0; Others/GKName=Ctrl+Alt+F5; "
               "LitText/LitTextItems=0|2|7";
        // ESCButton discards the control changes: BytesInBlock stays at its default 32768 and
        // IsXML at 1, while the tab count written at opening is still there.
        QTest::newRow("Esc button") << "PrefsBox = eNB=300; chkbTags=1; ESCButton"
                                    << "Series/BytesInBlock=32768; Others/IsXML=1; Text/NumberOfTabs=7";
        // "cancel" and an empty answers text both end like Esc, and again only the values written
        // at opening appear.
        QTest::newRow("cancel") << "PrefsBox = cancel"
                                << "Series/BytesInBlock=32768; Text/NumberOfTabs=7";
        QTest::newRow("no answer") << ""
                                   << "Series/BytesInBlock=32768; Text/NumberOfTabs=7";
    }
    void theCommandRunsFromTheAnswersFile()
    {
        QFETCH(QString, answers);
        QFETCH(QString, stored);
        // Set before the command runs, so the window finds its answers the moment it opens.
        m_answers->interaction().setAnswers(answers);
        // Text/NumberOfTabs=7 in every row proves the opening write happens whatever button closes
        // the window.
        m_app->workbench.workspace.NTS = 7;
        // The command is run by its action name, and run() must report that it ran.
        QVERIFY(m_app->workbench.commands.run(QStringLiteral("ASetPrefs")));
        const common::IniFile ini = readCfg(cfgPath());
        for (const auto& [place, value] : assignments(stored)) {
            const QString section = place.section(u'/', 0, 0), key = place.section(u'/', 1);
            QVERIFY2(ini.contains(section, key), qPrintable(place));
            QCOMPARE(ini.value(section, key), value);
        }
    }

    // A fresh folder: OK without a change writes every key the window edits with its default.
    void okWithoutChangesWritesTheDefaults()
    {
        // Relies on init having made a new empty folder; an existing $.cfg would make the
        // comparison meaningless.
        QVERIFY(!QFile::exists(cfgPath()));
        m_app->preferences->begin();
        m_app->preferences->end(true);

        common::IniFile defaults;
        // The expected values come from writing default Prefs with the normal window state into an
        // in-memory IniFile, so the test follows whatever those defaults are.
        common::writePrefs(defaults, common::Prefs(), common::WindowShowState::Normal);
        const common::IniFile ini = readCfg(cfgPath());
        // The key name is passed as the failure message, so a missing key is named in the output.
        for (const auto& [section, key] : editedKeys()) {
            const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
            QVERIFY2(ini.contains(s, k), key);
            QCOMPARE(ini.value(s, k), defaults.value(s, k));
        }
    }

    // Opening alone, with no OK, must already store the workspace's tab count.
    void numberOfTabsIsWrittenAtOpening()
    {
        m_app->workbench.workspace.NTS = 5;
        m_app->preferences->begin();
        // The file is read while the window is still open, before end() is called.
        QCOMPARE(readCfg(cfgPath()).value(u"Text", u"NumberOfTabs"), QStringLiteral("5"));
        m_app->preferences->end(false);
    }

    // Each row types into a size field and reads the duration label beside it, whose text is in
    // Russian.
    void durationLabels_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // The expected texts are given exactly as the label shows them, including the "~" prefix
        // and the trailing unit.
        QTest::newRow("fragment 9000") << "eNF"
                                       << "9000"
                                       << "lbNFDuration"
                                       << "~10 мин. звучания";
        // 899 and an emptied field both leave the label blank instead of showing zero minutes.
        QTest::newRow("fragment 899") << "eNF"
                                      << "899"
                                      << "lbNFDuration"
                                      << "";
        QTest::newRow("fragment abc") << "eNF"
                                      << "abc"
                                      << "lbNFDuration"
                                      << "~2386092 мин. звучания";
        QTest::newRow("part 32768") << "eNB"
                                    << "32768"
                                    << "lbNBDuration"
                                    << "~36 мин. звучания";
        QTest::newRow("part emptied") << "eNB"
                                      << ""
                                      << "lbNBDuration"
                                      << "";
    }
    // The label must change on each key press, not only when the window closes.
    void durationLabels()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        workbench::TPrefsBox& box = m_app->preferences->begin();
        // The field is first set to 123456 so the label starts from a known text, proving the
        // later keys replace it.
        box.findChild<QLineEdit*>(field)->setText(QStringLiteral("123456"));
        QCOMPARE(shown(&box, label), QStringLiteral("~137 мин. звучания"));
        // Ctrl+A selects the whole field so the typed characters replace, rather than extend, the
        // previous text.
        QTest::keyClick(box.findChild<QLineEdit*>(field), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box.findChild<QLineEdit*>(field), text);
        // With nothing to type, Delete removes the selection so the field ends up empty through a
        // key event.
        if (text.isEmpty()) QTest::keyClick(box.findChild<QLineEdit*>(field), Qt::Key_Delete);
        QCOMPARE(shown(&box, label), expected);
        m_app->preferences->end(false);
    }

    // Each row sets some checkboxes, then names the controls that must be enabled and those that
    // must be disabled, joined by "|".
    void enablingRules_data()
    {
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("disabled");
        // With typing aids off, the reading controls are disabled even though chkbAutoAloud is
        // checked: the outer box governs every control under it.
        QTest::newRow("typing aids off")
            << "chkbAutoTyping=0; chkbAutoAloud=1"
            << ""
            << "chkbAutoCap|chkbAutoRepl|chkbClosingChars|chkbAutoParag|chkbAutoAloud|chkbForbidTab|"
               "rbAutoAloud1|rbAutoAloud2|eRepeat|lbRepeat";
        QTest::newRow("typing aids on, reading off") << "chkbAutoTyping=1; chkbAutoAloud=0"
                                                     << "chkbAutoCap|chkbAutoAloud|chkbForbidTab"
                                                     << "rbAutoAloud1|rbAutoAloud2|eRepeat|lbRepeat";
        QTest::newRow("reading while typing") << "chkbAutoTyping=1; chkbAutoAloud=1"
                                              << "rbAutoAloud1|rbAutoAloud2|eRepeat|lbRepeat"
                                              << "";
        // The picture margin field follows chkbPicImport; the notes question follows
        // chkbInsertNotes, and the part numbering fields follow chkbHeader.
        QTest::newRow("pictures") << "chkbPicImport=1; chkbInsertNotes=0; chkbHeader=0"
                                  << "ePicMargin"
                                  << "chkbAskForInsertNotes|eStartNum|eStart|eEnd";
        QTest::newRow("notes and headers") << "chkbPicImport=0; chkbInsertNotes=1; chkbHeader=1"
                                           << "chkbAskForInsertNotes|eStartNum|eStart|eEnd"
                                           << "ePicMargin";
    }
    // Disabling must follow the checkbox change immediately, while the window is still open.
    void enablingRules()
    {
        QFETCH(QString, checks);
        QFETCH(QString, enabled);
        QFETCH(QString, disabled);
        workbench::TPrefsBox& box = m_app->preferences->begin();
        for (const auto& [name, value] : assignments(checks))
            setControl(&box, name, value);
        // SkipEmptyParts makes an empty list mean that nothing is checked on that side.
        for (const QString& name : enabled.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(box.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
        for (const QString& name : disabled.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(!box.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
        m_app->preferences->end(false);
    }

    // The header box is checked first so the template fields are enabled and accept key presses.
    void emptiedTemplatesComeBack()
    {
        workbench::TPrefsBox& box = m_app->preferences->begin();
        setControl(&box, "chkbHeader", "1");
        for (const char* name : {"eStart", "eEnd"}) {
            auto* edit = box.findChild<QLineEdit*>(QString::fromLatin1(name));
            edit->setText(QStringLiteral("x"));
            // Backspace deletes the single "x", leaving the field empty through a user-like edit.
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        // An emptied template is filled again with its built-in English text instead of staying
        // empty.
        QCOMPARE(shown(&box, "eStart"), QStringLiteral("\"%1\". Serie %2"));
        QCOMPARE(shown(&box, "eEnd"), QStringLiteral("\"%1\". End of serie %2"));
        m_app->preferences->end(false);
    }

    // All four plain key lists hold 135 entries, from "< NO >" at index 0 to "Alt+Z" at index 134.
    void hotKeyLists()
    {
        workbench::TPrefsBox& box = m_app->preferences->begin();
        for (const char* name : {"cbGKey", "cbGKey2", "cbGKey3", "cbGKey4"}) {
            auto* list = box.findChild<QComboBox*>(QString::fromLatin1(name));
            QCOMPARE(list->count(), 135);
            QCOMPARE(list->itemText(0), QStringLiteral("< NO >"));
            QCOMPARE(list->itemText(134), QStringLiteral("Alt+Z"));
        }
        // The paste-key list has one entry more, "Ctrl+Plus" at index 1, which is also its default
        // choice.
        auto* paste = box.findChild<QComboBox*>(QStringLiteral("cbGKey5"));
        QCOMPARE(paste->count(), 136);
        QCOMPARE(paste->itemText(1), QStringLiteral("Ctrl+Plus"));
        QCOMPARE(paste->currentText(), QStringLiteral("Ctrl+Plus"));
        // The default key of the fourth list reads back as "Break".
        QCOMPARE(shown(&box, "cbGKey4"), QStringLiteral("Break"));
        m_app->preferences->end(false);
    }

    // A key the settings allow but no list offers: nothing is shown chosen, and OK keeps it.
    void aKeyNoListOffersIsKept()
    {
        // Ctrl+7 is set straight in the settings in force before the window opens.
        m_app->workbench.prefs.GKName2 = QStringLiteral("Ctrl+7");
        workbench::TPrefsBox& box = m_app->preferences->begin();
        // No list entry has that text, so the combo box shows no current item at all.
        QCOMPARE(box.findChild<QComboBox*>(QStringLiteral("cbGKey2"))->currentIndex(), -1);
        m_app->preferences->end(true);
        // OK with no entry chosen keeps the key already in force instead of writing an empty key
        // or "< NO >".
        QCOMPARE(readCfg(cfgPath()).value(u"Others", u"GKName2"), QStringLiteral("Ctrl+7"));
    }

    // A language's captions lie over the built-in ones; a short list neither drops steps nor their marks.
    void languageCaptionsKeepEveryStep()
    {
        // Two captions replace the first two of fourteen steps; the remaining twelve keep their
        // built-in texts.
        QCOMPARE(i18n::setMessage(u"Msg_LitTextItems", QStringLiteral("Tabs|Spaces")),
                 i18n::SetMessageResult::Set);
        // Four captions for a three-row list: the fourth is dropped and the list keeps exactly
        // three rows.
        QCOMPARE(i18n::setMessage(u"Msg_HighlightItems2", QStringLiteral("Added|Deleted|Changed|Extra")),
                 i18n::SetMessageResult::Set);
        // Rows 1, 10 and 13 are checked in the settings before opening, so they must survive the
        // shorter caption list.
        m_app->workbench.prefs.sLitTextItems = QStringLiteral("1|10|13");
        workbench::TPrefsBox& box = m_app->preferences->begin();
        auto* steps = box.findChild<QListWidget*>(QStringLiteral("CheckListBoxLitText"));
        // Step count stays 14: row 1 shows the given "Spaces", row 2 the built-in Russian text.
        QCOMPARE(steps->count(), 14);
        QCOMPARE(steps->item(1)->text(), QStringLiteral("Spaces"));
        QCOMPARE(steps->item(2)->text(), QStringLiteral("Кавычки любые --> \""));
        auto* comparison = box.findChild<QListWidget*>(QStringLiteral("ListBox2"));
        // The extra caption adds no row.
        QCOMPARE(comparison->count(), 3);
        QCOMPARE(comparison->item(2)->text(), QStringLiteral("Changed"));
        QCOMPARE(box.findChild<QListWidget*>(QStringLiteral("ListBox1"))->item(0)->text(),
                 QStringLiteral("Орфографических ошибок"));
        m_app->preferences->end(true);
        // The checked steps written on OK are still "1|10|13", none lost to the shorter caption
        // list.
        QCOMPARE(readCfg(cfgPath()).value(u"LitText", u"LitTextItems"), QStringLiteral("1|10|13"));
    }

    // A colour is kept as soon as it is chosen; Esc then drops every other change.
    void aChosenColourOutlivesEsc_data()
    {
        // Each row names the colour list, the row to choose, whether it is chosen by Enter instead
        // of a mouse click, and the Highlight key expected.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("key");
        QTest::newRow("homographs, mouse") << "ListBox1" << 1 << false << "HomographColor";
        QTest::newRow("spelling, Enter") << "ListBox1" << 0 << true << "OrfoErrorColor";
        QTest::newRow("changed characters, mouse") << "ListBox2" << 2 << false << "DeviateReplColor";
    }
    // The colour answer holds #008000; the stored 32768 is that hexadecimal number written in
    // decimal.
    void aChosenColourOutlivesEsc()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(bool, byKey);
        QFETCH(QString, key);
        // Every colour choice during the test takes this answer instead of waiting at the screen.
        m_answers->interaction().setAnswers(QStringLiteral("colour = #008000"));
        workbench::TPrefsBox& box = m_app->preferences->begin();
        // The window is shown and exposed so the mouse click below lands on real item rectangles.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Zeroed after opening so the later value 1 can only come from the page switch that
        // follows.
        m_app->workbench.prefs.LastOpenedPrefs = 0;
        // Page 1 is assumed to hold the colour lists, so clicking their items is possible.
        box.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        auto* colours = box.findChild<QListWidget*>(list);
        if (byKey) {
            colours->setCurrentRow(row);
            QTest::keyClick(colours, Qt::Key_Return);
        } else {
            // The click goes to the list's viewport at the centre of the item's rectangle, where a
            // user would click.
            QTest::mouseClick(colours->viewport(), Qt::LeftButton, {},
                              colours->visualItemRect(colours->item(row)).center());
        }
        // These edits come after the colour choice so Esc can be shown discarding them while the
        // colour stays.
        setControl(&box, "eNB", "40000");
        setControl(&box, "chkbDebug", "1");
        // The window is hidden before Esc, mirroring a real close.
        box.hide();
        m_app->preferences->end(false);

        const common::IniFile ini = readCfg(cfgPath());
        // The colour was written at the moment of choosing, even though the window then ended with
        // Esc.
        QCOMPARE(ini.value(u"Highlight", key), QStringLiteral("32768"));
        QCOMPARE(ini.value(u"Series", u"BytesInBlock"), QStringLiteral("32768"));
        QCOMPARE(ini.value(u"Others", u"DEBUG"), QStringLiteral("0"));
        // Esc leaves the settings in force untouched as well as the file.
        QCOMPARE(m_app->workbench.prefs.BytesInBlock, 32768);
        // The page shown is remembered too.
        QCOMPARE(m_app->workbench.prefs.LastOpenedPrefs, 1);
        QCOMPARE(box.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);
        // Opening again keeps page 1 instead of returning to the first page.
        m_app->preferences->begin();
        QCOMPARE(box.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 1);
        m_app->preferences->end(false);
    }

    // Covers edited with OK, edited with Esc, and unedited with OK; only the first may rewrite the
    // file.
    void pairsAreWrittenOnlyAfterAnEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("ok");
        QTest::newRow("edited, OK") << true << true;
        QTest::newRow("edited, Esc") << true << false;
        QTest::newRow("not edited, OK") << false << true;
    }
    // The memo shows the word-pair file from the profiles folder; the file's exact bytes are
    // compared before and after.
    void pairsAreWrittenOnlyAfterAnEdit()
    {
        QFETCH(bool, edit);
        QFETCH(bool, ok);
        // The file is written before begin(), so the window loads it when opening.
        const QString path = m_home->filePath(QStringLiteral("profiles/pairs.csv"));
        // Written in the ANSI code page with a Windows line end.
        const QByteArray before = common::TextCodec::encodeAnsi(u"мама;папа\r\n");
        testing::writeFile(path, before);
        workbench::TPrefsBox& box = m_app->preferences->begin();
        auto* memo = box.findChild<QPlainTextEdit*>(QStringLiteral("FEMemo"));
        // The CRLF line end appears as a single "\n" in the memo.
        QCOMPARE(memo->toPlainText(), QStringLiteral("мама;папа\n"));
        if (edit) {
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText(QStringLiteral("кот;кит"));
        }
        m_app->preferences->end(ok);
        const QByteArray after = testing::readFile(path);
        // Esc, or OK without an edit, leaves the file byte for byte as it was.
        if (!(edit && ok)) {
            QCOMPARE(after, before);
            return;
        }
        // After an edit and OK the file starts with the UTF-16LE byte order mark FF FE and has
        // CRLF line ends again.
        QVERIFY(after.startsWith("\xFF\xFE"));
        QCOMPARE(common::TextCodec::decode(after, common::Encoding::Utf16LE),
                 QStringLiteral("мама;папа\r\nкот;кит"));
    }

    // While a loaded profile waits for the restart, or saving is off, the window writes nothing; the
    // running program still takes the new values.
    void nothingOverwritesAWaitingProfile_data()
    {
        // One row loads a profile meant for the next start; the other turns off saving on exit
        // with $.cfg already in place.
        QTest::addColumn<bool>("profile");
        QTest::newRow("loaded profile") << true;
        QTest::newRow("saving off") << false;
    }
    // Checks both halves: $.cfg keeps its exact bytes, while the running program takes the new
    // part size and stop key.
    void nothingOverwritesAWaitingProfile()
    {
        QFETCH(bool, profile);
        common::PrefsFile& file = m_app->settings->file();
        // Both rows leave this same section in $.cfg before the window opens.
        const QByteArray loaded = "[Series]\r\nBytesInBlock=1000\r\n";
        // installProfile must succeed and put the profile's BytesInBlock=1000 into $.cfg.
        if (profile) {
            QVERIFY(file.installProfile(QString::fromLatin1(loaded), common::Encoding::Ansi));
        } else {
            testing::writeFile(cfgPath(), loaded);
            file.setSaveOnExit(false);
        }
        // Snapshot of $.cfg taken before opening, compared byte for byte at the end.
        const QByteArray waiting = testing::readFile(cfgPath());
        QVERIFY(waiting.contains("BytesInBlock=1000"));
        // A tab count different from the file's, so the write at opening would show in the
        // comparison if it happened.
        m_app->workbench.workspace.NTS = 4;
        workbench::TPrefsBox& box = m_app->preferences->begin();
        setControl(&box, "eNB", "40000");
        setControl(&box, "cbGKey4", "F9");
        m_app->preferences->end(true);
        // Neither the write at opening nor the save on OK touched the file.
        QCOMPARE(testing::readFile(cfgPath()), waiting);
        QCOMPARE(m_app->workbench.prefs.BytesInBlock, 40000);
        // The fourth key list drives the program's stop shortcut, which follows F9 even without
        // saving.
        QCOMPARE(m_app->hotKeys->stopShortcut()->key(), QKeySequence(Qt::Key_F9));
    }

    // "OK" reaches the parts of the program that keep values apart from the settings.
    void okAppliesToTheProgram()
    {
        // Two gallery entries exist before OK so their removal can be seen.
        m_app->workbench.workspace.GalleryList.add(0, 0, QStringLiteral("a.png"), QByteArray("png"));
        m_app->workbench.workspace.GalleryList.add(3, 5, QStringLiteral("b.png"), QByteArray("png"));
        // Pictures are on before opening, so unchecking chkbPicImport is a real change.
        m_app->workbench.prefs.PicImport = true;
        // Markup starts on for the voice; chkbTags=1 must turn it off.
        QVERIFY(m_app->voiceSession->isXml());
        workbench::TPrefsBox& box = m_app->preferences->begin();
        for (const auto& [name, value] : assignments(QStringLiteral(
                 "chkbTags=1; chkbAutoTyping=1; chkbForbidTab=1; chkbCursor=1; chkbPicImport=0; cbGKey4=F9")))
            setControl(&box, name, value);
        m_app->preferences->end(true);

        // Markup no longer reaches the voice.
        QVERIFY(!m_app->voiceSession->isXml());
        // All sixteen editors must pick up the tab-key and cursor settings, not just the current
        // one.
        for (int n = 1; n <= 16; ++n) {
            QTextEdit* editor = m_app->form.editor(n);
            QVERIFY(editor->tabChangesFocus());
            QCOMPARE(editor->viewport()->cursor().shape(), Qt::PointingHandCursor);
        }
        // Turning picture import off empties the gallery list.
        QVERIFY(m_app->workbench.workspace.GalleryList.entries().isEmpty());
        // The stop key inside the program's windows follows the new key.
        QShortcut* stop = m_app->hotKeys->stopShortcut();
        QVERIFY(stop);
        QCOMPARE(stop->key(), QKeySequence(Qt::Key_F9));
        // Reset first so the check below can only pass through the shortcut.
        m_app->workbench.run.Basta = false;
        // Emitting activated() stands in for pressing the key and must set the run's stop flag.
        emit stop->activated();
        QVERIFY(m_app->workbench.run.Basta);

        // A second round through the same window shows the change also works back the other way.
        m_app->preferences->begin();
        setControl(&box, "chkbTags", "0");
        setControl(&box, "chkbForbidTab", "0");
        m_app->preferences->end(true);
        // Markup reaches the voice again, and tab stops moving focus in the first editor.
        QVERIFY(m_app->voiceSession->isXml());
        QVERIFY(!m_app->form.editor(1)->tabChangesFocus());
    }

private:
    // $.cfg sits in the temporary home; valid only while m_home exists, between init and the end
    // of the test.
    QString cfgPath() const { return m_home->filePath(QStringLiteral("$.cfg")); }

    // Held by pointer so init can replace each object per test; the folder and its files are
    // deleted with it.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
    // Owns the whole program under test; cleanup resets it before the answers scope is removed.
    std::unique_ptr<Assembly> m_app;
};

// Creates the application object Qt Widgets needs and runs every private slot as a test.
QTEST_MAIN(PrefsBoxTest)
#include "tst_prefsbox.moc"
