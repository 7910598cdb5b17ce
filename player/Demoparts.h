#pragma once
// The show's timeline: its parts, created in their fixed order.

#include "player/Show.h"

// Creates every part, each fully constructed (its document loaded) before
// the next, and returns them in creation order.
PartList CreateDemoparts();
