#pragma once
// A test program linking this replaces the global operator new and delete to count
// heap allocations, so tests can prove that per-frame paths allocate nothing.

#include <cstddef>

// Calls of any operator new / operator delete since the program started.
std::size_t AllocationCount();
std::size_t DeallocationCount();

// Allocations since this watch was made.
class AllocationWatch {
public:
    AllocationWatch() : start(AllocationCount()) {}
    std::size_t Allocations() const { return AllocationCount() - start; }

private:
    std::size_t start;
};
