/*
 * Builds three tab pages whose widgets live in m_pages at the index of their Page, in the same
 * order as the tabs, so tab index and Page convert by a cast. Each page's mode group calls
 * modeChanged when it toggles, and modeChanged clears and disables the option boxes that the mode
 * has no use for. A button click goes through emitRequest, which reads a SearchRequest from the
 * widgets with requestFor, emits searchRequested and, for find next and replace, puts the focus
 * back into the dialog. The library window sends chosen lines back through applyTemplate, while
 * ToLib composes the active page into a line and stores it there. The places of both windows are
 * loaded on show by the WindowPlacement objects that setPlacementFile creates.
 */
#include "search/ui/TFR.h"

#include "common/Interaction.h"
#include "common/ui/WindowPlacement.h"
#include "i18n/Messages.h"
#include "search/LuaSearch.h"
#include "search/SearchLevel.h"
#include "search/TemplateLibrary.h"
#include "search/ui/TFrlBox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace vocitor::search {

namespace {

// showForEditor cuts a selection with QString::left, so a shorter selection is taken whole.
constexpr qsizetype kLongestSelectedPattern = 1024;
// Every page's fuzzy level field starts with this text.
const QString kInitialLevel = QStringLiteral("40");

// An empty hint leaves the button without a tooltip.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty()) b->setToolTip(hint);
    // Enter presses the page's find next button alone, whichever button was clicked last.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// One row per mode: the suffix ends the radio button's object name and the caption is its text.
struct ModeCaption
{
    SearchMode mode;
    const char* suffix;
    const char16_t* caption;
};

// The order of the rows is the order of the radio buttons on each page; the Lua row is skipped on
// pages built without Lua.
constexpr ModeCaption kModes[] = {
    {SearchMode::Normal, "Normal", u"Обычный"},
    {SearchMode::Extended, "Extended", u"Расширенный (с кодами символов #nnnn)"},
    {SearchMode::Dic, "DIC", u"Шаблон DIC"},
    {SearchMode::Rex, "REX", u"Шаблон REX (регулярные выражения)"},
    {SearchMode::Fuzzy, "FE", u"Нечеткий поиск с уровнем сходства"},
    {SearchMode::Lua, "LUA", u"Шаблон Lua"},
};

} // namespace

TFR::TFR(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FR"));
    setWindowTitle(QStringLiteral("Поиск и замена в тексте"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControlFR"));
    buildFindPage();
    buildReplacePage();
    buildLibrarianPage();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    resize(686, 360);

    // Lines that TemplateLine::parse rejects are ignored.
    m_library = new TFrlBox(this);
    connect(m_library, &TFrlBox::templateChosen, this, [this](const QString& line) {
        if (const std::optional<TemplateLine> t = TemplateLine::parse(line)) applyTemplate(*t);
    });
    // Every page's first action button loses the default role, and the new page's first button
    // takes it. The librarian page has no action buttons, so it gets no default, and the check
    // keeps front() off its empty list.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        for (const PageWidgets& page : m_pages)
            if (!page.actions.isEmpty()) page.actions.front()->setDefault(false);
        const PageWidgets& page = widgets(currentPage());
        if (currentPage() != Page::Librarian) page.actions.front()->setDefault(true);
    });
    // The find page is current at start, so its find next button is the first default.
    widgets(Page::Find).actions.front()->setDefault(true);
}

