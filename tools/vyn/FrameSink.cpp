/*
 * Decides from the --out name where a capture's frames go and opens that target: a folder of
 * numbered PNG files, a video through a VideoPipe, or nothing. Open settles the kind once,
 * prepares a folder or starts the video, and keeps the out name, the size and the pipe. Write then
 * sends each frame either to the pipe, which ignores the index, or to its own file named by the
 * index. Finish, Abandon and RemoveFrames end or undo a capture for each kind.
 */
#include "tools/vyn/FrameSink.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "platform/Music.h"
#include "tools/vyn/PngFile.h"
#include "tools/vyn/VideoPipe.h"
#include "tools/vyn/VynMessages.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsFrameName(const std::string& name) {
    // Requires more than 10 characters, so at least one character sits between "frame-" and
    // ".png"; "frame-000001.png" matches and "frame-.png" does not.
    return name.size() > 10 && name.compare(0, 6, "frame-") == 0 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// The frame-*.png files in the folder (none when it does not exist).
std::vector<fs::path> EarlierFrames(const fs::path& folder) {
    std::vector<fs::path> frames;
    std::error_code error;
    // A missing or unreadable folder sets the error before the first step, so the loop does not
    // run and the result is empty.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsFrameName(it->path().filename().string()))
            frames.push_back(it->path());
    return frames;
}

bool PrepareFolder(const fs::path& folder, bool force) {
    std::error_code error;
    const std::vector<fs::path> earlier = EarlierFrames(folder);
    if (!earlier.empty() && !force) {
        Log(VynMessages::FolderHoldsFrames, Printable(folder.string()).c_str(), static_cast<int>(earlier.size()));
        return false;
    }
    for (const fs::path& frame : earlier)
        if (!fs::remove(frame, error) && error) {
            Log(VynMessages::CannotRemoveFrame, Printable(frame.string()).c_str(), error.message().c_str());
            return false;
        }
    // The error from create_directories is not checked; the is_directory test that follows decides
    // whether a usable folder exists.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        Log(VynMessages::CannotMakeFolder, Printable(folder.string()).c_str());
        return false;
    }
    return true;
}

}  // namespace

FrameSink::Kind FrameSink::KindOf(const std::string& out) {
    if (out.empty())
        return Kind::None;
    if (out == "-" || VideoPipe::IsVideoName(out))
        return Kind::Video;
    std::error_code error;
    // An existing directory counts whatever its name; otherwise "frames" becomes a folder and
    // "show.png" falls through to Refused.
    if (fs::is_directory(out, error) || fs::path(out).extension().empty())
        return Kind::Folder;
    return Kind::Refused;
}

std::unique_ptr<FrameSink> FrameSink::Open(const Settings& settings) {
    std::unique_ptr<FrameSink> sink(new FrameSink());
    sink->out = settings.out;
    sink->width = settings.width;
    sink->height = settings.height;
    if (KindOf(settings.out) == Kind::None)
        return sink;
    if (KindOf(settings.out) == Kind::Folder)
        return PrepareFolder(settings.out, settings.force) ? std::move(sink) : nullptr;

    VideoPipe::Settings video;
    video.path = settings.out;
    video.width = settings.width;
    video.height = settings.height;
    video.fps = settings.fps;
    video.start = settings.start;
    video.preset = settings.preset;
    video.crf = settings.crf;
    video.replace = settings.force;
    std::error_code error;
    // "-" is standard output, so it has no file to check; without force, any existing path, folder
    // or file, is refused.
    if (!settings.force && settings.out != "-" && fs::exists(settings.out, error)) {
        Log(VynMessages::OutputExists, Printable(settings.out).c_str());
        return nullptr;
    }
    // Opened as every file from outside input is; ffmpeg reads what was
    // checked.
    std::string problem;
    // The soundtrack goes through the common input-file check with its size limit, and ffmpeg
    // reads the descriptor that was opened.
    if (!settings.soundtrack.empty())
        video.soundtrack =
            System::OpenInputFile(WidenPath(settings.soundtrack).c_str(), Music::MaxSoundtrackBytes, nullptr, &problem);
    // The video still opens without sound; the logged line gives the problem, or says that no
    // soundtrack was named.
    if (video.soundtrack < 0)
        Log(VynMessages::NoSoundtrackForVideo, Printable(settings.soundtrack).c_str(),
            problem.empty() ? "none is named" : problem.c_str());
    sink->video = VideoPipe::Open(video);
    return sink->video != nullptr ? std::move(sink) : nullptr;
}

FrameSink::~FrameSink() = default;

std::string FrameSink::FramePath(int index) const {
    char name[32];
    // The index is zero-padded to six digits, so frame 42 is frame-000042.png and the names sort
    // in capture order.
    std::snprintf(name, sizeof name, "frame-%06d.png", index);
    return (fs::path(out) / name).string();
}

bool FrameSink::Write(int index, const std::vector<unsigned char>& rgb) {
    // The pipe takes the frames in the order they arrive, which is why a video gets a single
    // worker.
    if (video != nullptr)
        return video->WriteFrame(rgb);
    if (out.empty())
        return true;
    // Refuse keeps an existing file at the frame's name from being overwritten.
    return WritePngRGB(FramePath(index), width, height, rgb, OutputFile::Existing::Refuse);
}

bool FrameSink::Finish() { return video == nullptr || video->Finish(); }

void FrameSink::Abandon() {
    video.reset();  // stops ffmpeg, waits for it and removes what it wrote
}

void FrameSink::RemoveFrames(const std::vector<int>& indexes) {
    // Only folder frames have files of their own; unlink errors are ignored, so a file that is
    // already gone is simply skipped.
    if (video != nullptr || out.empty())
        return;
    for (int index : indexes)
        unlink(FramePath(index).c_str());
}
