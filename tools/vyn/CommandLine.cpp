/*
 * Parses vyn's arguments by hand into ToolOptions. The first argument picks the command; each
 * command's loop reads its arguments in any order, an option taking the next argument as its
 * value, and the checks after the loop require what must be given. A failure returns a
 * ParsedCommandLine holding only the error message. live is parsed in ParseLive, check and shaders
 * take only files, and help is recognised only as the first argument. ParseSize and ParseSeconds
 * lie outside the unnamed namespace, so other files can call them.
 */
#include "tools/vyn/CommandLine.h"

#include "tools/vyn/LiveCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Bounds each side of --size; the five digits ParseSide allows would reach 99999.
constexpr int MaxSide = 16384;  // pixels; larger framebuffers are refused

bool ParseFloat(const std::string& text, float& value) {
    // Refused first: strtof would stop at once on an empty string, end would point at its
    // terminator and 0 would pass.
    if (text.empty())
        return false;
    char* end = nullptr;
    // Cleared so that an ERANGE from strtof, set for a value out of float range such as 1e40, can
    // be seen.
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    // end must reach the string's end, so "2s" is refused; isfinite refuses "inf" and "nan", which
    // strtof reads.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseSide(const std::string& text, int& value) {
    // At most five characters, all digits, so parsed stays below 100000 and cannot overflow an
    // int; there is no sign, and leading zeros pass: "0720" is 720.
    if (text.empty() || text.size() > 5)
        return false;
    int parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        parsed = parsed * 10 + (c - '0');
    }
    // 1 to MaxSide: "0" and "20000" are refused.
    if (parsed < 1 || parsed > MaxSide)
        return false;
    value = parsed;
    return true;
}

ParsedCommandLine Error(std::string message) {
    ParsedCommandLine parsed;
    parsed.error = std::move(message);
    return parsed;
}

ParsedCommandLine ParseRender(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    options.command = ToolCommand::Render;
    bool hasTime = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // hasValue tells whether another argument follows; an option that needs one and comes last
        // fails with its message.
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--time") {
            if (!hasValue || !ParseFloat(arguments[++i], options.time))
                return Error("render: --time needs a finite number of seconds");
            hasTime = true;
        } else if (a == "--out") {
            // The value is checked before i moves, so --out "" is refused as a missing name.
            if (!hasValue || arguments[i + 1].empty())
                return Error("render: --out needs a file name");
            options.out = arguments[++i];
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(arguments[++i], options.width, options.height))
                return Error("render: --size needs WIDTHxHEIGHT, each 1 to 16384");
        } else if (a == "--bare") {
            options.bare = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return Error("render: unknown option " + a);
        } else {
            options.files.push_back(a);
        }
    }
    // After the loop: one document, --time and --out are all required, whatever their order.
    if (options.files.size() != 1)
        return Error("render: needs exactly one document");
    if (!hasTime)
        return Error("render: needs --time");
    if (options.out.empty())
        return Error("render: needs --out");
    return parsed;
}

bool ParseFps(const std::string& text, int& value) {
    // At most four characters, all digits, so atoi cannot overflow and sees no sign; the range
    // then keeps 1 to 1000: "0060" is 60, "0" and "5000" are refused.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atoi(text.c_str());
    return value >= 1 && value <= 1000;
}

ParsedCommandLine ParseCapture(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    options.command = ToolCommand::Capture;
    bool hasTo = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--out" || a == "--data") {
            if (!hasValue || arguments[i + 1].empty())
                return Error("capture: " + a + " needs a name");
            (a == "--out" ? options.out : options.dataDirectory) = arguments[++i];
        } else if (a == "--fps") {
            if (!hasValue || !ParseFps(arguments[++i], options.fps))
                return Error("capture: --fps needs a whole number from 1 to 1000");
        } else if (a == "--from" || a == "--to") {
            if (!hasValue || !ParseSeconds(arguments[++i], a == "--from" ? options.from : options.to))
                return Error("capture: " + a + " needs a finite number of seconds");
            // Only --to sets hasTo, so from < to is checked below only when --to was given.
            hasTo = hasTo || a == "--to";
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(arguments[++i], options.width, options.height))
                return Error("capture: --size needs WIDTHxHEIGHT, each 1 to 16384");
        } else {
            // Capture takes no positional arguments: any other argument is refused, a lone "-"
            // among them.
            return Error("capture: unknown argument " + a);
        }
    }
    if (options.out.empty())
        return Error("capture: needs --out");
    // The player never draws before 0; the show's length bounds --to once the
    // timeline is read.
    if (options.from < 0.0 || (hasTo && options.from >= options.to))
        return Error("capture: needs 0 <= --from < --to");
    return parsed;
}

ParsedCommandLine ParseTimeline(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    options.command = ToolCommand::Timeline;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--time") {
            if (!hasValue || !ParseFloat(arguments[++i], options.time))
                return Error("timeline: --time needs a finite number of seconds");
            options.timeGiven = true;
        } else if (a == "--plot") {
            if (!hasValue || arguments[i + 1].empty())
                return Error("timeline: --plot needs a file name");
            options.out = arguments[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return Error("timeline: unknown option " + a);
        } else {
            options.files.push_back(a);
        }
    }
    if (options.files.size() > 1)
        return Error("timeline: needs at most one timeline file");
    // Without a file, the timeline read is data/timeline.json, relative to the working folder.
    if (options.files.empty())
        options.files.push_back("data/timeline.json");
    return parsed;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
    // the height, which ParseSide refuses.
    const std::size_t x = text.find('x');
    return x != std::string::npos && ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

