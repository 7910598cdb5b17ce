#pragma once
// The parts' windows [start, end) in show seconds, fixed when the program
// starts. The two greetings parts share one window object, so GreetingPart's
// animation always spans the window GreetingHatterPart is shown in.

#include "base/Math.h"

namespace PartWindows {

extern vec2 Quibo;      // [0, 60)
extern vec2 Vodod;      // [-3, 60): at show time 0 its local time is already 3
extern vec2 Greetings;  // [84, 107.624), GreetingHatterPart and GreetingPart
extern vec2 Szavazz;    // [107.624, 200): runs to the end of the show
extern vec2 Julia;      // [60, 72)
extern vec2 Gomb;       // [72, 84)

}  // namespace PartWindows
