// Counts calls of the global operator new in this test program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::size_t allocations = 0;
}

std::size_t AllocationCount() { return allocations; }

// Replaces the global operator new for the whole test program. Each call bumps the counter. A
// zero-byte request asks malloc for one byte, and a failed malloc throws bad_alloc.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The array form forwards to the single form, so it is counted too. All deletes hand memory back
// to free, matching malloc.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
