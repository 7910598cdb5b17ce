#include "tools/vyn/CaptureLoop.h"

#include "player/OffscreenShow.h"
#include "tools/vyn/FrameManifest.h"
#include "tools/vyn/FrameQueue.h"
#include "tools/vyn/FrameSink.h"
#include "tools/vyn/OutputFile.h"

#include <deque>

int CaptureLoop(OffscreenShow& show, FrameSink& sink, OutputFile* manifest, FrameRange range, int fps,
                const std::function<bool(int done)>& keepGoing) {
    FrameQueue queue(sink, FrameQueue::WorkersFor(sink));
    // Lines of frames rendered but not yet known to be written: a manifest
    // lists a frame once its file is whole, in frame order.
    std::deque<ManifestFrame> pending;
    int listed = 0;
    bool listFailed = false;
    const auto list = [&](int through) {
        for (; manifest != nullptr && !listFailed && listed < through; ++listed) {
            listFailed = !manifest->Write(ManifestLine(pending.front()));
            pending.pop_front();
        }
    };
    bool failed = false;
    int done = 0;
    for (; range.first + done < range.end && keepGoing(done); ++done) {
        const int number = range.first + done;
        const float t = FrameTime(number, fps);
        std::vector<unsigned char> rgb = queue.Buffer();
        show.Draw(t);
        show.Read(rgb);
        // Hashed here, in frame order, before the buffer moves on.
        if (manifest != nullptr)
            pending.push_back({number, t, HashPixels(rgb)});
        failed = !queue.Push(done, std::move(rgb));
        list(queue.WrittenThrough());
        if (failed || listFailed)
            break;
    }
    const bool written = queue.Finish();
    // After a failed write, the frames on disk are those the manifest lists.
    if (!written)
        sink.RemoveFrames(queue.WrittenAfterGap());
    list(queue.WrittenThrough());
    return failed || listFailed || !written ? -1 : done;
}
