/*
 * Qt Test cases for the message catalogue: every key exists with its built-in text, setMessage
 * takes a new text only when its placeholders match the built-in ones, and resetMessages brings
 * every built-in text back. The catalogue is state shared by all test functions, so init and
 * cleanup reset it around each one; without that, a text set by one test would change what the
 * next one reads. Each data-driven test pairs a _data function filling rows with a body that
 * fetches one row per run.
 */
#include <QSet>
#include <QTest>

#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

using namespace vocitor::i18n;

// Registers the result enum with Qt's meta-type system, which addColumn<SetMessageResult> and
// QFETCH need to carry it as a column value.
Q_DECLARE_METATYPE(vocitor::i18n::SetMessageResult)

class MessagesTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetMessages(); }
    void cleanup() { resetMessages(); }

    void everyKeyPresent()
    {
        const QStringList keys = allMessageKeys();
        // The count is pinned, so a key added or dropped without updating this number makes the
        // test fail.
        QCOMPARE(keys.size(),
                 152); // Msg_NotRead (the batch commands) and Msg_NotProfile came after the first 150
        QSet<QString> seen;
        const QStringList itemLists{"Msg_LitTextItems", "Msg_HighlightItems", "Msg_HighlightItems2"};
        for (const QString& key : keys) {
            QVERIFY2(key.startsWith(QStringLiteral("Msg_")), qPrintable(key));
            // Keys are compared in lower case because setMessage accepts a key in any letter case
            // (the "key in other case" row), so two keys differing only in case are rejected here.
            QVERIFY2(!seen.contains(key.toLower()), qPrintable(key));
            seen.insert(key.toLower());
            QVERIFY(isMessageKey(key));
            // Run right after init's reset, so each current text must be its built-in one.
            QCOMPARE(msg(key), defaultMessage(key));
            // Exactly the three keys in itemLists have an empty built-in text; every other key
            // must have a non-empty one.
            QCOMPARE(msg(key).isEmpty(), itemLists.contains(key));
        }
        QVERIFY(!isMessageKey(u"Msg_NoSuchMessage"));
        QVERIFY(msg(u"Msg_NoSuchMessage").isEmpty());
    }

    void builtInTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row pins an exact built-in text, including details easily lost in editing: a
        // trailing underscore or blank, eight leading blanks, quotes, a doubled percent sign and a
        // filter with a blank after a semicolon.
        QTest::newRow("first")
            << "Msg_Oops"
            << "Не хватает памяти. Загруженные текст и словарь слишком велики. Работа программы "
               "сейчас будет завершена. Рекомендуется задать в настройках чтение текста частями.";
        QTest::newRow("save query") << "Msg_SaveQuery"
                                    << "Сохранить изменения в окне";
        // The first letter is Latin T and the second Cyrillic U+0435, and the text must keep that
        // mix.
        QTest::newRow("Latin T") << "Msg_NoDivIntoWords"
                                 << "T\u0435кст не разделен на слова";
        QTest::newRow("Битрейд") << "Msg_Bitrate"
                                 << "Битрейд";
        QTest::newRow("underscore at the end") << "Msg_Wait"
                                               << "Список различий. Может быть долго. Отмена:_";
        QTest::newRow("blank at the end") << "Msg_LongProcess"
                                          << "ЖДИТЕ... ОТМЕНА: ";
        QTest::newRow("eight leading blanks") << "Msg_MixABC"
                                              << "        # Внимание! Кириллица и латиница";
        QTest::newRow("quotes") << "Msg_Overwrite"
                                << "\"%s\" уже существует. Перезаписать?";
        QTest::newRow("quoted semicolon") << "Msg_NotNeededHmg2"
                                          << "Введите список (через \";\")";
        QTest::newRow("percent sign") << "Msg_Lat"
                                      << "Латиница: %f%% (%d слов)";
        QTest::newRow("filter with a stray blank")
            << "Msg_ODFilterFO"
            << "Текстовые файлы (.txt, .lua, .py)|*.txt;*.lua; *.py|Словари (.dic, .rex, .orfo, .hmg)|"
               "*.dic;*.rex;*.orfo;*.hmg|Все файлы|*.*";
        QTest::newRow("item list") << "Msg_ConditionsItems"
                                   << "Условие1|Условие2|Условие3|Условие4";
        QTest::newRow("empty item list") << "Msg_HighlightItems2"
                                         << "";
        QTest::newRow("last") << "Msg_Calc01"
                              << "Слишком длинный скрипт";
    }
    void builtInTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(msg(key), text);
    }

    // Letters that look alike must be the ones users have always had.
    void lookalikeLetters()
    {
        // Compares single UTF-16 units, so a letter swapped for its look-alike from the other
        // script fails here even though both print the same.
        QCOMPARE(msg(u"Msg_NoDivIntoWords").at(0).unicode(), u'T');
        QCOMPARE(msg(u"Msg_NoDivIntoWords").at(1).unicode(), u'\u0435');
        QCOMPARE(msg(u"Msg_SaveQuery").at(0).unicode(), u'\u0421');
    }

    void setMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<SetMessageResult>("result");
        QTest::addColumn<QString>("after");
        // Rule read off the rows: a text is set only if its placeholders match the built-in text's
        // in sequence; a refused text leaves the previous one, here the built-in one shown in
        // "after".
        QTest::newRow("no placeholders") << "Msg_Aloud"
                                         << "Reading" << SetMessageResult::Set << "Reading";
        QTest::newRow("same placeholder") << "Msg_Done"
                                          << "Done. Files: %d" << SetMessageResult::Set << "Done. Files: %d";
        QTest::newRow("extra placeholders refused")
            << "Msg_Done"
            << "Done_%s_%d_%d" << SetMessageResult::PlaceholdersDiffer << "Выполнено. Файлов: %d";
        QTest::newRow("missing placeholder refused")
            << "Msg_Done"
            << "Done" << SetMessageResult::PlaceholdersDiffer << "Выполнено. Файлов: %d";
        QTest::newRow("reordered placeholders refused")
            << "Msg_RulesWith"
            << "%d rules by \"%s\", applied %d times" << SetMessageResult::PlaceholdersDiffer
            << "Список замен по \"%s\". Правил: %d, применены %d раз";
        QTest::newRow("a placeholder where there was none")
            << "Msg_Aloud"
            << "Reading %s" << SetMessageResult::PlaceholdersDiffer << "Чтение";
        // %% is not counted as a placeholder, and %F and %D are accepted where the built-in text
        // has %f and %d.
        QTest::newRow("%% and upper case")
            << "Msg_Lat"
            << "Latin: %F%% (%D words)" << SetMessageResult::Set << "Latin: %F%% (%D words)";
        // Accepted, so the lone percent sign gives the same signature as the built-in Msg_Valid
        // text.
        QTest::newRow("a plain percent sign") << "Msg_Valid"
                                              << "100% right" << SetMessageResult::Set << "100% right";
        QTest::newRow("key in other case") << "msg_ALOUD"
                                           << "Reading" << SetMessageResult::Set << "Reading";
        QTest::newRow("item list") << "Msg_LitTextItems"
                                   << "A|B|C" << SetMessageResult::Set << "A|B|C";
        QTest::newRow("unknown key") << "Msg_Nothing"
                                     << "x" << SetMessageResult::UnknownKey << "";
        // Unknown keys, including names that are not Msg_ keys, change nothing and msg answers
        // them with an empty text.
        QTest::newRow("a component, not a message") << "NHelpAbout"
                                                    << "About" << SetMessageResult::UnknownKey << "";
    }
    void setMessage()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(SetMessageResult, result);
        QFETCH(QString, after);
        QCOMPARE(vocitor::i18n::setMessage(key, text), result);
        QCOMPARE(msg(key), after);
    }

    void refusalKeepsTheCurrentText()
    {
        // The second text is refused, and the text kept must be the first accepted one, not the
        // built-in one.
        QCOMPARE(vocitor::i18n::setMessage(u"Msg_Done", QStringLiteral("Done: %d")), SetMessageResult::Set);
        QCOMPARE(vocitor::i18n::setMessage(u"Msg_Done", QStringLiteral("Done: %s %d")),
                 SetMessageResult::PlaceholdersDiffer);
        QCOMPARE(msg(u"Msg_Done"), QStringLiteral("Done: %d"));
        QCOMPARE(formatMsg(msg(u"Msg_Done"), {4}), QStringLiteral("Done: 4"));
    }

    void resetRestoresEveryText()
    {
        const QStringList keys = allMessageKeys();
        for (const QString& key : keys) {
            QString replacement;
            // placeholderSignature yields one letter per placeholder; prefixing each with %
            // rebuilds a text every key must accept, e.g. the letters s, d, d of Msg_RulesWith
            // give "%s %d %d changed".
            for (QChar letter : placeholderSignature(defaultMessage(key)))
                replacement += u'%' + letter + u' ';
            replacement += QStringLiteral("changed");
            QCOMPARE(vocitor::i18n::setMessage(key, replacement), SetMessageResult::Set);
            QCOMPARE(msg(key), replacement);
        }
        QCOMPARE(msg(u"Msg_RulesWith"), QStringLiteral("%s %d %d changed"));
        // After every key has been overwritten, one reset must restore all of them.
        resetMessages();
        for (const QString& key : keys)
            QCOMPARE(msg(key), defaultMessage(key));
    }
};

QTEST_GUILESS_MAIN(MessagesTest)
#include "tst_messages.moc"
