#pragma once
// The program's windows and their controls by name, compared without regard to case: report windows,
// language files and scripts address them so, and no part needs to know another part's window class.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vocitor::workbench {

class WindowRegistry
{
public:
    /// Registers a window under its objectName; a later window of the same name replaces it.
    void add(QObject* window);
    /// The window of that name, or nullptr (also once it is gone).
    QObject* window(const QString& name) const;
    /// A control of a window by objectName, searched through all its descendants; nullptr when none.
    QObject* control(const QString& windowName, const QString& controlName) const;
    template <class T> T* control(const QString& windowName, const QString& controlName) const
    {
        return qobject_cast<T*>(control(windowName, controlName));
    }
    /// The names of the registered windows that still exist.
    QStringList names() const;

private:
    QHash<QString, QPointer<QObject>> m_windows; ///< by lower-cased name
};

} // namespace vocitor::workbench
