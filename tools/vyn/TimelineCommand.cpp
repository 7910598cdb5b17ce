#include "tools/vyn/TimelineCommand.h"

#include "base/Utf8.h"
#include "player/Timeline.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/TimelinePlot.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

using Line = std::vector<std::string>;

// Columns padded to their widest cell, two spaces apart; the last is not padded.
void PrintTable(const std::vector<Line>& lines, std::ostream& out) {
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
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << "\n";
    }
}

std::string Keys(const TimelineTrack& track) {
    if (track.ramp)
        return "ramp " + Number(track.rampFrom) + " to " + Number(track.rampTo);
    std::string text;
    for (const TimelineKey& key : track.keys)
        text += (text.empty() ? "" : " ") + Number(key.time) + ":" + Number(key.value) + (key.linear ? "/" : "");
    return text;
}

}  // namespace

int RunTimeline(const ToolOptions& options, std::ostream& out) {
    LogCounter counter;
    const std::string& path = options.files.front();
    const std::optional<Timeline> timeline = ReadTimeline(WidenPath(path));
    if (!timeline)
        return ExitFailed;

    out << path << ": " << Number(timeline->length) << " s, soundtrack " << timeline->soundtrack << "\n";
    std::string sections;
    for (const TimelineSection& section : timeline->sections)
        sections += (sections.empty() ? "" : ", ") + section.name + " " + Number(section.start);
    out << "sections: " << (sections.empty() ? "none" : sections) << "\n\n";

    const float t = options.time;
    std::vector<Line> lines;
    lines.push_back({"part", "window", "clear", "track", "keys (time:value, / linear)"});
    if (options.timeGiven)
        lines.front().push_back("at " + Number(t) + " s");
    for (const TimelineRow& row : timeline->parts) {
        std::string window = "[" + Number(row.window.x) + ", " + Number(row.window.y) + ")";
        if (row.sharesWindowOf >= 0)
            window += " = " + timeline->parts[static_cast<std::size_t>(row.sharesWindowOf)].name;
        const bool open = row.window.x <= t && t < row.window.y;
        Line first{row.name, window, row.clearDepth ? "depth" : ""};
        if (row.tracks.empty()) {
            first.push_back("-");
            lines.push_back(first);
            continue;
        }
        for (std::size_t i = 0; i < row.tracks.size(); ++i) {
            const TimelineTrack& track = row.tracks[i];
            Line line = i == 0 ? first : Line{"", "", ""};
            line.push_back(track.Label());
            line.push_back(Keys(track));
            if (options.timeGiven)
                line.push_back(open ? Number(track.Evaluate(t - row.window.x, row.window.y - row.window.x))
                                    : "off screen");
            lines.push_back(line);
        }
    }
    PrintTable(lines, out);
    out.flush();

    if (!options.out.empty() && !PlotTimeline(*timeline, options.out))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
