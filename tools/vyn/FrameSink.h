#pragma once
// Where a capture's frames go, decided by the name given with --out:
// - a video container that ffmpeg writes (.mp4, .mov, .mkv, .webm, any
//   case) is encoded through a VideoPipe, with the soundtrack;
// - an existing folder, or a name without an extension, is a folder that
//   receives frame-000000.png, frame-000001.png, ... (frames of the capture,
//   counted from its first);
// - "-" is a video on standard output, in Matroska (H.264 and AAC), which
//   plays and streams without being seekable;
// - no name at all keeps nothing: the frames are only hashed into a
//   manifest;
// - any other name (show.png, show.jpg) is refused: it would otherwise
//   become a folder or a picture under a misleading name.
//
// Frames of two captures are never mixed: a folder that already holds
// frame-*.png files is refused, unless `force` removes them first. A video
// that exists is refused too, unless `force` lets the new one replace it.
// Frames and videos are written aside and moved into place when whole
// (OutputFile, VideoPipe): what a failed or stopped capture leaves at a
// frame's or the video's name is complete, and a video that could not be
// finished leaves nothing, the file that was there before included.

#include <memory>
#include <string>
#include <vector>

class VideoPipe;

class FrameSink {
public:
    enum class Kind { Folder, Video, None, Refused };
    static Kind KindOf(const std::string& out);

    struct Settings {
        std::string out;
        int width = 0;           // pixels
        int height = 0;          // pixels
        int fps = 60;            // frames a second
        double start = 0.0;      // show time of the first frame, seconds
        std::string soundtrack;  // for a video; empty or unreadable: silent
        bool force = false;      // remove frame-*.png files of an earlier capture, or replace a video
        std::string preset;      // a video's encoder settings: see VideoPipe
        int crf = -1;
    };

    // Null, after one error line, when the folder cannot be made, holds
    // earlier frames (without force) or they cannot be removed, the video
    // exists (without force), or ffmpeg cannot be started.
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
    // Removes frames written to a folder (by their index in the capture):
    // those a failed capture wrote after one it could not write.
    void RemoveFrames(const std::vector<int>& indexes);

    bool IsVideo() const { return video != nullptr; }
    const std::string& Out() const { return out; }

private:
    FrameSink() = default;
    std::string FramePath(int index) const;

    std::string out;
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::unique_ptr<VideoPipe> video;
};
