#pragma once
// Where a capture's frames go, decided by the name given with --out:
// - a video container that ffmpeg writes (.mp4, .mov, .mkv, .webm, any
//   case) is encoded through a VideoPipe, with the soundtrack;
// - an existing folder, or a name without an extension, is a folder that
//   receives frame-000000.png, frame-000001.png, ... (frames of the capture,
//   counted from its first);
// - any other name (show.png, show.jpg) is refused: it would otherwise
//   become a folder or a picture under a misleading name.
//
// Frames of two captures are never mixed: a folder that already holds
// frame-*.png files is refused, unless `force` removes those files first.
// A video that exists is replaced.

#include <memory>
#include <string>
#include <vector>

class VideoPipe;

class FrameSink {
public:
    enum class Kind { Folder, Video, Refused };
    static Kind KindOf(const std::string& out);

    struct Settings {
        std::string out;
        int width = 0;           // pixels
        int height = 0;          // pixels
        int fps = 60;            // frames a second
        double start = 0.0;      // show time of the first frame, seconds
        std::string soundtrack;  // for a video; empty or missing: silent
        bool force = false;      // remove frame-*.png files of an earlier capture
    };

    // Null, after one error line, when the folder cannot be made, holds
    // earlier frames (without force) or they cannot be removed, or ffmpeg
    // cannot be started.
    static std::unique_ptr<FrameSink> Open(const Settings& settings);
    ~FrameSink();
    FrameSink(const FrameSink&) = delete;
    FrameSink& operator=(const FrameSink&) = delete;

    // Frame `index` of the capture from width * height R, G, B bytes, top row
    // first. False, after one error line naming the file, when it could not
    // be written in full.
    bool Write(int index, const std::vector<unsigned char>& rgb);
    // Ends a video, waiting for ffmpeg to finish it. False, after one error
    // line, when it could not; the unfinished file is then removed.
    bool Finish();
    // After a failure: stops ffmpeg and removes the unfinished video (with a
    // line saying so). Frames already in a folder stay.
    void Abandon();

    bool IsVideo() const { return video != nullptr; }
    const std::string& Out() const { return out; }

private:
    FrameSink() = default;
    void RemoveVideo();

    std::string out;
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::unique_ptr<VideoPipe> video;
};
