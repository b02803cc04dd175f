/*
 * Implements the Interaction calls with Qt's modal widgets, each parented to the active modal
 * widget or, failing that, the active window. Each call leaves its key unused, and calls that take
 * a title fall back to the program title when it is empty. Message boxes convert between Button
 * flags and QMessageBox standard buttons through one table; file dialogs share helpers for the
 * start location and for a 1-based filter index passed in and out through a pointer. A cancelled
 * dialog yields an empty list or nullopt, not an error.
 */
#include "common/ui/WidgetInteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace vocitor::common {

namespace {

// Links one Button to its QMessageBox counterpart; kButtons is read both ways, to build a box and
// to decode its result.
struct ButtonPair
{
    Button button;
    QMessageBox::StandardButton standard;
};

constexpr ButtonPair kButtons[] = {
    {Button::Ok, QMessageBox::Ok},         {Button::Cancel, QMessageBox::Cancel},
    {Button::Yes, QMessageBox::Yes},       {Button::No, QMessageBox::No},
    {Button::Abort, QMessageBox::Abort},   {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},
};

// The return after the switch covers values outside the listed kinds.
QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? Interaction::programTitle() : title;
}

/// Points the dialog at a folder, or at a folder and a file name.
void startAt(QFileDialog& dialog, const QString& suggested)
{
    // An empty suggestion leaves the dialog's own starting place.
    if (suggested.isEmpty()) return;
    const QFileInfo info(suggested);
    // isDir holds only for an existing folder.
    if (info.isDir()) {
        dialog.setDirectory(suggested);
        return;
    }
    // A bare name keeps the dialog's folder; with a "/" the folder comes from the path, relative
    // to the working directory, so "notes/a.txt" opens in ./notes with "a.txt" filled in.
    if (suggested.contains(u'/')) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

void setFilters(QFileDialog& dialog, const QString& filter, const int* filterIndex)
{
    // An empty list leaves the dialog without name filters and ignores the index.
    const QStringList filters = Interaction::qtNameFilters(filter);
    if (filters.isEmpty()) return;
    dialog.setNameFilters(filters);
    // The index is 1-based: 2 selects the second filter; 0 or a number past the end leaves the
    // dialog's choice.
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        dialog.selectNameFilter(filters[*filterIndex - 1]);
}

void readFilterIndex(const QFileDialog& dialog, int* filterIndex)
{
    if (!filterIndex) return;
    // The chosen filter's position, turned back into a 1-based index; when it cannot be found the
    // caller's value stays.
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    if (index >= 0) *filterIndex = int(index + 1);
}

} // namespace

WidgetInteraction::WidgetInteraction() : m_encodingLabel(QStringLiteral("Кодировка:")) {}

// The modal widget comes first so that a dialog opened from a dialog sits on top of it; with
// neither, the result is null and the dialog is a top-level window.
QWidget* WidgetInteraction::parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void WidgetInteraction::message(const QString&, const QString& text, MessageKind kind, const QString& title)
{
    QMessageBox box(iconFor(kind), titleOrDefault(title), text, QMessageBox::Ok, parentWindow());
    box.exec();
}

Button WidgetInteraction::question(const QString&, const QString& text, Buttons buttons, Button defaultButton,
                                   const QString& title, MessageKind kind)
{
    // Starts with no buttons so that only the requested ones appear.
    QMessageBox box(iconFor(kind), titleOrDefault(title), text, QMessageBox::NoButton, parentWindow());
    for (const ButtonPair& pair : kButtons) {
        if (buttons.testFlag(pair.button)) box.addButton(pair.standard);
    }
    // A box with no buttons could not be answered, so Ok is added; pressing it returns Button::Ok
    // even though Ok was not requested.
    if (buttons == Button::NoButton) box.addButton(QMessageBox::Ok);
    for (const ButtonPair& pair : kButtons) {
        // The default is honoured only when it is one of the offered buttons.
        if (pair.button == defaultButton && buttons.testFlag(pair.button))
            box.setDefaultButton(pair.standard);
    }
    // Esc maps to Cancel only when Cancel is offered; otherwise the box chooses its own escape
    // behaviour.
    if (buttons.testFlag(Button::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    // exec returns the pressed StandardButton's value, compared against the table below.
    const int result = box.exec();
    for (const ButtonPair& pair : kButtons) {
        if (result == pair.standard) return pair.button;
    }
    // A result outside the table counts as Cancel when Cancel was offered, else as NoButton.
    return buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::NoButton;
}

std::optional<QString> WidgetInteraction::inputText(const QString&, const QString& caption,
                                                    const QString& prompt, const QString& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), titleOrDefault(caption), prompt, QLineEdit::Normal, value, &ok);
    // Only a cancel gives nullopt; an accepted empty text comes back as an empty string.
    if (!ok) return std::nullopt;
    return text;
}

QStringList WidgetInteraction::openFileNames(const QString&, const QString& title, const QString& dir,
                                             const QString& filter, bool multiple, int* filterIndex)
{
    QFileDialog dialog(parentWindow(), titleOrDefault(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only existing files can be chosen, one or several depending on multiple.
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setFilters(dialog, filter, filterIndex);
    startAt(dialog, dir);
    // On cancel the list is empty and filterIndex keeps its value.
    if (dialog.exec() != QDialog::Accepted) return {};
    readFilterIndex(dialog, filterIndex);
    return dialog.selectedFiles();
}

std::optional<QString> WidgetInteraction::saveFileName(const QString&, const QString& title,
                                                       const QString& suggested, const QString& filter,
                                                       Encoding* encoding, int* filterIndex)
{
    QFileDialog dialog(parentWindow(), titleOrDefault(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Callers ask about an existing file themselves, once the extension of the chosen filter is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    setFilters(dialog, filter, filterIndex);
    startAt(dialog, suggested);

    // A guarded pointer, so it reads null instead of dangling if the box is gone.
    QPointer<QComboBox> encodingBox;
    if (encoding) {
        // The encoding row is added only when the dialog's layout is a grid; otherwise no row
        // appears and encoding keeps its value.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            encodingBox = new QComboBox(&dialog);
            encodingBox->setObjectName(QStringLiteral("encoding"));
            encodingBox->addItems({QStringLiteral("ANSI"), QStringLiteral("Unicode"),
                                   QStringLiteral("Unicode Big Endian"), QStringLiteral("UTF-8")});
            // Value n maps to item n-1, so 4 selects "UTF-8"; anything outside 1 to 4 starts at
            // "ANSI".
            const int number = int(*encoding);
            encodingBox->setCurrentIndex(number >= 1 && number <= 4 ? number - 1 : 0);
            auto* label = new QLabel(m_encodingLabel, &dialog);
            // The label's mnemonic moves focus to the combo box.
            label->setBuddy(encodingBox);
            // The row goes below every row the dialog already has.
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(encodingBox, row, 1);
        }
    }

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    readFilterIndex(dialog, filterIndex);
    // The item index goes back to the 1-based numbering read above.
    if (encoding && encodingBox) *encoding = Encoding(encodingBox->currentIndex() + 1);
    return files.first();
}

std::optional<QString> WidgetInteraction::folder(const QString&, const QString& title, const QString& dir)
{
    const QString chosen = QFileDialog::getExistingDirectory(parentWindow(), titleOrDefault(title), dir);
    // An empty result means the dialog was cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QFont> WidgetInteraction::font(const QString&, const QFont& initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parentWindow());
    if (!ok) return std::nullopt;
    return chosen;
}

std::optional<QColor> WidgetInteraction::colour(const QString&, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parentWindow());
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

} // namespace vocitor::common
