/*
 * Places a top-level window from a PlacementRecord and writes its place back to a PrefsFile. load
 * reads the file and either fits the stored rectangle onto the current screens or, with nothing
 * stored, centres the window on its owner and records that place in memory only. store writes
 * through the record, which reports whether anything changed. Frame margins are added before
 * fitting and taken off after, because a stored place pairs the frame's top-left with the client
 * size.
 */
#include "common/ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace vocitor::common {

WindowPlacement::WindowPlacement(QWidget* window, QString key, PrefsFile* file, QString defaultText)
    : QObject(window), m_window(window), m_file(file), m_record(std::move(key), std::move(defaultText))
{
}

QSize WindowPlacement::screenSize() const
{
    // Falls back to the primary screen and, with no screen at all, to 800 by 600.
    QScreen* screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(800, 600);
}

namespace {

/// The frame around the window's own area; nothing is known before the window manager has framed it.
QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && handle ? handle->frameMargins() : QMargins();
}

} // namespace

QList<QRect> WindowPlacement::screenAreas()
{
    QList<QRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) areas << screen->availableGeometry();
    }
    return areas;
}

void WindowPlacement::placeOnScreens(QWidget* window, const QRect& stored)
{
    const QMargins frame = frameMargins(window);
    // The frame's total width and height, zero before the window is framed.
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The smallest outer size the fitting may shrink to: the larger of size hint and minimum size,
    // plus the frame.
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()) + extra;
    const QRect outer =
        PlacementRecord::fitOnScreens(QRect(stored.topLeft(), stored.size() + extra), screenAreas(), minimum);
    // move() places the frame, as pos() reports it; resize() sizes the window's own area.
    window->resize(outer.size() - extra);
    window->move(outer.topLeft());
}

void WindowPlacement::placeCentred(QWidget* window, QSize size, const QWidget* owner)
{
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize outer = size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    placeOnScreens(window, QRect(PlacementRecord::centredOn(outer, area).topLeft(), size));
}

void WindowPlacement::load()
{
    if (!m_window) return;
    const IniFile ini = m_file ? m_file->read() : IniFile();
    const QRect rect = m_record.load(ini, screenSize());
    if (m_record.isStored(ini)) {
        placeOnScreens(m_window, rect);
    } else {
        // The owner is the top-level window holding the parent; a window without a parent centres
        // on the primary screen.
        const QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        placeCentred(m_window, rect.size(), owner);
        // Placed by the program, not by the user: nothing to store until the window is moved.
        m_record.remember(QRect(m_window->pos(), m_window->size()));
    }
}

PlacementRecord::Stored WindowPlacement::store()
{
    // Nothing is written without a window or a file.
    if (!m_window || !m_file) return PlacementRecord::Stored::Unchanged;
    return m_record.store(*m_file, QRect(m_window->pos(), m_window->size()));
}

void WindowPlacement::storeOnEnter(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Every Enter on any watched widget stores and reports; the event still goes on to the base
    // filter.
    if (event->type() == QEvent::Enter) emit placementStored(store());
    return QObject::eventFilter(watched, event);
}

} // namespace vocitor::common
