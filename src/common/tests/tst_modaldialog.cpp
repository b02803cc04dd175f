/*
 * Tests the answer syntax for whole dialogs. applyDialogAnswer fills controls named in a
 * "name=value; ...; Button" line, presses a button and returns the problems met as text. runModal,
 * with a scripted interaction installed as the global instance, finds a line for the dialog by its
 * object name or by the kind "dialog" instead of waiting. Fixture holds one control of each kind
 * an answer can set, and state() flattens them into one comma string. Each row compares the result
 * code, that string and the problems text.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "common/ScriptedInteraction.h"
#include "common/ui/ModalDialog.h"

using namespace vocitor::common;

namespace {

/// A dialog with one control of each kind an answer line can set, and three buttons: OK (the default),
/// Cancel and Apply, which leaves the dialog open.
class Fixture : public QDialog
{
public:
    // Answer lines refer to controls by these object names. rb1 starts checked, the combo starts
    // on its first item and only list row 3 starts checked, which is the state kUntouched spells
    // out.
    Fixture()
    {
        setObjectName(QStringLiteral("TFixture"));
        auto* layout = new QVBoxLayout(this);
        const auto add = [&](QWidget* widget, const char* name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
        };
        add(name = new QLineEdit(QStringLiteral("old")), "eName");
        add(memo = new QPlainTextEdit, "mWidths");
        add(check = new QCheckBox, "chkbTags");
        add(rb1 = new QRadioButton, "rb1");
        add(rb2 = new QRadioButton, "rb2");
        rb1->setChecked(true);
        add(combo = new QComboBox, "cbKey");
        combo->addItems({QStringLiteral("< NO >"), QStringLiteral("Ctrl+Alt+F5"), QStringLiteral("Alt+Z")});
        add(spin = new QSpinBox, "seCount");
        add(list = new QListWidget, "lbItems");
        for (int i = 0; i < 4; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("item %1").arg(i), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(i == 3 ? Qt::Checked : Qt::Unchecked);
        }
        add(ok = new QPushButton(QStringLiteral("OK")), "OKButton");
        ok->setDefault(true);
        add(cancel = new QPushButton(QStringLiteral("Cancel")), "CancelButton");
        add(apply = new QPushButton(QStringLiteral("Apply")), "ApplyButton");
        // OK and Cancel end the dialog, while Apply only sets a flag. textEdited is emitted only
        // for user-style edits, not for setText, so the last field of state shows that a value
        // went in as if typed.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(apply, &QPushButton::clicked, this, [this] { applied = true; });
        connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { edited = text; });
    }

    /// What the controls hold, for comparing.
    QString state() const
    {
        // Checked rows are listed by index and joined with |, the same form lbItems answers use.
        QStringList checked;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked) checked << QString::number(row);
        // Fields in order: name text, memo text, the check as 1 or 0, which radio is on, combo
        // text, spin value, checked rows, the apply flag and the last edited text.
        return QStringList{name->text(),
                           memo->toPlainText(),
                           check->isChecked() ? "1" : "0",
                           rb2->isChecked() ? "rb2" : "rb1",
                           combo->currentText(),
                           QString::number(spin->value()),
                           checked.join(u'|'),
                           applied ? "applied" : "",
                           edited}
            .join(u',');
    }

    QLineEdit* name;
    QPlainTextEdit* memo;
    QCheckBox* check;
    QRadioButton *rb1, *rb2;
    QComboBox* combo;
    QSpinBox* spin;
    QListWidget* list;
    QPushButton *ok, *cancel, *apply;
    bool applied = false;
    QString edited;
};

// What state() gives for a freshly built Fixture: only row 3 checked, nothing applied or edited.
const QString kUntouched = QStringLiteral("old,,0,rb1,< NO >,0,3,,");

} // namespace

class ModalDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void answerLine_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("problems");
        QTest::newRow("every kind of control, then OK")
            << "eName=Иванов; mWidths=20 30; chkbTags=1; rb2=true; cbKey=Ctrl+Alt+F5; seCount=7; "
               "lbItems=0|2; OKButton"
            << int(QDialog::Accepted) << "Иванов,20 30,1,rb2,Ctrl+Alt+F5,7,0|2,,Иванов"
            << "";
        // With no button named, the default button OK is pressed.
        QTest::newRow("no button named: the default one")
            << "chkbTags=yes" << int(QDialog::Accepted) << "old,,1,rb1,< NO >,0,3,,"
            << "";
        QTest::newRow("Cancel pressed")
            << "chkbTags=on; CancelButton" << int(QDialog::Rejected) << "old,,1,rb1,< NO >,0,3,,"
            << "";
        // Apply leaves the dialog open, so it is then closed as with Esc and rejected, with the
        // applied flag set.
        QTest::newRow("a button that leaves it open: Esc after it")
            << "ApplyButton" << int(QDialog::Rejected) << "old,,0,rb1,< NO >,0,3,applied,"
            << "";
        // ";;" stands for a literal semicolon, and only the first = splits name from value, so
        // eName receives "a;b=c".
        QTest::newRow(";; inside a value, = inside a value")
            << "eName=a;;b=c; OKButton" << int(QDialog::Accepted) << "a;b=c,,0,rb1,< NO >,0,3,,a;b=c"
            << "";
        // An empty row list unchecks every row, row 3 included.
        QTest::newRow("an empty list of rows unchecks all")
            << "lbItems=; OKButton" << int(QDialog::Accepted) << "old,,0,rb1,< NO >,0,,,"
            << "";
        // Each bad item adds one line, prefixed with the dialog's object name, and is skipped.
        // Items after it, such as eName=new, still apply.
        QTest::newRow("problems are skipped and reported")
            << "eNope=1; chkbTags=maybe; cbKey=Ctrl+Q; seCount=x; lbItems=9; eName=new; OKButton"
            << int(QDialog::Accepted) << "new,,0,rb1,< NO >,0,3,,new"
            << "TFixture: no control eNope\nTFixture: \"maybe\" does not fit chkbTags\n"
               "TFixture: \"Ctrl+Q\" does not fit cbKey\nTFixture: \"x\" does not fit seCount\n"
               "TFixture: \"9\" does not fit lbItems";
        // An unknown button rejects the dialog, but fields set before it keep their values.
        QTest::newRow("an unknown button: Esc")
            << "eName=x; NoSuchButton" << int(QDialog::Rejected) << "x,,0,rb1,< NO >,0,3,,x"
            << "TFixture: no button NoSuchButton";
    }

    void answerLine()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QString, state);
        QFETCH(QString, problems);
        Fixture dialog;
        QCOMPARE(ui::applyDialogAnswer(dialog, answer), problems);
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.state(), state);
    }

    // Headless, runModal closes the dialog from the answers file, by its window name, and never waits.
    void runModalFromAnswers_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("state");
        // With no matching line, the dialog is rejected with its controls untouched.
        QTest::newRow("unanswered: Esc") << "" << int(QDialog::Rejected) << kUntouched;
        QTest::newRow("cancel: Esc") << "TFixture = cancel" << int(QDialog::Rejected) << kUntouched;
        QTest::newRow("another window's line is left alone")
            << "TOther = chkbTags=1" << int(QDialog::Rejected) << kUntouched;
        // Window names match without regard to case.
        QTest::newRow("its own line")
            << "tfixture = seCount=3; OKButton" << int(QDialog::Accepted) << "old,,0,rb1,< NO >,3,3,,";
        // A kind line with no button closes the dialog through its default button, so it is
        // accepted.
        QTest::newRow("the kind answers any dialog")
            << "dialog = chkbTags=1" << int(QDialog::Accepted) << "old,,1,rb1,< NO >,0,3,,";
    }

    void runModalFromAnswers()
    {
        QFETCH(QString, answers);
        QFETCH(int, result);
        QFETCH(QString, state);
        // Installed as the global instance because runModal consults Interaction::instance(). The
        // raw pointer stays valid for reading the log only while that instance is installed.
        auto scripted = std::make_unique<ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        scripted->setAnswers(answers);
        ScriptedInteraction* log = scripted.get();
        auto previous = Interaction::setInstance(std::move(scripted));
        Fixture dialog;
        QCOMPARE(ui::runModal(dialog), result);
        QCOMPARE(dialog.state(), state);
        QVERIFY(!dialog.isVisible());
        // Each runModal call leaves exactly one log entry of kind "dialog", keyed by the dialog's
        // object name.
        QCOMPARE(log->log().size(), 1);
        QCOMPARE(log->log().first().kind, QStringLiteral("dialog"));
        QCOMPARE(log->log().first().key, QStringLiteral("TFixture"));
        // Putting the previous instance back frees the scripted one, so log must not be used after
        // this.
        Interaction::setInstance(std::move(previous));
    }
};

QTEST_MAIN(ModalDialogTest)
#include "tst_modaldialog.moc"
