/*
 * Checks, with Qt Test, that the command table, the four menu trees and the toolbar rows agree.
 * Command ids and menu item names are unique, every item and button names a real command, and keys
 * are single, unique and written in Qt's portable text. The menus show their captions in a fixed
 * order, and the toolbar keeps its 51-button shape. Helpers in the anonymous namespace do the
 * shared work: walk visits a tree depth first, itemsOf and topMenuHolding locate menus by name,
 * and shownCaption turns an item into the text a user sees. Slots ending in _data only fill
 * tables; the slot of the same name without the suffix then runs once per row through QFETCH.
 */
#include "workbench/commands/CommandTable.h"

#include <QKeySequence>
#include <QSet>
#include <QStringList>
#include <QTest>

using namespace vocitor::workbench;

namespace {

// Commands that no menu, context menu or tool button carries: they are reached by their keys only,
// or, for AResize, by the window itself.
const QSet<QString> KeyboardOnly = {
    "AShiftIns", "AArgoDef1", "AArgoDef2", "AArgoDef3", "AArgoDef4", "AArgoDef5",
    "AArgoDef6", "AArgoDef7", "AArgoDef8", "AArgoDef9", "AArgoDefA", "AArgoDefB",
    "AArgoDefC", "AArgoDefD", "AArgoDefE", "AArgoDefF", "AResize",
};

// Submenus that are filled at run time (recent files, interface languages).
const QSet<QString> FilledAtRunTime = {"NFileRecent", "NPrefsLang"};

// One expected key per command id, read by shortcut() and noKeysBeyondTheKnownOnes(). The key is
// compared as text, so an empty key demands an empty, but non-null, shortcut string in the command
// row.
struct KeyCase
{
    const char* id;
    const char* key; // empty: the command has no key
};

// Every key of the program. The editor's own operations keep the usual keys.
const KeyCase Keys[] = {
    {"ANew", "Ctrl+N"},
    {"AOpen", "Ctrl+O"},
    {"ASave", "Ctrl+S"},
    {"ASaveAs", "Ctrl+Shift+S"},
    {"ASaveAll", "Ctrl+Alt+S"},
    {"ASentenceCase", ""},
    {"AExit", "Ctrl+Q"},
    {"AMP3", "Ctrl+M"},
    {"EditUndo", "Ctrl+Z"},
    {"EditRedo", "Ctrl+Y"},
    {"EditCut", "Ctrl+X"},
    {"EditCopy", "Ctrl+C"},
    {"EditPaste", "Ctrl+V"},
    {"EditDelete", "Del"},
    {"EditSelectAll", "Ctrl+A"},
    {"AShiftIns", "Shift+Ins"},
    {"APasteAsText", "Ctrl+Alt+V"},
    {"AFastTools", "F11"},
    {"AShowStatusBar", "Shift+F11"},
    {"AShowVoiceParams", "Ctrl+F11"},
    {"AShowButtons", "Ctrl+Shift+F11"},
    {"AFont", "Ctrl+Alt+F"},
    {"AWrapText", "Ctrl+W"},
    {"AZakAdd", "Ctrl+F3"},
    {"AZakGo", "Shift+F3"},
    {"AInsertPicture", "Ctrl+K"},
    {"ASpeak", "F5"},
    {"APause", "F6"},
    {"AStop", "F7"},
    {"ASelSpeak", "F8"},
    {"ACBSpeak", "F9"},
    {"ALineSpeak", "Ctrl+F5"},
    {"ARepeatSpeak", "Ctrl+R"},
    {"ADic", "F10"},
    {"ARulesDebug", "Ctrl+T"},
    {"AErrDic", "Ctrl+Alt+D"},
    {"AErrRegExp", "Ctrl+Alt+P"},
    {"AOrfo", "F4"},
    {"AOrfoAdd", "Ctrl+F4"},
    {"AOrfoDel", "Ctrl+Shift+F4"},
    {"AFindHomographs", "Ctrl+H"},
    {"AUpperCase", "Ctrl+Alt+U"},
    {"ALowerCase", "Ctrl+Alt+L"},
    {"AFixTyping", "Ctrl+Alt+X"},
    {"AMoveLeft", "Ctrl+Alt+["},
    {"AMoveRight", "Ctrl+Alt+]"},
    {"AFind", "Ctrl+F"},
    {"APhonemeHelper", "Shift+F1"},
    {"AArgoDebug", "F2"},
    {"AArgoRun", "Ctrl+F2"},
    {"APythonDebug", "Shift+F2"},
    {"AArgoDef1", "Ctrl+Shift+1"},
    {"AArgoDef2", "Ctrl+Shift+2"},
    {"AArgoDef3", "Ctrl+Shift+3"},
    {"AArgoDef4", "Ctrl+Shift+4"},
    {"AArgoDef5", "Ctrl+Shift+5"},
    {"AArgoDef6", "Ctrl+Shift+6"},
    {"AArgoDef7", "Ctrl+Shift+7"},
    {"AArgoDef8", "Ctrl+Shift+8"},
    {"AArgoDef9", "Ctrl+Shift+9"},
    {"AArgoDefA", "Ctrl+Shift+A"},
    {"AArgoDefB", "Ctrl+Shift+B"},
    {"AArgoDefC", "Ctrl+Shift+C"},
    {"AArgoDefD", "Ctrl+Shift+D"},
    {"AArgoDefE", "Ctrl+Shift+E"},
    {"AArgoDefF", "Ctrl+Shift+F"},
    {"AYinyang", "F12"},
    {"AHelp", "F1"},
};

// Returns the text after the first '|' of a hint, or the whole hint when there is no '|'. For
// example "Save|Save the document" gives "Save the document", and "x|" gives an empty string.
// rowsAreWellFormed allows at most one '|' in a command hint, so the split is never ambiguous
// there.
QString longHint(const char* hint)
{
    const QString h = QString::fromUtf8(hint);
    return h.contains(u'|') ? h.section(u'|', 1) : h;
}

// A separator is recognised by its name "-" alone. menusAreWellFormed then checks that such an
// item carries no command, children or heading flag.
bool isSeparator(const MenuItem& item)
{
    return QLatin1String(item.name) == QLatin1String("-");
}

// A submenu is defined by elimination, so an item with no children still counts as one. This is
// how the run-time-filled submenus in FilledAtRunTime pass, even though they are empty here.
bool isSubmenu(const MenuItem& item)
{
    return !isSeparator(item) && !item.command && !item.heading;
}

/// The caption a user sees for an item: its command's caption, its own, or "-" for a separator.
QString shownCaption(const MenuItem& item)
{
    // Separators yield "-" so that menuOrder data can list them inline beside real captions.
    if (isSeparator(item)) return QStringLiteral("-");
    if (item.command) {
        const CommandRow* row = findCommand(QString::fromLatin1(item.command));
        // A command id with no table row shows as "<missing id>". A bad reference then fails the
        // caption comparison with a readable value instead of dereferencing null.
        return row ? QString::fromUtf8(row->caption) : QStringLiteral("<missing %1>").arg(item.command);
    }
    return QString::fromUtf8(item.caption);
}

// Pairs the name used in test data with the tree it stands for. The pointer lets topMenuHolding
// recognise the main menu by address.
struct NamedMenu
{
    QString name;
    const std::vector<MenuItem>* items;
};

// The four roots searched by the helpers and tests. Order matters: itemsOf and topMenuHolding
// return the first match, and menuItemNamesAreUnique walks them in this order. The main menu is
// listed under its form name, and the context menus under their own names.
QList<NamedMenu> allMenus()
{
    return {{"Form1.Menu", &mainMenu()},
            {"PopupMenu3", &tabPopupMenu()},
            {"PopupMenu1", &editorPopupMenu()},
            {"DictionaryPopup", &dictionaryPopupMenu()}};
}

// Depth-first, pre-order: each item is visited before its children, so collected lists follow the
// on-screen order. The recursion passes the same callable on as an lvalue, so state captured by
// reference accumulates over the whole tree.
template <typename F> void walk(const std::vector<MenuItem>& items, F&& visit)
{
    for (const MenuItem& item : items) {
        visit(item);
        walk(item.children, visit);
    }
}

/// Items of a menu: a top-level context menu by its name, else a submenu found anywhere.
const std::vector<MenuItem>* itemsOf(const QString& name)
{
    // Root names are tried first, so "PopupMenu3" or "DictionaryPopup" resolve to a whole context
    // menu. Any other name goes to findMenuItem and yields that item's children. For a command
    // item this is an empty list, not null; null comes only for an unknown name.
    for (const NamedMenu& m : allMenus()) {
        if (m.name == name) return m.items;
    }
    const MenuItem* item = findMenuItem(name);
    return item ? &item->children : nullptr;
}

/// The caption of the main menu, or the name of the context menu, that holds the item.
QString topMenuHolding(const QString& name)
{
    // For the main menu the answer is the caption of the top item whose subtree holds the name,
    // e.g. NFileOpen gives "Файл". For a context menu it is the root's name, e.g. "PopupMenu1". A
    // top item matches itself too, so "NHelp" gives "Помощь". An empty string means not found.
    for (const NamedMenu& m : allMenus()) {
        // The main menu is told apart by comparing addresses with a fresh mainMenu() result. This
        // only holds while mainMenu() hands back the same object on every call.
        const bool isMain = m.items == &mainMenu();
        for (const MenuItem& top : *m.items) {
            bool found = false;
            // The top item is copied into a one-element vector so walk can take it. Matching is by
            // name, so the copy does no harm.
            walk(std::vector<MenuItem>{top}, [&](const MenuItem& item) {
                if (name == QLatin1String(item.name)) found = true;
            });
            if (found) return isMain ? QString::fromUtf8(top.caption) : m.name;
        }
    }
    return {};
}

// Parsing in PortableText reads the English modifier names used in the tables, whatever the
// platform or locale. The round-trip check in shortcutsAreSingleKeysInPortableForm relies on this.
QKeySequence keyOf(const char* text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each _data slot's rows to its
// namesake. A failing QVERIFY or QCOMPARE returns from the current slot at once.
class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    // Ids are compared as strings, so two rows with the same text clash even if they sit at
    // different addresses. "-" is kept out because menus use it to mark separators.
    void idsAreUnique()
    {
        QSet<QString> seen;
        for (const CommandRow& row : commandTable()) {
            const QString id = QString::fromLatin1(row.id);
            QVERIFY2(!seen.contains(id), qPrintable(id));
            QVERIFY2(id != QLatin1String("-"), "separators belong to menus, not to the command table");
            seen.insert(id);
        }
    }

    // AResize is the only row allowed an empty caption, since it appears in KeyboardOnly as
    // reached by the window itself. Hints may hold at most one '|', the split longHint relies on.
    // shortcut and hint must be non-null because later slots dereference them directly.
    void rowsAreWellFormed()
    {
        for (const CommandRow& row : commandTable()) {
            const QString id = QString::fromLatin1(row.id);
            const QString caption = QString::fromUtf8(row.caption);
            if (id != QLatin1String("AResize")) QVERIFY2(!caption.isEmpty(), qPrintable(id));
            QVERIFY2(!caption.contains(u'&'), qPrintable(id));
            QVERIFY2(QString::fromUtf8(row.hint).count(u'|') <= 1, qPrintable(id));
            QVERIFY2(row.shortcut != nullptr && row.hint != nullptr, qPrintable(id));
        }
    }

    // Lookup must be exact and case-sensitive: "anew" and "ANewX" must miss, as must an empty
    // string and "-". A hit must return the address of the table's own row, not a copy.
    void findCommandFindsEveryRowAndNothingElse()
    {
        for (const CommandRow& row : commandTable())
            QCOMPARE(findCommand(QString::fromLatin1(row.id)), &row);
        QCOMPARE(findCommand(QStringLiteral("anew")), nullptr);
        QCOMPARE(findCommand(QStringLiteral("ANewX")), nullptr);
        QCOMPARE(findCommand(QString()), nullptr);
        QCOMPARE(findCommand(QStringLiteral("-")), nullptr);
    }

    // Names must be unique across all four roots together, not just within one menu; separators
    // are skipped because they all share "-". findMenuItem must return the very item walked, so it
    // has to search the same storage.
    void menuItemNamesAreUnique()
    {
        QSet<QString> seen;
        for (const NamedMenu& m : allMenus()) {
            walk(*m.items, [&](const MenuItem& item) {
                if (isSeparator(item)) return;
                const QString name = QString::fromLatin1(item.name);
                QVERIFY2(!seen.contains(name), qPrintable(name));
                seen.insert(name);
                QCOMPARE(findMenuItem(name), &item);
            });
        }
        QCOMPARE(findMenuItem(QStringLiteral("NNoSuchItem")), nullptr);
    }

    // A std::function is used so the lambda can call itself for submenus. The path string, e.g.
    // "Form1.Menu/NFile/NFileRecent", is carried down only to name the failing item in messages.
    void menusAreWellFormed()
    {
        std::function<void(const QString&, const std::vector<MenuItem>&)> check =
            [&](const QString& where, const std::vector<MenuItem>& items) {
                for (size_t i = 0; i < items.size(); ++i) {
                    const MenuItem& item = items[i];
                    const QString name = QString::fromLatin1(item.name);
                    const QString at = where + u'/' + name;
                    if (isSeparator(item)) {
                        QVERIFY2(!item.command && item.children.empty() && !item.heading, qPrintable(at));
                        // A separator may not open or close a list. Because a failed QVERIFY2
                        // returns at once, items[i + 1] on the next line is only read when it
                        // exists.
                        QVERIFY2(i > 0 && i + 1 < items.size(), qPrintable(at + " at an end"));
                        QVERIFY2(!isSeparator(items[i + 1]), qPrintable(at + " doubled"));
                    } else if (item.command) {
                        QVERIFY2(findCommand(QString::fromLatin1(item.command)), qPrintable(at));
                        QVERIFY2(item.children.empty() && !item.heading, qPrintable(at));
                    } else if (item.heading) {
                        QVERIFY2(item.children.empty(), qPrintable(at));
                        QVERIFY2(!QString::fromUtf8(item.caption).isEmpty(), qPrintable(at));
                    } else {
                        QVERIFY2(!QString::fromUtf8(item.caption).isEmpty(), qPrintable(at));
                        // A submenu may be empty exactly when it is listed in FilledAtRunTime. An
                        // empty submenu elsewhere fails, and so does a filled one in that set.
                        QCOMPARE(item.children.empty(), FilledAtRunTime.contains(name));
                        check(at, item.children);
                    }
                }
            };
        for (const NamedMenu& m : allMenus())
            check(m.name, *m.items);
    }

    // Collects every command referenced from the menus and the toolbar. The rows left over must
    // equal KeyboardOnly exactly, so a newly unplaced command and a stale KeyboardOnly entry both
    // fail.
    void everyCommandHasAPlaceOrAKey()
    {
        QSet<QString> placed;
        for (const NamedMenu& m : allMenus()) {
            walk(*m.items, [&](const MenuItem& item) {
                if (item.command) placed.insert(QString::fromLatin1(item.command));
            });
        }
        for (const ToolButtonRow& button : toolButtons()) {
            if (button.command) {
                // Toolbar command ids are also checked against the table here, since the toolbar
                // is not part of menusAreWellFormed.
                QVERIFY2(findCommand(QString::fromLatin1(button.command)), button.name);
                placed.insert(QString::fromLatin1(button.command));
            }
        }
        QSet<QString> unplaced;
        for (const CommandRow& row : commandTable()) {
            if (!placed.contains(QString::fromLatin1(row.id))) unplaced.insert(QString::fromLatin1(row.id));
        }
        QCOMPARE(unplaced, KeyboardOnly);
        // Once the sets compared equal, every KeyboardOnly id is a table row. Each of them except
        // AResize needs a non-empty first key, or nothing could trigger it.
        for (const QString& id : KeyboardOnly) {
            if (id != QLatin1String("AResize"))
                QVERIFY2(*findCommand(id)->shortcut, qPrintable(id + " is unreachable"));
        }
    }

    // altShortcut must be non-null, and a second key may exist only beside a first. Each key must
    // parse to exactly one chord with a known key. Its text must equal Qt's own PortableText
    // rendering, so a spelling Qt would render differently fails the comparison.
    void shortcutsAreSingleKeysInPortableForm()
    {
        for (const CommandRow& row : commandTable()) {
            QVERIFY2(row.altShortcut, row.id);
            QVERIFY2(*row.shortcut || !*row.altShortcut, row.id); // a second key only beside a first
            for (const char* text : {row.shortcut, row.altShortcut}) {
                if (!*text) continue;
                const QKeySequence key = keyOf(text);
                QVERIFY2(key.count() == 1 && key[0].key() != Qt::Key_unknown, text);
                QCOMPARE(key.toString(QKeySequence::PortableText), QString::fromLatin1(text));
            }
        }
    }

    // Primary and second keys share one namespace. Keys are compared as parsed QKeySequence
    // values, so two spellings of the same chord still collide. The message names the key and both
    // owning ids.
    void noTwoRowsShareAShortcut()
    {
        QHash<QKeySequence, QString> owner;
        for (const CommandRow& row : commandTable()) {
            for (const char* text : {row.shortcut, row.altShortcut}) {
                if (!*text) continue;
                const QKeySequence key = keyOf(text);
                QVERIFY2(!owner.contains(key),
                         qPrintable(QStringLiteral("%1: %2 and %3").arg(text, owner.value(key), row.id)));
                owner.insert(key, QString::fromLatin1(row.id));
            }
        }
    }

    // Exactly one row has a second key: a new second key anywhere, or its loss on EditRedo,
    // changes this map and fails.
    void secondKeys()
    {
        // Redo answers both keys users bring from other programs.
        QHash<QString, QString> second;
        for (const CommandRow& row : commandTable()) {
            if (*row.altShortcut)
                second.insert(QString::fromLatin1(row.id), QString::fromLatin1(row.altShortcut));
        }
        QCOMPARE(second, (QHash<QString, QString>{{"EditRedo", "Ctrl+Shift+Z"}}));
    }

    // Each Keys entry becomes a test row named by its command id, so a failure reports which
    // command's key differs.
    void shortcut_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        for (const KeyCase& k : Keys)
            QTest::newRow(k.id) << QString::fromLatin1(k.id) << QString::fromLatin1(k.key);
    }

