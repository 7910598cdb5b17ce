/*
 * Decides whether a file is a timeline rather than a document, reads timelines from a file, from
 * standard input or from beside a document, and checks one for `vyn check`. IsTimelineText settles
 * the question by the file's name first and by its JSON shape only after that. CheckTimelineFile
 * makes every part and opens the soundtrack, then destroys the parts again. It judges the outcome
 * by what a LogCounter made before those steps counted, so that counter must exist before any
 * parsing is done.
 */
#include "tools/vyn/TimelineFile.h"

#include "base/Utf8.h"
#include "platform/Music.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "tools/vyn/Command.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/StreamInput.h"
#include "tools/vyn/VynMessages.h"

#include "rapidjson/document.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

bool IsTimelineText(const std::string& path, const char* text) {
    if (fs::path(path).filename() == TimelineFileName)
        return true;
    // Over-long text is refused before rapidjson sees it, so a large non-timeline is never parsed
    // just to be told apart.
    if (std::strlen(text) > static_cast<std::size_t>(TimelineBudget::MaxFileBytes))
        return false;
    rapidjson::Document json;
    // The iterative flag makes rapidjson parse without recursion, so deeply nested text cannot
    // exhaust the stack.
    json.Parse<rapidjson::kParseIterativeFlag>(text);
    // A "nodes" member marks a document even when "parts" is present, so text with both is not a
    // timeline.
    return !json.HasParseError() && json.IsObject() && json.HasMember("parts") && !json.HasMember("nodes");
}

std::optional<Timeline> ReadTimelineInput(const std::string& path) {
    if (!IsStreamInput(path))
        return ReadTimeline(WidenPath(path));
    const std::optional<std::string> text =
        ReadStreamInput(path, static_cast<std::size_t>(TimelineBudget::MaxFileBytes));
    if (!text)
        return std::nullopt;
    return ParseTimeline(text->c_str(), InputName(path));
}

std::optional<Timeline> TimelineBeside(const std::string& documentPath, bool& present) {
    const fs::path path = fs::path(documentPath).parent_path() / TimelineFileName;
    std::error_code error;
    // The error_code overload does not throw; when the check fails, exists returns false and
    // `present` reports no file.
    present = fs::exists(path, error);
    if (!present)
        return std::nullopt;
    return ReadTimeline(WidenPath(path.string()));
}

std::string ProblemCounts(int errors, int warnings) {
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
}

int CheckTimelineFile(const std::string& path, std::ostream& out, const char* text) {
    LogCounter counter;
    const bool stream = IsStreamInput(path);
    const std::string name = stream ? InputName(path) : Printable(path);
    const std::optional<Timeline> timeline =
        text != nullptr ? ParseTimeline(text, name) : ReadTimeline(WidenPath(path));
    if (!timeline) {
        std::error_code error;
        // Given text means the input was read, so a failure is "rejected"; otherwise only a
        // regular file that failed to parse counts as read.
        const bool read = text != nullptr || fs::is_regular_file(fs::path(path), error);
        out << Printable(path) << (read ? ": rejected\n" : ": unreadable\n");
        return ExitFailed;
    }
    // A stream's documents and soundtrack are found from the working folder.
    const std::string folder = stream ? std::string() : fs::path(path).parent_path().string();
    // The parts are built only so that their loading logs its problems into the counter; they are
    // destroyed on the next line.
    PartList parts = CreateDemoparts(*timeline, WidenPath(folder));
    DestroyParts(parts);
    Music::CheckSoundtrack(TimelineFilePath(folder, timeline->soundtrack).c_str());
    // Any counted error or warning turns the result into ExitProblems, with a line such as "1
    // error, 2 warnings".
    if (counter.Any()) {
        out << Printable(path) << ": " << ProblemCounts(counter.Errors(), counter.Warnings()) << "\n";
        return ExitProblems;
    }
    out << Printable(path) << ": ok\n";
    return ExitOk;
}
