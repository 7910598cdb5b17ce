#pragma once
// A capture's frames written through a FrameSink on worker threads while the
// next frame renders. A fixed set of frame buffers circulates between the
// renderer and the workers: Buffer() hands out one to fill (waiting while
// every buffer is queued or being written), Push() queues it, a worker
// writes it and gives it back. Memory stays flat over a whole show: the
// buffers keep their size and nothing else grows.
//
// A folder of PNG frames takes several workers (each frame is a file of its
// own, named by its index); a video takes one, since its frames are one
// stream and must reach ffmpeg in order.
//
// What this does NOT do: retry a failed write, or write anything after one.
// The first failure (logged by the sink) stops the writing; Push and Finish
// return false from then on.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class FrameSink;

class FrameQueue {
public:
    // workers >= 1; frames queued at most: workers + 1.
    FrameQueue(FrameSink& sink, int workers);
    // Writes what was pushed (as Finish) if Finish was not called.
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // A buffer to fill with the next frame, its old contents and capacity
    // kept.
    std::vector<unsigned char> Buffer();
    // Queues frame `index` of the capture (R, G, B bytes, top row first) to
    // be written. False when a write has failed.
    bool Push(int index, std::vector<unsigned char> rgb);
    // Waits until every frame pushed is written and stops the workers. False
    // when a write failed.
    bool Finish();

    // How many frames, from index 0 on, are all written: a manifest lists
    // these. Frames are pushed with the indexes 0, 1, 2, ...
    int WrittenThrough();
    // The frames written after one that was not (after a failure, once
    // Finish returned): those that are not among the first WrittenThrough().
    std::vector<int> WrittenAfterGap();

    // The number of workers a sink of this kind gets on this machine.
    static int WorkersFor(const FrameSink& sink);

private:
    struct Frame {
        int index = 0;
        std::vector<unsigned char> rgb;
    };
    void Work();

    FrameSink& sink;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Frame> waiting;                     // pushed, not yet taken by a worker
    std::vector<std::vector<unsigned char>> idle;  // buffers free to fill
    bool failed = false;
    bool stopping = false;
    int through = 0;             // frames 0 to through - 1 are written
    std::set<int> writtenAhead;  // written frames beyond those, at most one a worker and the queue
    std::vector<std::thread> workers;
};
