/*
 * Allocates and frees anonymous memory whose start is aligned to 2 MiB and whose size is a whole
 * number of 2 MiB, and asks the kernel for huge pages where it supports them. freeLargeBuffer must
 * get the byte count that was given to allocateLargeBuffer.
 */
#include "common/UninitializedVector.h"

#include <sys/mman.h>

#include <cstdint>

namespace vocitor::common {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t roundedUp(std::size_t bytes)
{
    // Rounds up to whole 2 MiB; e.g. 3 MiB becomes 4 MiB.
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

} // namespace

void* allocateLargeBuffer(std::size_t bytes)
{
    const std::size_t size = roundedUp(bytes);
    // One large page more than needed, so that an aligned stretch can be kept and the rest given back.
    void* mapped =
        mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Moves the start up to the next 2 MiB boundary; the extra page ensures size bytes still fit
    // after it.
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    // The part of the extra page past the kept stretch is unmapped; for an already aligned mapping
    // that is the whole extra page.
    if (const std::size_t after = kLargePage - (aligned - start); after > 0)
        munmap(reinterpret_cast<void*>(aligned + size), after);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void freeLargeBuffer(void* buffer, std::size_t bytes) noexcept
{
    // Unmaps the same rounded size that was kept.
    if (buffer) munmap(buffer, roundedUp(bytes));
}

} // namespace vocitor::common
