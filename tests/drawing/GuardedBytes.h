#pragma once
// Bytes that end exactly where an inaccessible page begins: a reader that
// goes one byte too far crashes instead of reading garbage.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

class GuardedBytes {
public:
    GuardedBytes(const void* data, std::size_t size) {
        std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        usable = (size + page - 1) / page * page;
        total = usable + page;
        base = static_cast<char*>(mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base + usable, page, PROT_NONE);
        bytes = base + usable - size;
        std::memcpy(bytes, data, size);
    }
    ~GuardedBytes() { munmap(base, total); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const void* Data() const { return bytes; }

private:
    char* base = nullptr;
    char* bytes = nullptr;
    std::size_t usable = 0, total = 0;
};
