#pragma once
// Tells when files in one directory have been saved, on Linux's inotify: the
// kernel queues what happens to the directory's files and Poll reads that
// queue without blocking, so nothing rereads or stats files on a timer.
//
// A save is reported once, after the file is complete: a file counts as
// saved when it is closed after writing or renamed into the directory, and
// is reported when nothing more has happened to it for the settle time. More
// writes in that time (an editor that truncates, then writes, then writes
// again, each through its own open) start the wait anew, and a file still
// open for writing is never reported. A name that is deleted or renamed away
// before it is reported (an editor's temporary file) is not reported.
//
// Folders below the directory are watched when asked (AddFolder): a file
// saved there is reported by its path from the directory ("stubs/a.glsl").
//
// What this does NOT do: watch folders below it unasked, follow the directory itself
// when it is moved or deleted, or recover events lost when the kernel's
// queue overflows (a warning says so).

#include <map>
#include <memory>
#include <string>
#include <vector>

class FileWatcher {
public:
    static constexpr double DefaultSettleSeconds = 0.1;

    // Null, after one error line, when the directory cannot be watched.
    static std::unique_ptr<FileWatcher> Watch(const std::string& directory,
                                              double settleSeconds = DefaultSettleSeconds);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Reads what the kernel reported since the last call and returns the
    // names (relative to the directory) of files saved and settled by `now`
    // (monotonic seconds, e.g. ShowClock::MonotonicSeconds()), each once, in
    // name order.
    std::vector<std::string> Poll(double now);

    // Also watches the folder at this path relative to the directory
    // ("stubs"); true when it is watched (again, or already). False, after
    // one error line, when it cannot be.
    bool AddFolder(const std::string& folder);

    const std::string& Directory() const { return directory; }

private:
    struct Pending {
        double quietSince = 0.0;  // monotonic seconds of the last event
        bool complete = false;    // closed after writing or renamed in, nothing since
    };

    FileWatcher(int descriptor, int watch, std::string watched, double settle)
        : fd(descriptor), directory(std::move(watched)), settleSeconds(settle) {
        folders[watch] = "";
    }
    void ReadEvents(double now);

    int fd = -1;
    std::string directory;
    double settleSeconds;
    std::map<std::string, Pending> pending;
    std::map<int, std::string> folders;  // by watch descriptor: the prefix of its names, "" or "stubs/"
};
