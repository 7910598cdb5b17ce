/*
 * Gives the show clock as SDL's milliseconds since its library started.
 */
#include "Clock.h"

#include <SDL2/SDL_timer.h>

std::uint32_t ClockMilliseconds() { return SDL_GetTicks(); }
