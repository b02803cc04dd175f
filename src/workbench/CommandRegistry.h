#pragma once
// The program's commands at run time: the rows of the command table, the handlers the controllers
// attach by id, and whether each command is enabled now. That is decided here and nowhere else, from
// the handler, the controller's own condition, the selection and the run state. Windows show the
// commands; parts of the program run each other's commands by id.

#include "workbench/commands/CommandTable.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

namespace vocitor::workbench {

class RunState;
class Workspace;

class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CommandRegistry(RunState& run, QObject* parent = nullptr);
    /// With the tabs: character and paragraph formatting is enabled only where the active tab's document can
    /// keep it (an .rtf or .vok file, or a tab not saved yet).
    CommandRegistry(RunState& run, const Workspace& workspace, QObject* parent = nullptr);

    /// Attaches the work of a command (replacing an earlier one).
    void setHandler(const QString& id, std::function<void()> handler);
    bool hasHandler(const QString& id) const { return m_handlers.contains(id); }

    /// Runs a command as a menu item, key or tool button would: nothing happens when it is disabled.
    /// True when it ran. When memory runs out in the work, outOfMemory() is announced instead of the
    /// process ending; false then.
    bool run(const QString& id);
    /// Runs a part of a command's work the same way: false, with outOfMemory() announced, when memory ran
    /// out in it (an engine given a text and dictionary too large).
    bool runGuarded(const std::function<void()>& work);

    /// Whether the command can run now.
    bool isEnabled(const QString& id) const;
    /// A controller's own condition for its command (a tab to move, a table to show); true by default.
    void setAvailable(const QString& id, bool available);
    /// Whether the active editor has a selection (cut, copy and delete need one).
    void setSelection(bool hasSelection);

    bool isChecked(const QString& id) const { return m_checked.contains(id); }
    void setChecked(const QString& id, bool checked);
    /// The caption shown for a command: the table's, or the one a controller gave it.
    QString caption(const QString& id) const;
    void setCaption(const QString& id, const QString& caption);

signals:
    /// A command is about to run.
    void triggered(const QString& id);
    /// Enabled, checked or caption of one or more commands may have changed.
    void statesChanged();
    void outOfMemory();

private:
    RunState& m_run;
    const Workspace* m_workspace = nullptr;
    QHash<QString, std::function<void()>> m_handlers;
    QSet<QString> m_unavailable;
    QSet<QString> m_checked;
    QHash<QString, QString> m_captions;
    bool m_hasSelection = false;
};

} // namespace vocitor::workbench
