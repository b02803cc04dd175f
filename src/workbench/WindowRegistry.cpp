/*
 * Maps lower-cased object names to QPointer-held windows, so lookups ignore case and return
 * nullptr once a window is destroyed. Controls are found by a case-insensitive search of a
 * window's object tree.
 */
#include "workbench/WindowRegistry.h"

namespace vocitor::workbench {

namespace {

QObject* findByName(QObject* parent, const QString& name)
{
    // Every direct child is compared before any deeper level, so a direct child wins over a deeper
    // match.
    for (QObject* child : parent->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
    }
    // Below that, an earlier child's whole subtree is searched before a later child's.
    for (QObject* child : parent->children()) {
        if (QObject* found = findByName(child, name)) return found;
    }
    return nullptr;
}

} // namespace

void WindowRegistry::add(QObject* window)
{
    // Null or unnamed windows are ignored; insert replaces an entry under the same lower-cased
    // name.
    if (window && !window->objectName().isEmpty()) m_windows.insert(window->objectName().toLower(), window);
}

QObject* WindowRegistry::window(const QString& name) const
{
    // An absent name gives a null QPointer, so nullptr.
    return m_windows.value(name.toLower()).data();
}

QObject* WindowRegistry::control(const QString& windowName, const QString& controlName) const
{
    QObject* w = window(windowName);
    return w && !controlName.isEmpty() ? findByName(w, controlName) : nullptr;
}

QStringList WindowRegistry::names() const
{
    QStringList result;
    for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it)
        if (it.value()) result << it.value()->objectName();
    result.sort();
    return result;
}

} // namespace vocitor::workbench
