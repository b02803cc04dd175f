#pragma once
// System-wide hot keys. On X11 each key is grabbed on the root window; elsewhere there are none
// (the in-window shortcuts still work). A key another program holds is simply not available.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QVector>

#include "app/core/HotKeys.h"

namespace vocitor::app {

class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    /// Registers the five keys: paste (ids 1 and 2 for "Plus"), then ids 3..6 for the other four texts.
    /// Returns how many grabs the system accepted.
    int registerKeys(const QString& paste, const QString& pauseResume, const QString& stopStart,
                     const QString& clipboard, const QString& cancel);
    void unregisterAll();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    /// A registered key was pressed: the ids of every entry it matches, one signal each.
    void activated(int id);

private:
    struct Grab
    {
        int id;
        HotKey key;
        quint8 keycode;
        quint16 modifiers;
    };
    bool grab(int id, const HotKey& key);

    QVector<Grab> m_grabs;
    bool m_x11 = false;
};

} // namespace vocitor::app
