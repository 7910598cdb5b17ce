#pragma once
// Counts calls of the global operator new in this test program.

#include <cstddef>

std::size_t AllocationCount();

class AllocationWatch {
public:
    AllocationWatch() : start(AllocationCount()) {}
    std::size_t Allocations() const { return AllocationCount() - start; }

private:
    std::size_t start;
};
