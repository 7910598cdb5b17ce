/*
 * Moves captured frames from the renderer to worker threads that write them through a FrameSink,
 * with a fixed pool of buffers passed around. The renderer takes a buffer with Buffer(), fills it
 * and hands it to Push(). Workers started by the constructor take queued frames in push order,
 * write them and return the buffers to the pool. One mutex guards the queue, the pool, the failure
 * flag and the written-frame bookkeeping, and one condition variable wakes both sides. Call
 * Finish() after the last Push; it makes WrittenThrough and WrittenAfterGap final.
 */
#include "tools/vyn/FrameQueue.h"

#include "tools/vyn/FrameSink.h"

#include <algorithm>

FrameQueue::FrameQueue(FrameSink& frameSink, int workerCount) : sink(frameSink) {
    const int count = std::max(1, workerCount);
    // One buffer being filled, one per worker being written, one queued
    // behind them: the renderer rarely waits, and no more is ever held.
    idle.resize(static_cast<std::size_t>(count) + 2);
    for (int i = 0; i < count; ++i)
        workers.emplace_back(&FrameQueue::Work, this);
}

FrameQueue::~FrameQueue() { Finish(); }

int FrameQueue::WorkersFor(const FrameSink& sink) {
    // A video is one stream; frames only hashed need no writing at all.
    if (sink.IsVideo() || sink.Out().empty())
        return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when it is unknown; the clamp turns that into 1 worker and
    // caps a large machine at 8.
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

std::vector<unsigned char> FrameQueue::Buffer() {
    std::unique_lock<std::mutex> lock(mutex);
    // Blocks while every buffer is queued or being written, so the renderer can never get more
    // than count + 2 frames ahead.
    changed.wait(lock, [this] { return !idle.empty(); });
    std::vector<unsigned char> buffer = std::move(idle.back());
    idle.pop_back();
    return buffer;
}

bool FrameQueue::Push(int index, std::vector<unsigned char> rgb) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failed) {
        // After a failure the frame is dropped, but its buffer goes back to the pool so Buffer()
        // cannot block forever.
        idle.push_back(std::move(rgb));
        return false;
    }
    waiting.push_back({index, std::move(rgb)});
    changed.notify_all();
    return true;
}

bool FrameQueue::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        changed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    std::lock_guard<std::mutex> lock(mutex);
    return !failed;
}

int FrameQueue::WrittenThrough() {
    std::lock_guard<std::mutex> lock(mutex);
    return through;
}

std::vector<int> FrameQueue::WrittenAfterGap() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::vector<int>(writtenAhead.begin(), writtenAhead.end());
}

void FrameQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return !waiting.empty() || stopping; });
        // Stopping alone does not end a worker: it returns only once the queue is empty, so Finish
        // writes every frame pushed before it.
        if (waiting.empty())
            return;
        Frame frame = std::move(waiting.front());
        waiting.pop_front();
        // A frame taken after a failure is not written, but its buffer is still returned below.
        const bool skip = failed;
        // The lock is released during the write so the other workers can write and the renderer
        // can push at the same time.
        lock.unlock();
        const bool written = !skip && sink.Write(frame.index, frame.rgb);
        lock.lock();
        failed = failed || !written;
        if (written) {
            writtenAhead.insert(frame.index);
            // Advances through past every consecutive written index. For example, with through 3
            // and {4} held, writing 3 gives {3, 4}, and through then becomes 5.
            while (!writtenAhead.empty() && *writtenAhead.begin() == through) {
                writtenAhead.erase(writtenAhead.begin());
                ++through;
            }
        }
        idle.push_back(std::move(frame.rgb));
        changed.notify_all();
    }
}
