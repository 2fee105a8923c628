#pragma once

#include <cstddef>

// Counts heap allocations and releases made by the current thread while a trap is armed.
// The global operator new and delete of the test binary report to it.
namespace AllocationTrap
{
class Scope
{
public:
    Scope() noexcept;
    ~Scope();

    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;
};

size_t eventCount() noexcept;
void clear() noexcept;
} // namespace AllocationTrap
