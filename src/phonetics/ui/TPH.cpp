/*
 * Builds the phonetic alphabet dialog and runs its controls. showWindow reads profiles/phoneme.lst
 * into m_sections and fills the language box; cbLangChange then fills the phone list for the
 * chosen section and sets captions and the PLS controls by whether that section's phone set is
 * UPS. Picked phones are merged into the pronunciation edit by takePhone. Test and Insert wrap
 * that text in the SAPI or PLS template and pass it to the handlers the owner set. The language
 * index, tag choice and both templates are written back into the shared Prefs as they change; both
 * file paths are built from m_startDir, so it is set before showWindow.
 */
#include "phonetics/ui/TPH.h"

#include "common/Interaction.h"
#include "common/Prefs.h"
#include "common/ui/WindowPlacement.h"
#include "phonetics/IpaToUps.h"
#include "phonetics/RussianTranscription.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vocitor::phonetics {

namespace {

// Used both as the fixed width and as the initial width, so the window can only grow in height.
constexpr int WindowWidth = 686;

/// List lines with TAB-separated fields in columns: a tab stop every 66 dialog units.
class TabStopDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw background, selection and focus with the text removed, then draws the
    // text itself with tab stops. A dialog unit is a quarter of the average character width, so
    // with an 8 px average a stop falls every 66 * 8 / 4 = 132 px.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Without this the style would also draw the text, untabbed, under the tabbed copy.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextOption layout;
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(66.0 * opt.fontMetrics.averageCharWidth() / 4.0);
        painter->save();
        painter->setFont(opt.font);
        // The pen follows the selection state so the text stays readable on the highlight.
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        // A 2 px inset on each side keeps the text off the item's edges.
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, layout);
        painter->restore();
    }
};

