/*
 * Grabs system-wide keys on X11 and turns their presses into the activated signal, carrying the id
 * given when the key was registered. For each stored key text, registerKeys calls grab, which
 * turns the key into an X keysym and then into a keycode of the current keyboard mapping. It then
 * grabs that keycode on the root window under each combination of the Lock and Mod2 masks and
 * keeps every accepted grab in m_grabs. nativeEventFilter matches key presses against that list,
 * and unregisterAll releases the grabs it holds. Without the xcb header, or under another platform
 * plugin, nothing is grabbed and every call reports no key.
 */
#include "app/GlobalHotKeys.h"

#include <QGuiApplication>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VOCITOR_HAVE_XCB 1
#endif

namespace vocitor::app {

namespace {

#ifdef VOCITOR_HAVE_XCB
xcb_connection_t* x11Connection()
{
    // Under any platform plugin other than xcb there is no X connection, so callers get null.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    // The root window of the first screen the server lists.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

/// The X key symbol of a stored key code.
quint32 keysymFor(int key)
{
    // Stored codes 112 to 123 map in order onto the X function-key symbols, so 113 (F2) gives
    // 0xffbe + 1.
    if (key >= 112 && key <= 123) return 0xffbe + quint32(key - 112); // F1..F12
    switch (key) {
    case 32:
        return 0x20; // space
    case 19:
        return 0xff13; // Pause/Break
    case 37:
        return 0xff51; // Left
    case 38:
        return 0xff52; // Up
    case 39:
        return 0xff53; // Right
    case 40:
        return 0xff54; // Down
    case KeypadPlus:
        return 0xffab;
    case MainPlus:
        return 0x3d; // the "=+" key of the main keyboard
    default:
        break;
    }
    // Letters are stored upper case, but X names letter keys by their lower-case keysym, so 'Q'
    // gives 'q'. Digits are the same in both, and any other code gives 0.
    if (key >= 'A' && key <= 'Z') return quint32(key - 'A' + 'a');
    if (key >= '0' && key <= '9') return quint32(key);
    return 0;
}

quint8 keycodeFor(xcb_connection_t* c, quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The whole keycode range is fetched in one request. The reply lists keysyms_per_keycode
    // symbols for each keycode in turn, so keycode min_keycode + i starts at index i * per.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count));
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(c, cookie, nullptr);
    // A failed request means no keycode, and 0 makes grab refuse the key.
    if (!reply) return 0;
    quint8 found = 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < per; ++j)
            if (syms[i * per + j] == keysym) {
                // The first keycode that carries the symbol at any level is chosen.
                found = quint8(setup->min_keycode + i);
                break;
            }
    // xcb allocates the reply with malloc, and the caller frees it.
    free(reply);
    return found;
}

quint16 x11Modifiers(int stored)
{
    quint16 m = 0;
    // Stored bit 1 becomes Mod1, bit 2 Control and bit 4 Shift; for example, a stored 6 gives
    // Control | Shift.
    if (stored & 1) m |= XCB_MOD_MASK_1;
    if (stored & 2) m |= XCB_MOD_MASK_CONTROL;
    if (stored & 4) m |= XCB_MOD_MASK_SHIFT;
    return m;
}

// Num Lock and Caps Lock must not stop a hot key from working.
constexpr quint16 IgnoredMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
#endif

} // namespace

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent)
{
#ifdef VOCITOR_HAVE_XCB
    // The filter is installed only when there is an X connection, so on other platforms no native
    // events are inspected.
    m_x11 = x11Connection() != nullptr;
    if (m_x11) QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

GlobalHotKeys::~GlobalHotKeys()
{
    unregisterAll();
}

int GlobalHotKeys::registerKeys(const QString& paste, const QString& pauseResume, const QString& stopStart,
                                const QString& clipboard, const QString& cancel)
{
    // Earlier grabs are released first, so a repeated call replaces the set instead of adding to
    // it.
    unregisterAll();
    int accepted = 0;
    const HotKey pasteKey = parseHotKey(paste);
    // A paste key of PlusKey is grabbed twice, the keypad plus as id 1 and the main-keyboard key
    // as id 2, both with stored modifier 2 (Control). HotKeyActions treats both ids as paste, so
    // up to six grabs can be accepted.
    if (pasteKey.key == PlusKey) {
        accepted += grab(1, HotKey{2, KeypadPlus});
        accepted += grab(2, HotKey{2, MainPlus});
    } else {
        accepted += grab(1, pasteKey);
    }
    // The other four keys follow in argument order as ids 3 to 6, the numbering that
    // HotKeyActions::run switches on.
    int id = 3;
    for (const QString* text : {&pauseResume, &stopStart, &clipboard, &cancel})
        accepted += grab(id++, parseHotKey(*text));
    return accepted;
}

bool GlobalHotKeys::grab(int id, const HotKey& key)
{
    // An unusable key, or no X connection, counts as not accepted.
    if (!key.usable() || !m_x11) return false;
#ifdef VOCITOR_HAVE_XCB
    xcb_connection_t* c = x11Connection();
    const quint8 keycode = keycodeFor(c, keysymFor(key.key));
    if (!keycode) return false;
    const quint16 mods = x11Modifiers(key.modifiers);
    bool ok = true;
    // X matches the modifier state exactly, so the key is grabbed four times, with and without
    // Lock and Mod2. The key is recorded only when none of the four grabs is refused.
    for (quint16 extra : IgnoredMasks) {
        auto cookie = xcb_grab_key_checked(c, 1, rootWindow(c), mods | extra, keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        // A checked request waits for the server's answer, so a refusal is known here instead of
        // arriving later as an event.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            ok = false; // held by another program
            free(error);
        }
    }
    if (ok) m_grabs.append(Grab{id, key, keycode, mods});
    return ok;
#else
    Q_UNUSED(id);
    return false;
#endif
}

void GlobalHotKeys::unregisterAll()
{
#ifdef VOCITOR_HAVE_XCB
    // Each grab is released in the same four mask variants it was taken with. The flush sends the
    // requests at once.
    if (xcb_connection_t* c = x11Connection()) {
        for (const Grab& g : std::as_const(m_grabs))
            for (quint16 extra : IgnoredMasks)
                xcb_ungrab_key(c, g.keycode, rootWindow(c), g.modifiers | extra);
        xcb_flush(c);
    }
#endif
    // The list is cleared even without a connection, so the filter stops matching.
    m_grabs.clear();
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
#ifdef VOCITOR_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; masking it lets those presses match as
    // well.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Only Mod1, Control and Shift are kept, so a press with Caps Lock or Num Lock on matches the
    // grab made without them.
    const quint16 state = press->state & (XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    bool matched = false;
    for (const Grab& g : std::as_const(m_grabs))
        if (g.keycode == press->detail && g.modifiers == state) {
            // Every matching entry emits its own signal.
            emit activated(g.id);
            matched = true;
        }
    // Returning true consumes the press, so Qt does not deliver it any further.
    return matched;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

} // namespace vocitor::app
