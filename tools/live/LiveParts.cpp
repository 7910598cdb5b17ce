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
    for (const DemopartMaker& maker : DemopartMakers()) {
        Slot slot{&maker, nullptr, {}};
        slot.part = CreateDemopart(maker, dataDirectory, &slot.documentName);
        slots.push_back(std::move(slot));
    }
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
    bool refused = false;
    std::string shownName = fileName;
    for (Slot& slot : slots) {
        if (FileNameOf(slot.documentName) != fileName)
            continue;
        used = true;
        shownName = slot.documentName;
        const std::size_t errorsBefore = log.Errors();
        std::unique_ptr<Demopart> fresh = CreateDemopart(*slot.maker, dataDirectory);
        if (fresh != nullptr && log.Errors() == errorsBefore)
            slot.part = std::move(fresh);
        else
            refused = true;
    }
    if (!used)
        return Outcome::NotUsed;
    RebuildList();
    reloadError.clear();
    if (refused) {
        for (auto it = log.From(firstLine); it != log.Lines().end(); ++it)
            if (it->level == LogError)
                reloadError.push_back(it->text);
        Logger::Log(LogError, L"[LiveParts::Reload():62]: ", "%s: kept the last good version", shownName.c_str());
        return Outcome::Kept;
    }
    Logger::Log(LogInfo, L"[LiveParts::Reload():66]: ", "Reloaded %s", shownName.c_str());
    return Outcome::Reloaded;
}
