#pragma once
// A std::vector whose resize() leaves new elements of trivial types unset: for large buffers that are
// written in full right after, where zeroing them first would touch every page twice. Buffers of 2 MB and
// more are mapped on their own in large pages where the system offers them: a buffer of many megabytes
// then takes a few page faults instead of thousands, and its lookups no longer miss the address cache of
// the processor at almost every step.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace vocitor::common {

/// Buffers this large or larger are mapped in large pages.
inline constexpr std::size_t kLargeBufferBytes = std::size_t(2) << 20;
/// Maps a buffer of at least kLargeBufferBytes, aligned to a large page and asked to be backed by large
/// pages; throws std::bad_alloc. Its memory reads as zeros.
void* allocateLargeBuffer(std::size_t bytes);
void freeLargeBuffer(void* buffer, std::size_t bytes) noexcept;

template <typename T> struct DefaultInitAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) >= kLargeBufferBytes) return static_cast<T*>(allocateLargeBuffer(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) >= kLargeBufferBytes)
            freeLargeBuffer(p, n * sizeof(T));
        else
            std::allocator<T>::deallocate(p, n);
    }
    template <typename U> void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U))
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T> using UninitializedVector = std::vector<T, DefaultInitAllocator<T>>;

} // namespace vocitor::common
