/*
 * Opens outside input files through one checked path, then reads them whole. OpenInputFile first
 * stats the name and refuses anything that is not a regular file, then opens it without blocking.
 * It checks the opened descriptor again, applies ReadLimit and maxSize, and only then switches
 * reads back to blocking. ReadFile reads that descriptor into a NUL-terminated buffer. Refusal
 * sends each failure either into the caller's problem string or to a log line, never both.
 * SameFile, EnvironmentFlag and ProgramDirectory are small path and environment helpers.
 */
#include "System.h"

#include "Utf8.h"
#include "base/BaseMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

namespace System {

namespace {

// Paths are logged through the narrow entry as their bytes, so that the
// listener shows them as the UTF-8 they are (or escapes what is not).
void LogCannotOpen(const wchar_t* path) { Log(BaseMessages::CannotOpenFileForRead, PrintablePath(path).c_str()); }

void LogCannotRead(const wchar_t* path) { Log(BaseMessages::CannotReadFile, PrintablePath(path).c_str()); }

// What a file that is not a regular one is, for the message; null when it is
// a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

// Says why a file cannot be read: into problem when the caller asked for it,
// else as one error line.
class Refusal {
public:
    // path and problem are borrowed pointers; the Refusal must not outlive them.
    Refusal(const wchar_t* file, std::string* why) : path(file), problem(why) {}

    void CannotOpen(int error) const {
        if (problem != nullptr)
            *problem = std::strerror(error);
        else
            LogCannotOpen(path);
    }
    void CannotRead(int error) const {
        if (problem != nullptr)
            *problem = std::strerror(error);
        else
            LogCannotRead(path);
    }
    void NotRegular(const char* kind) const {
        if (problem != nullptr)
            *problem = std::string("it is ") + kind + ", not a regular file";
        else
            Log(BaseMessages::NotARegularFile, PrintablePath(path).c_str(), kind);
    }
    // In the log line both sizes are passed as long long so that they match the message's checked
    // format.
    void TooLarge(std::int64_t bytes, std::int64_t maxSize) const {
        if (problem != nullptr)
            *problem = "it holds " + std::to_string(bytes) + " bytes, more than the " + std::to_string(maxSize) +
                       " a file of its kind may hold";
        else
            Log(BaseMessages::FileTooLarge, PrintablePath(path).c_str(), static_cast<long long>(bytes),
                static_cast<long long>(maxSize));
    }

private:
    const wchar_t* path;
    std::string* problem;
};

}  // namespace

int OpenInputFile(const wchar_t* path, std::int64_t maxSize, std::int64_t* size, std::string* problem) {
    if (size != nullptr)
        *size = 0;
    if (problem != nullptr)
        problem->clear();
    // A null path is reported with an empty name rather than handing null to the message.
    const Refusal refuse(path != nullptr ? path : L"", problem);
    std::string name;
    // A wide path with no byte form (see NarrowPath) cannot name a file, so it is reported as
    // ENOENT, as for a missing file.
    if (path == nullptr || !NarrowPath(path, name)) {
        refuse.CannotOpen(ENOENT);
        return -1;
    }
    // Looked at before it is opened: opening some devices does something.
    struct stat info;
    // stat follows symbolic links, so a link to a folder or a device is refused as that kind.
    if (stat(name.c_str(), &info) != 0) {
        refuse.CannotOpen(errno);
        return -1;
    }
    if (const char* kind = KindOf(info.st_mode)) {
        refuse.NotRegular(kind);
        return -1;
    }
    // Without blocking, should the name have become a named pipe meanwhile.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refuse.CannotOpen(errno);
        return -1;
    }
    // Every failure after a successful open must close the descriptor; fail does that and yields
    // the -1 to return.
    const auto fail = [fd] {
        close(fd);
        return -1;
    };
    // The name may have been swapped between stat and open, so the kind and size are taken again
    // from what was actually opened.
    if (fstat(fd, &info) != 0) {
        refuse.CannotRead(errno);
        return fail();
    }
    if (const char* kind = KindOf(info.st_mode)) {
        refuse.NotRegular(kind);
        return fail();
    }
    const std::int64_t bytes = info.st_size;
    // ReadLimit applies whatever maxSize is: a 5 GiB file is refused as EFBIG even when maxSize is
    // larger.
    if (bytes < 0 || bytes >= ReadLimit) {
        refuse.CannotRead(EFBIG);
        return fail();
    }
    if (bytes > maxSize) {
        refuse.TooLarge(bytes, maxSize);
        return fail();
    }
    // Clearing O_NONBLOCK gives the caller ordinary blocking reads, as the header promises; a
    // failure here also closes the descriptor.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        refuse.CannotRead(errno);
        return fail();
    }
    // size is written only on success; the earlier reset leaves 0 on every failure path.
    if (size != nullptr)
        *size = bytes;
    return fd;
}

char* ReadFile(const wchar_t* path, std::size_t* size, std::int64_t maxSize, std::string* problem) {
    if (size != nullptr)
        *size = 0;
    std::int64_t fileSize = 0;
    const int fd = OpenInputFile(path, maxSize, &fileSize, problem);
    if (fd < 0)
        return nullptr;

    const auto length = static_cast<std::size_t>(fileSize);
    // One extra byte for the terminator. With nothrow, an allocation failure becomes ENOMEM and is
    // reported through the same read failure as an I/O error.
    char* buffer = new (std::nothrow) char[length + 1];
    std::size_t count = 0;
    int error = buffer == nullptr ? ENOMEM : 0;
    // Reads until length bytes have arrived, retrying after EINTR. A return of 0 before that means
    // the file shrank, which is reported as EIO. If the file grew, only the first length bytes are
    // read.
    while (error == 0 && count < length) {
        const ssize_t got = read(fd, buffer + count, length - count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            error = got < 0 ? errno : EIO;  // an error, or a file that shrank while read
        else
            count += static_cast<std::size_t>(got);
    }
    // The descriptor is closed on every outcome before the result is decided.
    close(fd);
    if (error != 0) {
        delete[] buffer;
        Refusal(path, problem).CannotRead(error);
        return nullptr;
    }
    buffer[length] = 0;
    // Success is logged only when the caller did not ask for a problem string, matching the
    // failure paths.
    if (problem == nullptr)
        Log(BaseMessages::ReadingFileDone, PrintablePath(path).c_str());
    if (size != nullptr)
        *size = length;
    return buffer;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    const bool firstExists = stat(a.c_str(), &first) == 0;
    const bool secondExists = stat(b.c_str(), &second) == 0;
    // When exactly one of the two exists they cannot be the same file, so the result is false.
    if (firstExists || secondExists)
        return firstExists && secondExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    // Neither path exists: both are compared as absolute paths with their existing leading parts
    // resolved. Any filesystem error makes the result false.
    const std::filesystem::path x = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
    const std::filesystem::path y = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
    return !error && x == y;
}

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0;
}

std::string ProgramDirectory() {
    std::error_code error;
    // /proc/self/exe exists only where the system provides it; a read error or a relative target
    // yields "".
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {};
    return program.parent_path().string();
}

}  // namespace System
