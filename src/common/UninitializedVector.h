#pragma once
// A std::vector whose resize() leaves new elements of trivial types unset: for large buffers that are
// written in full right after, where zeroing them first would touch every page twice.

#include <memory>
#include <vector>

namespace vocitor::common {

template <typename T> struct DefaultInitAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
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