// Returns the widget so that creating and naming fit in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A text-only tool button with its caption and tooltip.
QToolButton* toolButton(const char* name, const QString& caption, const QString& hint)
{
    auto* b = named(new QToolButton, name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// Widgets are created without a parent and become children of the dialog when the layouts are
// installed on it. The signal connections come last, after every widget they touch exists.
TPH::TPH(common::Prefs& prefs, QWidget* parent) : QDialog(parent), m_prefs(prefs)
{
    setObjectName(QStringLiteral("PH"));
    setWindowTitle(QStringLiteral("Фонетическая транскрипция"));
    // A non-modal tool window that stays on top, so the editor stays usable while it is open.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedWidth(WindowWidth);
    setMinimumHeight(454);
    setMaximumHeight(1024);
    resize(WindowWidth, 454);

    m_lbPhoneNote1 =
        named(new QLabel(QStringLiteral("Вставить фонетическую запись в документ.")), "lbPhoneNote1");
    m_lbPhoneNote2 = named(
        new QLabel(QStringLiteral("! Не все голосовые движки поддерживают чтение фонетической записи.")),
        "lbPhoneNote2");
    m_lbLang = named(new QLabel(QStringLiteral("Язык голосового движка")), "lbLang");
    m_cbLang = named(new QComboBox, "cbLang");
    m_cbLang->setMaxVisibleItems(16);
    m_cbLang->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_rbSAPI = named(new QRadioButton(QStringLiteral("UPS")), "rbSAPI");
    m_rbSAPI->setToolTip(QStringLiteral("Universal Phone Set"));
    m_eSAPI = named(new QLineEdit, "eSAPI");
    m_eSAPI->setToolTip(QStringLiteral("Шаблон тега SAPI5"));
    m_rbPLS = named(new QRadioButton(QStringLiteral("PLS")), "rbPLS");
    m_rbPLS->setToolTip(QStringLiteral("Тег словаря произношений PLS (W3C)"));
    m_ePLS = named(new QLineEdit, "ePLS");
    m_ePLS->setToolTip(QStringLiteral("Шаблон тега словаря произношений PLS (W3C)"));
    m_lbPron = named(new QLabel(QStringLiteral("Фонемы, которые будут помещены в документ")), "lbPron");
    m_ePron = named(new QLineEdit, "ePron");
    m_lbSAPI = named(new QLabel(QStringLiteral("UPS")), "lbSAPI");
    m_lbIPA = named(new QLabel(QStringLiteral("IPA")), "lbIPA");
    m_lbIPA->setToolTip(QStringLiteral("International Phonetic Alphabet"));
    m_lbSoundLike = named(new QLabel(QStringLiteral("Пример звучания или комментарий")), "lbSoundLike");
    m_btRUtoIPA = named(new QPushButton(QStringLiteral("RU -> IPA")), "btRUtoIPA");
    m_btRUtoIPA->setToolTip(
        QStringLiteral("Русский текст - в нижнем регистре, ударные гласные - в верхнем!"));
    m_btIPAtoUPS = named(new QPushButton(QStringLiteral("IPA -> UPS")), "btIPAtoUPS");
    m_btIPAtoUPS->setToolTip(QStringLiteral("Нераспознанные знаки будут отображены как *"));
    m_list = named(new QListWidget, "ListBox1");
    m_list->setToolTip(QStringLiteral("Фонетический алфавит"));
    // The delegate is parented to the list and is deleted with it.
    m_list->setItemDelegate(new TabStopDelegate(m_list));
    // Lets eventFilter catch Enter on the list.
    m_list->installEventFilter(this);
    m_lbPhoneLarge = named(new QLabel, "lbPhoneLarge");
    // Plain text, so that symbols such as "<" in a phone are never read as markup.
    m_lbPhoneLarge->setTextFormat(Qt::PlainText);
    QFont large = m_lbPhoneLarge->font();
    large.setPixelSize(24);
    m_lbPhoneLarge->setFont(large);
    m_TBTest = toolButton("TBTest", QStringLiteral("Тест"), QStringLiteral("Тест звучания"));
    m_TBInsPhone = toolButton("TBInsPhone", QStringLiteral("Выбрать (Enter, LeftDblClick)"),
                              QStringLiteral("Выбрать фонему"));
    m_TBOK = toolButton("TBOK", QStringLiteral("Вставить в документ"),
                        QStringLiteral("Вставить фонетическую запись в документ"));
    m_TBESC = toolButton("TBESC", QStringLiteral("Esc"), QStringLiteral("Закрыть окно"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(m_lbPhoneNote1);
    root->addWidget(m_lbPhoneNote2);
    auto* form = new QGridLayout;
    form->addWidget(m_lbLang, 0, 0);
    form->addWidget(m_cbLang, 0, 1);
    form->addWidget(m_rbSAPI, 1, 0);
    form->addWidget(m_eSAPI, 1, 1);
    form->addWidget(m_rbPLS, 2, 0);
    form->addWidget(m_ePLS, 2, 1);
    root->addLayout(form);
    root->addWidget(m_lbPron);
    auto* pron = new QHBoxLayout;
    pron->addWidget(m_ePron, 1);
    pron->addWidget(m_btRUtoIPA);
    pron->addWidget(m_btIPAtoUPS);
    root->addLayout(pron);
    auto* heads = new QHBoxLayout;
    heads->addWidget(m_lbSAPI);
    heads->addWidget(m_lbIPA);
    heads->addWidget(m_lbSoundLike, 1);
    root->addLayout(heads);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addWidget(m_lbPhoneLarge);
    root->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {m_TBTest, m_TBInsPhone, m_TBOK})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_TBESC);
    root->addLayout(buttons);

    // activated fires only on the user's choice and not on setCurrentIndex, so fillLanguages calls
    // cbLangChange itself.
    connect(m_cbLang, &QComboBox::activated, this, [this] { cbLangChange(); });
    // Also fires on clear() with no current row; ListBox1OnClick handles a null item.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ListBox1OnClick(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { TBInsPhoneClick(); });
    connect(m_TBInsPhone, &QToolButton::clicked, this, [this] { TBInsPhoneClick(); });
    connect(m_TBTest, &QToolButton::clicked, this, [this] { TBTestClick(); });
    connect(m_TBOK, &QToolButton::clicked, this, [this] { TBOKClick(); });
    // Esc only hides the window, so the same widgets are reused on the next showWindow.
    connect(m_TBESC, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_btRUtoIPA, &QPushButton::clicked, this, [this] { btRUtoIPAClick(); });
    connect(m_btIPAtoUPS, &QPushButton::clicked, this, [this] { btIPAtoUPSClick(); });
    // clicked is not emitted by setChecked, so showWindow setting the radios from Prefs does not
    // write them back.
    connect(m_rbSAPI, &QRadioButton::clicked, this, [this] { m_prefs.PhSAPI = true; });
    connect(m_rbPLS, &QRadioButton::clicked, this, [this] { m_prefs.PhSAPI = false; });
    // Also fires on the setText calls in showWindow and TBOKClick, so those texts are stored too.
    connect(m_eSAPI, &QLineEdit::textChanged, this,
            [this] { templateEdited(m_eSAPI, &common::Prefs::PhSAPITag, defaultSapiTemplate()); });
    connect(m_ePLS, &QLineEdit::textChanged, this,
            [this] { templateEdited(m_ePLS, &common::Prefs::PhPLStag, defaultPlsTemplate()); });
}

// Calling this again deletes the earlier placement object before making a new one.
void TPH::setPlacementFile(common::PrefsFile* file)
{
    delete m_placement;
    m_placement = new common::WindowPlacement(this, QStringLiteral("PHWndOptions"), file);
    m_placement->storeOnEnter(this);
}

void TPH::showWindow(const QString& selection)
{
    // The phone list is read again on every show, so edits to the file take effect without a
    // restart.
    if (m_placement) m_placement->load();
    const LoadedPhoneList loaded = loadPhoneList(m_startDir + QStringLiteral("profiles/phoneme.lst"));
    m_sections = loaded.sections;
    m_rbSAPI->setChecked(m_prefs.PhSAPI);
    m_rbPLS->setChecked(!m_prefs.PhSAPI);
    if (!m_rbSAPI->isChecked() && !m_rbPLS->isChecked()) m_rbSAPI->setChecked(true);
    // Surrounding spaces are dropped and at most 128 characters are kept: "  word  " becomes
    // "word".
    m_ePron->setText(selection.trimmed().left(128));
    fillLanguages();
    // An empty stored template is turned into the default one here by templateEdited and stored.
    m_eSAPI->setText(m_prefs.PhSAPITag);
    m_ePLS->setText(m_prefs.PhPLStag);
    show();
    raise();
    activateWindow();
    // The error comes after show(), so it appears over the window, which then has an empty list.
    if (!loaded.error.isEmpty())
        common::Interaction::instance().message(QStringLiteral("Msg_NoFile"), loaded.error,
                                                common::MessageKind::Error);
}

// With no sections the box stays empty, the RU -> IPA button is hidden and cbLangChange is not
// run.
void TPH::fillLanguages()
{
    m_cbLang->clear();
    m_list->clear();
    m_lbPhoneLarge->clear();
    QStringList names;
    for (const PhoneSection& s : std::as_const(m_sections))
        names << s.name;
    // The names are sorted here, case-insensitively, before they go into the box, so PhLangNum
    // indexes this sorted order.
    names.sort(Qt::CaseInsensitive); // the box is sorted
    m_cbLang->addItems(names);
    if (m_cbLang->count() == 0) {
        m_btRUtoIPA->setVisible(false);
        return;
    }
    // A stored number outside the list takes its nearest end.
    m_cbLang->setCurrentIndex(std::clamp(m_prefs.PhLangNum, 0, m_cbLang->count() - 1));
    // setCurrentIndex does not emit activated, so the list is filled by this direct call.
    cbLangChange();
}

void TPH::cbLangChange()
{
    m_list->clear();
    m_lbPhoneLarge->clear();
    const QString name = m_cbLang->currentText();
    // The section is looked up by name, because the box order is sorted and need not match
    // m_sections.
    const qsizetype found = findSection(m_sections, name);
    const QString phoneSet = found < 0 ? QString() : m_sections[found].phoneSet;
    m_ups = isUpsPhoneSet(phoneSet);
    const QString caption = m_ups ? QStringLiteral("UPS") : QStringLiteral("SPS");
    const QString hint = m_ups ? QStringLiteral("Universal Phone Set") : QStringLiteral("SAPI Phone Set");
    m_rbSAPI->setText(caption);
    m_rbSAPI->setToolTip(hint);
    m_lbSAPI->setText(caption);
    m_lbSAPI->setToolTip(hint);
    m_lbIPA->setVisible(m_ups);
    m_btIPAtoUPS->setVisible(m_ups);
    // Only UPS sections allow the PLS tag, so for any other set the choice falls back to SAPI and
    // is stored.
    if (!m_ups && m_rbPLS->isChecked()) {
        m_rbSAPI->setChecked(true);
        m_prefs.PhSAPI = true;
    }
    m_rbPLS->setEnabled(m_ups);
    m_ePLS->setEnabled(m_ups);
    if (found >= 0) {
        // The index is stored only when the name matched a section.
        m_prefs.PhLangNum = m_cbLang->currentIndex();
        m_list->addItems(m_sections[found].items);
        if (m_list->count() > 0) {
            m_list->setCurrentRow(0);
            ListBox1OnClick();
        }
    }
    // The Russian transcription is offered only for the section named exactly "Russian".
    m_btRUtoIPA->setVisible(name == u"Russian");
}

QString TPH::selectedPhone() const
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) return {};
    // Which field of the item becomes the phone is decided by phonetics::selectedPhone from the
    // UPS flag and the PLS choice.
    return phonetics::selectedPhone(item->text(), m_ups, m_rbPLS->isChecked());
}

