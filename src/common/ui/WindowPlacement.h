#pragma once
// Puts windows on the screens: the main window and the secondary windows where they were last time,
// moved onto a screen when the stored place is on none, and centred (a secondary window on its owner)
// when nothing is stored. A secondary window's place is stored when the mouse enters the window (or its
// main list), not on every move.

#include "common/PlacementRecord.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vocitor::common {

class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    /// `file` must outlive this object; without one the window is centred and its place not kept. An empty
    /// `defaultText` takes the key's own default.
    WindowPlacement(QWidget* window, QString key, PrefsFile* file, QString defaultText = {});

    /// The available areas (without panels and docks) of the screens, the primary screen first.
    static QList<QRect> screenAreas();
    /// Moves and resizes a top-level window to a stored place: `stored` holds the frame's left and top and
    /// the window's own (client) size. The place is fitted onto the screens.
    static void placeOnScreens(QWidget* window, const QRect& stored);
    /// Centres a window of (client) `size` on `owner` when it is shown, else on the primary screen's
    /// available area, fitted onto the screens.
    static void placeCentred(QWidget* window, QSize size, const QWidget* owner = nullptr);

    /// Reads the key and moves and resizes the window; call when it is about to be shown. With no stored
    /// place the window is centred on the window that owns it, at the key's default size.
    void load();
    /// Stores the window's place when it changed since the last load or store.
    PlacementRecord::Stored store();
    /// Stores whenever the mouse enters `widget` (the window itself when it is the window).
    void storeOnEnter(QWidget* widget);

    const PlacementRecord& record() const { return m_record; }

signals:
    /// After a store triggered by the mouse: the window shows or clears its "saved" hint.
    void placementStored(vocitor::common::PlacementRecord::Stored result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize screenSize() const;

    QPointer<QWidget> m_window;
    PrefsFile* m_file;
    PlacementRecord m_record;
};

} // namespace vocitor::common
