#pragma once
// What every command of `vyn` shares: the exit statuses (ExitStatus.h), and
// the way a command joins the program. A command is one pair of files with a
// registration function that adds its subcommand, options and usage text to
// the program's CLI11 app, listed once in Commands.cpp.

#include "platform/ExitStatus.h"

#include <functional>

namespace CLI {
class App;
}

// The command the command line chose, filled in by its registration's
// callback once the line has been read.
struct CommandAction {
    bool needsContext = true;  // the engine runs on an OpenGL context first
    // The driver compiles every program afresh rather than from its disk
    // cache: Mesa's cached programs come back without the compiler's
    // warnings, so a document would warn on its first check and pass the next.
    bool freshShaderBuilds = false;
    std::function<int()> run;  // returns the exit status
};

// The help of an option naming the show's folder, which is searched for
// when the option is not given (player/ShowFolder.h).
inline constexpr const char* ShowFolderHelp =
    "the show's folder: timeline.json, documents, soundtrack (default: the first that has a timeline.json of "
    "./data, data/ beside vyn, the installed example show)";

// Adds one command to vyn; sets chosen.run when the command line names it.
using CommandRegistration = void (*)(CLI::App& vyn, CommandAction& chosen);
