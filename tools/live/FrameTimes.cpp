/*
 * Appends one frame's sample to the ring and overwrites the oldest once the ring is full.
 */
#include "tools/live/FrameTimes.h"

void FrameTimes::Record(float milliseconds, std::uint32_t parts) {
    samples[next] = {milliseconds, parts};
    next = (next + 1) % Capacity;
    if (count < Capacity)
        ++count;
}
