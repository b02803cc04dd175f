#pragma once
// A long text filtered a fragment at a time, as readings and scripts filter it: the fragments the reading
// cutter makes, and one rule for putting the filtered fragments back together with the source around them.

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace vocitor::dictionaries {

/// One fragment of a long text: the stretch of the source it covers and the text that is filtered in its
/// place (with CR LF line ends or blanked voice markers, when the cutter made them so).
struct TextFragment
{
    qsizetype pos = 0;    ///< start in the source text
    qsizetype length = 0; ///< number of source characters the fragment stands for
    QString text;
};

/// The fragments of at most `blockSize` characters the reading cutter makes of `text`, voice markers taken
/// as text and every CR written as CR LF.
QList<TextFragment> FragmentsForFilters(const QString& text, int blockSize);

/// `filter` applied to each fragment's text in turn, the results joined. Source text that no fragment covers
/// is kept as it is; a fragment that starts inside one already done covers only what is left. `progress`
/// (when given) is told after each fragment. When `stop` is found set after a fragment, the source from the
/// next fragment on is appended unchanged, so no text is lost.
QString FilterFragments(const QString& text, const QList<TextFragment>& fragments,
                        const std::function<QString(const QString&)>& filter,
                        const std::function<void(qsizetype done, qsizetype total)>& progress,
                        const std::atomic_bool* stop);

} // namespace vocitor::dictionaries
