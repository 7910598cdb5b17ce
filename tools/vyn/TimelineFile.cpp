#include "tools/vyn/TimelineFile.h"

#include "base/Utf8.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "tools/vyn/Command.h"
#include "tools/vyn/LogCounter.h"

#include "rapidjson/document.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

bool IsTimelineFile(const std::string& path) {
    if (fs::path(path).filename() == TimelineFileName)
        return true;
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
    return !json.HasParseError() && json.IsObject() && json.HasMember("parts") && !json.HasMember("nodes");
}

std::optional<Timeline> TimelineBeside(const std::string& documentPath, bool& present) {
    const fs::path path = fs::path(documentPath).parent_path() / TimelineFileName;
    std::error_code error;
    present = fs::is_regular_file(path, error);
    if (!present)
        return std::nullopt;
    return ReadTimeline(WidenPath(path.string()));
}

int CheckTimelineFile(const std::string& path, std::ostream& out) {
    LogCounter counter;
    const std::optional<Timeline> timeline = ReadTimeline(WidenPath(path));
    if (!timeline) {
        out << path << (fs::exists(fs::path(path)) ? ": rejected\n" : ": unreadable\n");
        return ExitFailed;
    }
    PartList parts = CreateDemoparts(*timeline, WidenPath(fs::path(path).parent_path().string()));
    DestroyParts(parts);
    if (counter.Any()) {
        out << path << ": " << counter.Errors() << " errors, " << counter.Warnings() << " warnings\n";
        return ExitProblems;
    }
    out << path << ": ok\n";
    return ExitOk;
}
