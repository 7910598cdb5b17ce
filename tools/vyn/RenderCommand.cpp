#include "tools/vyn/RenderCommand.h"

#include "base/TimeListeners.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "nodes/TimeNode.h"
#include "platform/CommandLine.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "render/SceneNode.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/PngFile.h"
#include "tools/vyn/TimelineFile.h"
#include "tools/vyn/VynMessages.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The part of the timeline beside the document that uses it, made as the
// player makes it; null (after logging why) when there is none to use.
std::unique_ptr<TimelinePart> TimelinePartOf(const std::string& path) {
    bool present = false;
    const std::optional<Timeline> timeline = TimelineBeside(path, present);
    if (!timeline)
        return nullptr;
    const std::string fileName = fs::path(path).filename().string();
    for (std::size_t i = 0; i < timeline->parts.size(); ++i) {
        if (timeline->parts[i].document != fileName)
            continue;
        std::unique_ptr<TimelinePart> part = CreatePart(timeline->parts[i], MakePartWindows(*timeline)[i],
                                                        WidenPath(fs::path(path).parent_path().string()));
        if (!part->IsComplete()) {
            Log(VynMessages::TimelinePartUnusable, Printable(part->GetName()).c_str(), part->Missing().c_str());
            return nullptr;
        }
        return part;
    }
    return nullptr;
}

// A blank picture is never silent.
void WarnWhenFlat(const std::vector<unsigned char>& rgb, float time) {
    for (std::size_t i = 3; i < rgb.size(); ++i)
        if (rgb[i] != rgb[i % 3])
            return;
    if (rgb.size() < 3)
        return;
    Log(VynMessages::FlatPicture, rgb[0], rgb[1], rgb[2], static_cast<double>(time));
}

}  // namespace

void RegisterRenderCommand(CLI::App& vyn, CommandAction& chosen) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* render =
        vyn.add_subcommand("render", "Render the node named \"scene\" at a show time into a PNG picture");
    render->add_option("FILE", options->file, "a document (.vyn)")->required();
    render->add_option("--time", options->time, "show time, seconds")
        ->type_name("T")
        ->required()
        ->check(CommandLine::FiniteNumber());
    render->add_option("--out", options->out, "the PNG file to write")->type_name("FILE.png")->required();
    CommandLine::AddPictureSize(*render, "--size", options->width, options->height, "picture size in pixels");
    CommandLine::AddSamples(*render, "--msaa", options->samples);
    render->add_flag("--bare", options->bare, "the document alone, not as its timeline part draws it");
    render->footer("When the timeline.json beside FILE has a part with this document, its tracks are written and\n"
                   "it renders at its local time, as in the show. A picture of one flat colour gets a warning.");
    render->callback([options, &chosen] { chosen.run = [options] { return RunRender(*options); }; });
}

int RunRender(const RenderOptions& options) {
    LogCounter counter;
    const float t = static_cast<float>(options.time);
    std::unique_ptr<TimelinePart> part = options.bare ? nullptr : TimelinePartOf(options.file);
    SceneNode* scene = nullptr;
    LoadedDocument loaded;  // the document rendered alone; owns scene's nodes
    if (part == nullptr) {
        loaded = LoadDocumentFile(options.file);
        if (loaded.status != LoadedDocument::Loaded)
            return ExitFailed;
        BroadcastTime(t);
        if (Graph* graph = FirstGraphOf(loaded.root.get()))
            graph->EvaluateNodes();
        scene = dynamic_cast<SceneNode*>(loaded.root->FindNode("scene"));
        if (scene == nullptr) {
            Log(VynMessages::NoSceneNode);
            return ExitFailed;
        }
    }
    std::unique_ptr<RenderTarget> target = Device->CreateRenderTarget(options.width, options.height, options.samples);
    if (target == nullptr)
        return ExitFailed;
    target->Bind();
    Device->SetViewport(0, 0, options.width, options.height, 0.0f, 1.0f);
    const vec2 size(static_cast<float>(options.width), static_cast<float>(options.height));
    if (part != nullptr) {
        // As the show draws it: the frame cleared, then the part at its local time.
        const vec2 window = part->GetTimeRange();
        if (!(window.x <= t && t < window.y))
            Log(VynMessages::OutsidePartWindow, static_cast<double>(t), Printable(part->GetName()).c_str(),
                static_cast<double>(window.x), static_cast<double>(window.y));
        ViewportSize = size;
        BroadcastTime(t);
        Device->Clear(true, true, 0);
        part->Render(t - window.x);
    } else {
        // Alone, the document's own time is the time asked for.
        for (TimeNode* clock : PartClocksOf(*loaded.root))
            clock->OnTime(t);
        Device->Clear(true, true, 0);
        scene->Render(size, t);
    }
    std::vector<unsigned char> rgb;
    target->ReadRGB(rgb);
    WarnWhenFlat(rgb, t);
    if (!WritePngRGB(options.out, options.width, options.height, rgb))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
