#pragma once
// The package file of an EPUB book: its title and author, the files it is made of (the manifest) and the
// order in which its chapters are read (the spine).

#include <QList>
#include <QString>
#include <QStringView>

namespace vocitor::documents {

class EpubPackage
{
public:
    struct Item
    {
        QString id;
        QString href;
    };

    static EpubPackage parse(QStringView opf);
    /// The package file named by META-INF/container.xml; empty when it names none.
    static QString rootFile(QStringView container);

    QString title;
    /// The creator marked as author, else the first creator.
    QString author;
    QList<Item> manifest;
    QList<QString> spine; ///< manifest ids in reading order
};

} // namespace vocitor::documents
