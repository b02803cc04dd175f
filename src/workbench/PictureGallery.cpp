/*
 * Keeps every picture in one list in insertion order; each operation filters or rewrites entries
 * by their tab index.
 */
#include "workbench/PictureGallery.h"

namespace vocitor::workbench {

void PictureGallery::add(int tab, int pos, const QString& name, const QByteArray& data)
{
    m_entries << GalleryPicture{tab, pos, name, data};
}

int PictureGallery::removeTab(int tab)
{
    return int(m_entries.removeIf([tab](const GalleryPicture& p) { return p.tab == tab; }));
}

void PictureGallery::moveTab(int from, int to)
{
    if (from == to) return;
    // Clearing the target first keeps tab `to` from holding its old pictures together with the
    // moved ones.
    removeTab(to);
    for (GalleryPicture& p : m_entries)
        if (p.tab == from) p.tab = to;
}

QList<GalleryPicture> PictureGallery::picturesOf(int tab) const
{
    QList<GalleryPicture> pictures;
    for (const GalleryPicture& p : m_entries)
        if (p.tab == tab) pictures << p;
    return pictures;
}

} // namespace vocitor::workbench