// The prefix forms the object names, e.g. "Find" gives "gbFindMode", "rbFindREX",
// "chkbFindCaseSens".
QWidget* TFR::buildOptions(PageWidgets& page, const char* prefix, bool withLua)
{
    const QString p = QString::fromLatin1(prefix);
    auto* box = new QWidget(page.sheet);
    auto* group = new QGroupBox(QStringLiteral("Режим поиска"), box);
    group->setObjectName(QStringLiteral("gb%1Mode").arg(p));
    page.modes = new QButtonGroup(group);
    auto* modeLayout = new QVBoxLayout(group);
    page.level = new QLineEdit(group);
    page.level->setObjectName(QStringLiteral("e%1FeDeep").arg(p));
    page.level->setText(kInitialLevel);
    page.level->setMaximumWidth(60);
    page.level->setToolTip(QStringLiteral("От 1 до 100 (чем выше, тем строже сравнение)"));
    for (const ModeCaption& m : kModes) {
        if (m.mode == SearchMode::Lua && !withLua) continue;
        auto* radio = new QRadioButton(QString::fromUtf16(m.caption), group);
        radio->setObjectName(QStringLiteral("rb%1%2").arg(p, QString::fromLatin1(m.suffix)));
        // The button id is the SearchMode value, which lets mode() turn checkedId back into a
        // mode.
        page.modes->addButton(radio, int(m.mode));
        // Without Lua the Lua slot stays null; setMode and applyTemplate check for that.
        page.modeButtons[int(m.mode)] = radio;
        if (m.mode == SearchMode::Fuzzy) {
            auto* row = new QHBoxLayout;
            row->addWidget(radio);
            row->addWidget(page.level);
            row->addStretch();
            modeLayout->addLayout(row);
        } else {
            modeLayout->addWidget(radio);
        }
    }
    // Normal starts checked, so checkedId holds a mode from the start.
    page.modeButtons[int(SearchMode::Normal)]->setChecked(true);

    page.matchCase = new QCheckBox(QStringLiteral("С учетом регистра"), box);
    page.matchCase->setObjectName(QStringLiteral("chkb%1CaseSens").arg(p));
    page.wholeWords = new QCheckBox(QStringLiteral("Только целые слова"), box);
    page.wholeWords->setObjectName(QStringLiteral("chkb%1WholeWords").arg(p));

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(page.matchCase);
    boxes->addWidget(page.wholeWords);
    boxes->addStretch();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group, 1);
    layout->addLayout(boxes);
    return box;
}

void TFR::buildFindPage()
{
    PageWidgets& page = widgets(Page::Find);
    page.sheet = new QWidget(m_tabs);
    page.sheet->setObjectName(QStringLiteral("TabSheetFind"));
    page.pattern = field(page.sheet, "eFR1");
    auto* findNext = button(page.sheet, "btFindFindNext", QStringLiteral("Найти далее"));
    auto* calc = button(page.sheet, "btFindCalc", QStringLiteral("Подсчитать"));
    // Kept as a member because updateAllMatchesButton enables it according to the find page's
    // mode.
    m_allMatches = button(page.sheet, "btFindAllMatches", QStringLiteral("Все подходящие"));
    auto* esc = button(page.sheet, "btFindESC", QStringLiteral("Esc"));
    auto* toLib = button(page.sheet, "btFindToLib", QStringLiteral("+"), QStringLiteral("Запомнить шаблон"));
    auto* lib = button(page.sheet, "btFindLib", QStringLiteral("..."), QStringLiteral("Показать шаблоны"));
    // These are the buttons that setBusy disables; the first one is the page's default button.
    page.actions = {findNext, calc, m_allMatches};
    connect(findNext, &QPushButton::clicked, this, &TFR::ButtonFindNextOnClick);
    connect(calc, &QPushButton::clicked, this, &TFR::ButtonFindCalcOnClick);
    connect(m_allMatches, &QPushButton::clicked, this, &TFR::ButtonFindAllMatchesOnClick);
    connect(esc, &QPushButton::clicked, this, &QDialog::close);
    connect(toLib, &QPushButton::clicked, this, &TFR::ToLib);
    connect(lib, &QPushButton::clicked, this, &TFR::OpenLib);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Что"), page.pattern);
    layOutSearchPage(page, Page::Find, "Find", fields, {findNext, calc, m_allMatches}, {esc, toLib, lib},
                     QStringLiteral("Найти"));
}

