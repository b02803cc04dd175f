/*
 * Runs the Qt print dialog on the given printer, which keeps what the user chooses; on the
 * offscreen and minimal platforms choose returns false at once, as if cancelled.
 */
#include "documents/ui/PrintSetup.h"

#include <QGuiApplication>
#include <QPrintDialog>

namespace vocitor::documents {

PrintSetup::~PrintSetup() = default;

bool PrintDialogSetup::choose(QPrinter& printer, QWidget* parent)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vocitor::documents
