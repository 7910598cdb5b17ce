#pragma once
// One scene of the show, rendered while its time window is open. Parts are
// created once at start-up and never destroyed.

#include "base/Math.h"

class Demopart {
public:
    virtual ~Demopart() = default;
    // The window (start, end) in show seconds; the part renders while
    // start <= t < end.
    virtual vec2 GetTimeRange() = 0;
    // Draws the part at its local time (show time - start), in seconds.
    virtual void Render(float localTime) = 0;
};
