#include "tools/vyn/StreamInput.h"

#include "base/Utf8.h"
#include "tools/vyn/VynMessages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool IsStreamInput(const std::string& path) {
    if (path == "-")
        return true;
    // Only the program's own standard input: any other pipe or device is
    // refused by the file reader, never waited on.
    struct stat named, standard;
    return stat(path.c_str(), &named) == 0 && fstat(STDIN_FILENO, &standard) == 0 && !S_ISREG(named.st_mode) &&
           named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

std::string InputName(const std::string& path) { return path == "-" ? "standard input" : Printable(path); }

std::optional<std::string> ReadStreamInput(const std::string& path, std::size_t limit) {
    // A name for standard input (/dev/stdin) is read through the descriptor
    // the program already holds; opening it again would wait for a writer.
    const int fd = IsStreamInput(path) ? STDIN_FILENO : -1;
    if (fd < 0) {
        Log(VynMessages::CannotReadStream, InputName(path).c_str(), "it is not the standard input");
        return std::nullopt;
    }
    std::string text;
    char chunk[65536];
    bool failed = false;
    while (true) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Log(VynMessages::CannotReadStream, InputName(path).c_str(), std::strerror(errno));
            failed = true;
            break;
        }
        if (got == 0)
            break;
        if (text.size() + static_cast<std::size_t>(got) > limit) {
            Log(VynMessages::StreamTooLarge, InputName(path).c_str(), static_cast<int>(limit >> 20));
            failed = true;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (failed)
        return std::nullopt;
    return text;
}
