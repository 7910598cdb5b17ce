#pragma once
// Every command of `vyn`, in the order the help lists them.

#include "tools/vyn/Command.h"

void RegisterCommands(CLI::App& vyn, CommandAction& chosen);
