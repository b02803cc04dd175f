/*
 * Turns a set string into file names and paths, reads the files of one kind into lines, and weighs
 * rule lines. For ".dic" with sorting on and hashing off, each line gets a prefix of its weight
 * and running number, so a plain string sort puts heavier rules first and keeps file order among
 * equals.
 */
#include "dictionaries/DictionarySet.h"

#include "common/TextCodec.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace vocitor::dictionaries {

QStringList DictionarySetNames(const QString& set)
{
    QStringList names;
    for (const QString& name : set.split(u'|')) {
        // Names of 512 characters or more are dropped without notice.
        if (!name.isEmpty() && name.size() < 512) names.append(name);
    }
    return names;
}

bool SetNamesKind(const QString& set, const QString& kind)
{
    // A plain substring test: "x.dic.bak" counts as naming ".dic".
    return set.contains(kind, Qt::CaseInsensitive);
}

QString DictionaryPath(const QString& name, const QString& dicFolder)
{
    QString path = name;
    // Backslashes are turned into slashes before the relative test, so "sub\a.dic" resolves inside
    // dicFolder.
    path.replace(u'\\', u'/');
    if (QDir::isRelativePath(path)) path = QDir(dicFolder).filePath(path);
    return path;
}

int DicRuleWeight(QStringView line)
{
    // The key as splitKeyValue() finds it, without copying: the hashed DIC engine weighs every rule per call.
    QStringView pattern = line;
    // The first separator that occurs at all wins, not the one that comes first: in "a=b::c" the
    // pattern is "a=b".
    for (QStringView separator : {QStringView(u"\u0006"), QStringView(u"::"), QStringView(u"=")}) {
        if (const qsizetype at = line.indexOf(separator); at >= 0) {
            pattern = line.left(at);
            break;
        }
    }
    while (!pattern.isEmpty() && pattern.front().unicode() <= 0x20)
        pattern = pattern.sliced(1);
    while (!pattern.isEmpty() && pattern.back().unicode() <= 0x20)
        pattern.chop(1);
    return DicPatternWeight(pattern);
}

int DicPatternWeight(QStringView pattern)
{
    const qsizetype stars = pattern.count(u'*');
    const bool onlyBlanksAndStars = std::all_of(pattern.begin(), pattern.end(), [](QChar c) {
        return c == u'*' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    });
    // Example: "$ab*c" has size 5, less one star gives 4, less one for the "$" gives 3; "**" keeps
    // its full 2.
    qsizetype weight = pattern.size();
    if (!onlyBlanksAndStars) {
        weight -= stars;
        if (pattern.startsWith(u'$') || pattern.startsWith(u"##")) weight -= 1;
    }
    // Longer patterns would overflow the three-digit sort key and land after the short ones.
    return int(std::clamp<qsizetype>(weight, 0, 999));
}

QStringList SplitRuleLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Empty lines inside the text are kept: "a\r\n\nb" gives "a", "" and "b".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.sliced(start));
    return lines;
}

QStringList LoadDictionarySet(const QString& set, const QString& kind, const QString& dicFolder,
                              bool sortRules, bool hashed, QStringList* unreadable)
{
    const bool isDic = kind == QLatin1String(".dic");
    const bool prefixed = isDic && sortRules && !hashed;
    QStringList list;
    for (const QString& name : DictionarySetNames(set)) {
        const QString path = DictionaryPath(name, dicFolder);
        const qsizetype slash = path.lastIndexOf(u'/');
        const qsizetype dot = path.lastIndexOf(u'.');
        // The dot must come after the last slash, so a dot in a folder name is not read as the
        // extension.
        if (dot <= slash || path.sliced(dot).toLower() != kind) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (unreadable) unreadable->append(name);
            continue;
        }
        const QStringList lines = SplitRuleLines(common::TextCodec::decodeOwnFile(file.readAll()).text);
        for (const QString& line : lines) {
            if (prefixed) {
                // The number runs across all files of the set, so equal weights keep set order and
                // file order.
                const qsizetype number = list.size();
                // Example: weight 3 on the line numbered 41 gives "996" + "000000041" + the
                // separator + the line.
                list.append(QStringLiteral("%1%2")
                                .arg(999 - DicRuleWeight(line), 3, 10, QChar(u'0'))
                                .arg(number, 9, 10, QChar(u'0')) +
                            QChar(3) + line);
            } else {
                list.append(line);
            }
        }
    }
    // Unprefixed lines are sorted too, here by their own text.
    if (isDic && sortRules) std::sort(list.begin(), list.end());
    return list;
}

} // namespace vocitor::dictionaries
