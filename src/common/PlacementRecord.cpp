/*
 * Reads, fits and writes window placements, each kept under the Form section as "left top width
 * height". load reads the stored text, or the default for the key, parses it and remembers the
 * text; store writes only when the composed text differs from the remembered one. fitOnScreens
 * puts a rectangle on the screen it overlaps most, or else the nearest one, shrinking and moving
 * it to lie inside.
 */
#include "common/PlacementRecord.h"

#include <algorithm>

namespace vocitor::common {

namespace {
const QString kSection = QStringLiteral("Form");
}

PlacementRecord::PlacementRecord(QString key, QString defaultText)
    : m_key(std::move(key)), m_defaultText(defaultText.isEmpty() ? defaultFor(m_key) : std::move(defaultText))
{
}

QRect PlacementRecord::parse(QStringView text, QSize screen)
{
    // Missing or unreadable numbers fall back to 0 for the position and 400 for the size. A left
    // or top more than one screen size from the origin resets to 0. Example: "5000 20" with a
    // 1920×1080 screen gives 0 20 400 400.
    const QList<QStringView> parts = text.split(u' ', Qt::SkipEmptyParts);
    const auto part = [&](int i, int fallback) {
        return i < parts.size() ? IniFile::toInt(parts[i]).value_or(fallback) : fallback;
    };
    int left = part(0, 0);
    int top = part(1, 0);
    if (left < -screen.width() || left > screen.width()) left = 0;
    if (top < -screen.height() || top > screen.height()) top = 0;
    return QRect(left, top, part(2, 400), part(3, 400));
}

namespace {

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

/// How far the rectangle's centre lies outside the area (0 inside).
qint64 distance(const QRect& rect, const QRect& area)
{
    const QPoint c = rect.center();
    const qint64 dx = c.x() < area.left()    ? area.left() - c.x()
                      : c.x() > area.right() ? c.x() - area.right()
                                             : 0;
    const qint64 dy = c.y() < area.top()      ? area.top() - c.y()
                      : c.y() > area.bottom() ? c.y() - area.bottom()
                                              : 0;
    return dx * dx + dy * dy;
}

} // namespace

QRect PlacementRecord::fitOnScreens(const QRect& frame, const QList<QRect>& screens, QSize minimum)
{
    if (screens.isEmpty()) return frame;
    // A stored size may be anything: a width of 30000 must not become a window of that size.
    const QRect rect(frame.topLeft(), QSize(std::max(frame.width(), 0), std::max(frame.height(), 0)));
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& screen : screens) {
        const qint64 o = overlap(rect, screen);
        if (o > bestOverlap) {
            bestOverlap = o;
            best = &screen;
        }
    }
    // With no overlap, the screen closest to the rectangle's centre is chosen, the earlier one on
    // ties.
    if (!best) {
        best = &screens.first();
        for (const QRect& screen : screens) {
            if (distance(rect, screen) < distance(rect, *best)) best = &screen;
        }
    }
    const QRect& area = *best;
    // The size is capped by the screen but not below the minimum, unless the screen itself is
    // smaller. Example: a 1920-wide screen and minimum 300 turn width 3000 into 1920 and width 100
    // into 300.
    const int width = std::max(std::min(rect.width(), area.width()), std::min(minimum.width(), area.width()));
    const int height =
        std::max(std::min(rect.height(), area.height()), std::min(minimum.height(), area.height()));
    // Moves the window just enough to keep it whole on the screen; width never exceeds the area's
    // width, so the clamp's upper bound is never below its lower bound.
    const int left = std::clamp(rect.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(rect.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect PlacementRecord::centredOn(QSize size, const QRect& area)
{
    // Integer halving; a size larger than the area gives a negative offset, so the window
    // overhangs both sides evenly.
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

QString PlacementRecord::compose(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}

QString PlacementRecord::defaultFor(QStringView key)
{
    static const QList<std::pair<QString, QString>> defaults{
        {QStringLiteral("BmkWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("FrlWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("FRWndOptions"), QStringLiteral("0 0 686 360")},
        {QStringLiteral("MiniReportWndOptions1"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("MiniReportWndOptions2"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("MiniReportWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("PHWndOptions"), QStringLiteral("0 0 686 454")},
        {QStringLiteral("GrafWndOptions"), QStringLiteral("0 0 400 400")},
        {QStringLiteral("BilWndOptions"), QStringLiteral("0 0 382 348")},
    };
    // Keys match without regard to case; any other key gets 0 0 400 400.
    for (const auto& [name, text] : defaults) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) return text;
    }
    return QStringLiteral("0 0 400 400");
}

QRect PlacementRecord::load(const IniFile& ini, QSize screen)
{
    m_remembered = ini.value(kSection, m_key, m_defaultText);
    return parse(m_remembered, screen);
}

bool PlacementRecord::isStored(const IniFile& ini) const
{
    return ini.contains(kSection, m_key);
}

PlacementRecord::Stored PlacementRecord::store(PrefsFile& file, const QRect& rect)
{
    const QString text = compose(rect);
    // Comparing texts avoids rewriting the file when nothing changed since load or the last store.
    // m_remembered changes only after writeValue succeeds, so a refused write is tried again next
    // time.
    if (text == m_remembered) return Stored::Unchanged;
    if (!file.writeValue(kSection, m_key, text)) return Stored::Refused;
    m_remembered = text;
    return Stored::Saved;
}

} // namespace vocitor::common
