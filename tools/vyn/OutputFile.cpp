#include "tools/vyn/OutputFile.h"

#include "base/Utf8.h"
#include "tools/vyn/VynMessages.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void CannotCreate(const std::string& path, const char* why) {
    Log(VynMessages::CannotCreateOutput, OutputName(path).c_str(), why);
}

// A PNG picture starts with these eight bytes, a JPEG one with its first
// three.
bool IsPicture(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char start[8] = {};
    const bool whole = read(fd, start, sizeof start) == static_cast<ssize_t>(sizeof start);
    close(fd);
    return whole && (std::memcmp(start, "\x89PNG\r\n\x1A\n", sizeof start) == 0 ||
                     std::memcmp(start, "\xFF\xD8\xFF", 3) == 0);
}

// A named pipe or a device, opened for writing where it is. A pipe that no
// process reads fails at once (ENXIO) instead of waiting for a reader.
int OpenInPlace(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        CannotCreate(path, error == ENXIO ? "no process reads the named pipe" : std::strerror(error));
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        CannotCreate(path, std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string OutputName(const std::string& path) { return path == "-" ? "standard output" : Printable(path); }

std::string NameAside(const std::string& path) {
    static std::atomic<unsigned> made{0};
    const std::filesystem::path target(path);
    std::string stem = target.stem().string();
    // Room for the rest within a file name's 255 bytes.
    if (stem.size() > 160)
        stem.resize(160);
    const std::string name = "." + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++) + ".part" +
                             target.extension().string().substr(0, 32);
    return (target.parent_path() / name).string();
}

bool MoveIntoPlace(const std::string& aside, const std::string& path, bool replace) {
    int result = replace ? rename(aside.c_str(), path.c_str())
                         : renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (result != 0 && !replace && errno == EINVAL) {
        // A file system without the flag: a link fails as well when the name is taken.
        result = link(aside.c_str(), path.c_str());
        if (result == 0)
            unlink(aside.c_str());
    }
    if (result == 0)
        return true;
    const int error = errno;
    unlink(aside.c_str());
    Log(VynMessages::CannotFinishOutput, Printable(path).c_str(),
        error == EEXIST ? "another program made the file meanwhile" : std::strerror(error));
    return false;
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, Existing existing) {
    if (path == "-") {
        // A copy of standard output, so that closing this file leaves the
        // program's own open.
        const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            CannotCreate(path, std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(path, "", fd, existing));
    }
    std::string target = path;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // The file the link leads to is what the user means to replace.
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved != nullptr) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        CannotCreate(path, std::strerror(EISDIR));
        return nullptr;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        const int fd = OpenInPlace(target);
        return fd < 0 ? nullptr : std::unique_ptr<OutputFile>(new OutputFile(path, "", fd, existing));
    }
    if (exists && existing == Existing::Refuse) {
        Log(VynMessages::OutputExists, Printable(path).c_str());
        return nullptr;
    }
    if (exists && existing == Existing::ReplacePicture && !IsPicture(target)) {
        Log(VynMessages::OutputNotAPicture, Printable(path).c_str());
        return nullptr;
    }
    const std::string aside = NameAside(target);
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        CannotCreate(path, std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(target, aside, fd, existing));
}

OutputFile::~OutputFile() {
    if (fd >= 0)
        close(fd);
    if (fd >= 0 && !partial.empty())
        unlink(partial.c_str());
}

bool OutputFile::Write(const void* bytes, std::size_t size) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0 && fd >= 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A zero return would repeat forever; it means nothing more fits.
            const int error = errno;
            Log(VynMessages::CannotWriteOutput, OutputName(path).c_str(),
                written < 0 ? std::strerror(error) : "nothing more could be written");
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return fd >= 0;
}

bool OutputFile::Close() {
    if (fd < 0)
        return false;
    const int result = close(fd);
    fd = -1;
    // After close, even on EINTR, the descriptor is gone on Linux: never retry.
    if (result != 0) {
        const int error = errno;
        Log(VynMessages::CannotFinishOutput, OutputName(path).c_str(), std::strerror(error));
        if (!partial.empty())
            unlink(partial.c_str());
        return false;
    }
    return partial.empty() || MoveIntoPlace(partial, path, existing != Existing::Refuse);
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size, OutputFile::Existing existing) {
    std::unique_ptr<OutputFile> file = OutputFile::Create(path, existing);
    return file != nullptr && file->Write(bytes, size) && file->Close();
}
