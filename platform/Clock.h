#pragma once
// The show clock: a millisecond counter that wraps around after 2^32 ms.

#include <cstdint>

std::uint32_t ClockMilliseconds();