void TPH::ListBox1OnClick()
{
    const QListWidgetItem* item = m_list->currentItem();
    m_lbPhoneLarge->setText(item ? largePhoneText(item->text()) : QString());
}

void TPH::TBInsPhoneClick()
{
    if (!m_list->currentItem()) return;
    const QString phone = selectedPhone();
    if (phone.isEmpty()) return;
    // Without a selection the start passed is 0 with length 0, so takePhone works from the caret
    // alone.
    const int selectionLength = int(m_ePron->selectedText().size());
    const ComposedText out = takePhone(m_ePron->text(), m_ePron->cursorPosition(),
                                       selectionLength > 0 ? m_ePron->selectionStart() : 0, selectionLength,
                                       phone, m_rbSAPI->isChecked());
    m_ePron->setText(out.text);
    // setText moves the caret to the end, so the caret takePhone computed is set afterwards.
    m_ePron->setCursorPosition(out.caret);
}

QString TPH::wrapped(const QString& pronunciation) const
{
    return wrapPronunciation(pronunciation, m_rbSAPI->isChecked(), m_eSAPI->text(), m_ePLS->text());
}

// An empty edit tests nothing, while one holding only spaces tests the selected phone alone;
// nothing happens without a test handler.
void TPH::TBTestClick()
{
    QString pron = m_ePron->text();
    if (pron.isEmpty()) return;
    if (pron.trimmed().isEmpty()) pron = selectedPhone();
    if (m_test) m_test(wrapped(pron));
}

