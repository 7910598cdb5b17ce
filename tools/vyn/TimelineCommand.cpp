/*
 * Prints a timeline file as a table of its sections, parts and tracks, or draws its curves.
 * RunTimeline reads the file through ReadTimelineInput, and with a plot on standard output it
 * stops there. Otherwise it writes header lines, then builds one row of cells per track, with the
 * part's cells only on its first track's row. PrintTable pads those rows into columns. Key, Keys
 * and ValueAt format a track's keys and its value evaluated through TrackCurve. The LogCounter
 * made at the start decides whether logged warnings turn the exit code into ExitProblems.
 */
#include "tools/vyn/TimelineCommand.h"

#include "base/Utf8.h"
#include "platform/CommandLine.h"
#include "player/ShowFolder.h"
#include "player/Timeline.h"
#include "player/TrackCurve.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/PictureFile.h"
#include "tools/vyn/TimelineFile.h"
#include "tools/vyn/TimelinePlot.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::string Number(float value) {
    char text[32];
    // to_chars gives the shortest text that reads back as the same float, so 0.5f prints "0.5" and
    // 13.0f prints "13"; 32 characters are more than a float needs.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

using Line = std::vector<std::string>;

// What a cell of the table shows of a name from the file: escaped, and cut
// so that no name can widen every row of the table.
constexpr std::size_t MaxNameBytes = 64;
// Keys listed in a row; the rest are counted.
constexpr std::size_t MaxKeysShown = 12;

// The text is cut to 64 bytes before escaping, so an escaped cell can still be longer than 64
// bytes.
std::string Name(const std::string& text) { return Printable(Shortened(text, MaxNameBytes)); }

// Columns padded to their widest cell, two spaces apart; the last is not padded.
void PrintTable(const std::vector<Line>& lines, std::ostream& out) {
    // Widths take the widest cell of each column over all rows; with rows {"part","window"} and
    // {"intro","[0, 4)"} the first width is 5, so "part" is followed by 5-4+2 = 3 spaces.
    std::vector<std::size_t> widths;
    for (const Line& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths.resize(std::max(widths.size(), line.size()));
            widths[i] = std::max(widths[i], line[i].size());
        }
    for (const Line& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            text += line[i];
            if (i + 1 < line.size())
                text += std::string(widths[i] - line[i].size() + 2, ' ');
        }
        // Trailing spaces come from empty last cells, such as a track with no keys, whose keys
        // cell is empty after its padded track cell.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << "\n";
    }
}

// A value of `width` numbers: "0.5", or "[1,0.5,0]" for a vector.
std::string Value(const TimelineKey& key, int width) {
    // A single number comes from key.value; wider keys list Component(c) for each c below width,
    // as in "[1,0.5,0]" for width 3.
    if (width == 1)
        return Number(key.value);
    std::string text = "[";
    for (int c = 0; c < width; ++c)
        text += (c == 0 ? "" : ",") + Number(key.Component(c));
    return text + "]";
}

// A key as "time:value" with its interpolation after it ("/" for linear,
// the name in brackets for the others but hermite, the default); with a
// beat, the show row of its time after the time ("13@r52").
std::string Key(const TimelineKey& key, int width, const Timeline& timeline, const TimelineRow& row) {
    std::string text = Number(key.time);
    if (timeline.HasBeat())
        text += "@r" + Number(static_cast<float>((static_cast<double>(key.time) + row.window.x) *
                                                  timeline.RowsPerSecond()));
    text += ":" + Value(key, width);
    // Hermite is the default and gets no mark, so "2:0.5" is hermite, "2:0.5/" linear, and any
    // other kind prints its name in parentheses.
    if (key.interpolation == Interpolation::Linear)
        text += "/";
    else if (key.interpolation != Interpolation::Hermite)
        text += std::string("(") + InterpolationName(key.interpolation) + ")";
    return text;
}

std::string Keys(const TimelineTrack& track, const Timeline& timeline, const TimelineRow& row) {
    if (track.ramp)
        return "ramp " + Number(track.rampFrom) + " to " + Number(track.rampTo);
    std::string text;
    // At most 12 keys are shown; with 20 keys the text ends " ... (20 keys)", which counts all of
    // them, not the rest.
    for (std::size_t i = 0; i < track.keys.size() && i < MaxKeysShown; ++i)
        text += (text.empty() ? "" : " ") + Key(track.keys[i], track.width, timeline, row);
    if (track.keys.size() > MaxKeysShown)
        text += " ... (" + std::to_string(track.keys.size()) + " keys)";
    return text;
}

// The track's value at a local time, every number of it.
std::string ValueAt(const TimelineTrack& track, float local, float windowLength) {
    // The local time is measured from the part's window start, and the window length is passed
    // along with it to the curve; each component c is evaluated on its own.
    TrackCurve curve(track);
    if (curve.Width() == 1)
        return Number(curve.Evaluate(local, windowLength));
    std::string text = "[";
    for (int c = 0; c < curve.Width(); ++c)
        text += (c == 0 ? "" : ",") + Number(curve.Evaluate(local, windowLength, c));
    return text + "]";
}

}  // namespace

