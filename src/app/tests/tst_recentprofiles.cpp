// The "Недавние" submenu and the profiles of the whole program: the list read at start and written at exit,
// what puts a file at its top, a click on an item, and saving, loading and leaving profiles.

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "common/PrefsFile.h"
#include "common/TextCodec.h"
#include "support/TestSupport.h"
#include "workbench/ui/RecentMenu.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace vocitor;
using namespace vocitor::app;

using testing::readFile;
using testing::writeFile;

namespace {

enum class Way { OpenDialog, SeveralFiles, SecondStart, SaveAs, Save };

} // namespace

Q_DECLARE_METATYPE(Way)

class RecentAndProfiles : public QObject
{
    Q_OBJECT
private:
    QString home(const QString& name = QString()) const { return m_home->filePath(name); }
    QString cfg() const { return home(QStringLiteral("$.cfg")); }
    QString rec() const { return home(QStringLiteral("$.rec")); }

    /// A document in the test folder.
    QString document(const QString& name, const QByteArray& text = "text")
    {
        writeFile(home(name), text);
        return home(name);
    }

    void start()
    {
        m_app = std::make_unique<Assembly>(m_home->path() + u'/', cfg());
        m_app->form.workspace().NTS = 16;
        m_app->form.SetNumberOfTabs();
        answers().clearLog(); // what the start itself had to say
    }
    /// What the program does at exit.
    void quit()
    {
        m_app->settings->SavePrefs();
        m_app.reset();
    }

    common::ScriptedInteraction& answers() { return m_answers->interaction(); }
    workbench::Workbench& wb() { return m_app->workbench; }
    QMenu* recentMenu() { return m_app->form.menu(QStringLiteral("NFileRecent")); }

    /// The files of the submenu, from the items' data, and the captions of all its items ("-" for the
    /// separator).
    QStringList menuFiles()
    {
        QStringList files;
        for (QAction* item : recentMenu()->actions())
            if (item->data().isValid()) files << item->data().toString();
        return files;
    }
    QStringList menuCaptions()
    {
        QStringList captions;
        for (QAction* item : recentMenu()->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    }
    QAction* itemFor(const QString& file)
    {
        for (QAction* item : recentMenu()->actions())
            if (item->data().toString() == file) return item;
        return nullptr;
    }
    QStringList recFileLines()
    {
        const QString text = common::TextCodec::decodeOwnFile(readFile(rec())).text;
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList logged(const QString& kind) { return m_answers->texts(kind); }
    /// Text typed into the active tab and not saved.
    void type(const QString& text)
    {
        m_app->form.RichEdit()->setPlainText(text);
        m_app->form.RichEdit()->document()->setModified(true);
        wb().workspace.Modi[m_app->form.activeNumber()] = true;
    }
    static QString decoded(const QByteArray& bytes) { return common::TextCodec::decodeOwnFile(bytes).text; }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_answers = std::make_unique<testing::ScopedAnswers>();
    }
    void cleanup()
    {
        m_app.reset();
        m_answers.reset();
    }

    // The list file keeps fifteen existing files in their order; blank lines, files that have gone and
    // repeats are dropped. The submenu shows them, then the clearing item, and exit writes them back.
    void theListFileGivesFifteenExistingFilesInOrder()
    {
        QStringList existing;
        QByteArray list = "\r\n";
        for (int i = 1; i <= 20; ++i) {
            existing << document(QStringLiteral("doc%1.txt").arg(i, 2, 10, QLatin1Char('0')));
            list += existing.last().toUtf8() + "\r\n";
            if (i % 4 == 0) list += home(QStringLiteral("gone%1.txt").arg(i)).toUtf8() + "\r\n  \r\n";
        }
        writeFile(rec(), list);
        start();
        QCOMPARE(menuFiles(), existing.mid(0, 15));
        QCOMPARE(menuCaptions().mid(15), (QStringList{"-", "ОЧИСТИТЬ СПИСОК"}));
        quit();
        QCOMPARE(recFileLines(), existing.mid(0, 15));
    }

    // Opening twenty files one after the other keeps the last fifteen, the newest first; one opened again
    // moves up instead of being listed twice.
    void twentyFilesOpenedInOneRunLeaveFifteen()
    {
        start();
        QStringList opened;
        for (int i = 1; i <= 20; ++i) {
            opened.prepend(document(QStringLiteral("f%1.txt").arg(i)));
            answers().setAnswers(QStringLiteral("open = ") + opened.first());
            QVERIFY(wb().commands.run(QStringLiteral("AOpen")));
        }
        QCOMPARE(menuFiles(), opened.mid(0, 15));
        answers().setAnswers(QStringLiteral("open = ") + opened.at(9));
        QVERIFY(wb().commands.run(QStringLiteral("AOpen")));
        QCOMPARE(menuFiles().mid(0, 2), (QStringList{opened.at(9), opened.at(0)}));
        QCOMPARE(menuFiles().count(opened.at(9)), 1);
        quit();
        QCOMPARE(recFileLines().size(), 15);
        QCOMPARE(recFileLines().first(), opened.at(9));
    }

    void everyOpenAndSaveReachesTheList_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("open dialog") << Way::OpenDialog;
        QTest::newRow("several files") << Way::SeveralFiles;
        QTest::newRow("second start or command line") << Way::SecondStart;
        QTest::newRow("save as") << Way::SaveAs;
        QTest::newRow("save") << Way::Save;
    }
    void everyOpenAndSaveReachesTheList()
    {
        QFETCH(Way, way);
        const QString a = document(QStringLiteral("a.txt"));
        const QString b = document(QStringLiteral("b.txt"));
        start();
        QStringList expected;
        switch (way) {
        case Way::OpenDialog:
            answers().setAnswers(QStringLiteral("open = ") + a);
            QVERIFY(wb().commands.run(QStringLiteral("AOpen")));
            expected = {a};
            break;
        case Way::SeveralFiles:
            answers().setAnswers(QStringLiteral("open = ") + a + u'|' + b);
            QVERIFY(wb().commands.run(QStringLiteral("AOpen")));
            expected = {b, a};
            break;
        case Way::SecondStart:
            m_app->form.openFromOtherCopy(b);
            expected = {b};
            break;
        case Way::SaveAs:
            type(QStringLiteral("new text"));
            answers().setAnswers(QStringLiteral("save = ") + home(QStringLiteral("new.txt")));
            QVERIFY(wb().commands.run(QStringLiteral("ASaveAs")));
            expected = {home(QStringLiteral("new.txt"))};
            break;
        case Way::Save:
            m_app->form.openFromOtherCopy(a);
            m_app->form.openFromOtherCopy(b);
            m_app->form.activateTab(wb().workspace.WhereToPlace(a));
            m_app->form.RichEdit()->insertPlainText(QStringLiteral("more "));
            QVERIFY(wb().commands.run(QStringLiteral("ASave")));
            expected = {a, b};
            break;
        }
        QCOMPARE(menuFiles(), expected);
    }

