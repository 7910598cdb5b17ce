#include "tools/vyn/LiveCommand.h"

#include "tools/live/LiveSession.h"
#include "tools/vyn/PngFile.h"

ParsedCommandLine ParseLive(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    options.command = ToolCommand::Live;
    auto error = [](std::string message) {
        ParsedCommandLine failed;
        failed.error = std::move(message);
        return failed;
    };
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--data") {
            if (!hasValue || arguments[i + 1].empty())
                return error("live: --data needs a directory");
            options.dataDirectory = arguments[++i];
        } else if (a == "--from") {
            // The show's length bounds it once the timeline is read.
            if (!hasValue || !ParseSeconds(arguments[++i], options.from) || options.from < 0.0)
                return error("live: --from needs a number of seconds, 0 or more");
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(arguments[++i], options.width, options.height))
                return error("live: --size needs WIDTHxHEIGHT, each 1 to 16384");
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--overlay") {
            options.overlay = true;
        } else if (a == "--paused") {
            options.paused = true;
        } else if (a == "--snapshot") {
            if (!hasValue || arguments[i + 1].empty())
                return error("live: --snapshot needs a file name");
            options.snapshot = arguments[++i];
        } else {
            return error("live: unknown argument " + a);
        }
    }
    return parsed;
}

int RunLiveCommand(const ToolOptions& options) {
    LiveOptions live;
    live.dataDirectory = options.dataDirectory;
    live.from = options.from;
    live.width = options.width;
    live.height = options.height;
    live.fullscreen = options.fullscreen;
    live.overlay = options.overlay;
    live.paused = options.paused;
    live.snapshot = options.snapshot;
    live.writePicture = WritePngRGB;
    return RunLive(live);
}
