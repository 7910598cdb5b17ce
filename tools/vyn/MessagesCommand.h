#pragma once
// `vyn messages`: prints every message the system logs, one per line, from
// the tables of all folders (base/Message.h): id, level (0 info, 1 warning,
// 2 error), prefix and text, separated by tabs. The text is the printf format
// with a newline, a tab and a backslash written as \n, \t and \\, so each
// message stays on its line. docs/messages.tsv keeps this output for those
// who match log lines. Needs no OpenGL.

#include "tools/vyn/Command.h"

#include <ostream>

void RegisterMessagesCommand(CLI::App& vyn, CommandAction& chosen);

int RunMessages(std::ostream& out);