    // An item shows the file name as it is, "&" included, and reopens the file into the active tab.
    void aClickOpensTheFileIntoTheActiveTab()
    {
        const QString rd = document(QStringLiteral("R&D.txt"), "research");
        const QString other = document(QStringLiteral("other.txt"));
        writeFile(rec(), (other + "\r\n" + rd + "\r\n").toUtf8());
        start();
        QAction* item = itemFor(rd);
        QVERIFY(item);
        QCOMPARE(item->text(), home(QStringLiteral("R&&D.txt")));
        m_app->form.activateTab(2);
        item->trigger();
        QCOMPARE(wb().workspace.document(3)->toPlainText(), QStringLiteral("research"));
        QCOMPARE(wb().workspace.FNames[3], rd);
        QVERIFY(!wb().workspace.Modi[3]);
        QCOMPARE(menuFiles(), (QStringList{rd, other}));
        QCOMPARE(logged(QStringLiteral("question")), QStringList());
    }

    // A file that has gone takes its item with it: no box, and the active document stays as it is, even
    // with unsaved changes.
    void aDeletedFileLosesItsItemWithoutABox()
    {
        const QString gone = document(QStringLiteral("gone.txt"));
        const QString kept = document(QStringLiteral("kept.txt"));
        writeFile(rec(), (gone + "\r\n" + kept + "\r\n").toUtf8());
        start();
        QAction* item = itemFor(gone);
        QVERIFY(item);
        QVERIFY(QFile::remove(gone));
        type(QStringLiteral("unsaved"));
        item->trigger();
        QCOMPARE(menuFiles(), QStringList{kept});
        QCOMPARE(m_app->form.RichEdit()->toPlainText(), QStringLiteral("unsaved"));
        QCOMPARE(logged(QStringLiteral("question")), QStringList());
        QCOMPARE(logged(QStringLiteral("message")), QStringList());
    }

