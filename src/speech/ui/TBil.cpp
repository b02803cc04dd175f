/*
 * Builds the multilingual markup dialog in code. It has two voice rows of the same shape, for the
 * "Ru" and "En" prefixes, each with a name field, a "..." menu button and rate, pitch and volume
 * spin boxes, followed by four buttons. Three of the buttons only emit signals for the owner to
 * act on; Esc closes the dialog. Voice strings come in through GetvoiceParamsFromStr and go out
 * through bilingvaVoiceString, so the fields hold parsed values rather than the raw string. The
 * dialog stays on top and is non-modal, so the text can still be edited while it is open.
 */
#include "speech/ui/TBil.h"

#include "common/ui/WindowPlacement.h"
#include "speech/MultilingvaMarkup.h"
#include "speech/VoiceParams.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vocitor::speech {

namespace {

// The object name lets the box be found by name; a tooltip is set only when a hint is given.
QSpinBox* spin(QWidget* parent, const QString& name, int minimum, int maximum, const QString& hint = {})
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    if (!hint.isEmpty()) box->setToolTip(hint);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a button never becomes the dialog's default, so Enter in a name field
    // presses none of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TBil::TBil(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Bil"));
    setWindowTitle(QStringLiteral("Мультилингва для русско-английского текста"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Имя голоса можно указывать кратко"), this));
    auto* grid = new QGridLayout;
    // Each voice row takes three grid rows (caption, name with button, values), so the English row
    // starts at grid row 3.
    m_ru = addVoiceRow(grid, 0, QStringLiteral("Русский голос"), "Ru", "btVoiceList1");
    m_en = addVoiceRow(grid, 3, QStringLiteral("Английский голос"), "En", "btVoiceList2");
    layout->addLayout(grid);

    auto* insert = button(this, "btIns", QStringLiteral("Вставить разметку"));
    auto* remove = button(this, "btDel", QStringLiteral("Удалить разметку"));
    auto* verify = button(this, "btVeriify", QStringLiteral("Проверить Cyr / Lat"));
    auto* escape = button(this, "btESC", QStringLiteral("Esc"));
    layout->addWidget(insert);
    layout->addWidget(remove);
    layout->addWidget(verify);
    layout->addWidget(escape);
    connect(insert, &QPushButton::clicked, this, &TBil::insertRequested);
    connect(remove, &QPushButton::clicked, this, &TBil::removeRequested);
    connect(verify, &QPushButton::clicked, this, &TBil::verifyRequested);
    connect(escape, &QPushButton::clicked, this, &QDialog::close);
}

TBil::VoiceFields TBil::addVoiceRow(QGridLayout* grid, int row, const QString& caption, const char* prefix,
                                    const char* listButton)
{
    const QString p = QString::fromLatin1(prefix);
    VoiceFields f;
    f.name = new QLineEdit(this);
    f.name->setObjectName(QStringLiteral("e") + p + QStringLiteral("Voice"));
    f.list = new QToolButton(this);
    f.list->setObjectName(QString::fromLatin1(listButton));
    f.list->setText(QStringLiteral("..."));
    // Rate and pitch range over -10..10; volume ranges over 0..100 and starts at 100.
    f.speed = spin(this, QStringLiteral("se") + p + QStringLiteral("Speed"), -10, 10);
    f.pitch =
        spin(this, QStringLiteral("se") + p + QStringLiteral("Pitch"), -10, 10, QStringLiteral("-10 .. 10"));
    f.volume = spin(this, QStringLiteral("se") + p + QStringLiteral("Volume"), 0, 100);
    f.volume->setValue(100);

    grid->addWidget(new QLabel(caption, this), row, 0, 1, 3);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(f.name, 1);
    nameRow->addWidget(f.list);
    grid->addLayout(nameRow, row + 1, 0, 1, 3);
    auto* values = new QHBoxLayout;
    values->addWidget(new QLabel(QStringLiteral("скорость"), this));
    values->addWidget(f.speed);
    values->addWidget(new QLabel(QStringLiteral("тембр"), this));
    values->addWidget(f.pitch);
    values->addWidget(new QLabel(QStringLiteral("громкость"), this));
    values->addWidget(f.volume);
    grid->addLayout(values, row + 2, 0, 1, 3);

    // The lambda captures f by value, but f holds only widget pointers, so the copy addresses the
    // same widgets that m_ru or m_en hold.
    connect(f.list, &QToolButton::clicked, this, [this, f] { showVoiceMenu(f); });
    return f;
}

void TBil::fill(const VoiceFields& fields, const QString& voice)
{
    // The parsed values go straight into the spin boxes, and QSpinBox::setValue clamps any value
    // outside a box's range.
    const VoiceParams p = GetvoiceParamsFromStr(voice);
    fields.name->setText(p.name);
    fields.speed->setValue(p.rate);
    fields.pitch->setValue(p.pitch);
    fields.volume->setValue(p.volume);
}

QString TBil::voiceString(const VoiceFields& fields)
{
    return bilingvaVoiceString(fields.name->text(), fields.speed->value(), fields.pitch->value(),
                               fields.volume->value());
}

void TBil::setVoiceStrings(const QString& russian, const QString& english)
{
    fill(m_ru, russian);
    fill(m_en, english);
}

QString TBil::russianVoiceString() const
{
    return voiceString(m_ru);
}

QString TBil::englishVoiceString() const
{
    return voiceString(m_en);
}

QString TBil::russianVoiceName() const
{
    return m_ru.name->text();
}

QString TBil::englishVoiceName() const
{
    return m_en.name->text();
}

void TBil::showVoiceMenu(const VoiceFields& fields)
{
    // With no names provider set, the "..." button does nothing.
    if (!m_voiceNames) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("VoiceMenu"));
    // The menu frees itself when closed, so each click builds a new menu from the names the
    // provider gives at that moment.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& name : m_voiceNames()) {
        QAction* a = menu->addAction(name);
        // Any '&' is stripped from the action text, so a mnemonic marker never reaches the name
        // field.
        connect(a, &QAction::triggered, this, [fields, a] { fields.name->setText(a->text().remove(u'&')); });
    }
    // The menu opens at the button's lower-left corner, just below it.
    menu->popup(fields.list->mapToGlobal(QPoint(0, fields.list->height())));
}

void TBil::setPlacementFile(common::PrefsFile* file)
{
    // The previous placement is deleted first, so calling this again with another file leaves only
    // one placement.
    delete m_placement;
    m_placement = new common::WindowPlacement(this, QStringLiteral("BilWndOptions"), file);
    m_placement->storeOnEnter(this);
}

void TBil::showPlaced()
{
    // The saved place is loaded only while the dialog is hidden; showing it when it is already
    // open just raises it without moving it.
    if (m_placement && !isVisible()) m_placement->load();
    show();
    raise();
    activateWindow();
}

} // namespace vocitor::speech
