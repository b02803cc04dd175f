#pragma once
// A value that tells its owner when it changes: assigning a different value calls the owner's notify().
// Reads and assignments look like those of a plain field, so state keeps its established names.

#include <utility>

namespace vocitor::workbench {

template <class T, class Owner> class Observed
{
public:
    explicit Observed(Owner* owner, T initial = T()) : m_owner(owner), m_value(std::move(initial)) {}
    Observed(const Observed&) = delete;

    Observed& operator=(const T& value)
    {
        if (!(m_value == value)) {
            m_value = value;
            m_owner->notify();
        }
        return *this;
    }
    Observed& operator=(const Observed& other) { return *this = other.m_value; }
    operator const T&() const { return m_value; }
    const T& get() const { return m_value; }
    const T* operator->() const { return &m_value; }

private:
    Owner* m_owner;
    T m_value;
};

} // namespace vocitor::workbench
