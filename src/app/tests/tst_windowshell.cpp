/*
 * Qt Test cases for the window shell: the Qt texts that follow the interface language, and the hot
 * key that reads text selected in another program. Each test function runs once per data row, with
 * the values fetched by column name. cleanup puts English back after each run, so no installed
 * language carries into a later test.
 */
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/HotKeyActions.h"
#include "app/QtTranslations.h"
#include "app/TForm1.h"

using namespace vocitor::app;

class WindowShellTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test run, so whatever language a row installed never reaches the next one.
    void cleanup() { installQtTranslations(QStringLiteral("English")); }

    void qtTextsFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Russian") << "Russian" << true << "Отмена";
        // The name matches in any letter case, and a two-letter code also selects the language.
        QTest::newRow("any letter case") << "rUSSIAN" << true << "Отмена";
        QTest::newRow("a language code") << "ru" << true << "Отмена";
        QTest::newRow("German") << "German" << true << "Abbrechen";
        QTest::newRow("English") << "English" << true << "Cancel";
        // A failed install returns false and, as the Cancel column shows, still takes back the
        // Russian installed first.
        QTest::newRow("no such language") << "Elvish" << false << "Cancel";
        QTest::newRow("a path is no language") << "../Russian" << false << "Cancel";
        QTest::newRow("empty") << "" << false << "Cancel";
    }
    void qtTextsFollowTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, found);
        QFETCH(QString, cancel);
        // Russian first, so that each row also shows that the earlier translations are taken back.
        QVERIFY(installQtTranslations(QStringLiteral("Russian")));
        QCOMPARE(installQtTranslations(language), found);
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Removes '&' so a mnemonic marker in a translated button text does not affect the
        // comparison.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), cancel);
    }

    void clipboardKeyReadsTheOtherProgramsSelection_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("read");
        QTest::newRow("setting off: the clipboard") << false << "selected words"
                                                    << "copied before";
        QTest::newRow("setting on: the selection") << true << "selected words"
                                                   << "selected words";
        QTest::newRow("setting on, nothing selected: the clipboard") << true << ""
                                                                     << "copied before";
    }
    void clipboardKeyReadsTheOtherProgramsSelection()
    {
        QFETCH(bool, advanced);
        QFETCH(QString, selection);
        QFETCH(QString, read);
        QTemporaryDir home;
        TForm1 form(home.path() + "/");
        QStringList spoken;
        // The speak command records the clipboard as it is when the command runs, which shows what
        // the key put there.
        form.workbench().commands.setHandler("ACBSpeak",
                                             [&] { spoken << QGuiApplication::clipboard()->text(); });
        QGuiApplication::clipboard()->setText("copied before");
        HotKeyActions keys(form.workbench(), advanced);
        // Replaces the reading of the other program's selection with the row's text; the third row
        // gives an empty string.
        keys.otherProgramSelection = [selection] { return selection; };
        keys.run(5);
        QCOMPARE(spoken, QStringList{read});
        QCOMPARE(QGuiApplication::clipboard()->text(), read); // the selection was copied, as a copy key does
    }
};

QTEST_MAIN(WindowShellTest)
#include "tst_windowshell.moc"
