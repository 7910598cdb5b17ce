#pragma once
// An ffmpeg process that encodes raw RGB frames written to its standard
// input into a video file, with a soundtrack muxed from a start time: H.264
// and AAC in .mp4, .mov and .mkv, VP9 and Opus in .webm. ffmpeg is started
// from an argument vector found on PATH, in a process group of its own; no
// shell is involved, and file names reach it as "file:" URLs, so a name that
// starts with "-" or holds a ":" is a file name still.
//
// The video is written aside (NameAside) and moved to its path only when
// ffmpeg has finished it, so a failed or stopped encoding never leaves half
// a file there, nor removes the file that was there before. The soundtrack
// is handed over open (as ffmpeg's descriptor 3), the very file checked.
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
        std::string path;      // the video to write; "-": Matroska on standard output
        bool replace = false;  // a file at path is replaced; otherwise the video is not moved there
        int width = 0;         // pixels
        int height = 0;        // pixels
        int fps = 60;          // frames per second
        double start = 0.0;    // seconds into the soundtrack of the first frame
        int soundtrack = -1;   // open descriptor of the audio file, taken over; -1 for a silent video
        std::string preset;    // x264's preset for H.264; empty: DefaultPreset
        int crf = -1;          // 0 and up; below 0: 18 for H.264, 31 for VP9
    };

    // x264's presets, fastest first. The default is chosen for capture
    // speed: at 1280x720 it costs a small part of a frame's rendering, where
    // x264's own default (medium) costs several times more for a file about
    // a fifth smaller.
    static constexpr const char* DefaultPreset = "veryfast";
    static const std::vector<std::string> Presets;

    // True for a name ending in .mp4, .mov, .mkv or .webm, in any case.
    static bool IsVideoName(const std::string& path);
    // True for .webm, which is VP9; the others are H.264.
    static bool IsVp9Name(const std::string& path);

    // The ffmpeg argument vector for these settings, program name first.
    static std::vector<std::string> Arguments(const Settings& settings);

    // Null, after one error line, when ffmpeg cannot be started (a missing
    // ffmpeg is named as such). The soundtrack's descriptor is closed.
    static std::unique_ptr<VideoPipe> Open(const Settings& settings);
    // Stops an unfinished ffmpeg, waits for it and removes what it wrote
    // aside (with a line saying so, when it had begun).
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // One frame of width * height R, G, B bytes, top row first. False, after
    // one error line, when ffmpeg no longer reads.
    bool WriteFrame(const std::vector<unsigned char>& rgb);
    // Ends the input, waits for ffmpeg to finish the file and moves it into
    // place. False, after one error line naming the file, when ffmpeg did not
    // exit with status 0 or the file cannot be moved; what ffmpeg wrote is
    // then removed.
    bool Finish();

private:
    VideoPipe(pid_t encoder, int pipeInput, const Settings& settings, std::string aside)
        : process(encoder), input(pipeInput), path(settings.path), partial(std::move(aside)),
          replace(settings.replace) {}
    void RemovePartial();

    pid_t process;
    int input;  // write end of ffmpeg's standard input; -1 once closed
    std::string path;
    std::string partial;  // where ffmpeg writes; empty once moved or removed
    bool replace;
};
