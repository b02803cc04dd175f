/*
 * Builds tab labels and window captions from file names with pure string functions; TabCount and
 * StatisticsTab fix the numbering.
 */
#include "workbench/TabLogic.h"

namespace vocitor::workbench {

namespace {

// Stored names may come from another system and use "\" as separator: both count.
QString fileNamePart(const QString& path)
{
    // With no separator both searches give -1, so mid(0) returns the whole path; "C:\docs\a.txt"
    // gives "a.txt".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot is cut: "a.b.txt" gives "a.b".
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString tabLabel(int number)
{
    static const QString labels = QStringLiteral("123456789ABCDEF0");
    // Numbers outside 1..TabCount give an empty label; 10 gives "A" and 16 gives "0".
    if (number < 1 || number > TabCount) return {};
    return labels.at(number - 1);
}

QString APTitle(const QString& fileName, int index, const QString& currentCaption)
{
    // Index 15 (the statistics tab) and out-of-range indexes keep their caption.
    if (index < 0 || index >= StatisticsTab - 1) return currentCaption;
    const QString shown = withoutExtension(fileNamePart(fileName)).left(64);
    const QString separator = fileName.isEmpty() ? QString() : QStringLiteral(" - ");
    // An empty file name gives the label alone, such as "3"; otherwise, for example, "3 - notes".
    return tabLabel(index + 1) + separator + shown;
}

QString GoodMainFormCap(const QString& fileName, bool modified)
{
    QString caption = fileName.isEmpty() ? QStringLiteral("Vocitor")
                                         : QStringLiteral("Vocitor - ") + fileNamePart(fileName);
    // For example "* Vocitor - a.txt".
    if (modified) caption.prepend(QStringLiteral("* "));
    return caption;
}

} // namespace vocitor::workbench