void RegisterTimelineCommand(CLI::App& vyn, CommandAction& chosen) {
    // The options sit in a shared_ptr because CLI11 writes into them after this function returns
    // and the deferred run lambda reads them.
    auto options = std::make_shared<TimelineOptions>();
    CLI::App* timeline =
        vyn.add_subcommand("timeline", "Print a timeline file as a table of its sections, parts and tracks");
    CLI::Option* file = timeline->add_option(
        "FILE", options->file,
        "the timeline (default: the timeline.json of the show's folder, found as capture finds it); - reads it from "
        "standard input");
    CLI::Option* time = timeline->add_option("--time", options->time, "also print each track's value at this show time")
                            ->type_name("T")
                            ->check(CommandLine::FiniteNumber());
    timeline
        ->add_option("--plot", options->plot,
                     "draw every track's curve over its part's window, sections marked: .png, .jpg, or - for PNG on "
                     "standard output, instead of the table")
        ->type_name("FILE")
        ->check(PictureName());
    timeline->footer("Reads data only: needs no OpenGL.");
    timeline->callback([options, time, file, &chosen] {
        // timeGiven comes from the option's count, since 0 is a valid time and cannot mark an
        // absent --time.
        options->timeGiven = time->count() > 0;
        chosen.needsContext = false;
        chosen.run = [options, file] {
            // The show folder is looked up only at run time and only when no FILE was given; not
            // finding it ends with ExitFailed.
            if (file->count() == 0) {
                const std::string folder = ShowFolder::Find();
                if (folder.empty())
                    return static_cast<int>(ExitFailed);
                options->file = (std::filesystem::path(folder) / TimelineFileName).string();
            }
            return RunTimeline(*options, std::cout);
        };
    });
}

int RunTimeline(const TimelineOptions& options, std::ostream& out) {
    LogCounter counter;
    const std::string& path = options.file;
    const std::optional<Timeline> timeline = ReadTimelineInput(path);
    if (!timeline)
        return ExitFailed;
    // The picture is what standard output is for then.
    if (options.plot == "-")
        return PlotTimeline(*timeline, options.plot) ? (counter.Any() ? ExitProblems : ExitOk) : ExitFailed;

    out << Printable(path) << ": " << Number(timeline->length) << " s, soundtrack " << Name(timeline->soundtrack)
        << "\n";
    std::string sections;
    for (const TimelineSection& section : timeline->sections)
        sections += (sections.empty() ? "" : ", ") + Name(section.name) + " " + Number(section.start);
    out << "sections: " << (sections.empty() ? "none" : sections) << "\n";
    if (timeline->HasBeat())
        out << "beat: " << Number(timeline->bpm) << " bpm, " << Number(timeline->rowsPerBeat) << " rows a beat, "
            << Number(static_cast<float>(timeline->RowsPerSecond())) << " rows a second (@r: the show row)\n";
    out << "\n";

    // Without --time t stays 0, but the window and value columns using it are added only when
    // timeGiven.
    const auto t = static_cast<float>(options.time);
    std::vector<Line> lines;
    lines.push_back({"part", "window", "clear", "track", "keys (time:value, / linear, (kind) other than hermite)"});
    if (options.timeGiven)
        lines.front().push_back("at " + Number(t) + " s");
    for (const TimelineRow& row : timeline->parts) {
        std::string window = "[" + Number(row.window.x) + ", " + Number(row.window.y) + ")";
        // sharesWindowOf, when not negative, indexes the part whose window this one shares, and
        // its name is shown after " = ".
        if (row.sharesWindowOf >= 0)
            window += " = " + Name(timeline->parts[static_cast<std::size_t>(row.sharesWindowOf)].name);
        // Windows are half-open: for [4, 8) a time of 8 is already "off screen".
        const bool open = row.window.x <= t && t < row.window.y;
        Line first{Name(row.name), window, row.clearDepth ? "depth" : ""};
        if (row.tracks.empty()) {
            first.push_back("-");
            lines.push_back(first);
            continue;
        }
        for (std::size_t i = 0; i < row.tracks.size(); ++i) {
            const TimelineTrack& track = row.tracks[i];
            // Later tracks of a part get three empty cells, so their track and keys cells line up
            // under the first track's.
            Line line = i == 0 ? first : Line{"", "", ""};
            line.push_back(Name(track.node) + (track.value.empty() ? "" : " " + Name(track.value)));
            line.push_back(Keys(track, *timeline, row));
            if (options.timeGiven)
                line.push_back(open ? ValueAt(track, t - row.window.x, row.window.y - row.window.x) : "off screen");
            lines.push_back(line);
        }
    }
    PrintTable(lines, out);
    out.flush();

    // A plot to a file is drawn after the table is printed, and a failed plot makes the run
    // ExitFailed even though the table was written.
    if (!options.plot.empty() && !PlotTimeline(*timeline, options.plot))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
