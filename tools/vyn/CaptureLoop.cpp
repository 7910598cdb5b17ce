#include "tools/vyn/CaptureLoop.h"

#include "player/OffscreenShow.h"
#include "tools/vyn/FrameManifest.h"
#include "tools/vyn/FrameQueue.h"
#include "tools/vyn/OutputFile.h"

int CaptureLoop(OffscreenShow& show, FrameSink& sink, OutputFile* manifest, FrameRange range, int fps,
                const std::function<bool(int done)>& keepGoing) {
    FrameQueue queue(sink, FrameQueue::WorkersFor(sink));
    bool failed = false;
    int done = 0;
    for (; range.first + done < range.end && keepGoing(done); ++done) {
        const int number = range.first + done;
        const float t = FrameTime(number, fps);
        std::vector<unsigned char> rgb = queue.Buffer();
        show.Draw(t);
        show.Read(rgb);
        // Hashed here, in frame order, before the buffer moves on.
        failed = (manifest != nullptr && !manifest->Write(ManifestLine({number, t, HashPixels(rgb)}))) ||
                 !queue.Push(done, std::move(rgb));
        if (failed)
            break;
    }
    failed = !queue.Finish() || failed;
    return failed ? -1 : done;
}
