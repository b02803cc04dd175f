#pragma once
// A text changed by the dictionaries of a voice-to-set map, as it would be changed before it is spoken:
// the .rex rules, then the .dic rules, fragment by fragment. With multilingual markup each fragment is
// changed by the set of its own voice.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace vocitor::scripting {

struct DictionaryChangeSettings
{
    QString dicFolder;       ///< where relative dictionary names lie
    QString currentVoice;    ///< the voice chosen in the voice list
    QStringList voices;      ///< every voice of the list, for the voices named by markers
    QStringList shortVoices; ///< their short names, entry by entry
    bool multilingva = false;
    bool hashAlgorithm = true;
    bool orderedRules = true;
    int blockSize = 10000; ///< fragment length
    /// Work done and total; none: no progress.
    std::function<void(qsizetype done, qsizetype total)> progress;
    const std::atomic_bool* stop = nullptr;
};

/// `dname` is a voice-to-set map in its one-line form ("voice=set||voice=set"), or a bare set taken for the
/// current voice. Returns the changed text; a set naming no .dic or .rex file leaves the text as it is.
QString ChangedByDictionary(const QString& text, const QString& dname,
                            const DictionaryChangeSettings& settings);

/// DIC rule lines in rule order: heavier patterns first, equal weights in their order, each line with the
/// sort prefix the engines expect.
QStringList OrderedDicRules(const QStringList& lines);

} // namespace vocitor::scripting
