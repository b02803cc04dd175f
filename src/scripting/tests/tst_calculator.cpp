// The prelude profiles/calculator.lua: the six functions the find/replace dialog calls in its Lua mode,
// run by the host against a stand-in window whose tab 1 holds the text and whose dialog holds the request.

#include <QTest>

#include "FakeEnvironment.h"
#include "common/ScriptedInteraction.h"
#include "scripting/ScriptHost.h"

using namespace vocitor;
using namespace vocitor::scripting;
using testing::FakeEnvironment;

namespace {

// Offsets used below: "кот" at 0 and 6, "кит" at 11, 14 characters in all.
const QString Text = QStringLiteral("кот и кот, кит");

/// The dialog's fields as the library reads them.
QString request(const QString& find, const QString& replace, const QString& replacement, int page)
{
    // Six fields joined by character 3: find pattern, replace pattern, replacement, page, then the
    // two report titles whose "%s" takes the tab name.
    return QStringList{find,
                       replace,
                       replacement,
                       QString::number(page),
                       QStringLiteral("Подсчет совпадений в \"%s\""),
                       QStringLiteral("Все подходящие из \"%s\"")}
        .join(QChar(3));
}

} // namespace

class CalculatorTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every message box goes to this log instead of a window, kept quiet on standard error;
        // the previous Interaction is kept to be put back at the end.
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        // The raw pointer stays valid while the installed instance owns the object, that is until
        // cleanupTestCase.
        m_log = scripted.get();
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }
    void init()
    {
        // A fresh environment before each test function and each data row, so tab 1 always starts
        // as Text with no selection.
        m_env.reset(new FakeEnvironment);
        m_env->tabs[1].text = Text;
        m_env->tabs[1].name = QStringLiteral("doc.txt");
        m_log->clearLog();
    }

    void operations_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");

        const QString count = request(QStringLiteral("к.т"), QString(), QString(), 0);
        const QString replace =
            request(QStringLiteral("?"), QStringLiteral("к(.)т"), QStringLiteral("п%1с"), 1);
        // Argot runs with an empty name, so each header is "# Lua>" followed by two CR LF pairs.
        QTest::newRow("count") << "frNumberOfSuitable()" << count
                               << "# Lua>\r\n\r\nПодсчет совпадений в \"doc.txt\": 3" << Text << "";
        // Positions are 1-based: offsets 0, 6 and 11 plus one, each followed by a tab and its
        // match.
        QTest::newRow("all matching")
            << "frAllSuitable()" << count
            << "# Lua>\r\n\r\nВсе подходящие из \"doc.txt\"\r\n\r\n1\tкот\r\n7\tкот\r\n12\tкит" << Text << "";
        // Replacement rows leave no report; status holds the number of replacements, and "п%1с"
        // puts the captured middle letter between п and с.
        QTest::newRow("replace all at once") << "frTotalReplace()" << replace << ""
                                             << "пос и пос, пис"
                                             << "3";
        QTest::newRow("replace all match by match") << "frFancyTotalReplace()" << replace << ""
                                                    << "пос и пос, пис"
                                                    << "3";
        // "%0" stands for the whole match and "%%" for one percent sign, so each "и" becomes
        // "[и%]".
        QTest::newRow("whole match and percent signs")
            << "frTotalReplace()" << request(QString(), QStringLiteral("и"), QStringLiteral("[%0%%]"), 1)
            << ""
            << "кот [и%] кот, к[и%]т"
            << "2";
        // "x*" matches the empty string everywhere, and those matches are not counted.
        QTest::newRow("empty matches are no matches")
            << "frNumberOfSuitable()" << request(QStringLiteral("x*"), QString(), QString(), 0)
            << "# Lua>\r\n\r\nПодсчет совпадений в \"doc.txt\": 0" << Text << "";
        // With no find pattern, nothing is reported at all.
        QTest::newRow("no pattern") << "frNumberOfSuitable()" << request(QString(), QString(), QString(), 0)
                                    << "" << Text << "";
    }

    void operations()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, dialog);
        QFETCH(QString, report);
        QFETCH(QString, text);
        QFETCH(QString, status);
        m_env->findState = dialog;
        // Every row must succeed and leave no message in the log.
        QVERIFY(ScriptHost(*m_env).Argot(chunk, QString()));
        QCOMPARE(m_env->report, report);
        QCOMPARE(m_env->tabs[1].text, text);
        QCOMPARE(m_env->status, status);
        QVERIFY(m_log->log().isEmpty());
    }

    void findNextWalksThroughTheMatches()
    {
        m_env->findState = request(QStringLiteral("к.т"), QString(), QString(), 0);
        ScriptHost host(*m_env);
        QList<QPair<int, int>> selections;
        // One host for four runs: each run gets a new Lua state, so the position carries over only
        // through the tab's selection.
        for (int i = 0; i < 4; ++i) {
            host.Argot(QStringLiteral("frFindNext()"), QString());
            selections.append({m_env->tabs[1].selStart, m_env->tabs[1].selLength});
        }
        // After the last match the caret goes back to the start.
        QCOMPARE(selections, (QList<QPair<int, int>>{{0, 3}, {6, 3}, {11, 3}, {0, 0}}));
    }

    void replaceChangesAMatchingSelectionAndFindsTheNext()
    {
        m_env->findState = request(QString(), QStringLiteral("к(.)т"), QStringLiteral("п%1с"), 1);
        m_env->tabs[1].selStart = 0;
        m_env->tabs[1].selLength = 5; // "кот и" is no match: left as it is
        ScriptHost host(*m_env);
        // A selection that is not a match is only moved to the next match, at 6.
        host.Argot(QStringLiteral("frReplace()"), QString());
        QCOMPARE(m_env->tabs[1].text, Text);
        QCOMPARE(m_env->tabs[1].selStart, 6);
        // Now the selected "кот" becomes "пос", and the next match, "кит" at 11, is selected.
        host.Argot(QStringLiteral("frReplace()"), QString());
        QCOMPARE(m_env->tabs[1].text, QStringLiteral("кот и пос, кит"));
        QCOMPARE(m_env->tabs[1].selStart, 11);
        QCOMPARE(m_env->tabs[1].selLength, 3);
    }

    void withoutTheDialogNothingHappens()
    {
        ScriptHost host(*m_env);
        // findState is unset, and each of the six functions takes that as nothing to do, so every
        // run still succeeds.
        for (const char* chunk : {"frFindNext()", "frReplace()", "frTotalReplace()", "frFancyTotalReplace()",
                                  "frAllSuitable()", "frNumberOfSuitable()"})
            QVERIFY(host.Argot(QString::fromLatin1(chunk), QString()));
        QCOMPARE(m_env->reports, 0);
        QCOMPARE(m_env->tabs[1].text, Text);
    }

    void aBadPatternIsShownOnce()
    {
        m_env->findState = request(QStringLiteral("[к"), QString(), QString(), 0);
        // The run still returns true; the bad pattern yields exactly one message, whose text names
        // the Lua error.
        QVERIFY(ScriptHost(*m_env).Argot(QStringLiteral("frNumberOfSuitable()"), QString()));
        QCOMPARE(m_log->log().size(), 1);
        QVERIFY2(m_log->log().first().text.contains(QStringLiteral("malformed pattern")),
                 qPrintable(m_log->log().first().text));
    }

private:
    std::unique_ptr<common::Interaction> m_previous;
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<FakeEnvironment> m_env;
};

QTEST_GUILESS_MAIN(CalculatorTest)
#include "tst_calculator.moc"
