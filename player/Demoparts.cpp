/*
 * Builds the show's parts from its timeline rows. MakePartWindows gives each row a window object,
 * shared where rows share a window. CreateDemoparts then walks the rows in order: DocumentLoads
 * checks each row against the copy budget, and CreatePart checks the row, shares or loads its
 * document, binds the tracks and warms the part up. DocumentLoads tells files apart by device and
 * inode when stat works, so two spellings of one file count as one.
 */
#include "player/Demoparts.h"

#include "base/Interruption.h"
#include "base/Utf8.h"
#include "player/PlayerMessages.h"
#include "player/Timeline.h"

#include <sys/stat.h>

std::vector<PartWindow> MakePartWindows(const Timeline& timeline) {
    std::vector<PartWindow> windows;
    for (const TimelineRow& row : timeline.parts)
        windows.push_back(row.sharesWindowOf >= 0 ? windows[static_cast<std::size_t>(row.sharesWindowOf)]
                                                  : std::make_shared<vec2>(row.window));
    return windows;
}

DocumentLoads::FileKey DocumentLoads::KeyOf(const std::wstring& path) {
    std::string bytes;
    struct stat info;
    if (NarrowPath(path.c_str(), bytes) && stat(bytes.c_str(), &info) == 0)
        return {std::string(), {static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)}};
    return {bytes, {0, 0}};
}

bool DocumentLoads::Allows(const TimelineRow& row, const std::wstring& dataDirectory) const {
    // A row without tracks shares its document and is never a copy.
    if (row.tracks.empty())
        return true;
    const auto found = loads.find(KeyOf(JoinPath(dataDirectory, row.document)));
    // The count includes the first load. With a budget of 2, counts 0, 1 and 2 allow one more
    // load, and a count of 3 refuses it.
    return found == loads.end() || found->second.count <= TimelineBudget::MaxDocumentCopies;
}

std::shared_ptr<Document> DocumentLoads::Shared(const std::wstring& path) const {
    const auto found = loads.find(KeyOf(path));
    return found != loads.end() ? found->second.shared : nullptr;
}

void DocumentLoads::Add(const std::wstring& path, const TimelinePart& part, bool shareable) {
    Loads& file = loads[KeyOf(path)];
    ++file.count;
    // Only the first load from a row without tracks is offered. A load for a row with tracks is
    // counted but never shared, since its tracks write into it.
    if (shareable && file.shared == nullptr)
        file.shared = part.SharedDocument();
}

std::unique_ptr<TimelinePart> CreatePart(const TimelineRow& row, PartWindow window, const std::wstring& dataDirectory,
                                         DocumentLoads* loads) {
    auto part = std::make_unique<TimelinePart>(row, std::move(window));
    const std::string problem = TimelineRowProblem(row);
    if (!problem.empty()) {
        part->RecordMissing(problem);
        // A bad row is refused before its file is touched.
        return part;
    }
    const std::wstring path = JoinPath(dataDirectory, row.document);
    const bool shareable = row.tracks.empty();
    if (loads != nullptr && shareable) {
        if (std::shared_ptr<Document> shared = loads->Shared(path)) {
            // Loaded, evaluated and warmed up by the part that loaded it.
            part->UseDocument(std::move(shared), PrintablePath(path.c_str()));
            // No WarmUp here: the part that loaded the document already ran it.
            if (part->Bind(row))
                part->RecordRefusedPrograms();
            return part;
        }
    }
    if (!part->LoadDocument(path.c_str()))
        return part;
    if (loads != nullptr)
        loads->Add(path, *part, shareable);
    if (part->Bind(row)) {
        // Only a part whose tracks bound is warmed up and checked for refused shaders.
        part->WarmUp();
        part->RecordRefusedPrograms();
    }
    return part;
}

PartList CreateDemoparts(const Timeline& timeline, const std::wstring& dataDirectory) {
    PartList parts;
    parts.reserve(timeline.parts.size());
    const std::vector<PartWindow> windows = MakePartWindows(timeline);
    DocumentLoads loads;
    int cut = 0;
    // Checked before each row, so an interruption stops the next load, not the one under way.
    for (std::size_t i = 0; i < timeline.parts.size() && Interruption::Received() == 0; ++i) {
        const TimelineRow& row = timeline.parts[i];
        if (!loads.Allows(row, dataDirectory)) {
            // Rows cut by the budget get no line of their own, only the count in the warning
            // below.
            ++cut;
            continue;
        }
        std::unique_ptr<TimelinePart> part = CreatePart(row, windows[i], dataDirectory, &loads);
        if (!part->IsComplete()) {
            Log(PlayerMessages::PartNotUsed, Printable(part->GetName()).c_str(), part->Missing().c_str());
            // The incomplete part is destroyed here, but a shareable document it loaded stays in
            // loads for later rows.
            continue;
        }
        // Ownership passes to the list.
        parts.push_back(part.release());
    }
    if (cut > 0)
        Log(PlayerMessages::DocumentCopiesCut, cut, TimelineBudget::MaxDocumentCopies);
    // An interrupted making is not reported as an empty show.
    if (parts.empty() && Interruption::Received() == 0)
        Log(PlayerMessages::NoDemoPart);
    return parts;
}
