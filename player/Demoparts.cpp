#include "player/Demoparts.h"

#include "base/Logger.h"
#include "player/Demopart.h"
#include "player/GreetingPart.h"
#include "player/QuiboPart.h"
#include "player/SceneParts.h"
#include "player/VododPart.h"

#include <memory>

namespace {

template <class Part>
void AddPart(PartList& parts, const char* className, const std::wstring& dataDirectory) {
    std::unique_ptr<Part> part = std::make_unique<Part>(dataDirectory);
    if (!part->IsComplete()) {
        Logger::Log(LogError, L"[CreateDemoparts():18]: ", "%s is not used: %s", className, part->Missing().c_str());
        return;
    }
    parts.push_back(part.release());
}

}  // namespace

PartList CreateDemoparts(const std::wstring& dataDirectory) {
    PartList parts;
    parts.reserve(7);
    AddPart<QuiboPart>(parts, "QuiboPart", dataDirectory);
    AddPart<VododPart>(parts, "VododPart", dataDirectory);
    AddPart<GreetingHatterPart>(parts, "GreetingHatterPart", dataDirectory);
    AddPart<GreetingPart>(parts, "GreetingPart", dataDirectory);
    AddPart<SzavazzPart>(parts, "SzavazzPart", dataDirectory);
    AddPart<JuliaPart>(parts, "JuliaPart", dataDirectory);
    AddPart<GombPart>(parts, "GombPart", dataDirectory);
    if (parts.empty())
        Logger::Log(LogError, L"[CreateDemoparts():37]: ", "No demo part could be created: there is nothing to show");
    return parts;
}