    // Unsaved changes are asked about first; the file comes only once they are saved or given up.
    void unsavedChangesAreAskedAboutFirst_data()
    {
        QTest::addColumn<QString>("answerLines");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("savedCopy");
        QTest::newRow("yes, then Save As cancelled")
            << "Msg_SaveQuery = Yes\nsave = cancel" << false << false;
        QTest::newRow("cancel") << "Msg_SaveQuery = Cancel" << false << false;
        QTest::newRow("no") << "Msg_SaveQuery = No" << true << false;
        QTest::newRow("yes, saved") << "Msg_SaveQuery = Yes\nsave = mine.txt" << true << true;
    }
    void unsavedChangesAreAskedAboutFirst()
    {
        QFETCH(QString, answerLines);
        QFETCH(bool, opened);
        QFETCH(bool, savedCopy);
        const QString file = document(QStringLiteral("file.txt"), "from the file");
        writeFile(rec(), (file + "\r\n").toUtf8());
        start();
        type(QStringLiteral("typed and not saved"));
        answers().setAnswers(answerLines);
        itemFor(file)->trigger();
        QCOMPARE(logged(QStringLiteral("question")).size(), 1);
        QCOMPARE(m_app->form.RichEdit()->toPlainText(),
                 opened ? QStringLiteral("from the file") : QStringLiteral("typed and not saved"));
        QCOMPARE(wb().workspace.FNames[m_app->form.activeNumber()], opened ? file : QString());
        QCOMPARE(decoded(readFile(home(QStringLiteral("mine.txt")))),
                 savedCopy ? QStringLiteral("typed and not saved") : QStringLiteral("<missing>"));
    }

    void theClearingItemEmptiesTheList()
    {
        const QString file = document(QStringLiteral("file.txt"));
        writeFile(rec(), (file + "\r\n").toUtf8());
        start();
        QAction* clear = recentMenu()->findChild<QAction*>(QStringLiteral("NFileRecentClear"));
        QVERIFY(clear);
        QCOMPARE(clear->text(), QStringLiteral("ОЧИСТИТЬ СПИСОК"));
        clear->trigger();
        QCOMPARE(menuCaptions(), QStringList());
        quit();
        QCOMPARE(readFile(rec()), QByteArray());
    }

    // A name the ANSI code page cannot hold is written so that it comes back at the next start.
    void aGreekNameSurvivesARestartInAnsi()
    {
        writeFile(cfg(), "[Others]\r\nDefaultEncodingNumber=1\r\n");
        const QString greek = document(QStringLiteral("λόγος.txt"));
        const QString russian = document(QStringLiteral("слово.txt"));
        start();
        m_app->form.openFromOtherCopy(russian);
        m_app->form.openFromOtherCopy(greek);
        quit();
        start();
        QCOMPARE(menuFiles(), (QStringList{greek, russian}));
    }

    // A profile holds the settings of this run, in the encoding chosen, under the name with ".cfg"; an
    // existing profile of that name is asked about.
    void savingAProfile_data()
    {
        QTest::addColumn<QString>("answerLines");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("new, UTF-8") << "save = mine.txt|4" << false << true << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("new, Unicode") << "save = mine.txt|2" << false << true << QByteArray("\xFF\xFE");
        QTest::newRow("new, ANSI") << "save = mine|1" << false << true << QByteArray("[");
        QTest::newRow("existing, kept")
            << "save = mine.txt|4\nMsg_Overwrite = No" << true << false << QByteArray();
        QTest::newRow("existing, replaced")
            << "save = mine.txt|4\nMsg_Overwrite = Yes" << true << true << QByteArray("\xEF\xBB\xBF");
    }
    void savingAProfile()
    {
        QFETCH(QString, answerLines);
        QFETCH(bool, existing);
        QFETCH(bool, written);
        QFETCH(QByteArray, mark);
        const QString profile = home(QStringLiteral("profiles/mine.cfg"));
        if (existing) writeFile(profile, "[Form]\r\nWidth=1\r\n");
        start();
        wb().prefs.BytesInFrag = 4321; // a setting of this run only
        answers().setAnswers(answerLines);
        QVERIFY(wb().commands.run(QStringLiteral("AProfileSave")));
        QCOMPARE(logged(QStringLiteral("question")).size(), existing ? 1 : 0);
        QVERIFY(!QFile::exists(home(QStringLiteral("profiles/mine.txt"))));
        QVERIFY(!QFile::exists(home(QStringLiteral("profiles/mine"))));
        const QByteArray bytes = readFile(profile);
        if (!written) {
            QCOMPARE(bytes, QByteArray("[Form]\r\nWidth=1\r\n"));
            return;
        }
        QVERIFY2(bytes.startsWith(mark), bytes.left(8).toHex().constData());
        common::IniFile saved = common::IniFile::fromBytes(bytes);
        QCOMPARE(saved.readInt(u"Others", u"BytesInFrag", 0), 4321);
        QCOMPARE(saved.toText(), m_app->settings->currentSettings().toText());
    }

