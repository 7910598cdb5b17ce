/*
 * Replaces the global operator new and delete so that every heap request passes through Allocate,
 * which bumps an atomic counter before getting memory, and every release through Free, which
 * counts only non-null pointers. AllocationCount and DeallocationCount read those two counters.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> deallocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    // The count goes up before the memory is obtained, so a request that then throws bad_alloc is
    // still counted.
    ++allocations;
    // A zero-byte request must still return a distinct pointer, so it becomes a one-byte request.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t))
        p = std::malloc(size);
    else
        p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void Free(void* p) {
    if (p == nullptr)
        return;
    ++deallocations;
    std::free(p);
}

}  // namespace

std::size_t AllocationCount() { return allocations.load(); }
std::size_t DeallocationCount() { return deallocations.load(); }

// The array and nothrow forms of the standard library forward to these.
void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
