#pragma once
// Puts a secondary window where it was last time and remembers where the user leaves it.
// The place is stored when the mouse enters the window (or its main list), not on every move.

#include "common/PlacementRecord.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vocitor::common {

class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    /// `file` must outlive this object. An empty `defaultText` takes the key's own default.
    WindowPlacement(QWidget* window, QString key, PrefsFile* file, QString defaultText = {});

    /// Reads the key and moves and resizes the window; call when it is about to be shown.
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
