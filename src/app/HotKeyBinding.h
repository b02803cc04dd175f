#pragma once
// The five global hot keys and the in-window stop key, bound to their work from the settings: at start and
// again whenever the preferences change them.

#include "common/Prefs.h"

#include <QObject>

#include <memory>

class QShortcut;

namespace vocitor::app {

class GlobalHotKeys;
class HotKeyActions;
class TForm1;

class HotKeyBinding : public QObject
{
    Q_OBJECT
public:
    explicit HotKeyBinding(TForm1& form);
    ~HotKeyBinding() override;

    /// Registers the keys named by the settings in place of those registered before; the clipboard key
    /// copies another program's selection first when GK3Advanced is on. The stop key (GKName4) also works
    /// inside the program's own windows, on every platform.
    void apply(const common::Prefs& prefs);
    /// Gives the global keys back to the system.
    void unregisterAll();

    /// The in-window stop key; nullptr while the settings name none.
    QShortcut* stopShortcut() const { return m_stop; }

private:
    TForm1& m_form;
    std::unique_ptr<GlobalHotKeys> m_keys;
    std::unique_ptr<HotKeyActions> m_actions;
    QShortcut* m_stop = nullptr;
};

} // namespace vocitor::app
