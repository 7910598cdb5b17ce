#include "tools/vyn/TimelineFile.h"

#include "base/Utf8.h"
#include "platform/Music.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "tools/vyn/Command.h"
#include "tools/vyn/LogCounter.h"

#include "rapidjson/document.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

bool IsTimelineText(const std::string& path, const char* text) {
    if (fs::path(path).filename() == TimelineFileName)
        return true;
    if (std::strlen(text) > static_cast<std::size_t>(TimelineBudget::MaxFileBytes))
        return false;
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(text);
    return !json.HasParseError() && json.IsObject() && json.HasMember("parts") && !json.HasMember("nodes");
}

std::optional<Timeline> TimelineBeside(const std::string& documentPath, bool& present) {
    const fs::path path = fs::path(documentPath).parent_path() / TimelineFileName;
    std::error_code error;
    present = fs::exists(path, error);
    if (!present)
        return std::nullopt;
    return ReadTimeline(WidenPath(path.string()));
}

int CheckTimelineFile(const std::string& path, std::ostream& out, const char* text) {
    LogCounter counter;
    const std::optional<Timeline> timeline =
        text != nullptr ? ParseTimeline(text, Printable(path)) : ReadTimeline(WidenPath(path));
    if (!timeline) {
        std::error_code error;
        out << Printable(path) << (fs::is_regular_file(fs::path(path), error) ? ": rejected\n" : ": unreadable\n");
        return ExitFailed;
    }
    const std::string folder = fs::path(path).parent_path().string();
    PartList parts = CreateDemoparts(*timeline, WidenPath(folder));
    DestroyParts(parts);
    Music::CheckSoundtrack(TimelineFilePath(folder, timeline->soundtrack).c_str());
    if (counter.Any()) {
        out << Printable(path) << ": " << counter.Errors() << " errors, " << counter.Warnings() << " warnings\n";
        return ExitProblems;
    }
    out << Printable(path) << ": ok\n";
    return ExitOk;
}
