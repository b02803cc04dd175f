/*
 * Decides, per command id, whether a command may run, and runs it. isEnabled checks in order: an
 * attached handler, the controllers' unavailable set, a selection for cut, copy and delete, the
 * active tab's file type for formatting commands, and finally the run state's rule. Each setter
 * changes its state only on a real change and then emits statesChanged. Changes in the run state
 * and the workspace are passed on the same way, so windows re-read enabled, checked and caption
 * states. run goes through isEnabled, announces triggered, then calls the handler under
 * runGuarded.
 */
#include "workbench/CommandRegistry.h"

#include "workbench/RunState.h"
#include "workbench/Workspace.h"

#include <QFileInfo>

#include <new>

namespace vocitor::workbench {

namespace {

bool needsSelection(const QString& id)
{
    return id == QLatin1String("EditCut") || id == QLatin1String("EditCopy") ||
           id == QLatin1String("EditDelete");
}

/// Commands that format characters or paragraphs: only a rich document keeps what they do.
bool formatsText(const QString& id)
{
    static const QSet<QString> ids{QStringLiteral("ABold"),      QStringLiteral("AItalic"),
                                   QStringLiteral("AUnderline"), QStringLiteral("AStrikeout"),
                                   QStringLiteral("AJustLeft"),  QStringLiteral("AJustCenter"),
                                   QStringLiteral("AJustRight"), QStringLiteral("AJustify"),
                                   QStringLiteral("ABullet"),    QStringLiteral("AInsertTable")};
    return ids.contains(id);
}

// An empty name is a tab not saved yet and keeps formatting. Otherwise only the last suffix
// counts, case-insensitively: "Notes.RTF" keeps it, while "notes.txt" or a name with no suffix
// does not.
bool keepsFormatting(const QString& fileName)
{
    if (fileName.isEmpty()) return true;
    const QString extension = QFileInfo(fileName).suffix();
    return extension.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("vok"), Qt::CaseInsensitive) == 0;
}

} // namespace

CommandRegistry::CommandRegistry(RunState& run, QObject* parent) : QObject(parent), m_run(run)
{
    // Any run state change may alter what commandRule answers, so it is forwarded as
    // statesChanged.
    connect(&m_run, &RunState::changed, this, &CommandRegistry::statesChanged);
}

CommandRegistry::CommandRegistry(RunState& run, const Workspace& workspace, QObject* parent)
    : CommandRegistry(run, parent)
{
    m_workspace = &workspace;
    // A tab switch or a replaced document can change the active file name, which the formatting
    // commands' enabled state depends on.
    connect(&workspace, &Workspace::activeChanged, this, &CommandRegistry::statesChanged);
    connect(&workspace, &Workspace::documentReplaced, this, &CommandRegistry::statesChanged);
}

void CommandRegistry::setHandler(const QString& id, std::function<void()> handler)
{
    m_handlers.insert(id, std::move(handler));
    emit statesChanged();
}

bool CommandRegistry::run(const QString& id)
{
    if (!isEnabled(id)) return false;
    emit triggered(id);
    // The handler may replace itself while it runs: it runs from a copy.
    const std::function<void()> handler = m_handlers.value(id);
    return runGuarded(handler);
}

bool CommandRegistry::runGuarded(const std::function<void()>& work)
{
    // Only std::bad_alloc is caught; any other exception passes through runGuarded and run
    // unchanged.
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        emit outOfMemory();
        return false;
    }
}

bool CommandRegistry::isEnabled(const QString& id) const
{
    if (!m_handlers.contains(id) || m_unavailable.contains(id)) return false;
    if (needsSelection(id) && !m_hasSelection) return false;
    // Runs after the cheaper checks, so an id without a handler or marked unavailable is rejected
    // before the active tab's stored file name is looked up.
    if (m_workspace && formatsText(id) && !keepsFormatting(m_workspace->FNames[m_workspace->activeNumber()]))
        return false;
    // The run state can veto or allow a command; when it has no rule for the id (an empty
    // optional), the command is enabled.
    return m_run.commandRule(id).value_or(true);
}

void CommandRegistry::setAvailable(const QString& id, bool available)
{
    // The set already matches the request: for example, available=true and the id is absent. Then
    // nothing changes and no signal is emitted.
    if (available == !m_unavailable.contains(id)) return;
    if (available)
        m_unavailable.remove(id);
    else
        m_unavailable.insert(id);
    emit statesChanged();
}

void CommandRegistry::setSelection(bool hasSelection)
{
    if (hasSelection == m_hasSelection) return;
    m_hasSelection = hasSelection;
    emit statesChanged();
}

void CommandRegistry::setChecked(const QString& id, bool checked)
{
    if (checked == m_checked.contains(id)) return;
    if (checked)
        m_checked.insert(id);
    else
        m_checked.remove(id);
    emit statesChanged();
}

QString CommandRegistry::caption(const QString& id) const
{
    // A controller's caption overrides the table's; an id known to neither yields an empty string.
    if (const auto it = m_captions.constFind(id); it != m_captions.constEnd()) return *it;
    const CommandRow* row = findCommand(id);
    return row ? QString::fromUtf8(row->caption) : QString();
}

void CommandRegistry::setCaption(const QString& id, const QString& caption)
{
    // Compares with the caption shown now, so setting a command to the table's own text while it
    // has no override stores nothing and emits nothing.
    if (this->caption(id) == caption) return;
    m_captions.insert(id, caption);
    emit statesChanged();
}

} // namespace vocitor::workbench
