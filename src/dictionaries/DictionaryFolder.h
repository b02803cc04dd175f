#pragma once
// The dictionary files of a folder in the order the dictionary panel shows them, and the
// per-voice map of ticked sets.

#include <QMap>
#include <QString>
#include <QStringList>

namespace vocitor::dictionaries {

/// The dictionary files of `folder` (names only): all ".orfo", then ".hmg", ".rex", ".dic", each group
/// sorted by name without regard to case. Other files are not listed.
QStringList ListDictionaryFiles(const QString& folder);

/// A dictionary file by its extension (".dic", ".rex", ".hmg", ".orfo", any letter case).
bool IsDictionaryFile(const QString& name);

/// The map from voice names to dictionary sets (`MetaDict`), stored in one line with "||" for each
/// line break. A stored value without "=" is a set saved before sets were kept per voice.
class VoiceSetMap
{
public:
    /// Reads the stored form. When it holds no "=", the map stays empty and `legacySet` receives it.
    static VoiceSetMap fromStored(const QString& stored, QString* legacySet = nullptr);
    /// The stored form: lines "voice=set" joined by "||".
    QString toStored() const;

    bool isEmpty() const { return m_lines.isEmpty(); }
    /// The set of a voice; empty when the voice has none.
    QString setFor(const QString& voice) const;
    /// Sets a voice's set; an empty set removes the voice's line.
    void setSet(const QString& voice, const QString& set);
    /// Keeps in every set only the names whose file exists (relative names looked up in `dicFolder`),
    /// written back as bare file names; a line whose set becomes empty is removed.
    void clean(const QString& dicFolder);

private:
    QList<QPair<QString, QString>> m_lines; ///< file order kept
};

} // namespace vocitor::dictionaries