void TFR::layOutSearchPage(PageWidgets& page, Page id, const char* prefix, QFormLayout* fields,
                           const QList<QPushButton*>& actions,
                           const std::array<QPushButton*, 3>& escAndLibrary, const QString& title)
{
    const auto [esc, toLib, lib] = escAndLibrary;
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(buildOptions(page, prefix, true));
    auto* right = new QVBoxLayout;
    for (QPushButton* b : actions)
        right->addWidget(b);
    right->addStretch();
    right->addWidget(esc);
    auto* libRow = new QHBoxLayout;
    libRow->addWidget(toLib);
    libRow->addWidget(lib);
    right->addLayout(libRow);
    auto* layout = new QHBoxLayout(page.sheet);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    m_tabs->addTab(page.sheet, title);
    // idToggled fires for the button that is unchecked as well as for the one that is checked;
    // filtering on "on" runs modeChanged once per switch.
    connect(page.modes, &QButtonGroup::idToggled, this, [this, id](int, bool on) {
        if (on) modeChanged(id);
    });
    // Runs once so that the boxes match the initial Normal mode.
    modeChanged(id);
}

void TFR::buildReplacePage()
{
    PageWidgets& page = widgets(Page::Replace);
    page.sheet = new QWidget(m_tabs);
    page.sheet->setObjectName(QStringLiteral("TabSheetReplace"));
    page.pattern = field(page.sheet, "eFR2");
    page.replacement = field(page.sheet, "eFR3");
    // Focus returns to the pattern field until the event filter sees the replacement field get the
    // focus.
    m_lastReplaceField = page.pattern;
    page.pattern->installEventFilter(this);
    page.replacement->installEventFilter(this);
    auto* findNext = button(page.sheet, "btReplFindNext", QStringLiteral("Найти далее"));
    auto* repl = button(page.sheet, "btReplRepl", QStringLiteral("Заменить"));
    auto* replAll = button(page.sheet, "btReplReplAll", QStringLiteral("Заменить все"));
    auto* esc = button(page.sheet, "btReplESC", QStringLiteral("Esc"));
    auto* toLib = button(page.sheet, "btReplToLib", QStringLiteral("+"), QStringLiteral("Запомнить шаблон"));
    auto* lib = button(page.sheet, "btReplLib", QStringLiteral("..."), QStringLiteral("Показать шаблоны"));
    page.actions = {findNext, repl, replAll};
    connect(findNext, &QPushButton::clicked, this, &TFR::ButtonFindNextOnClick);
    connect(repl, &QPushButton::clicked, this, &TFR::ButtonReplaceOnClick);
    connect(replAll, &QPushButton::clicked, this, &TFR::ButtonReplaceAllOnClick);
    connect(esc, &QPushButton::clicked, this, &QDialog::close);
    connect(toLib, &QPushButton::clicked, this, &TFR::ToLib);
    connect(lib, &QPushButton::clicked, this, &TFR::OpenLib);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Что"), page.pattern);
    fields->addRow(QStringLiteral("Чем"), page.replacement);
    layOutSearchPage(page, Page::Replace, "Repl", fields, {findNext, repl, replAll}, {esc, toLib, lib},
                     QStringLiteral("Заменить"));
}

void TFR::buildLibrarianPage()
{
    PageWidgets& page = widgets(Page::Librarian);
    page.sheet = new QWidget(m_tabs);
    page.sheet->setObjectName(QStringLiteral("TabSheetLibrarian"));
    page.pattern = field(page.sheet, "eFR4");
    m_librarianFolder = field(page.sheet, "eLbrFolder");
    // The search in files is not built yet: its buttons are there, and stay disabled until it is.
    auto* folder = button(page.sheet, "btLbrFolder", QStringLiteral("Выбрать где..."));
    auto* search = button(page.sheet, "btLbrSearch", QStringLiteral("Искать!"));
    auto* view = button(page.sheet, "btLbrView", QStringLiteral("Показать"));
    for (QPushButton* b : {folder, search, view})
        b->setEnabled(false);
    auto* esc = button(page.sheet, "btEscLibrarian", QStringLiteral("Esc"));
    auto* toLib = button(page.sheet, "btLbrToLib", QStringLiteral("+"), QStringLiteral("Запомнить шаблон"));
    auto* lib = button(page.sheet, "btLbrLib", QStringLiteral("..."), QStringLiteral("Показать шаблоны"));
    connect(esc, &QPushButton::clicked, this, &QDialog::close);
    connect(toLib, &QPushButton::clicked, this, &TFR::ToLib);
    connect(lib, &QPushButton::clicked, this, &TFR::OpenLib);

    auto* where = new QHBoxLayout;
    where->addWidget(m_librarianFolder, 1);
    where->addWidget(folder);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Что"), page.pattern);
    fields->addRow(QStringLiteral("Где"), where);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    // The librarian page is built without the Lua mode.
    left->addWidget(buildOptions(page, "Lbr", false));
    auto* right = new QVBoxLayout;
    right->addWidget(search);
    right->addWidget(view);
    right->addStretch();
    right->addWidget(esc);
    auto* libRow = new QHBoxLayout;
    libRow->addWidget(toLib);
    libRow->addWidget(lib);
    right->addLayout(libRow);
    auto* layout = new QHBoxLayout(page.sheet);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    m_tabs->addTab(page.sheet, QStringLiteral("Библиотекарь"));
    connect(page.modes, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) modeChanged(Page::Librarian);
    });
    modeChanged(Page::Librarian);
}

