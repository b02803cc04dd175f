#pragma once
// The remembered place and size of one secondary window: "left top width height" under its key in
// section Form of the settings file. It is written only when it changed since it was last read or
// written, so that a window moved away from the mouse does not rewrite the file on every visit.

#include "common/PrefsFile.h"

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

    /// Reads the key (its default when missing) and remembers the text as read.
    QRect load(const IniFile& ini, QSize screen);
    /// Writes the rectangle when its text differs from the remembered one; Refused when the settings
    /// file may not be written now (the text is then not remembered, so a later call tries again).
    Stored store(PrefsFile& file, const QRect& rect);

private:
    QString m_key;
    QString m_defaultText;
    QString m_remembered;
};

} // namespace vocitor::common
