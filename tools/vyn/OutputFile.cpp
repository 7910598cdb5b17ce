#include "tools/vyn/OutputFile.h"

#include "tools/vyn/VynMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log(VynMessages::CannotCreateOutput, path.c_str(), std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, fd));
}

OutputFile::~OutputFile() {
    if (fd >= 0)
        close(fd);
}

bool OutputFile::Write(const void* bytes, std::size_t size) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0 && fd >= 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A zero return would repeat forever; it means nothing more fits.
            Log(VynMessages::CannotWriteOutput, path.c_str(),
                written < 0 ? std::strerror(errno) : "nothing more could be written");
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
        Log(VynMessages::CannotFinishOutput, path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size) {
    std::unique_ptr<OutputFile> file = OutputFile::Create(path);
    return file != nullptr && file->Write(bytes, size) && file->Close();
}
