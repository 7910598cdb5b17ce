#include "System.h"

#include "Utf8.h"
#include "base/BaseMessages.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace System {

namespace {

// Paths are logged through the narrow entry as their bytes, so that the
// listener shows them as the UTF-8 they are (or escapes what is not).
void LogCannotOpen(const wchar_t* path) { Log(BaseMessages::CannotOpenFileForRead, PrintablePath(path).c_str()); }

void LogCannotRead(const wchar_t* path) { Log(BaseMessages::CannotReadFile, PrintablePath(path).c_str()); }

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

char* ReadFile(const wchar_t* path, std::size_t* size) {
    if (size != nullptr)
        *size = 0;
    if (path == nullptr) {
        LogCannotOpen(L"");
        return nullptr;
    }
    std::string name;
    std::FILE* file = NarrowPath(path, name) ? std::fopen(name.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        LogCannotOpen(path);
        return nullptr;
    }

    const std::int64_t fileSize = FileSize(file);
    char* buffer = nullptr;
    if (fileSize >= 0 && fileSize < SizeLimit)
        buffer = new (std::nothrow) char[static_cast<std::size_t>(fileSize) + 1];
    if (buffer == nullptr) {
        std::fclose(file);
        LogCannotRead(path);
        return nullptr;
    }

    buffer[fileSize] = 0;
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(fileSize), file);
    const bool complete = count == static_cast<std::size_t>(fileSize) && !std::ferror(file);
    std::fclose(file);
    if (!complete) {
        delete[] buffer;
        LogCannotRead(path);
        return nullptr;
    }
    Log(BaseMessages::ReadingFileDone, PrintablePath(path).c_str());
    if (size != nullptr)
        *size = count;
    return buffer;
}

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0;
}

std::string ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {};
    return program.parent_path().string();
}

}  // namespace System