    // The row must exist before its shortcut is compared as text. An expected "" therefore means
    // the command is present but has no key.
    void shortcut()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        const CommandRow* row = findCommand(id);
        QVERIFY(row);
        QCOMPARE(QString::fromLatin1(row->shortcut), key);
    }

    // The reverse of shortcut(): every row with a key must appear in Keys. Together the two slots
    // make Keys the complete list of the program's primary keys.
    void noKeysBeyondTheKnownOnes()
    {
        QSet<QString> listed;
        for (const KeyCase& k : Keys)
            listed.insert(QString::fromLatin1(k.id));
        for (const CommandRow& row : commandTable()) {
            if (*row.shortcut) QVERIFY2(listed.contains(QString::fromLatin1(row.id)), row.id);
        }
    }

    // The chord is built from Qt enum values rather than text, so the check does not depend on how
    // any row spells it. Both ids must appear in the main menu walk, and ASaveAll must come
    // earlier in pre-order.
    void ctrlAltSReachesSaveAllOnly()
    {
        const QKeySequence key(Qt::CTRL | Qt::ALT | Qt::Key_S);
        QStringList owners;
        for (const CommandRow& row : commandTable()) {
            if (*row.shortcut && keyOf(row.shortcut) == key) owners << QString::fromLatin1(row.id);
        }
        QCOMPARE(owners, QStringList{"ASaveAll"});
        QCOMPARE(QString::fromLatin1(findCommand("ASentenceCase")->shortcut), QString());

        // Both items show in the main menu, "Сохранить все" first.
        QStringList order;
        walk(mainMenu(), [&](const MenuItem& item) {
            if (item.command) order << QString::fromLatin1(item.command);
        });
        QVERIFY(order.contains("ASaveAll") && order.contains("ASentenceCase"));
        QVERIFY(order.indexOf("ASaveAll") < order.indexOf("ASentenceCase"));
    }

    // The set of checkable rows is compared exactly, so making another row checkable, or dropping
    // one of these, fails.
    void checkableRowsAreTheToggles()
    {
        const QSet<QString> toggles = {"AFastTools",   "AShowStatusBar", "AShowVoiceParams", "AWrapText",
                                       "ARepeatSpeak", "AMultilingva",   "APrefsCompare",    "AShowOrfo",
                                       "AShowHmg",     "AFreshEye",      "AXOrfo",           "EncANSI",
                                       "EncUnicode",   "EncUnicodeBE",   "EncUTF8"};
        QSet<QString> checkable;
        for (const CommandRow& row : commandTable()) {
            if (row.checkable) checkable.insert(QString::fromLatin1(row.id));
        }
        QCOMPARE(checkable, toggles);
    }

    // Seven names and captions, paired by index; the loop bound must match both arrays' length.
    void mainMenus_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* names[] = {"NFile", "NEdit", "NFormat", "NSpeak", "NPrefs", "NZaklad", "NHelp"};
        const char* captions[] = {"Файл", "Правка", "Формат", "Речь", "Сервис", "Закладки", "Помощь"};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(names[i]) << i << QString::fromLatin1(names[i]) << QString::fromUtf8(captions[i]);
    }

    // The size check runs on every data row, so a change in the number of top menus fails every
    // row, not only a missing one.
    void mainMenus()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QCOMPARE(mainMenu().size(), size_t(7));
        const MenuItem& menu = mainMenu()[size_t(index)];
        QVERIFY(isSubmenu(menu));
        QCOMPARE(QString::fromLatin1(menu.name), name);
        QCOMPARE(QString::fromUtf8(menu.caption), caption);
    }

    // The order of the items as the user sees them. With "separators" false, separators are left
    // out of the comparison (only the order of the items is fixed there).
    void menuOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("separators");
        QTest::addColumn<QStringList>("captions");
        // The tab context menu is compared with its separators, so moving one changes the expected
        // list.
        QTest::newRow("tab context menu")
            << "PopupMenu3" << true << QStringList{"Новый",      "Все новые", "Все новые, кроме текущего",
                                                   "Открыть...", "-",         "Вставить, как новый документ",
                                                   "Сохранить",  "-",         "Переместить",
                                                   "Принять"};
        // Submenus appear under their own caption, e.g. "Недавние" and "Кодировка:", because
        // menuOrder lists direct children only.
        QTest::newRow("Файл") << "NFile" << false
                              << QStringList{"Новый",      "Открыть...",    "Недавние",
                                             "Сохранить",  "Сохранить все", "Сохранить как...",
                                             "Кодировка:", "Печать",        "Записать аудио",
                                             "Выход"};
        QTest::newRow("Кодировка:") << "NFileEncoding" << true
                                    << QStringList{"ANSI", "Unicode", "Unicode Big Endian", "UTF-8"};
        QTest::newRow("Правка") << "NEdit" << false << QStringList{"Отменить",       "Повторить",
                                                                   "Вырезать",       "Копировать",
                                                                   "Вставить",       "Вставить как текст",
                                                                   "Очистить",       "Изменить",
                                                                   "Выделить все",   "Найти / Заменить...",
                                                                   "Найти омографы", "Транскрипция",
                                                                   "Текст",          "Вставить картинку..."};
        QTest::newRow("Изменить") << "NEditChange" << true
                                  << QStringList{"ВСЕ ЗАГЛАВНЫЕ", "все строчные", "Озаглавить предложение",
                                                 "Latin <--> Cyrillic"};
        QTest::newRow("Текст") << "NEditText" << false
                               << QStringList{"Сдвиг текста влево",
                                              "Сдвиг текста вправо",
                                              "В СТОЛБИК",
                                              "Все слова в нижнем регистре",
                                              "Без дубликатов, по алфавиту, в нижнем регистре",
                                              "Без дубликатов, по алфавиту, с учетом регистра",
                                              "СОРТИРОВКА СТРОК",
                                              "Обычная",
                                              "Без дубликатов",
                                              "Только дубликаты",
                                              "Только уникальные",
                                              "Инверсная",
                                              "По возрастанию длины",
                                              "По убыванию длины",
                                              "Цифровая, по возрастанию",
                                              "Цифровая, по убыванию"};
        QTest::newRow("Формат") << "NFormat" << false
                                << QStringList{"Шрифт...",
                                               "Количество вкладок...",
                                               "Фон...",
                                               "Фоновая картинка...",
                                               "Убрать фоновую картинку",
                                               "Показывать",
                                               "Перенос по словам",
                                               "Литературный текст",
                                               "Вставить примечания"};
        QTest::newRow("Показывать") << "NFormatShow" << true
                                    << QStringList{"Панель инструментов", "Параметры голоса",
                                                   "Строку состояния", "Кнопки..."};
        QTest::newRow("Речь") << "NSpeak" << false << QStringList{"Прочесть",
                                                                  "Пауза",
                                                                  "Стоп",
                                                                  "Прочесть выделенное",
                                                                  "Прочесть буфер",
                                                                  "Прочесть абзац",
                                                                  "Повторять в цикле",
                                                                  "Мультилингва",
                                                                  "Словари"};
        QTest::newRow("Мультилингва")
            << "NSpeakMultilingva" << true << QStringList{"Вкл / Выкл", "Настроить..."};
        QTest::newRow("Сервис") << "NPrefs" << false << QStringList{"Общие настройки...",
                                                                    "Язык (Language)",
                                                                    "Показать применение правил",
                                                                    "Преобразовать текст",
                                                                    "Орфография",
                                                                    "Статистика",
                                                                    "Профили"};
        QTest::newRow("Преобразовать текст")
            << "NPrefsConvert" << true
            << QStringList{"Создать сериал", "Объединить тексты...", "Пакетный конвертер  ->  TXT",
                           "Пакетный конвертер PLS -> DIC / HMG", "Пакетная запись аудио..."};
        QTest::newRow("Статистика") << "NPrefsStat" << false
                                    << QStringList{"Общая",
                                                   "Измененный текст",
                                                   "Словарные замены",
                                                   "Необработанные омографы",
                                                   "Нестандартные слова",
                                                   "Сравнение файлов",
                                                   "Выполнить скрипт"};
        QTest::newRow("Нестандартные слова")
            << "NPrefsStat4" << true
            << QStringList{"Имена и аббревиатуры", "Текст в разрядку", "Смесь Latin-Cyrillic"};
        QTest::newRow("Сравнение файлов") << "NPrefsCompare" << true << QStringList{"Учитывать регистр",
                                                                                    "-",
                                                                                    "Разность файлов...",
                                                                                    "Пересечение файлов...",
                                                                                    "Объединение файлов...",
                                                                                    "-",
                                                                                    "РАСХОЖДЕНИЕ",
                                                                                    "Файлов...",
                                                                                    "Вкладок..."};
        QTest::newRow("Выполнить скрипт")
            << "NPrefsArgot" << true
            << QStringList{"В окне - Lua", "В окне - Python", "Из файла", "-", "По умолчанию", "-",
                           "Шпаргалка"};
        QTest::newRow("Профили") << "NPrefsProfiles" << true
                                 << QStringList{"Сохранить профиль...", "Загрузить профиль...",
                                                "Стандартный профиль"};
        QTest::newRow("Закладки") << "NZaklad" << true
                                  << QStringList{"Вставить закладку", "Перейти по закладке",
                                                 "Создать оглавление"};
        QTest::newRow("Помощь") << "NHelp" << true
                                << QStringList{"Вызов справки", "О программе", "Проверить обновления"};
        QTest::newRow("dictionary panel")
            << "DictionaryPopup" << true << QStringList{"Отметить",
                                                        "Очистить",
                                                        "Отметить все",
                                                        "Очистить все",
                                                        "Редактировать",
                                                        "-",
                                                        "Открыть в файловом менеджере"};
    }

    // itemsOf accepts a root or a submenu name. Only direct children are listed, each through
    // shownCaption, and separators are dropped unless the row's flag keeps them.
    void menuOrder()
    {
        QFETCH(QString, menu);
        QFETCH(bool, separators);
        QFETCH(QStringList, captions);
        const std::vector<MenuItem>* items = itemsOf(menu);
        QVERIFY2(items, qPrintable(menu));
        QStringList shown;
        for (const MenuItem& item : *items) {
            if (separators || !isSeparator(item)) shown << shownCaption(item);
        }
        QCOMPARE(shown, captions);
    }

    // Items whose names translation files and the window's state logic address directly.
    void namedItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");    // main-menu caption or context menu
        QTest::addColumn<QString>("command"); // empty: a submenu; "heading": a heading line
        const struct
        {
            const char* name;
            const char* menu;
            const char* command;
        } rows[] = {
            {"NFileOpen", "Файл", "AOpen"},
            {"NFileRecent", "Файл", ""},
            {"EncANSI", "Файл", "EncANSI"},
            {"EncUnicode", "Файл", "EncUnicode"},
            {"EncUnicodeBE", "Файл", "EncUnicodeBE"},
            {"EncUTF8", "Файл", "EncUTF8"},
            {"NEditPasteAsText", "Правка", "APasteAsText"},
            {"NEditFindHmg", "Правка", "AFindHomographs"},
            {"NEditPron", "Правка", "APhonemeHelper"},
            {"NEditInsertPic", "Правка", "AInsertPicture"},
            {"NFormatInsertNotes", "Формат", "AInsertNotes"},
            {"NSpeakMultilingva", "Речь", ""},
            {"NPrefsLang", "Сервис", ""},
            {"NPrefsSeries", "Сервис", "ASeries"},
            {"NPrefsOrfoErr", "Сервис", "AOrfo"},
            {"NPrefsOrfoAdd", "Сервис", "AOrfoAdd"},
            {"NPrefsOrfoDel", "Сервис", "AOrfoDel"},
            {"NPrefsStat3", "Сервис", "ARawHmg"},
            {"NPrefsCompare", "Сервис", ""},
            {"NPrefsCompare0", "Сервис", "APrefsCompare"},
            {"NPrefsCompare1", "Сервис", "AFMinus"},
            {"NPrefsCompare2", "Сервис", "AFMutual"},
            {"NPrefsCompare3", "Сервис", "AFUnion"},
            {"NPrefsDeviate", "Сервис", "heading"},
            {"NPrefsDeviateFiles", "Сервис", "AFDeviate"},
            {"NNPrefsDeviateTabs", "Сервис", "ATabDeviate"},
            {"NZakladGo", "Закладки", "AZakGo"},
            {"NHelp", "Помощь", ""},
            {"NHelpAbout", "Помощь", "AAbout"},
            {"NPopPasteAsText", "PopupMenu1", "APasteAsText"},
            {"NPopOrfoAdd", "PopupMenu1", "AOrfoAdd"},
            {"NPopOrfoDel", "PopupMenu1", "AOrfoDel"},
            {"NZakGo", "PopupMenu1", "AZakGo"},
            {"NPop3Move", "PopupMenu3", "AMoveToAnotherTab"},
            {"NPop3Get", "PopupMenu3", "AGetFromTab"},
        };
        // Names and command ids are Latin-1, while the menu column holds Cyrillic captions and so
        // is read as UTF-8.
        for (const auto& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.menu)
                                  << QString::fromLatin1(r.command);
    }

    // Each listed name must exist and sit under the expected top menu or context menu. The command
    // column then selects the check: a submenu, a heading line, or an exact command id.
    void namedItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QString, command);
        const MenuItem* item = findMenuItem(name);
        QVERIFY(item);
        QCOMPARE(topMenuHolding(name), menu);
        if (command.isEmpty()) {
            QVERIFY(isSubmenu(*item));
        } else if (command == QLatin1String("heading")) {
            QVERIFY(item->heading);
        } else {
            QCOMPARE(QString::fromLatin1(item->command), command);
        }
    }

    // This is a subset check: the editor's context menu may offer more commands, but none of these
    // may go missing, including nested ones, since walk descends into submenus.
    void contextMenusOfferTheEditingCommands()
    {
        QSet<QString> popup;
        walk(editorPopupMenu(), [&](const MenuItem& item) {
            if (item.command) popup.insert(QString::fromLatin1(item.command));
        });
        const QStringList expected = {
            "EditUndo",      "EditCut",    "EditCopy", "EditPaste", "APasteAsText", "EditDelete",
            "EditSelectAll", "AUpperCase", "AOrfoAdd", "AOrfoDel",  "AFind",        "ASpeak",
            "ALineSpeak",    "AZakAdd",    "AZakGo",   "ASort1",    "ASort9"};
        for (const QString& id : expected)
            QVERIFY2(popup.contains(id), qPrintable(id));
    }

    // The toolbar must hold 51 unique names, each starting with "TB".
    void toolbarShape()
    {
        const std::vector<ToolButtonRow>& buttons = toolButtons();
        QCOMPARE(buttons.size(), size_t(51));
        QSet<QString> names;
        QStringList separators;
        int sep4 = -1;
        int yy = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const ToolButtonRow& b = buttons[i];
            const QString name = QString::fromLatin1(b.name);
            QVERIFY2(!names.contains(name), b.name);
            names.insert(name);
            QVERIFY2(name.startsWith(QLatin1String("TB")), b.name);
            // The chooser tells a separator by "Sep" in the third to fifth characters of the name.
            if (name.mid(2, 3) == QLatin1String("Sep")) {
                QVERIFY2(!b.command && !b.menu, b.name);
                separators << name;
            } else {
                QVERIFY2(bool(b.command) != bool(b.menu), b.name);
            }
            if (name == QLatin1String("TBSep4")) sep4 = int(i);
            if (name == QLatin1String("TBYY")) yy = int(i);
        }
        QCOMPARE(separators,
                 (QStringList{"TBSep1", "TBSep2", "TBSep3", "TBSep4", "TBSep5", "TBSep6", "TBSep7"}));
        // With -1 as the not-found value, a missing TBSep4 and TBYY would give -1 against 0 and
        // still fail.
        QCOMPARE(yy, sep4 + 1); // TBYY ends the first row, after the default set
        QCOMPARE(QString::fromLatin1(buttons[size_t(yy)].command), QStringLiteral("AYinyang"));
        QVERIFY(!names.contains("TBSAPI"));
    }

    // The chooser's list: name, what the button runs, and the caption and description the chooser shows.
    void chooserButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command"); // a command id, or "menu:" and the submenu it opens
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        // The rows follow the toolbar order with TBYY left out, so row i matches position i of the
        // list built in chooserButtons.
        const char* rows[][4] = {
            {"TBNew", "ANew", "Новый", "Создать новый документ"},
            {"TBOpen", "AOpen", "Открыть...", "Открыть документ"},
            {"TBSave", "ASave", "Сохранить", "Сохранить документ"},
            {"TBSaveAll", "ASaveAll", "Сохранить все",
             "Сохранить документы во всех окнах, кроме \"Статистики\""},
            {"TBSep1", "", "", ""},
            {"TBMP3", "AMP3", "Записать аудио", "Записать аудиофайл"},
            {"TBSep2", "", "", ""},
            {"TBSpeak", "ASpeak", "Прочесть", "Прочесть текст вслух"},
            {"TBPause", "APause", "Пауза", "Приостановить чтение"},
            {"TBStop", "AStop", "Стоп", "Остановить чтение"},
            {"TBDic", "ADic", "Словари", "Показать/скрыть панель словарей"},
            {"TBSep3", "", "", ""},
            {"TBUndo", "EditUndo", "Отменить", "Отменить последнее действие"},
            {"TBCut", "EditCut", "Вырезать", "Вырезать выделенное в Clipboard"},
            {"TBCopy", "EditCopy", "Копировать", "Копировать выделенное в Clipboard"},
            {"TBPaste", "EditPaste", "Вставить", "Вставить из Clipboard"},
            {"TBDelete", "EditDelete", "Очистить", "Очистить выделенное"},
            {"TBChangeSel", "menu:NEditChange", "Изменить", "Изменить выделенное"},
            {"TBSeleAll", "EditSelectAll", "Выделить все", "Выделить весь документ"},
            {"TBFind", "AFind", "Найти / Заменить...", "Найти или заменить в тексте заданный фрагмент"},
            {"TBLiterary", "AParag", "Литературный текст", "Придать тексту аккуратный вид"},
            {"TBFont", "AFont", "Шрифт...", "Параметры шрифта"},
            {"TBService", "ASetPrefs", "Общие настройки...", "Общие настройки программы"},
            {"TBHelp", "AHelp", "Вызов справки", "Руководство пользователя"},
            {"TBSep4", "", "", ""},
            {"TBBold", "ABold", "Жирный", "Жирный шрифт"},
            {"TBItalic", "AItalic", "Курсив", "Шрифт курсив"},
            {"TBUnderLine", "AUnderline", "Подчеркнутый", "Подчеркнутый шрифт"},
            {"TBStrike", "AStrikeout", "Зачеркнутый", "Зачеркнутый шрифт"},
            {"TBLeft", "AJustLeft", "Влево", "Выравнивание по левому краю"},
            {"TBCenter", "AJustCenter", "Центр", "Выравнивание по центру"},
            {"TBRight", "AJustRight", "Вправо", "Ввыравнивание по правому краю"},
            {"TBJustify", "AJustify", "По ширине", "Выравнивание по ширине"},
            {"TBBullet", "ABullet", "Список", "Маркированный список"},
            {"TBTable", "AInsertTable", "Таблица", "Вставить таблицу"},
            {"TBSep5", "", "", ""},
            {"TBStat0", "ATxtProp", "Общая", "Общие свойства текста"},
            {"TBStat1", "AChangeTextFull", "Измененный текст", "Полный текст со всеми словарными заменами"},
            {"TBStat2", "ARulesFull", "Словарные замены", "Все словарные замены в этом тексте"},
            {"TBStat3", "ARawHmg", "Необработанные омографы",
             "Омографы в тексте, не подпадающие под правила словарных замен"},
            {"TBStat4", "menu:NPrefsStat4", "Нестандартные слова", ""},
            {"TBSep6", "", "", ""},
            {"TBFCompare", "menu:NPrefsCompare", "Сравнение файлов", "Операции сравнения 2-х файлов"},
            {"TBArgot", "menu:NPrefsArgot", "Выполнить скрипт", "Выполнить вычисления по заданной программе"},
            {"TBSep7", "", "", ""},
            {"TBOrfoNoCaps", "AXOrfo", "Не проверять слова с заглавными буквами",
             "Не проверять орфографию слов, содержащих заглавные буквы"},
            {"TBOrfo", "AShowOrfo", "Орфография", "Подсвечивать орфографические ошибки"},
            {"TBHmg", "AShowHmg", "Омографы", "Подсвечивать омографы"},
            {"TBFreshEye", "AFreshEye", "Свежий взгляд", "Подсвечивать близко стоящие похожие слова"},
            {"TBOrfoSel", "AOrfo", "Орфография в выделенном тексте",
             "Список орфографических ошибок в выделенном тексте"},
        };
        // Ties the table length to the 50 that chooserButtons expects, so a changed row count
        // fails at compile time.
        static_assert(std::size(rows) == 50);
        int index = 0;
        for (const auto& r : rows) {
            QTest::newRow(r[0]) << index++ << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1])
                                << QString::fromUtf8(r[2]) << QString::fromUtf8(r[3]);
        }
    }

    // The chooser list is the toolbar minus TBYY, rebuilt for every data row. A drop-down button
    // takes its caption and description from its submenu item, while a command button takes them
    // from its command row. An empty description, as for TBStat4, requires a hint that is empty or
    // has nothing after its '|'.
    void chooserButtons()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        std::vector<ToolButtonRow> chooser;
        for (const ToolButtonRow& b : toolButtons()) {
            if (QLatin1String(b.name) != QLatin1String("TBYY")) chooser.push_back(b);
        }
        QCOMPARE(chooser.size(), size_t(50));
        const ToolButtonRow& b = chooser[size_t(index)];
        QCOMPARE(QString::fromLatin1(b.name), name);
        if (command.isEmpty()) {
            QVERIFY(!b.command && !b.menu);
        } else if (command.startsWith(QLatin1String("menu:"))) {
            QVERIFY(!b.command);
            // mid(5) strips the five-character "menu:" prefix, e.g. "menu:NEditChange" becomes
            // "NEditChange". The submenu must live under "Правка" or "Сервис" of the main menu.
            QCOMPARE(QString::fromLatin1(b.menu), command.mid(5));
            QVERIFY2(topMenuHolding(command.mid(5)) == QStringLiteral("Правка") ||
                         topMenuHolding(command.mid(5)) == QStringLiteral("Сервис"),
                     "a drop-down button opens a submenu of the main menu");
            const MenuItem* menu = findMenuItem(command.mid(5));
            QVERIFY(menu && isSubmenu(*menu));
            QCOMPARE(QString::fromUtf8(menu->caption), caption);
            QCOMPARE(longHint(menu->hint), description);
        } else {
            QCOMPARE(QString::fromLatin1(b.command), command);
            const CommandRow* row = findCommand(command);
            QVERIFY(row);
            QCOMPARE(QString::fromUtf8(row->caption), caption);
            QCOMPARE(longHint(row->hint), description);
        }
    }
};

// Runs the suite under a core application with no GUI, which is enough because only tables and key
// sequences are examined.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
