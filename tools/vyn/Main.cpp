// vyn: the command-line tool for people who make documents. It runs the
// player's engine on a hidden OpenGL context; see HelpText() for commands.

#include "base/LogListener.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/CheckCommand.h"
#include "tools/vyn/CommandLine.h"
#include "tools/vyn/LiveCommand.h"
#include "tools/vyn/RenderCommand.h"
#include "tools/vyn/ShadersCommand.h"
#include "tools/vyn/TimelineCommand.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int RunCommand(const ToolOptions& options) {
    switch (options.command) {
    case ToolCommand::Check:
        return RunCheck(options.files, std::cout);
    case ToolCommand::Shaders:
        return RunShaders(options.files.front(), std::cout);
    case ToolCommand::Render:
        return RunRender(options);
    case ToolCommand::Capture:
        return RunCapture(options);
    case ToolCommand::Timeline:
        return RunTimeline(options, std::cout);
    case ToolCommand::Live:
        break;  // opens its own window, below
    case ToolCommand::Help:
        break;
    }
    std::cout << HelpText();
    return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();

    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "vyn: " << parsed.error << "\nTry 'vyn --help'.\n";
        return ExitUsage;
    }
    if (parsed.options.command == ToolCommand::Help) {
        std::cout << HelpText();
        return ExitOk;
    }
    // Reads and draws data only: no OpenGL needed.
    if (parsed.options.command == ToolCommand::Timeline)
        return RunTimeline(parsed.options, std::cout);

    if (parsed.options.command == ToolCommand::Live)
        return RunLiveCommand(parsed.options);

    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({64, 64, false, true});
    if (window == nullptr)
        return ExitNoContext;
    StartEngine();
    Device->ResetState();
    const int status = RunCommand(parsed.options);
    std::cout.flush();
    StopEngine();
    return status;
}
