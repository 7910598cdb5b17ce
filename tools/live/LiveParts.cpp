#include "tools/live/LiveParts.h"

#include "base/Logger.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "tools/live/LiveLog.h"

#include <filesystem>

namespace {

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

LiveParts::LiveParts(std::wstring directory, LiveLog& liveLog) : dataDirectory(std::move(directory)), log(liveLog) {}

LiveParts::~LiveParts() = default;

bool LiveParts::Create() {
    slots.clear();
    for (const DemopartMaker& maker : DemopartMakers())
        slots.push_back({&maker, CreateDemopart(maker, dataDirectory)});
    RebuildList();
    if (list.empty())
        Logger::Log(LogError, L"[LiveParts::Create():24]: ", "No demo part could be created: there is nothing to show");
    return !list.empty();
}

void LiveParts::RebuildList() {
    list.clear();
    for (const Slot& slot : slots)
        if (slot.part != nullptr)
            list.push_back(slot.part.get());
}

LiveParts::Outcome LiveParts::Reload(const std::string& fileName) {
    const std::size_t firstLine = log.Total();
    bool used = false;
    bool kept = false;
    std::string shownName = fileName;
    for (Slot& slot : slots) {
        const bool missing = slot.part == nullptr;
        if (!missing && FileNameOf(slot.part->DocumentName()) != fileName)
            continue;
        if (!missing)
            shownName = slot.part->DocumentName();
        const std::size_t errorsBefore = log.Errors();
        std::unique_ptr<Demopart> fresh = CreateDemopart(*slot.maker, dataDirectory);
        if (fresh != nullptr && log.Errors() == errorsBefore) {
            slot.part = std::move(fresh);
            used = true;
        } else if (!missing) {
            used = true;
            kept = true;
        }
    }
    if (!used)
        return Outcome::NotUsed;
    RebuildList();
    if (kept) {
        reloadError.clear();
        for (auto it = log.From(firstLine); it != log.Lines().end(); ++it)
            if (it->level == LogError)
                reloadError.push_back(it->text);
        Logger::Log(LogError, L"[LiveParts::Reload():62]: ", "%s: kept the last good version", shownName.c_str());
        return Outcome::Kept;
    }
    reloadError.clear();
    Logger::Log(LogInfo, L"[LiveParts::Reload():66]: ", "Reloaded %s", shownName.c_str());
    return Outcome::Reloaded;
}
