/*
 * Lists the dictionary files of a folder grouped by kind in a fixed order, and keeps the per-voice
 * map as an ordered list of voice and set pairs. The map is read from and written back to a single
 * string of "||"-joined lines. Every change goes through setSet, so a voice has at most one line.
 */
#include "dictionaries/DictionaryFolder.h"

#include "dictionaries/DictionarySet.h"

#include <QDir>
#include <QFileInfo>

namespace vocitor::dictionaries {

namespace {

// The order of this list is the order of the groups in the listing.
const QStringList kPanelOrder{QStringLiteral("orfo"), QStringLiteral("hmg"), QStringLiteral("rex"),
                              QStringLiteral("dic")};

} // namespace

bool IsDictionaryFile(const QString& name)
{
    return kPanelOrder.contains(QFileInfo(name).suffix().toLower());
}

QStringList ListDictionaryFiles(const QString& folder)
{
    // NoSort, because each group is sorted on its own below.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList ordered;
    for (const QString& kind : kPanelOrder) {
        QStringList group;
        for (const QString& f : files)
            if (QFileInfo(f).suffix().toLower() == kind) group << f;
        std::sort(group.begin(), group.end(), [](const QString& a, const QString& b) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            // Names equal without regard to case are ordered by a case-sensitive compare, so the
            // result does not depend on the order the folder returned.
            return c != 0 ? c < 0 : a < b;
        });
        ordered << group;
    }
    return ordered;
}

VoiceSetMap VoiceSetMap::fromStored(const QString& stored, QString* legacySet)
{
    VoiceSetMap map;
    if (!stored.contains(u'=')) {
        if (legacySet) *legacySet = stored;
        return map;
    }
    for (const QString& line : stored.split(QStringLiteral("||"))) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no "=" or an empty voice are skipped; a voice met twice keeps its first
        // position and takes its later set, and an empty set removes it.
        if (eq <= 0) continue;
        map.setSet(line.left(eq), line.mid(eq + 1));
    }
    return map;
}

QString VoiceSetMap::toStored() const
{
    QStringList lines;
    for (const auto& [voice, set] : m_lines)
        lines << voice + u'=' + set;
    return lines.join(QStringLiteral("||"));
}

QString VoiceSetMap::setFor(const QString& voice) const
{
    for (const auto& [v, set] : m_lines)
        if (v == voice) return set;
    return {};
}

void VoiceSetMap::setSet(const QString& voice, const QString& set)
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].first == voice) {
            if (set.isEmpty())
                m_lines.removeAt(i);
            else
                m_lines[i].second = set;
            return;
        }
    }
    if (!set.isEmpty()) m_lines.append({voice, set});
}

void VoiceSetMap::clean(const QString& dicFolder)
{
    // Going backwards keeps removeAt from skipping the line after a removed one.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        QStringList kept;
        for (const QString& name : DictionarySetNames(m_lines[i].second))
            if (QFileInfo(DictionaryPath(name, dicFolder)).isFile())
                kept << QFileInfo(DictionaryPath(name, dicFolder)).fileName();
        if (kept.isEmpty())
            m_lines.removeAt(i);
        else
            m_lines[i].second = kept.join(u'|');
    }
}

} // namespace vocitor::dictionaries
