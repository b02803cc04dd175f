#pragma once
// The remembered place and size of one secondary window: "left top width height" under its key in
// section Form of the settings file. It is written only when it changed since it was last read or
// written, so that a window moved away from the mouse does not rewrite the file on every visit.

#include "common/PrefsFile.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace vocitor::common {

class PlacementRecord
{
public:
    enum class Stored { Unchanged, Saved, Refused };

    /// An empty `defaultText` takes the key's own default (see defaultFor).
    explicit PlacementRecord(QString key, QString defaultText = {});

    const QString& key() const { return m_key; }
    /// The text last read or written.
    const QString& remembered() const { return m_remembered; }

    /// Left and top default to 0, width and height to 400 where a part is missing or not a number.
    /// A left edge beyond the screen width either way becomes 0, and so does such a top edge.
    static QRect parse(QStringView text, QSize screen);
    static QString compose(const QRect& rect);
    /// The default text of the known window keys ("0 0 400 400" for others).
    static QString defaultFor(QStringView key);

    /// Where a window goes on the screens, given as their available areas. `frame` is the window's outer
    /// rectangle. The window goes to the screen it overlaps most, or, overlapping none, to the screen
    /// nearest to it; it is cut to that screen's size (but not below `minimum`) and moved so that it lies
    /// wholly on it. With no screen the rectangle is returned as it is.
    static QRect fitOnScreens(const QRect& frame, const QList<QRect>& screens, QSize minimum = {});
    /// A rectangle of `size` centred on `area` (it may reach beyond the area: fit it on the screens after).
    static QRect centredOn(QSize size, const QRect& area);

    /// Reads the key (its default when missing) and remembers the text as read.
    QRect load(const IniFile& ini, QSize screen);
    /// Whether the settings hold a place for this window.
    bool isStored(const IniFile& ini) const;
    /// Takes `rect` as the remembered place, as if it had been read (a window placed by the program, not
    /// by the user, is then not written until it is moved).
    void remember(const QRect& rect) { m_remembered = compose(rect); }
    /// Writes the rectangle when its text differs from the remembered one; Refused when the settings
    /// file may not be written now (the text is then not remembered, so a later call tries again).
    Stored store(PrefsFile& file, const QRect& rect);

private:
    QString m_key;
    QString m_defaultText;
    QString m_remembered;
};

} // namespace vocitor::common
