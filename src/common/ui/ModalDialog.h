#pragma once
// The program's own modal dialogs (the preferences, the toolbar chooser, the table dialog, ...) are opened
// with runModal instead of QDialog::exec, so that a run with no one at the screen never waits for them.
//
// On a desktop the dialog is shown and the user closes it. Otherwise it is built and filled as usual (it is
// shown off the screen, so that what it does when shown happens), then closed by the answers-file line keyed
// by its objectName, its window name:
//
//     PrefsBox = eNB=300; chkbTags=1; cbGKey=Ctrl+Alt+F5; OKButton
//
// - Items are separated by ";" (";;" stands for a ";" inside a value) and trimmed.
// - `name=value` sets the control with that objectName: a line edit, plain-text or rich-text edit takes the
//   text; a check box or radio button is checked by 1, true, yes or on and unchecked by 0, false, no or off;
//   a combo box selects the item with that text (an editable one takes any text); a spin box takes the
//   number; a list widget checks the rows given as "|"-separated numbers (0 is the first row) and unchecks
//   the others, or, when its items are not checkable, selects the row whose text is the value.
// - An item without "=" presses the button with that objectName. Without one the dialog's default button is
//   pressed; when pressing leaves the dialog open, it is closed with Esc.
// - No line, or "cancel", closes the dialog with Esc. A control or button that cannot be found or set is
//   reported on standard error and skipped.

#include <QString>

class QDialog;

namespace vocitor::common::ui {

/// Runs the dialog modally, or closes it from the answers file when no one is at the screen; returns the
/// dialog's result (QDialog::Accepted or Rejected).
int runModal(QDialog& dialog);

/// Sets the dialog's controls and presses its button as an answer line says (the part after "="); what
/// runModal does when no one is at the screen. The problems found, one a line; empty when there were none.
QString applyDialogAnswer(QDialog& dialog, const QString& answer);

} // namespace vocitor::common::ui
