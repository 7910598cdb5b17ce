#include "player/Demoparts.h"

#include "base/Logger.h"
#include "base/Utf8.h"
#include "player/Timeline.h"

#include <filesystem>

std::vector<PartWindow> MakePartWindows(const Timeline& timeline) {
    std::vector<PartWindow> windows;
    for (const TimelineRow& row : timeline.parts)
        windows.push_back(row.sharesWindowOf >= 0 ? windows[static_cast<std::size_t>(row.sharesWindowOf)]
                                                  : std::make_shared<vec2>(row.window));
    return windows;
}

std::unique_ptr<TimelinePart> CreatePart(const TimelineRow& row, PartWindow window, const std::wstring& dataDirectory) {
    auto part = std::make_unique<TimelinePart>(row, std::move(window));
    const std::string problem = TimelineRowProblem(row);
    if (!problem.empty()) {
        part->RecordMissing(problem);
        return part;
    }
    if (part->LoadDocument(JoinPath(dataDirectory, row.document).c_str()))
        part->Bind(row);
    return part;
}

PartList CreateDemoparts(const Timeline& timeline, const std::wstring& dataDirectory) {
    PartList parts;
    parts.reserve(timeline.parts.size());
    const std::vector<PartWindow> windows = MakePartWindows(timeline);
    for (std::size_t i = 0; i < timeline.parts.size(); ++i) {
        std::unique_ptr<TimelinePart> part = CreatePart(timeline.parts[i], windows[i], dataDirectory);
        if (!part->IsComplete()) {
            Logger::Log(LogError, L"[CreateDemoparts():36]: ", "Part \"%s\" is not used: %s", part->GetName().c_str(),
                        part->Missing().c_str());
            continue;
        }
        parts.push_back(part.release());
    }
    if (parts.empty())
        Logger::Log(LogError, L"[CreateDemoparts():43]: ", "No demo part could be created: there is nothing to show");
    return parts;
}
