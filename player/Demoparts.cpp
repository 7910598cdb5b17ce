#include "player/Demoparts.h"

#include "base/Utf8.h"
#include "player/PlayerMessages.h"
#include "player/Timeline.h"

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
    if (part->LoadDocument(JoinPath(dataDirectory, row.document).c_str()) && part->Bind(row))
        part->WarmUp();
    return part;
}

PartList CreateDemoparts(const Timeline& timeline, const std::wstring& dataDirectory) {
    PartList parts;
    parts.reserve(timeline.parts.size());
    const std::vector<PartWindow> windows = MakePartWindows(timeline);
    for (std::size_t i = 0; i < timeline.parts.size(); ++i) {
        std::unique_ptr<TimelinePart> part = CreatePart(timeline.parts[i], windows[i], dataDirectory);
        if (!part->IsComplete()) {
            Log(PlayerMessages::PartNotUsed, part->GetName().c_str(), part->Missing().c_str());
            continue;
        }
        parts.push_back(part.release());
    }
    if (parts.empty())
        Log(PlayerMessages::NoDemoPart);
    return parts;
}
