/*
 * Exercises the interaction layer that asks questions and shows dialogs. Most tests use
 * ScriptedInteraction, which answers from a text of "kind = answer" or "key = answer" lines
 * instead of showing windows. Each scripted test builds a fresh instance, asks in a fixed order
 * and compares three things: the returned buttons, paths or values, the log of what was asked, and
 * the lines left unused. The static helpers that turn bar-separated filter strings into Qt filters
 * or indexes are checked on their own. The last two tests drive the real WidgetInteraction boxes
 * and close them from a zero-delay timer that fires once their modal loop runs.
 */
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/Interaction.h"
#include "common/ScriptedInteraction.h"
#include "common/ui/MakeInteraction.h"
#include "common/ui/WidgetInteraction.h"

using namespace vocitor::common;

// Registered so Buttons and Button can serve as QTest data columns and QFETCH targets in the
// unansweredDefault rows.
Q_DECLARE_METATYPE(vocitor::common::Buttons)
Q_DECLARE_METATYPE(vocitor::common::Button)

namespace {

// The button set for most questions here. With Yes passed as default, an unanswered question still
// yields No, as the first unansweredDefault row shows.
const Buttons kYesNoCancel = Button::Yes | Button::No | Button::Cancel;

// Echo to standard error is turned off to keep test output quiet. The answers are loaded before
// any question, because lines are consumed as questions are asked, so every caller gets its own
// fresh, unconsumed set.
std::unique_ptr<ScriptedInteraction> scripted(const QString& answers)
{
    auto interaction = std::make_unique<ScriptedInteraction>();
    interaction->setEchoToStandardError(false);
    interaction->setAnswers(answers);
    return interaction;
}

// Joins the names with commas so a whole sequence compares as one string; for example Yes, Cancel,
// No gives "Yes,Cancel,No".
QString buttonNames(const QList<Button>& buttons)
{
    QStringList names;
    for (Button button : buttons)
        names << Interaction::buttonName(button);
    return names.join(u',');
}

} // namespace

class InteractionTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row: the answers file, the keys of the questions asked in turn (all Yes/No/Cancel), the buttons
    // got.
    void answersInOrder_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        // Kind lines are taken one per question in file order. When they run out, the third
        // question falls back to No, the unanswered result for Yes/No/Cancel with default Yes.
        QTest::newRow("kind lines in order, then the default")
            << "question = Yes\nquestion = Cancel\n"
            << QStringList{"Msg_A", "Msg_B", "Msg_C"} << "Yes,Cancel,No";
        // Msg_Overwrite skips the key line and takes the later kind line. The key line is kept
        // until its own Msg_SaveQuery question comes.
        QTest::newRow("a key line waits for its own question")
            << "Msg_SaveQuery = Yes\nquestion = Cancel\n"
            << QStringList{"Msg_Overwrite", "Msg_SaveQuery"} << "Cancel,Yes";
        // Lines are matched in file order, so the first Msg_SaveQuery question takes the kind line
        // even though a key line for it follows, and the second takes that key line.
        QTest::newRow("a kind line before a key line is taken first")
            << "question = Yes\nMsg_SaveQuery = Cancel\n"
            << QStringList{"Msg_SaveQuery", "Msg_SaveQuery"} << "Yes,Cancel";
        QTest::newRow("keys, kinds and buttons ignore case")
            << "msg_savequery = yes\nQUESTION = cAnCeL\n"
            << QStringList{"Msg_SaveQuery", "Msg_X"} << "Yes,Cancel";
        // Only question lines answer a question, so message, input and open lines stay unused and
        // the fallback No is returned.
        QTest::newRow("lines of other kinds are not taken") << "message = Ok\ninput = Yes\nopen = Yes\n"
                                                            << QStringList{"Msg_A"} << "No";
        // Retry is not offered, so the first question gets the fallback No, yet that line is still
        // consumed and the second question takes Yes.
        QTest::newRow("a button the question does not offer gives the default and is used up")
            << "question = Retry\nquestion = Yes\n"
            << QStringList{"Msg_A", "Msg_B"} << "No,Yes";
        // Skipped lines are: lines starting with #, even after blanks; empty and blank lines; a
        // line without =; and a line with nothing before =. CRLF endings are accepted, so only the
        // last line counts and answers the first question with Cancel.
        QTest::newRow("comments, blanks and malformed lines are skipped")
            << "# question = Yes\n\n   \nquestion Yes\n= Cancel\n  # indented comment\r\nquestion = "
               "Cancel\r\n"
            << QStringList{"Msg_A", "Msg_B"} << "Cancel,No";
        // Empty keys can never match a key line, so Msg_A = Yes is never taken and only the kind
        // line answers.
        QTest::newRow("empty key for the question: only kind lines") << "Msg_A = Yes\nquestion = Cancel\n"
                                                                     << QStringList{"", ""} << "Cancel,No";
    }
    void answersInOrder()
    {
        QFETCH(QString, answers);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        // A new instance per row, since an earlier row's consumed lines would otherwise shift the
        // answers.
        auto interaction = scripted(answers);
        QList<Button> got;
        for (const QString& key : keys)
            got << interaction->question(key, QStringLiteral("?"), kYesNoCancel, Button::Yes);
        QCOMPARE(buttonNames(got), expected);
    }

    // The fallback does not simply follow the default. Yes/No/Cancel with default Yes gives No,
    // and a default outside the offered set is ignored. With no default, Ok/Cancel gives Cancel
    // and Abort/Retry/Ignore gives Abort. An empty set gives Ok.
    void unansweredDefault_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Button>("defaultButton");
        QTest::addColumn<Button>("expected");
        QTest::newRow("save changes? Yes/No/Cancel") << kYesNoCancel << Button::Yes << Button::No;
        QTest::newRow("overwrite? Yes/No, default No")
            << (Button::Yes | Button::No) << Button::No << Button::No;
        QTest::newRow("Ok/Cancel, default Ok") << (Button::Ok | Button::Cancel) << Button::Ok << Button::Ok;
        QTest::newRow("Ok/Cancel, no default")
            << (Button::Ok | Button::Cancel) << Button::NoButton << Button::Cancel;
        QTest::newRow("default not offered")
            << (Button::Retry | Button::Cancel) << Button::Yes << Button::Cancel;
        QTest::newRow("Abort/Retry/Ignore, default Retry")
            << (Button::Abort | Button::Retry | Button::Ignore) << Button::Retry << Button::Retry;
        QTest::newRow("Abort/Retry/Ignore, no default")
            << (Button::Abort | Button::Retry | Button::Ignore) << Button::NoButton << Button::Abort;
        QTest::newRow("no buttons at all") << Buttons() << Button::NoButton << Button::Ok;
    }
    void unansweredDefault()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Button, defaultButton);
        QFETCH(Button, expected);
        auto interaction = scripted(QString());
        QCOMPARE(interaction->question(QStringLiteral("Msg_A"), QStringLiteral("?"), buttons, defaultButton),
                 expected);
        // A fallback answer is marked in the log as not coming from the answers text.
        QVERIFY(!interaction->log().last().fromAnswers);
    }

    void questionsAreLogged()
    {
        auto interaction = scripted(QStringLiteral("Msg_SaveQuery = Yes\n"));
        // Messages are logged as well, with kind "message" and the default title, although no
        // title is passed.
        interaction->message(QStringLiteral("Msg_NotFound"), QStringLiteral("Не найдено"),
                             MessageKind::Warning);
        interaction->question(QStringLiteral("Msg_SaveQuery"),
                              QStringLiteral("Сохранить изменения в окне 1 ?"), kYesNoCancel, Button::Yes);
        // This question passes scriptTitle() as title. Having no Msg_Overwrite line, it is
        // answered by the fallback No and logged as not from the answers.
        interaction->question(QStringLiteral("Msg_Overwrite"), QStringLiteral("\"a.txt\" уже существует"),
                              Button::Yes | Button::No, Button::No, Interaction::scriptTitle());
        const auto& log = interaction->log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].kind, QStringLiteral("message"));
        QCOMPARE(log[0].key, QStringLiteral("Msg_NotFound"));
        QCOMPARE(log[0].title, QStringLiteral("Vocitor"));
        QCOMPARE(log[1].text, QStringLiteral("Сохранить изменения в окне 1 ?"));
        QCOMPARE(log[1].answer, QStringLiteral("Yes"));
        QVERIFY(log[1].fromAnswers);
        QCOMPARE(log[2].title, QStringLiteral("Vocitor - Script"));
        QCOMPARE(log[2].answer, QStringLiteral("No"));
        QVERIFY(!log[2].fromAnswers);
        // The single key line was used by Msg_SaveQuery, so nothing remains.
        QVERIFY(interaction->unusedAnswers().isEmpty());
    }

    void messagesUseUpTheirLines()
    {
        // A message consumes only the first line it matches, here the kind line "message = Ok".
        // Its own key line and the question line stay, in file order.
        auto interaction = scripted(QStringLiteral("message = Ok\nMsg_Done = Ok\nquestion = Yes\n"));
        interaction->message(QStringLiteral("Msg_Done"), QStringLiteral("x"));
        QCOMPARE(interaction->unusedAnswers(),
                 QStringList{QStringLiteral("Msg_Done = Ok")} << QStringLiteral("question = Yes"));
    }

    void dialogs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString base = dir.path();
        // Answer lines are listed in the order the dialogs are asked below. The font line is
        // filled from QFont::toString() so it parses back exactly. Cancel in any letter case
        // yields no result, and each line is consumed even when it fails to parse, as the final
        // unusedAnswers check shows.
        auto interaction =
            scripted(QStringLiteral("open = a.txt|/abs/b.dic\n"
                                    "open = c.txt|d.txt\n"
                                    "open = cancel\n"
                                    "Msg_ODTitleSavePrf = out/prof.cfg|4\n"
                                    "save = book.rtf\n"
                                    "save = CANCEL\n"
                                    "input = Иванов = Петров\n"
                                    "input = cancel\n"
                                    "folder = sub/../books\n"
                                    "font = %1\n"
                                    "font = Sans,12,x\n"
                                    "colour = #ff8000\n"
                                    "color = bogus\n")
                         .arg(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold).toString()));
        // Filter entries are label|patterns pairs joined by bars, counted from 1: txt is 1,
        // dic/rex is 2, rtf is 3 and all files is 4.
        const QString filter = QStringLiteral("Текст|*.txt|Словари|*.dic;*.rex|RTF|*.rtf|Все файлы|*.*");

        int filterIndex = 1;
        // A bar separates several file names. The relative one is joined to the start folder and
        // the absolute one is kept. filterIndex stays 1 because a.txt matches the first pair.
        QCOMPARE(interaction->openFileNames(QStringLiteral("Msg_ODTitle"), QStringLiteral("Открыть"), base,
                                            filter, true, &filterIndex),
                 QStringList({base + QStringLiteral("/a.txt"), QStringLiteral("/abs/b.dic")}));
        QCOMPARE(filterIndex, 1);
        // With multiple selection off, only the first name of "c.txt|d.txt" comes back.
        QCOMPARE(interaction->openFileNames({}, {}, base, filter, false, &filterIndex),
                 QStringList{base + QStringLiteral("/c.txt")});
        QVERIFY(interaction->openFileNames({}, {}, base, filter, true).isEmpty());
        // After the cancel line, no open lines are left, and running out gives the same empty list
        // as a cancel.
        QVERIFY(interaction->openFileNames({}, {}, base, filter, true).isEmpty()); // nothing left: cancelled

        Encoding encoding = Encoding::Utf16LE;
        filterIndex = 1;
        // The key line answers this save dialog. The number after the bar sets the encoding,
        // turning Utf16LE into Utf8, and the relative name is resolved against the start folder.
        QCOMPARE(interaction->saveFileName(QStringLiteral("Msg_ODTitleSavePrf"), {},
                                           base + QStringLiteral("/x.cfg"),
                                           QStringLiteral("Файлы конфигурации (.cfg)|*.cfg|Все файлы|*.*"),
                                           &encoding, &filterIndex),
                 std::optional<QString>(base + QStringLiteral("/out/prof.cfg")));
        QCOMPARE(encoding, Encoding::Utf8);
        QCOMPARE(filterIndex, 1);
        // book.rtf carries no encoding, so Utf8 from the previous call stays. Its extension picks
        // filter pair 3.
        QCOMPARE(interaction->saveFileName({}, {}, base, filter, &encoding, &filterIndex),
                 std::optional<QString>(base + QStringLiteral("/book.rtf")));
        QCOMPARE(encoding, Encoding::Utf8);
        QCOMPARE(filterIndex, 3);
        QCOMPARE(interaction->saveFileName({}, {}, base, filter, &encoding, &filterIndex), std::nullopt);

        // An input answer keeps everything after the first = of the line, so further = signs
        // survive inside the text.
        QCOMPARE(interaction->inputText({}, {}, QStringLiteral("Имя"), {}),
                 std::optional<QString>(QStringLiteral("Иванов = Петров")));
        QCOMPARE(interaction->inputText({}, {}, QStringLiteral("Имя"), QStringLiteral("x")), std::nullopt);

        // The folder is joined to the start folder and cleaned, so sub/../books becomes
        // base/books.
        QCOMPARE(interaction->folder({}, {}, base), std::optional<QString>(base + QStringLiteral("/books")));
        QCOMPARE(interaction->folder({}, {}, base), std::nullopt);

        const std::optional<QFont> font = interaction->font({}, QFont());
        QVERIFY(font.has_value());
        QCOMPARE(font->family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font->pointSize(), 14);
        QCOMPARE(font->weight(), QFont::Bold);
        // "Sans,12,x" does not parse as a font, so nothing comes back.
        QCOMPARE(interaction->font({}, QFont()), std::nullopt);

        // Both the colour and color spellings are accepted as kinds. "#ff8000" gives 255, 128, 0,
        // while "bogus" gives no colour.
        QCOMPARE(interaction->colour({}, Qt::black), std::optional<QColor>(QColor(0xff, 0x80, 0x00)));
        QCOMPARE(interaction->colour({}, Qt::black), std::nullopt);
        QVERIFY(interaction->unusedAnswers().isEmpty());
    }

    void saveAnswerWithBarButNoEncoding()
    {
        // The text after the bar is not an encoding here, so the whole answer, bar included, is
        // the file name and the encoding passed in is left unchanged.
        auto interaction = scripted(QStringLiteral("save = /tmp/a|b.txt\n"));
        Encoding encoding = Encoding::Ansi;
        QCOMPARE(interaction->saveFileName({}, {}, QStringLiteral("/tmp"), {}, &encoding),
                 std::optional<QString>(QStringLiteral("/tmp/a|b.txt")));
        QCOMPARE(encoding, Encoding::Ansi);
    }

    void answersFileFromEnvironment()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("answers.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Raw bytes are written so that reading them back tests how fromEnvironment turns file
        // bytes into answer text; the input answer must equal the compared string exactly.
        file.write("\xEF\xBB\xBFinput = \xD0\xAF\xD0\xBD\xD0\xB0\nMsg_SaveQuery = Yes\n");
        file.close();

        // fromEnvironment reads the answers file named by VOCITOR_ANSWERS.
        qputenv("VOCITOR_ANSWERS", path.toUtf8());
        auto fromEnv = ScriptedInteraction::fromEnvironment();
        fromEnv->setEchoToStandardError(false);
        QCOMPARE(fromEnv->inputText({}, {}, {}, {}), std::optional<QString>(QStringLiteral("Яна")));
        QCOMPARE(fromEnv->question(QStringLiteral("Msg_SaveQuery"), {}, kYesNoCancel, Button::Cancel),
                 Button::Yes);

        // A missing file is not an error: questions fall back as with no answers, so Yes/No/Cancel
        // with default Yes gives No.
        qputenv("VOCITOR_ANSWERS", dir.filePath(QStringLiteral("missing.txt")).toUtf8());
        auto missing = ScriptedInteraction::fromEnvironment();
        missing->setEchoToStandardError(false);
        QCOMPARE(missing->question({}, {}, kYesNoCancel, Button::Yes), Button::No);
        // Unset so the variable cannot reach later tests.
        qunsetenv("VOCITOR_ANSWERS");
    }

    void headlessPlatformGetsScripted()
    {
        // The scripted choice is only checked on the offscreen and minimal platforms; on others
        // the test is skipped.
        if (QGuiApplication::platformName() != u"offscreen" && QGuiApplication::platformName() != u"minimal")
            QSKIP("needs the offscreen platform");
        auto made = makeInteraction();
        QVERIFY(dynamic_cast<ScriptedInteraction*>(made.get()));
    }

    void instanceIsReplaceable()
    {
        auto mine = scripted(QStringLiteral("question = Retry\n"));
        ScriptedInteraction* raw = mine.get();
        // setInstance hands back the instance it replaced, which is put back at the end so later
        // tests see the global instance they started with.
        std::unique_ptr<Interaction> previous = Interaction::setInstance(std::move(mine));
        QCOMPARE(&Interaction::instance(), raw);
        QCOMPARE(Interaction::instance().question({}, {}, Button::Retry | Button::Cancel, Button::Cancel),
                 Button::Retry);
        // Restoring returns ownership of the scripted instance, which is freed when mineBack
        // leaves scope.
        const std::unique_ptr<Interaction> mineBack = Interaction::setInstance(std::move(previous));
        QCOMPARE(mineBack.get(), raw);
        QVERIFY(&Interaction::instance() != raw);
    }

    // Expected conversions: patterns split at ; with blanks trimmed and joined by spaces, *.*
    // shortened to *, and labels kept with their own parentheses. Labels without a pattern, or
    // with only blank patterns, are dropped.
    void qtNameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("labels with their own parentheses")
            << QStringLiteral("Обычный текст (.txt)|*.txt|Все файлы|*.*")
            << QStringList{"Обычный текст (.txt) (*.txt)", "Все файлы (*)"};
        QTest::newRow("several patterns, a stray blank")
            << QStringLiteral("Текстовые файлы (.txt, .lua, .py)|*.txt;*.lua; *.py|Словари|*.dic;*.rex")
            << QStringList{"Текстовые файлы (.txt, .lua, .py) (*.txt *.lua *.py)", "Словари (*.dic *.rex)"};
        QTest::newRow("a label without patterns is dropped")
            << QStringLiteral("Картинки|*.png|Сирота") << QStringList{"Картинки (*.png)"};
        QTest::newRow("an empty pattern list is dropped")
            << QStringLiteral("Пусто| ; |Все|*.*") << QStringList{"Все (*)"};
        QTest::newRow("nothing") << QString() << QStringList();
    }
    void qtNameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(Interaction::qtNameFilters(filter), expected);
    }

    // The 1-based index of the first pair whose patterns match the file name. Case and the folder
    // part are ignored, and a name without extension falls to *.*.
    void matchingFilterIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("first entry") << QStringLiteral("/x/a.txt") << 1;
        QTest::newRow("second pattern of an entry") << QStringLiteral("b.REX") << 2;
        QTest::newRow("all files") << QStringLiteral("noext") << 3;
        QTest::newRow("folder part ignored") << QStringLiteral("/d.rex/c.odt") << 3;
    }
    void matchingFilterIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(
            Interaction::matchingFilterIndex(QStringLiteral("Текст|*.txt|Словари|*.dic;*.rex|Все|*.*"), name),
            expected);
        // No matching pattern gives 0.
        QCOMPARE(Interaction::matchingFilterIndex(QStringLiteral("Текст|*.txt"), QStringLiteral("a.doc")), 0);
    }

    // The real question box: the offered buttons, the default one, the title, and the answer clicked.
    void widgetQuestion()
    {
        WidgetInteraction widgets;
        QString title;
        QStringList buttons;
        QString defaultText;
        // The timer fires once the modal loop of question() is running, so activeModalWidget is
        // the box. Button codes are recorded as sorted hex strings so their order on screen does
        // not matter. Clicking Yes ends the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons << QString::number(int(box->standardButton(button)), 16);
            buttons.sort();
            if (box->defaultButton())
                defaultText = QString::number(int(box->standardButton(box->defaultButton())), 16);
            box->button(QMessageBox::Yes)->click();
        });
        const Button pressed = widgets.question(QStringLiteral("Msg_Overwrite"), QStringLiteral("?"),
                                                Button::Yes | Button::No, Button::No);
        // No title was passed, so the box shows the default title, and the passed default No
        // becomes the box's default button.
        QCOMPARE(title, QStringLiteral("Vocitor"));
        QStringList expected{QString::number(int(QMessageBox::Yes), 16),
                             QString::number(int(QMessageBox::No), 16)};
        expected.sort();
        QCOMPARE(buttons, expected);
        QCOMPARE(defaultText, QString::number(int(QMessageBox::No), 16));
        QCOMPARE(pressed, Button::Yes);
    }

    // The real save dialog: the encoding choice is there, preset, and its choice comes back with the name.
    void widgetSaveDialogEncoding()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        WidgetInteraction widgets;
        Encoding encoding = Encoding::Utf8;
        int filterIndex = 2;
        QStringList seenItems;
        int presetIndex = -1;
        QString selectedFilter;
        // Runs inside the dialog's modal loop. It reads the encoding chooser, changes it to index
        // 1, records the preselected filter, then accepts with a chosen name to end the loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // The encoding chooser is found by its object name "encoding". If it is absent,
            // seenItems stays empty and the comparison below fails.
            if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("encoding"))) {
                for (int i = 0; i < box->count(); ++i)
                    seenItems << box->itemText(i);
                presetIndex = box->currentIndex();
                box->setCurrentIndex(1);
            }
            selectedFilter = dialog->selectedNameFilter();
            dialog->selectFile(QStringLiteral("chosen.txt"));
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<QString> name = widgets.saveFileName(
            {}, QStringLiteral("Сохранить"), dir.path(),
            QStringLiteral("Текст|*.txt|RTF|*.rtf|Все файлы|*.*"), &encoding, &filterIndex);
        // The preset index 3 matches the Utf8 passed in, and index 1 comes back as Utf16LE.
        // filterIndex 2 preselects the RTF filter and stays 2 even though the chosen name ends in
        // .txt.
        QCOMPARE(seenItems, QStringList({"ANSI", "Unicode", "Unicode Big Endian", "UTF-8"}));
        QCOMPARE(presetIndex, 3);
        QCOMPARE(selectedFilter, QStringLiteral("RTF (*.rtf)"));
        QVERIFY(name.has_value());
        QCOMPARE(*name, dir.filePath(QStringLiteral("chosen.txt")));
        QCOMPARE(encoding, Encoding::Utf16LE);
        QCOMPARE(filterIndex, 2);
    }
};

// QTEST_MAIN creates a QApplication here, which the widget tests need.
QTEST_MAIN(InteractionTest)
#include "tst_interaction.moc"
