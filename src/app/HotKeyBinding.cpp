/*
 * Connects GlobalHotKeys to HotKeyActions and keeps an application-wide QShortcut for the stop
 * key. apply registers everything again from the preferences each time it is called.
 */
#include "app/HotKeyBinding.h"

#include "app/GlobalHotKeys.h"
#include "app/HotKeyActions.h"
#include "app/TForm1.h"
#include "app/core/HotKeys.h"

#include <QShortcut>

namespace vocitor::app {

HotKeyBinding::HotKeyBinding(TForm1& form)
    : QObject(&form), m_form(form), m_keys(std::make_unique<GlobalHotKeys>()),
      m_actions(std::make_unique<HotKeyActions>(form.workbench(), false))
{
    connect(m_keys.get(), &GlobalHotKeys::activated, this, [this](int id) { m_actions->run(id); });
}

HotKeyBinding::~HotKeyBinding() = default;

void HotKeyBinding::apply(const common::Prefs& prefs)
{
    m_actions->setCopySelectionFirst(prefs.GK3Advanced);
    m_keys->unregisterAll();
    // The order matters: GKName5 becomes the paste key (ids 1 and 2), and GKName4 becomes id 6,
    // the stop request.
    m_keys->registerKeys(prefs.GKName5, prefs.GKName, prefs.GKName2, prefs.GKName3, prefs.GKName4);
    const QKeySequence stopKey = toKeySequence(parseHotKey(prefs.GKName4));
    // With no stop key the shortcut is deleted, so stopShortcut returns null.
    if (stopKey.isEmpty()) {
        delete m_stop;
        m_stop = nullptr;
        return;
    }
    // The shortcut is created once, and later calls change only its key, so its connection is
    // never made twice.
    if (!m_stop) {
        m_stop = new QShortcut(&m_form);
        m_stop->setContext(Qt::ApplicationShortcut);
        connect(m_stop, &QShortcut::activated, this, [this] { m_form.runState().Basta = true; });
    }
    m_stop->setKey(stopKey);
}

void HotKeyBinding::unregisterAll()
{
    m_keys->unregisterAll();
}

} // namespace vocitor::app
