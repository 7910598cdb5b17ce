#pragma once
// An ffmpeg process that encodes raw RGB frames written to its standard
// input into a video file, with a soundtrack muxed from a start time: H.264
// and AAC in .mp4, .mov and .mkv, VP9 and Opus in .webm. ffmpeg is started
// from an argument vector found on PATH, in a process group of its own; no
// shell is involved, so file names are passed as they are.
//
// What this does NOT do: encode anything itself, check what ffmpeg wrote
// beyond its exit status, or survive a SIGPIPE handler of the caller's
// (SIGPIPE is ignored once a pipe is open, so a dead ffmpeg is a failed write).

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class VideoPipe {
public:
    struct Settings {
        std::string path;        // the MP4 to write (replaced if it exists)
        int width = 0;           // pixels
        int height = 0;          // pixels
        int fps = 60;            // frames per second
        double start = 0.0;      // seconds into the soundtrack of the first frame
        std::string soundtrack;  // audio file; empty for a silent video
    };

    // True for a name ending in .mp4, .mov, .mkv or .webm, in any case.
    static bool IsVideoName(const std::string& path);

    // The ffmpeg argument vector for these settings, program name first.
    static std::vector<std::string> Arguments(const Settings& settings);

    // Null, after one error line, when ffmpeg cannot be started (a missing
    // ffmpeg is named as such).
    static std::unique_ptr<VideoPipe> Open(const Settings& settings);
    // Stops an unfinished ffmpeg and waits for it.
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // One frame of width * height R, G, B bytes, top row first. False, after
    // one error line, when ffmpeg no longer reads.
    bool WriteFrame(const std::vector<unsigned char>& rgb);
    // Ends the input and waits for ffmpeg to finish the file. False, after
    // one error line naming the file, when it did not exit with status 0.
    bool Finish();

private:
    VideoPipe(pid_t encoder, int pipeInput, std::string video)
        : process(encoder), input(pipeInput), path(std::move(video)) {}

    pid_t process;
    int input;  // write end of ffmpeg's standard input; -1 once closed
    std::string path;
};
