/*
 * Each part's window in show seconds: x the start, y the end.
 */
#include "player/PartWindows.h"

namespace PartWindows {

vec2 Quibo(0.0f, 60.0f);
vec2 Vodod(-3.0f, 60.0f);
vec2 Greetings(84.0f, 107.624f);
vec2 Szavazz(107.624f, 200.0f);
vec2 Julia(60.0f, 72.0f);
vec2 Gomb(72.0f, 84.0f);

}  // namespace PartWindows