    // The settings of a run that may no longer write its settings file still go into a profile.
    void aProfileHoldsTheRunningSettingsWhileTheFileIsHeldBack()
    {
        start();
        QVERIFY(wb().commands.run(QStringLiteral("AProfileDefault")));
        wb().prefs.BytesInFrag = 777;
        answers().setAnswers(QStringLiteral("save = kept|4"));
        QVERIFY(wb().commands.run(QStringLiteral("AProfileSave")));
        const auto saved = common::IniFile::fromBytes(readFile(home(QStringLiteral("profiles/kept.cfg"))));
        QCOMPARE(saved.readInt(u"Others", u"BytesInFrag", 0), 777);
        QVERIFY(!QFile::exists(cfg()));
    }

    // A loaded profile replaces the settings file as it is and stays so until the next start, whatever
    // else would write the settings file; the running program keeps its settings.
    void aLoadedProfileWaitsForTheRestart()
    {
        const QByteArray profile =
            "\xEF\xBB\xBF[Form]\r\nWidth=900\r\nHeight=700\r\n[Others]\r\nBytesInFrag=555\r\n";
        writeFile(home(QStringLiteral("profiles/P.cfg")), profile);
        writeFile(cfg(), "[Others]\r\nBytesInFrag=2000\r\n");
        start();
        answers().setAnswers(QStringLiteral("open = P.cfg"));
        QVERIFY(wb().commands.run(QStringLiteral("AProfileLoad")));
        QCOMPARE(logged(QStringLiteral("message")), QStringList{"Необходимо перезапустить программу!"});
        QCOMPARE(readFile(cfg()), profile);
        QCOMPARE(wb().prefs.BytesInFrag, 2000);
        QVERIFY(!m_app->settings->file().writeValue(u"Form", u"ToolButtons", QStringLiteral("TBNew")));
        quit();
        QCOMPARE(readFile(cfg()), profile);
    }

    void aFileThatIsNoSettingsFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text without a section") << QByteArray("just some words\r\n");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[Form]", 22);
        QTest::newRow("empty") << QByteArray();
    }
    void aFileThatIsNoSettingsFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        writeFile(home(QStringLiteral("profiles/wrong.cfg")), bytes);
        writeFile(cfg(), "[Others]\r\nBytesInFrag=2000\r\n");
        start();
        answers().setAnswers(QStringLiteral("open = wrong.cfg"));
        QVERIFY(wb().commands.run(QStringLiteral("AProfileLoad")));
        const QStringList messages = logged(QStringLiteral("message"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("не является файлом настроек")),
                 qPrintable(messages.first()));
        QCOMPARE(readFile(cfg()), QByteArray("[Others]\r\nBytesInFrag=2000\r\n"));
        // Nothing waits for a restart: the settings are written at exit as usual.
        wb().prefs.BytesInFrag = 3000;
        quit();
        QCOMPARE(common::IniFile::fromBytes(readFile(cfg())).readInt(u"Others", u"BytesInFrag", 0), 3000);
    }

    // The standard settings at once: no settings file, now or after exit; the window at the standard place
    // and size; the documents stay in their tabs, nothing is opened again.
    void theStandardProfile()
    {
        const QString file = document(QStringLiteral("book.txt"), "on disk");
        writeFile(cfg(),
                  ("[Form]\r\nLeftCorner=40\r\nTopCorner=30\r\nWidth=600\r\nHeight=400\r\n"
                   "[Text]\r\nFileName1=" +
                   file +
                   "\r\nActivePageIndex=0\r\n[Others]\r\nBytesInFrag=2000\r\nDefaultEncodingNumber=1\r\n")
                      .toUtf8());
        start();
        m_app->form.restoreStartupTabs();
        QCOMPARE(wb().workspace.document(1)->toPlainText(), QStringLiteral("on disk"));
        m_app->form.editor(1)->setPlainText(QStringLiteral("changed here"));
        QVERIFY(m_app->form.action(QStringLiteral("EncANSI"))->isChecked());
        QVERIFY(wb().commands.run(QStringLiteral("AProfileDefault")));
        QVERIFY(!QFile::exists(cfg()));
        QCOMPARE(m_app->form.pos(), QPoint(0, 0));
        QCOMPARE(m_app->form.size(), QSize(745, 560));
        QCOMPARE(wb().prefs.BytesInFrag, 10000);
        QCOMPARE(wb().prefs.DefaultEncodingNumber, 4);
        QVERIFY(m_app->form.action(QStringLiteral("EncUTF8"))->isChecked());
        QVERIFY(!m_app->form.action(QStringLiteral("EncANSI"))->isChecked());
        QCOMPARE(wb().workspace.document(1)->toPlainText(), QStringLiteral("changed here"));
        QCOMPARE(wb().workspace.FNames[1], file);
        quit();
        QVERIFY(!QFile::exists(cfg()));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
    std::unique_ptr<Assembly> m_app;
};

QTEST_MAIN(RecentAndProfiles)
#include "tst_recentprofiles.moc"