bool ParseSeconds(const std::string& text, double& value) {
    // The text must first pass as a finite float, then is read again as a double for its
    // precision: "0.1" gives the double nearest 0.1, not the float's value. A number beyond float
    // range, such as 1e39, is refused.
    float parsed = 0.0f;
    if (!ParseFloat(text, parsed))
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // No arguments at all is an error, not help.
    if (arguments.empty())
        return Error("no command given");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help") {
        ParsedCommandLine parsed;
        parsed.options.command = ToolCommand::Help;
        return parsed;
    }
    if (command == "render")
        return ParseRender(arguments);
    if (command == "capture")
        return ParseCapture(arguments);
    if (command == "live")
        return ParseLive(arguments);
    if (command == "timeline")
        return ParseTimeline(arguments);

    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    if (command == "check")
        options.command = ToolCommand::Check;
    else if (command == "shaders")
        options.command = ToolCommand::Shaders;
    else
        return Error("unknown command " + command);
    // check and shaders share this loop: any argument longer than one character that starts with -
    // is refused.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].size() > 1 && arguments[i][0] == '-')
            return Error(command + ": unknown option " + arguments[i]);
        options.files.push_back(arguments[i]);
    }
    if (options.files.empty())
        return Error(command + ": needs a document");
    // shaders takes exactly one document; check takes any number.
    if (options.command == ToolCommand::Shaders && options.files.size() != 1)
        return Error("shaders: needs exactly one document");
    return parsed;
}

// One string literal, so the pointer stays valid for the whole program.
const char* HelpText() {
    return "usage: vyn COMMAND ...\n"
           "Loads vyn documents with the player's engine on a hidden OpenGL context.\n"
           "Log lines go to standard error as the player writes them.\n"
           "\n"
           "  vyn check FILE...\n"
           "      Loads each document and evaluates every node of its first graph once.\n"
           "      Prints \"FILE: ok\", \"FILE: N errors, M warnings\", \"FILE: rejected\"\n"
           "      or \"FILE: unreadable\" per file. A timeline.json is checked with the\n"
           "      documents it names: windows, key order, nodes and values.\n"
           "  vyn shaders FILE\n"
           "      Prints the generated vertex and fragment shader of every \"Pass\" node\n"
           "      of the first graph, in graph order, and compiles them; a line the\n"
           "      driver refuses is logged as stub \"NAME\" line N: MESSAGE.\n"
           "  vyn render FILE --time T --out FILE.png [--size WxH] [--bare]\n"
           "      Renders the node named \"scene\" at show time T seconds into a PNG\n"
           "      (default size 1280x720). When the timeline.json beside FILE has a\n"
           "      part with this document, its tracks are written and it renders at\n"
           "      its local time, as in the show; --bare renders the document alone.\n"
           "      A picture of one flat colour gets a warning.\n"
           "  vyn capture --out DIR|FILE.mp4 [--fps N] [--from S] [--to S] [--size WxH]\n"
           "              [--data DIR]\n"
           "      Renders the whole show as the player does, offscreen, at show times\n"
           "      S + i / N (default 60 fps from 0 to the show's length, 1280x720),\n"
           "      reading DIR/timeline.json and the documents it names (default DIR\n"
           "      \"data\"). A directory receives frame-000000.png, frame-000001.png ...;\n"
           "      FILE.mp4 is encoded by ffmpeg with the timeline's soundtrack from S.\n"
           "      Shows progress on a terminal.\n"
           "  vyn timeline [FILE] [--time T] [--plot FILE.png]\n"
           "      Prints the timeline FILE (default data/timeline.json) as a table: its\n"
           "      sections, and its parts with their windows and tracks, with each\n"
           "      track's value at show time T when given. --plot draws every track's\n"
           "      curve over its part's window, the sections marked, into a PNG.\n"
           "  vyn live [--data DIR] [--from T] [--size WxH] [--fullscreen] [--overlay]\n"
           "           [--paused] [--snapshot FILE.png]\n"
           "      Plays the show in a window (default 1280x720) from show time T, with\n"
           "      its music, and reloads a document or the timeline of DIR (default\n"
           "      \"data\") when it is saved. Keys: Space pause, Left/Right 1 s (Shift\n"
           "      10 s), Page Up/Down parts, Home start, [ ] loop start/end, \\ no loop,\n"
           "      F fullscreen, Tab overlay (--overlay: shown from the start), Escape\n"
           "      quit. --paused starts paused. With --snapshot, each SIGUSR1 writes the\n"
           "      next frame (the show without the overlay) to FILE.png.\n"
           "  vyn --help\n"
           "      Prints this text.\n"
           "\n"
           "Exit status: 0 done without errors or warnings; 1 done, but errors or\n"
           "warnings were logged; 2 a document was unreadable or rejected, or the\n"
           "result could not be made; 3 unusable command line; 4 no OpenGL context.\n";
}
