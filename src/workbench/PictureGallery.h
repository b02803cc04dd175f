#pragma once
// The pictures attached to the documents of the tabs, each anchored at a character position of its tab's
// text. Kept as records: names are files' names and may hold any character, so they are never packed into
// one string with separators.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vocitor::workbench {

struct GalleryPicture
{
    int tab = 0;  ///< tab index, 0..15
    int pos = 0;  ///< character position from 0
    QString name; ///< a bare file name
    QByteArray data;
};

class PictureGallery
{
public:
    /// Adds a picture at the end; `name` is a bare file name as documents store it.
    void add(int tab, int pos, const QString& name, const QByteArray& data);
    /// Removes every picture of the tab; returns how many there were.
    int removeTab(int tab);
    /// Gives every picture of tab `from` to tab `to`, whose own pictures are removed first.
    void moveTab(int from, int to);
    /// The tab's pictures in the order they were added.
    QList<GalleryPicture> picturesOf(int tab) const;
    const QList<GalleryPicture>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QList<GalleryPicture> m_entries;
};

} // namespace vocitor::workbench
