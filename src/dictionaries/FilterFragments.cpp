/*
 * Cuts a text into fragments with common::SplitIntoFragments, then rebuilds it by running the
 * filter on each fragment and copying the source between fragments unchanged. covered tracks how
 * far the source is accounted for, so overlapping or out-of-range fragments never copy a stretch
 * twice.
 */
#include "dictionaries/FilterFragments.h"

#include "common/Fragments.h"

namespace vocitor::dictionaries {

QList<TextFragment> FragmentsForFilters(const QString& text, int blockSize)
{
    QList<TextFragment> fragments;
    for (const common::TFrag& f : common::SplitIntoFragments(text, blockSize, false, true))
        fragments.append({f.Pos - 1, f.Len, f.Text});
    return fragments;
}

QString FilterFragments(const QString& text, const QList<TextFragment>& fragments,
                        const std::function<QString(const QString&)>& filter,
                        const std::function<void(qsizetype done, qsizetype total)>& progress,
                        const std::atomic_bool* stop)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype covered = 0; // source characters accounted for
    const qsizetype total = fragments.size();
    for (qsizetype i = 0; i < total; ++i) {
        const TextFragment& fragment = fragments.at(i);
        const qsizetype pos = qBound(qsizetype(0), fragment.pos, text.size());
        if (pos > covered) result += QStringView(text).sliced(covered, pos - covered);
        result += filter(fragment.text);
        // A negative length counts as zero, and covered never moves back.
        covered = qMax(covered, qBound(pos, pos + qMax(fragment.length, qsizetype(0)), text.size()));
        if (progress) progress(i + 1, total);
        // Stopping after a fragment leaves the rest of the source to be copied unfiltered below.
        if (stop && stop->load(std::memory_order_relaxed)) break;
    }
    if (covered < text.size()) result += QStringView(text).sliced(covered);
    return result;
}

} // namespace vocitor::dictionaries
