#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "app/Assembly.h"
#include "support/TestSupport.h"
#include "workbench/commands/CommandTable.h"

using namespace vocitor;
using namespace vocitor::app;

// The program as it starts: every part put together by the one composition the program uses.
class AssemblyTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_answers = std::make_unique<testing::ScopedAnswers>();
        m_app = std::make_unique<Assembly>(m_home->path() + u'/', m_home->filePath(QStringLiteral("$.cfg")));
    }
    void cleanup()
    {
        m_app.reset();
        m_answers.reset();
    }

    // A command the table calls built has the work behind it, and one it calls missing has none: the
    // table stays the one list of what is missing.
    void everyBuiltCommandHasItsWork()
    {
        const workbench::CommandRegistry& commands = m_app->workbench.commands;
        QStringList unhandled, unlisted;
        for (const workbench::CommandRow& row : workbench::commandTable()) {
            const QString id = QString::fromLatin1(row.id);
            if (row.built && !commands.hasHandler(id)) unhandled << id;
            if (!row.built && commands.hasHandler(id)) unlisted << id;
        }
        QCOMPARE(unhandled, QStringList());
        QCOMPARE(unlisted, QStringList());
    }

    void thePartsReachEachOtherThroughTheWorkbench()
    {
        workbench::Workbench& wb = m_app->workbench;
        QVERIFY(wb.documents);
        QVERIFY(wb.speech);
        for (const char* name : {"form1", "FR", "AboutBox", "report1"})
            QVERIFY2(wb.windows.window(QString::fromLatin1(name)), name);
        QVERIFY(wb.windows.control(QStringLiteral("Form1"), QStringLiteral("checklistbox1")));
        // A command run by id does its work: a new document in the active tab.
        wb.workspace.document(1)->setPlainText(QStringLiteral("text"));
        wb.workspace.document(1)->setModified(false);
        wb.workspace.Modi[1] = false;
        QVERIFY(wb.commands.run(QStringLiteral("ANew")));
        QVERIFY(wb.workspace.document(1)->isEmpty());
    }

    void aReadingUnderWayDisablesWhatWouldStartAnother()
    {
        workbench::Workbench& wb = m_app->workbench;
        QAction* speak = m_app->form.action(QStringLiteral("ASpeak"));
        QAction* stop = m_app->form.action(QStringLiteral("AStop"));
        QVERIFY(speak->isEnabled());
        QVERIFY(!stop->isEnabled());
        wb.run.ForbidUserFeatures();
        QVERIFY(!speak->isEnabled());
        QVERIFY(stop->isEnabled());
        // The menu item follows its command.
        QAction* item = m_app->form.findChild<QAction*>(QStringLiteral("NSpeakSpeak"));
        QVERIFY(item && !item->isEnabled());
        wb.run.UnForbidUserFeatures();
        QVERIFY(speak->isEnabled() && item->isEnabled());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
    std::unique_ptr<Assembly> m_app;
};

QTEST_MAIN(AssemblyTest)
#include "tst_assembly.moc"
