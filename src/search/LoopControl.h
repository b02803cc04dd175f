#pragma once
// What a long search loop is told from outside: a stop flag it tests after every step, and where to
// report its progress (the caller moves its bar and lets window events through there).

#include <QtGlobal>
#include <atomic>
#include <functional>

namespace vocitor::search {

struct LoopControl
{
    const std::atomic_bool* stop = nullptr;
    std::function<void(qsizetype done, qsizetype total)> progress;

    bool stopRequested() const { return stop && stop->load(); }
    void report(qsizetype done, qsizetype total) const
    {
        if (progress) progress(done, total);
    }
};

} // namespace vocitor::search
