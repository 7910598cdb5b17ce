#include "System.h"

#include "Logger.h"
#include "Utf8.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <new>

namespace System {

namespace {

void LogCannotOpen(const wchar_t* path) {
    Logger::LogWide(LogError, L"[System::ReadFile():9]: ", L"Cannot open file for read: %ls", path);
}

void LogCannotRead(const wchar_t* path) {
    Logger::LogWide(LogError, L"[System::ReadFile():22]: ", L"Cannot read file: %ls", path);
}

// Files at or above 4 GiB are refused before anything is allocated; so is a
// size that could not be determined (negative).
constexpr std::int64_t SizeLimit = std::int64_t{1} << 32;  // bytes

// The size by seeking to the end, or -1 when it cannot be had. Directories
// open fine on Linux and may even report a size, but hold no bytes to read.
std::int64_t FileSize(std::FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode))
        return -1;
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    std::int64_t size = ftello(file);
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

}  // namespace

bool PathToUtf8(const wchar_t* path, std::string& out) {
    out.clear();
    for (const wchar_t* p = path; *p != 0; ++p) {
        char32_t c = static_cast<char32_t>(*p);
        if (c >= 0xD800 && c < 0xDC00) {
            char32_t low = static_cast<char32_t>(p[1]);
            if (low < 0xDC00 || low >= 0xE000)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++p;
        } else if ((c >= 0xDC00 && c < 0xE000) || c > 0x10FFFF) {
            return false;
        }
        AppendUtf8(out, c);
    }
    return true;
}

char* ReadFile(const wchar_t* path) {
    if (path == nullptr) {
        LogCannotOpen(L"");
        return nullptr;
    }
    std::string name;
    std::FILE* file = PathToUtf8(path, name) ? std::fopen(name.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        LogCannotOpen(path);
        return nullptr;
    }

    std::int64_t size = FileSize(file);
    char* buffer = nullptr;
    if (size >= 0 && size < SizeLimit)
        buffer = new (std::nothrow) char[static_cast<std::size_t>(size) + 1];
    if (buffer == nullptr) {
        std::fclose(file);
        LogCannotRead(path);
        return nullptr;
    }

    buffer[size] = 0;
    std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
    bool complete = count == static_cast<std::size_t>(size) && !std::ferror(file);
    std::fclose(file);
    if (!complete) {
        delete[] buffer;
        LogCannotRead(path);
        return nullptr;
    }
    Logger::LogWide(LogInfo, L"[System::ReadFile():27]: ", L"Reading file done: %ls", path);
    return buffer;
}

}  // namespace System
