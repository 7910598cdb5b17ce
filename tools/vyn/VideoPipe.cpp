#include "tools/vyn/VideoPipe.h"

#include "base/Logger.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

std::vector<std::string> VideoPipe::Arguments(const Settings& s) {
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
    if (!s.soundtrack.empty()) {
        char start[32];
        std::snprintf(start, sizeof start, "%.6f", s.start);
        args.insert(args.end(), {"-ss", start, "-i", s.soundtrack, "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a",
                                 "192k", "-shortest"});
    }
    // H.264 in 4:2:0 wants even sides; an odd side gets one black line.
    args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf",
                             "18", "-movflags", "+faststart", s.path});
    return args;
}

std::unique_ptr<VideoPipe> VideoPipe::Open(const Settings& settings) {
    static const wchar_t prefix[] = L"[VideoPipe::Open():37]: ";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Logger::Log(LogError, prefix, "Cannot make a pipe to ffmpeg: %s", std::strerror(errno));
        return nullptr;
    }
    const std::vector<std::string> args = Arguments(settings);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so ffmpeg keeps only the read end.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    pid_t process = 0;
    const int error = posix_spawnp(&process, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (error != 0) {
        close(ends[1]);
        if (error == ENOENT)
            Logger::Log(LogError, prefix,
                        "ffmpeg was not found on PATH: install it (Debian package \"ffmpeg\") to write %s, "
                        "or capture PNG frames into a directory",
                        settings.path.c_str());
        else
            Logger::Log(LogError, prefix, "Cannot start ffmpeg: %s", std::strerror(error));
        return nullptr;
    }
    // A dead ffmpeg must show up as a failed write, not end this program.
    signal(SIGPIPE, SIG_IGN);
    return std::unique_ptr<VideoPipe>(new VideoPipe(process, ends[1]));
}

VideoPipe::~VideoPipe() {
    if (input < 0)
        return;
    close(input);
    kill(process, SIGTERM);
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
}

bool VideoPipe::WriteFrame(const std::vector<unsigned char>& rgb) {
    const unsigned char* data = rgb.data();
    std::size_t left = rgb.size();
    while (left > 0) {
        const ssize_t written = write(input, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Logger::Log(LogError, L"[VideoPipe::WriteFrame():91]: ", "ffmpeg stopped reading frames: %s",
                        std::strerror(errno));
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool VideoPipe::Finish() {
    close(input);
    input = -1;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(process, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Logger::Log(LogError, L"[VideoPipe::Finish():109]: ", "ffmpeg failed (status %d)",
                    waited >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    return true;
}
