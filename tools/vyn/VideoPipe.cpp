/*
 * Drives an ffmpeg child process that turns raw frames into a video file. Arguments builds the
 * command line from the container's extension and the Settings. Open makes a pipe and spawns
 * ffmpeg with the pipe's read end as standard input and the soundtrack as descriptor 3, keeping
 * the write end for itself. Frames then go through WriteFrame, and Finish closes the input, reaps
 * ffmpeg and moves the file written aside into place. The destructor covers every path where
 * Finish was not reached: it terminates ffmpeg and removes the aside file, whose name Finish
 * clears after its move.
 */
#include "tools/vyn/VideoPipe.h"

#include "base/Utf8.h"
#include "tools/vyn/OutputFile.h"
#include "tools/vyn/VynMessages.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

// posix_spawnp is handed this process's environment, so ffmpeg sees the same PATH and variables.
extern char** environ;

namespace {

// The extension keeps its dot and is lowered byte by byte: "clip.MP4" gives ".mp4", and a name
// without an extension gives "".
std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

// Where ffmpeg finds the soundtrack handed to it.
constexpr int SoundtrackDescriptor = 3;

bool VideoPipe::IsVideoName(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".mp4" || extension == ".mov" || extension == ".mkv" || extension == ".webm";
}

const std::vector<std::string> VideoPipe::Presets = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                                                     "medium",    "slow",      "slower",   "veryslow"};

bool VideoPipe::IsVp9Name(const std::string& path) { return LowerExtension(path) == ".webm"; }

// Order matters to ffmpeg: options before an -i apply to that input, so -ss seeks only in the
// soundtrack; the maps take video from the pipe and audio from the soundtrack; and -shortest ends
// the file with the shorter stream.
std::vector<std::string> VideoPipe::Arguments(const Settings& s) {
    const std::string container = LowerExtension(s.path);
    const bool webm = container == ".webm";
    std::vector<std::string> args = {
        "ffmpeg",
        "-hide_banner",
        "-loglevel",
        "error",
        "-y",
        "-f",
        "rawvideo",
        "-pixel_format",
        "rgb24",
        "-video_size",
        std::to_string(s.width) + "x" + std::to_string(s.height),
        "-framerate",
        std::to_string(s.fps),
        "-i",
        "pipe:0",
    };
    if (s.soundtrack >= 0) {
        char start[32];
        // Six decimals, so a start of 1.5 s is passed as "1.500000".
        std::snprintf(start, sizeof start, "%.6f", s.start);
        args.insert(args.end(), {"-ss", start, "-i", "file:/dev/fd/" + std::to_string(SoundtrackDescriptor), "-map",
                                 "0:v", "-map", "1:a"});
        if (webm)
            args.insert(args.end(), {"-c:a", "libopus", "-b:a", "160k"});
        else
            args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k"});
        args.push_back("-shortest");
    }
    // 4:2:0 wants even sides; an odd side gets one black line.
    args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p"});
    if (webm)
        args.insert(args.end(), {"-c:v", "libvpx-vp9", "-crf", std::to_string(s.crf >= 0 ? s.crf : 31), "-b:v", "0",
                                 "-row-mt", "1", "-cpu-used", "4"});
    else
        args.insert(args.end(), {"-c:v", "libx264", "-preset", s.preset.empty() ? DefaultPreset : s.preset, "-crf",
                                 std::to_string(s.crf >= 0 ? s.crf : 18)});
    // The index goes first, so a player can start before the whole file is there.
    if (container == ".mp4" || container == ".mov")
        args.insert(args.end(), {"-movflags", "+faststart"});
    // Standard output cannot seek back: Matroska is written in one pass.
    if (s.path == "-")
        args.insert(args.end(), {"-f", "matroska", "pipe:1"});
    else
        args.push_back("file:" + s.path);
    return args;
}

std::unique_ptr<VideoPipe> VideoPipe::Open(const Settings& settings) {
    // Closed on every way out: the child has its own copy.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0)
                close(fd);
        }
    } soundtrack{settings.soundtrack};
    int ends[2];
    // Both ends are close-on-exec. If ffmpeg inherited the write end, it would never see end of
    // input and would wait forever for more frames.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Log(VynMessages::CannotMakePipe, std::strerror(errno));
        return nullptr;
    }
    // Standard output is written in place; a file, aside until it is whole.
    const bool standardOutput = settings.path == "-";
    // The arguments name the aside file, while the object keeps settings.path for messages and for
    // the final move.
    Settings aside = settings;
    if (!standardOutput)
        aside.path = NameAside(settings.path);
    const std::vector<std::string> args = Arguments(aside);
    std::vector<char*> argv;
    // argv points into the strings of args, which must outlive the posix_spawnp call below.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so ffmpeg keeps only the read end.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    if (soundtrack.fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, soundtrack.fd, SoundtrackDescriptor);
    // A process group of its own: Ctrl-C on the terminal reaches this program
    // alone, which then ends the input so that ffmpeg finishes the file.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 places ffmpeg in a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t process = 0;
    const int error = posix_spawnp(&process, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, ffmpeg is the only reader, so its death makes a later
    // write fail instead of block.
    close(ends[0]);
    if (error != 0) {
        close(ends[1]);
        if (error == ENOENT)
            Log(VynMessages::FfmpegNotFound, OutputName(settings.path).c_str());
        else
            Log(VynMessages::CannotStartFfmpeg, std::strerror(error));
        return nullptr;
    }
    // A dead ffmpeg must show up as a failed write, not end this program.
    signal(SIGPIPE, SIG_IGN);
    // For standard output the aside name is empty, so nothing is moved or removed later.
    return std::unique_ptr<VideoPipe>(new VideoPipe(process, ends[1], settings, standardOutput ? "" : aside.path));
}

VideoPipe::~VideoPipe() {
    if (input >= 0) {
        close(input);
        // Closing the input alone could let ffmpeg finish a file that is about to be discarded, so
        // it is also told to stop. The wait is retried when a signal interrupts it, so the child
        // is always reaped.
        kill(process, SIGTERM);
        int status = 0;
        while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // After a successful Finish the aside name is already empty, and this does nothing.
    RemovePartial();
}

void VideoPipe::RemovePartial() {
    // A line is logged only when a file was actually removed; if ffmpeg never created one, nothing
    // is said.
    if (!partial.empty() && unlink(partial.c_str()) == 0)
        Log(VynMessages::RemovedUnfinishedVideo, OutputName(path).c_str());
    partial.clear();
}

bool VideoPipe::WriteFrame(const std::vector<unsigned char>& rgb) {
    const unsigned char* data = rgb.data();
    std::size_t left = rgb.size();
    // A pipe write may take only part of a frame; a 1280 x 720 frame is 2,764,800 bytes, so the
    // loop continues until all of it is written.
    while (left > 0) {
        const ssize_t written = write(input, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is treated as failure rather than retried, so the loop cannot
        // spin.
        if (written <= 0) {
            const char* why = written < 0 ? std::strerror(errno) : "nothing more could be written";
            Log(VynMessages::FfmpegStoppedReading, OutputName(path).c_str(), why);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool VideoPipe::Finish() {
    // A second Finish, or one after a failure, returns false without another line.
    if (input < 0)
        return false;
    close(input);
    input = -1;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(process, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log(VynMessages::FfmpegCouldNotFinish, OutputName(path).c_str(),
            waited >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        RemovePartial();
        return false;
    }
    // Standard output has no aside file and succeeds here; a file is moved to path, replacing an
    // existing one only when `replace` is set.
    const bool moved = partial.empty() || MoveIntoPlace(partial, path, replace);
    partial.clear();
    return moved;
}
