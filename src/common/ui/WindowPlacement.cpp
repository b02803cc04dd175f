#include "common/ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace vocitor::common {

WindowPlacement::WindowPlacement(QWidget* window, QString key, PrefsFile* file, QString defaultText)
    : QObject(window), m_window(window), m_file(file), m_record(std::move(key), std::move(defaultText))
{
}

QSize WindowPlacement::screenSize() const
{
    QScreen* screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(800, 600);
}

void WindowPlacement::load()
{
    if (!m_window)
        return;
    const QRect rect = m_record.load(m_file->read(), screenSize());
    // The stored left and top are those of the frame, as pos() reports them.
    m_window->move(rect.topLeft());
    m_window->resize(rect.size());
}

PlacementRecord::Stored WindowPlacement::store()
{
    if (!m_window)
        return PlacementRecord::Stored::Unchanged;
    return m_record.store(*m_file, QRect(m_window->pos(), m_window->size()));
}

void WindowPlacement::storeOnEnter(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        emit placementStored(store());
    return QObject::eventFilter(watched, event);
}

} // namespace vocitor::common
