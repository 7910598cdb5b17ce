#pragma once
// `vyn live [--data DIR] [--from T] [--size WxH] [--fullscreen] [--overlay] [--paused]
// [--snapshot FILE.png]`: the show in a window, edited while it plays (tools/live).
// It opens its own visible window, so it needs no context from vyn.

#include "tools/vyn/Command.h"

void RegisterLiveCommand(CLI::App& vyn, CommandAction& chosen);