TFR::Page TFR::currentPage() const
{
    // The cast holds only while the tabs are added in the constructor's order (find, replace,
    // librarian), which is also the order of the m_pages indexes.
    return Page(m_tabs->currentIndex());
}

void TFR::setCurrentPage(Page page)
{
    m_tabs->setCurrentIndex(int(page));
}

SearchMode TFR::mode(Page page) const
{
    return SearchMode(widgets(page).modes->checkedId());
}

void TFR::setMode(Page page, SearchMode mode)
{
    // A mode with no button on the page (Lua on the librarian page) leaves the current mode
    // checked.
    if (QRadioButton* radio = widgets(page).modeButtons[int(mode)]) radio->setChecked(true);
}

void TFR::modeChanged(Page which)
{
    PageWidgets& page = widgets(which);
    const SearchMode m = mode(which);
    // Case matching is offered only in Normal and Extended, and whole words only in Normal. A box
    // is unchecked before it is disabled, so no disabled box stays checked; e.g. REX clears both
    // boxes, while Extended clears only whole words.
    const bool literal = m == SearchMode::Normal || m == SearchMode::Extended;
    if (!literal) page.matchCase->setChecked(false);
    if (m != SearchMode::Normal) page.wholeWords->setChecked(false);
    page.matchCase->setEnabled(literal);
    page.wholeWords->setEnabled(m == SearchMode::Normal);
    // Only the find page's mode decides whether "Все подходящие" is enabled.
    if (which == Page::Find) updateAllMatchesButton();
}

int TFR::levelOf(Page page)
{
    const LevelReading reading = readLevel(widgets(page).level->text());
    // The field is rewritten only when readLevel reports clamping; the level returned is
    // readLevel's in either case.
    if (reading.clamped) widgets(page).level->setText(QStringLiteral("100"));
    return reading.level;
}

std::optional<SearchRequest> TFR::requestFor(SearchAction action)
{
    const PageWidgets& find = widgets(Page::Find);
    const PageWidgets& repl = widgets(Page::Replace);
    SearchRequest r;
    switch (action) {
    case SearchAction::FindNext: {
        // Find next started from the librarian page reads the find page.
        const Page page = currentPage() == Page::Replace ? Page::Replace : Page::Find;
        r.pattern = widgets(page).pattern->text();
        // The replacement always comes from the replace page, even for find next on the find page.
        r.replacement = repl.replacement->text();
        r.mode = mode(page);
        // A box checked on either page counts: with case checked on the replace page only, find
        // next from the find page still matches case.
        r.matchCase = find.matchCase->isChecked() || repl.matchCase->isChecked();
        r.wholeWords = find.wholeWords->isChecked() || repl.wholeWords->isChecked();
        r.level = levelOf(page);
        break;
    }
    case SearchAction::Count:
    case SearchAction::AllMatches:
        r.pattern = find.pattern->text();
        r.mode = mode(Page::Find);
        r.wholeWords = find.wholeWords->isChecked();
        // A whole-word count reads the find page's case box alone; the plain count either page's.
        r.matchCase = find.matchCase->isChecked() || (!r.wholeWords && repl.matchCase->isChecked());
        // Count and the match list take the level from the find page only.
        r.level = levelOf(Page::Find);
        break;
    case SearchAction::Replace:
    case SearchAction::ReplaceAll: {
        r.pattern = repl.pattern->text();
        r.replacement = repl.replacement->text();
        r.mode = mode(Page::Replace);
        r.matchCase = repl.matchCase->isChecked();
        r.wholeWords = repl.wholeWords->isChecked();
        const QString levelText = repl.level->text();
        // Only replace all refuses a fuzzy level that is not a number; the other fuzzy actions go
        // on with whatever levelOf returns.
        if (action == SearchAction::ReplaceAll && r.mode == SearchMode::Fuzzy &&
            !readLevel(levelText).isNumber) {
            common::Interaction::instance().message(
                QStringLiteral("LevelNotNumber"),
                QStringLiteral("\"%1\" - не целое число. Уровень сходства задается числом от 1 до 100.")
                    .arg(levelText),
                common::MessageKind::Error);
            return std::nullopt;
        }
        r.level = levelOf(Page::Replace);
        break;
    }
    }
    return r;
}

