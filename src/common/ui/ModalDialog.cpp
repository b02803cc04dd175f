/*
 * Drives a QDialog from one answer line instead of a user. runModal asks the current Interaction
 * for a line keyed by the dialog's objectName; with none it falls back to exec, otherwise it shows
 * the dialog off screen and hands the line to applyDialogAnswer. That splits the line with
 * answerItems and routes each name=value item through setControl, which picks its action by the
 * control's Qt class. The last bare item is the button to press. Problems do not stop the run:
 * they are collected, prefixed with the dialog's name and returned one per line.
 */
#include "common/ui/ModalDialog.h"

#include "common/Interaction.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <cstdio>

namespace vocitor::common::ui {

namespace {

/// The items of an answer line: ";" separates them, ";;" is a ";" inside one.
QStringList answerItems(const QString& answer)
{
    // Example: "x=a;;b;OK" yields "x=a;b" and "OK". In a run of three ";" the first pair is read
    // as a literal ";" and the third one separates.
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (answer[i] == u';') {
            if (i + 1 < answer.size() && answer[i + 1] == u';') {
                item += u';';
                ++i;
                continue;
            }
            items << item.trimmed();
            item.clear();
        } else {
            item += answer[i];
        }
    }
    // The text after the last separator is still an item.
    items << item.trimmed();
    // Drops items that were empty or only spaces after trimming, so a trailing ";" or ";;;"
    // between items adds nothing.
    items.removeAll(QString());
    return items;
}

// Matching ignores case, so "YES" and "Off" work; any other word gives no value, and setControl
// reports it as not fitting.
std::optional<bool> truthValue(const QString& value)
{
    static const QStringList yes = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes"),
                                    QStringLiteral("on")};
    static const QStringList no = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                   QStringLiteral("off")};
    if (yes.contains(value, Qt::CaseInsensitive)) return true;
    if (no.contains(value, Qt::CaseInsensitive)) return false;
    return std::nullopt;
}

/// Sets one control; an empty text when it worked, else what went wrong.
QString setControl(QWidget& control, const QString& value)
{
    // Built up front because several branches below return the same message.
    const QString unusable = QStringLiteral("\"%1\" does not fit %2").arg(value, control.objectName());
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->setText(value);
        // Controls react to what a user types; setText alone would not tell them.
        emit edit->textEdited(value);
        return {};
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&control)) {
        edit->setPlainText(value);
        return {};
    }
    if (auto* edit = qobject_cast<QTextEdit*>(&control)) {
        edit->setPlainText(value);
        return {};
    }
    // Push buttons that are not checkable fall through every branch to the "cannot be set"
    // message.
    if (auto* button = qobject_cast<QAbstractButton*>(&control); button && button->isCheckable()) {
        const std::optional<bool> checked = truthValue(value);
        if (!checked) return unusable;
        // click() rather than setChecked, so clicked and toggled reach their slots as if a user
        // had clicked; nothing happens when the state already matches.
        if (button->isChecked() != *checked) button->click();
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // Exact and case-sensitive: "utf-8" does not select an item "UTF-8".
        const int index = combo->findText(value, Qt::MatchExactly);
        if (index >= 0) {
            combo->setCurrentIndex(index);
            // setCurrentIndex alone does not emit activated, the signal for a user's choice.
            emit combo->activated(index);
            return {};
        }
        // A non-editable combo cannot take a text that is not one of its items.
        if (!combo->isEditable()) return unusable;
        combo->setEditText(value);
        return {};
    }
    if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
        bool ok = false;
        // Decimal integer only: "3.5" or "" fail. A number outside the box's range is clamped by
        // setValue, not reported.
        const int number = value.toInt(&ok);
        if (!ok) return unusable;
        spin->setValue(number);
        return {};
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(&control)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) return unusable;
        spin->setValue(number);
        return {};
    }
    if (auto* list = qobject_cast<QListWidget*>(&control)) {
        // Whether the list is checkable is judged by its first row alone; an empty list is treated
        // as not checkable.
        const bool checkable = list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
        if (!checkable) {
            const QList<QListWidgetItem*> found = list->findItems(value, Qt::MatchExactly);
            if (found.isEmpty()) return unusable;
            list->setCurrentItem(found.first());
            return {};
        }
        QList<int> rows;
        // Example: "0|2" on a four-row list checks rows 0 and 2 and unchecks 1 and 3. A value with
        // no numbers unchecks every row.
        for (const QString& part : value.split(u'|', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int row = part.trimmed().toInt(&ok);
            // One bad part rejects the whole value before any row is touched.
            if (!ok || row < 0 || row >= list->count()) return unusable;
            rows << row;
        }
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
        return {};
    }
    return QStringLiteral("%1 cannot be set").arg(control.objectName());
}

// Searches all descendants and returns the first push button marked default, or null when there is
// none.
QAbstractButton* defaultButton(QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault()) return button;
    return nullptr;
}

} // namespace

QString applyDialogAnswer(QDialog& dialog, const QString& answer)
{
    QStringList problems;
    QString pressed;
    for (const QString& item : answerItems(answer)) {
        // Splits at the first "=", so a value may itself contain "=".
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0) {
            pressed = item;
            continue;
        }
        const QString name = item.left(equals).trimmed();
        // Searches all descendants by objectName and takes the first match.
        auto* control = dialog.findChild<QWidget*>(name);
        const QString problem = control ? setControl(*control, item.mid(equals + 1).trimmed())
                                        : QStringLiteral("no control %1").arg(name);
        if (!problem.isEmpty()) problems << problem;
    }

    bool finished = false;
    // Tells whether the click closed the dialog. The lambda holds a reference to a local, so it is
    // disconnected below before the function returns.
    const auto connection = QObject::connect(&dialog, &QDialog::finished, &dialog, [&] { finished = true; });
    QAbstractButton* button =
        pressed.isEmpty() ? defaultButton(dialog) : dialog.findChild<QAbstractButton*>(pressed);
    if (!button && !pressed.isEmpty()) problems << QStringLiteral("no button %1").arg(pressed);
    if (button) button->click();
    // Whatever happened above, the dialog leaves here closed, rejected when nothing else closed
    // it.
    if (!finished) dialog.reject();
    QObject::disconnect(connection);

    for (QString& problem : problems)
        problem = QStringLiteral("%1: %2").arg(dialog.objectName(), problem);
    return problems.join(u'\n');
}

int runModal(QDialog& dialog)
{
    // No answer means a person is at the screen: the dialog runs as usual.
    const std::optional<QString> answer = Interaction::instance().programDialog(dialog.objectName());
    if (!answer) return dialog.exec();

    // What the dialog does when it is shown happens, but nothing reaches the screen.
    dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
    // Shown so that show-time handlers fill the dialog before the answer is applied.
    dialog.show();
    // An empty line closes the dialog rejected without touching any control.
    if (answer->isEmpty()) {
        dialog.reject();
    } else {
        const QString problems = applyDialogAnswer(dialog, *answer);
        if (!problems.isEmpty()) {
            // Problems are only printed; the dialog's result is still returned.
            const QByteArray bytes = problems.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        }
    }
    // Hidden and the attribute cleared, so a later exec of the same dialog reaches the screen.
    dialog.hide();
    dialog.setAttribute(Qt::WA_DontShowOnScreen, false);
    return dialog.result();
}

} // namespace vocitor::common::ui
