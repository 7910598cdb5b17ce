#pragma once
// `vyn help [COMMAND]`: what `vyn --help` or `vyn COMMAND --help` prints, for
// those who ask the way git and many tools answer.

#include "tools/vyn/Command.h"

void RegisterHelpCommand(CLI::App& vyn, CommandAction& chosen);