void TFR::emitRequest(SearchAction action)
{
    // The page is taken before the operation runs, so the focus goes back to the page the click
    // came from.
    const Page page = currentPage();
    if (const std::optional<SearchRequest> r = requestFor(action)) emit searchRequested(action, *r);
    // The focus is put back even when requestFor refused. The other actions leave the focus where
    // the operation put it, e.g. on the statistics tab after a report.
    if (action == SearchAction::FindNext || action == SearchAction::Replace) focusAfterFind(page);
}

void TFR::focusAfterFind(Page page)
{
    if (!isVisible()) return;
    // On the replace page the focus goes to whichever of its two fields had it last, as tracked by
    // eventFilter.
    QLineEdit* target = page == Page::Replace ? m_lastReplaceField : widgets(page).pattern;
    activateWindow();
    target->setFocus();
}

void TFR::ButtonFindNextOnClick()
{
    emitRequest(SearchAction::FindNext);
}

void TFR::ButtonFindCalcOnClick()
{
    emitRequest(SearchAction::Count);
}

void TFR::ButtonFindAllMatchesOnClick()
{
    emitRequest(SearchAction::AllMatches);
}

void TFR::ButtonReplaceOnClick()
{
    emitRequest(SearchAction::Replace);
}

void TFR::ButtonReplaceAllOnClick()
{
    emitRequest(SearchAction::ReplaceAll);
}

void TFR::showForEditor(const QString& selectedText)
{
    // The librarian page's pattern is never touched here.
    for (Page p : {Page::Find, Page::Replace}) {
        QLineEdit* pattern = widgets(p).pattern;
        // With a selection and a mode other than Normal, the field keeps its text and is not
        // selected.
        if (!selectedText.isEmpty() && mode(p) == SearchMode::Normal)
            pattern->setText(selectedText.left(kLongestSelectedPattern));
        else if (selectedText.isEmpty())
            pattern->selectAll();
    }
    show();
    raise();
    activateWindow();
    // The librarian page's pattern also takes the focus when that page is active.
    widgets(currentPage()).pattern->setFocus();
}

void TFR::applyTemplate(const TemplateLine& line)
{
    // The order matters: the mode is set first, and the boxes are then set only where that mode
    // allows them.
    PageWidgets& page = widgets(line.page);
    setCurrentPage(line.page);
    page.pattern->setText(line.pattern);
    if (page.replacement) page.replacement->setText(line.replacement);
    // A mode with no button on that page (Lua on the librarian page) falls back to Normal.
    setMode(line.page, page.modeButtons[int(line.mode)] ? line.mode : SearchMode::Normal);
    // Called directly because setChecked on a button that is already checked emits no toggle, and
    // the boxes must still follow the mode.
    modeChanged(line.page);
    const SearchMode m = mode(line.page);
    if (m == SearchMode::Normal || m == SearchMode::Extended) page.matchCase->setChecked(line.matchCase);
    if (m == SearchMode::Normal) page.wholeWords->setChecked(line.wholeWords);
    // The level text is copied as it is and is read only when an operation starts.
    if (m == SearchMode::Fuzzy) page.level->setText(line.level);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

QString TFR::templateLineOfPage() const
{
    const Page p = currentPage();
    const PageWidgets& page = widgets(p);
    TemplateLine line;
    line.page = p;
    line.mode = mode(p);
    // The level is stored as the number readLevel gives, not as the field's raw text.
    line.level = QString::number(readLevel(page.level->text()).level);
    line.matchCase = page.matchCase->isChecked();
    line.wholeWords = page.wholeWords->isChecked();
    line.pattern = page.pattern->text();
    // Only the replace page has a replacement field.
    if (page.replacement) line.replacement = page.replacement->text();
    return line.compose();
}

void TFR::ToLib()
{
    const QString line = templateLineOfPage();
    if (line.isEmpty()) return;
    QString why;
    // store returns the row of the line, or a negative row with its reason in why.
    const qsizetype row = m_library->library().store(line, &why);
    // On failure the message names the library file and the reason.
    if (row < 0)
        common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                                i18n::msg(u"Msg_CannotCreate") + QStringLiteral(" \"") +
                                                    m_library->library().path() + QStringLiteral("\"\n") +
                                                    why,
                                                common::MessageKind::Error);
    // Reloading makes the window list the file as it is after the store.
    m_library->reload();
    m_library->selectRow(int(row));
}

