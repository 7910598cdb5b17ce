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

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

constexpr const char* Description =
    "The document maker's command line: loads vyn documents with the player's engine on a hidden\n"
    "OpenGL context, offscreen when there is no display. Log lines go to standard error as the\n"
    "player writes them. `vyn COMMAND --help` or `vyn help COMMAND` shows a command's options.\n"
    "Where a file is read, - reads standard input; where one is written, - writes standard output.";

constexpr const char* ExitStatuses =
    "Exit status: 0 done without errors or warnings; 1 done, but errors or warnings were logged\n"
    "(or a verified frame differs); 2 an input missing, unreadable or rejected, or the result could\n"
    "not be written in full; 3 unusable command line; 4 no OpenGL context; 130 or 143 stopped by\n"
    "SIGINT or SIGTERM.";

int NoContext() {
    std::cerr << "vyn: no OpenGL context could be opened (the line above says why); nothing was done\n";
    return ExitNoContext;
}

// SIGUSR1 asks `vyn live --snapshot` for a picture. Sent to every vyn (kill
// by name), it must not end the others, a capture above all; a handler of
// its own, unlike an ignored signal, is not handed down to ffmpeg.
void IgnoreSnapshotRequest(int) {}

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();
    // First: before SDL starts, and before any file is opened.
    Interruption interruption;
    struct sigaction ignore = {};
    ignore.sa_handler = &IgnoreSnapshotRequest;
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &ignore, nullptr);

    CLI::App app(Description, "vyn");
    app.require_subcommand(1);
    app.footer(ExitStatuses);
    // -q before or after the command's name.
    app.fallthrough();
    CommandLine::Prepare(app);
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "log only warnings and errors");
    CommandAction chosen;
    RegisterCommands(app, chosen);
    const int early = CommandLine::Read(app, argc, argv);
    if (early >= 0)
        return early;
    if (quiet)
        SetStderrLogLevel(LogWarning);
    if (!chosen.needsContext) {
        const int status = CommandLine::FinishOutput("vyn", chosen.run());
        return interruption.Signal() != 0 ? ExitInterrupted(interruption.Signal()) : status;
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
    StopEngine();
    status = CommandLine::FinishOutput("vyn", status);
    // However far the command got, a signal is what ended it.
    if (interruption.Signal() != 0)
        status = ExitInterrupted(interruption.Signal());
    return status;
}