void TPH::TBOKClick()
{
    if (m_ePron->text().isEmpty()) return;
    // Only the first "%1" is replaced; the new template goes through templateEdited and so into
    // PhPLStag.
    if (!m_rbSAPI->isChecked()) {
        // The alphabet is written into the template itself, which is stored so from now on.
        QString templ = m_ePLS->text();
        const qsizetype at = templ.indexOf(u"%1");
        if (at >= 0) m_ePLS->setText(templ.replace(at, 2, QStringLiteral("ipa")));
    }
    if (m_insert) m_insert(wrapped(m_ePron->text()));
}

void TPH::btRUtoIPAClick()
{
    // Converts the whole edit, not just its selection.
    m_ePron->setText(TranscribeRuToIpa(m_ePron->text()));
}

void TPH::btIPAtoUPSClick()
{
    // A "*" marks a sign an earlier conversion did not recognise, so such text is left as it is.
    if (m_ePron->text().contains(u'*')) return;
    // The table is read again on each click; if it cannot be read, the error is shown and the text
    // is kept.
    const LoadedIpaToUpsTable loaded = loadIpaToUpsTable(m_startDir + QStringLiteral("profiles/ipa2ups.lst"));
    if (!loaded.error.isEmpty()) {
        common::Interaction::instance().message(QStringLiteral("Msg_NoFile"), loaded.error,
                                                common::MessageKind::Error);
        return;
    }
    m_ePron->setText(ipaToUps(m_ePron->text(), loaded.table));
}

// A template can never be stored empty: clearing the field puts the fallback back, and that
// setText re-enters here through textChanged to store it.
void TPH::templateEdited(QLineEdit* edit, QString common::Prefs::*field, const QString& fallback)
{
    if (edit->text().isEmpty()) {
        edit->setText(fallback); // comes back here and stores it
        return;
    }
    m_prefs.*field = edit->text();
}

bool TPH::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is handled on key release; the event is consumed so the list does not act on it too,
    // and all other events pass on.
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TBInsPhoneClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vocitor::phonetics