void TFR::OpenLib()
{
    // The library is reloaded at every opening, and the first row is selected.
    m_library->reload();
    m_library->selectRow(0);
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
}

void TFR::setLibraryFile(const QString& path, common::Encoding encoding)
{
    // The library object is replaced at each call; AFindExecute calls this at each opening of the
    // dialog.
    m_library->setLibrary(TemplateLibrary(path, encoding));
}

void TFR::setPlacementFile(common::PrefsFile* file)
{
    // A second call deletes the earlier placement objects before creating new ones.
    delete m_placement;
    delete m_libraryPlacement;
    m_placement = new common::WindowPlacement(this, QStringLiteral("FRWndOptions"), file);
    m_placement->storeOnEnter(this);
    m_libraryPlacement = new common::WindowPlacement(m_library, QStringLiteral("FrlWndOptions"), file);
    m_libraryPlacement->storeOnEnter(m_library);
    // The filter lets a Show event of the library window load its placement in eventFilter.
    m_library->installEventFilter(this);
}

void TFR::setLibrarianFolder(const QString& folder)
{
    m_librarianFolder->setText(folder);
}

void TFR::setBusy(bool busy)
{
    // The librarian page has no action buttons, so this loop changes only the find and replace
    // pages.
    for (PageWidgets& page : m_pages)
        for (QPushButton* b : page.actions)
            b->setEnabled(!busy);
    // Enabling every button also enables "Все подходящие", so after a run it is checked again
    // against the find page's mode.
    if (!busy) updateAllMatchesButton();
}

void TFR::updateAllMatchesButton()
{
    const SearchMode m = mode(Page::Find);
    // The button stays enabled in every mode except Normal and Extended.
    m_allMatches->setEnabled(m != SearchMode::Normal && m != SearchMode::Extended);
}

QString TFR::scriptState() const
{
    // The page is passed as its index, from 0 to 2.
    return LuaSearch::dialogState(widgets(Page::Find).pattern->text(), widgets(Page::Replace).pattern->text(),
                                  widgets(Page::Replace).replacement->text(), int(currentPage()));
}

void TFR::showEvent(QShowEvent* event)
{
    // The placement is loaded before the base class shows the window.
    if (m_placement) m_placement->load();
    QDialog::showEvent(event);
}

void TFR::hideEvent(QHideEvent* event)
{
    // Hiding the dialog also closes the library window.
    m_library->close();
    QDialog::hideEvent(event);
}

bool TFR::eventFilter(QObject* watched, QEvent* event)
{
    const PageWidgets& repl = widgets(Page::Replace);
    // The filter tracks which replace field had the focus last, for focusAfterFind.
    if (event->type() == QEvent::FocusIn && (watched == repl.pattern || watched == repl.replacement))
        m_lastReplaceField = static_cast<QLineEdit*>(watched);
    if (watched == m_library && event->type() == QEvent::Show && m_libraryPlacement)
        m_libraryPlacement->load();
    // Every event is passed on to QDialog, including the ones used here.
    return QDialog::eventFilter(watched, event);
}

} // namespace vocitor::search
