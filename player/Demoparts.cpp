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
std::unique_ptr<Demopart> Make(const std::wstring& dataDirectory) {
    return std::make_unique<Part>(dataDirectory);
}

}  // namespace

const std::vector<DemopartMaker>& DemopartMakers() {
    static const std::vector<DemopartMaker> makers = {
        {"QuiboPart", Make<QuiboPart>},
        {"VododPart", Make<VododPart>},
        {"GreetingHatterPart", Make<GreetingHatterPart>},
        {"GreetingPart", Make<GreetingPart>},
        {"SzavazzPart", Make<SzavazzPart>},
        {"JuliaPart", Make<JuliaPart>},
        {"GombPart", Make<GombPart>},
    };
    return makers;
}

std::unique_ptr<Demopart> CreateDemopart(const DemopartMaker& maker, const std::wstring& dataDirectory,
                                         std::string* documentName) {
    std::unique_ptr<Demopart> part = maker.make(dataDirectory);
    if (documentName != nullptr)
        *documentName = part->DocumentName();
    if (!part->IsComplete()) {
        Logger::Log(LogError, L"[CreateDemoparts():18]: ", "%s is not used: %s", maker.className,
                    part->Missing().c_str());
        return nullptr;
    }
    return part;
}

PartList CreateDemoparts(const std::wstring& dataDirectory) {
    PartList parts;
    parts.reserve(DemopartMakers().size());
    for (const DemopartMaker& maker : DemopartMakers()) {
        if (std::unique_ptr<Demopart> part = CreateDemopart(maker, dataDirectory))
            parts.push_back(part.release());
    }
    if (parts.empty())
        Logger::Log(LogError, L"[CreateDemoparts():37]: ", "No demo part could be created: there is nothing to show");
    return parts;
}
