// vyn: the command-line tool for people who make documents. It runs the
// player's engine on a hidden OpenGL context (offscreen when there is no
// display); `vyn --help` lists the commands.

#include "base/Interruption.h"
#include "base/LogListener.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/CommandLine.h"
#include "platform/Window.h"
#include "tools/vyn/Commands.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

constexpr const char* Description =
    "The document maker's command line: loads vyn documents with the player's engine on a hidden\n"
    "OpenGL context, offscreen when there is no display. Log lines go to standard error as the\n"
    "player writes them. `vyn COMMAND --help` shows a command's options.";

constexpr const char* ExitStatuses =
    "Exit status: 0 done without errors or warnings; 1 done, but errors or warnings were logged\n"
    "(or a verified frame differs); 2 a document was unreadable or rejected, or the result could\n"
    "not be made; 3 unusable command line; 4 no OpenGL context; 130 or 143 stopped by SIGINT or\n"
    "SIGTERM.";

int NoContext() {
    std::cerr << "vyn: no OpenGL context could be opened (the line above says why); nothing was done\n";
    return ExitNoContext;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();
    // First: before SDL starts, and before any file is opened.
    Interruption interruption;

    CLI::App app(Description, "vyn");
    app.require_subcommand(1);
    app.footer(ExitStatuses);
    CommandLine::Prepare(app);
    CommandAction chosen;
    RegisterCommands(app, chosen);
    const int early = CommandLine::Read(app, argc, argv);
    if (early >= 0)
        return early;
    if (!chosen.needsContext) {
        const int status = chosen.run();
        return interruption.Signal() != 0 ? Interruption::ExitStatus(interruption.Signal()) : status;
    }

    if (chosen.freshShaderBuilds)
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({64, 64, false, true});
    if (window == nullptr)
        return NoContext();
    if (!StartEngine(&PlatformWindow::GLEntryPoint)) {
        StopEngine();
        return NoContext();
    }
    Device->ResetState();
    int status = chosen.run();
    std::cout.flush();
    StopEngine();
    // However far the command got, a signal is what ended it.
    if (interruption.Signal() != 0)
        status = Interruption::ExitStatus(interruption.Signal());
    return status;
}
