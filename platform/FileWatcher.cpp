/*
 * Implements FileWatcher on a non-blocking inotify descriptor, so reading it never waits. Watch
 * opens the descriptor and watches the root directory. AddFolder adds watches for subfolders, each
 * keyed by its watch descriptor to the prefix its file names get. Poll drains the kernel queue
 * through ReadEvents into the pending map, then returns and removes each entry that is complete
 * and has been quiet for the settle time.
 */
#include "platform/FileWatcher.h"

#include "platform/PlatformMessages.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// IN_ONLYDIR makes a watch fail on anything but a directory, and IN_EXCL_UNLINK stops events for
// files once they are unlinked.
constexpr uint32_t WatchMask =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR | IN_EXCL_UNLINK;

}  // namespace

std::unique_ptr<FileWatcher> FileWatcher::Watch(const std::string& directory, double settleSeconds) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        Log(PlatformMessages::CannotWatchFiles, std::strerror(errno));
        return nullptr;
    }
    const int watch = inotify_add_watch(fd, directory.c_str(), WatchMask);
    if (watch < 0) {
        Log(PlatformMessages::CannotWatchDirectory, directory.c_str(), std::strerror(errno));
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileWatcher>(new FileWatcher(fd, watch, directory, settleSeconds));
}

bool FileWatcher::AddFolder(const std::string& folder) {
    const std::string prefix = folder + "/";
    // A folder already watched is recognised by its stored prefix, so a repeat call adds no second
    // watch.
    for (const auto& [watch, known] : folders)
        if (known == prefix)
            return true;
    const std::string path = directory + "/" + folder;
    const int watch = inotify_add_watch(fd, path.c_str(), WatchMask);
    if (watch < 0) {
        Log(PlatformMessages::CannotWatchDirectory, path.c_str(), std::strerror(errno));
        return false;
    }
    folders[watch] = prefix;
    return true;
}

FileWatcher::~FileWatcher() {
    if (fd >= 0)
        close(fd);
}

void FileWatcher::ReadEvents(double now) {
    // The alignment lets the bytes be read in place as inotify_event records.
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = read(fd, buffer, sizeof buffer);
        // An empty queue and a read error both end the draining. Otherwise reading repeats until
        // nothing is left.
        if (length <= 0)
            return;  // EAGAIN: the queue is empty
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is the fixed header followed by len bytes of name. The offset advances
            // past both before any continue below.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                Log(PlatformMessages::TooManyChanges, directory.c_str());
                continue;
            }
            // A record without a name concerns the watched folder itself, and events for
            // subfolders are ignored.
            if (event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            auto folder = folders.find(event->wd);
            if (folder == folders.end())
                continue;  // a folder watched no more
            const std::string name = folder->second + event->name;
            // A name deleted or moved away is dropped, so an editor's temporary file renamed into
            // place is reported only under its new name.
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                pending.erase(name);
                continue;
            }
            // Any other event restarts the quiet time. Only a close after writing or a move-in
            // marks the entry complete, so a later IN_MODIFY makes it incomplete until the next
            // close.
            Pending& entry = pending[name];
            entry.quietSince = now;
            entry.complete = (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
        }
    }
}

std::vector<std::string> FileWatcher::Poll(double now) {
    ReadEvents(now);
    std::vector<std::string> saved;
    for (auto it = pending.begin(); it != pending.end();) {
        // Example with a settle time of 0.1: after a close at 5.00, a Poll at 5.05 keeps the entry
        // and a Poll at 5.10 returns it. The map is ordered, so names come back sorted.
        if (it->second.complete && now - it->second.quietSince >= settleSeconds) {
            saved.push_back(it->first);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    return saved;
}
