#include "tools/vyn/RenderCommand.h"

#include "base/Utf8.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "nodes/TimeNode.h"
#include "platform/CommandLine.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/OffscreenShow.h"
#include "render/SceneNode.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/PictureFile.h"
#include "tools/vyn/StreamInput.h"
#include "tools/vyn/TimelineFile.h"
#include "tools/vyn/VynMessages.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The part of the timeline beside the document that uses it, made as the
// player makes it; null (after logging why) when there is none to use.
std::unique_ptr<TimelinePart> TimelinePartOf(const std::string& path, float t) {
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
        const vec2 window = part->GetTimeRange();
        if (!(window.x <= t && t < window.y))
            Log(VynMessages::OutsidePartWindow, static_cast<double>(t), Printable(part->GetName()).c_str(),
                static_cast<double>(window.x), static_cast<double>(window.y));
        return part;
    }
    return nullptr;
}

// A document on its own, as a part without tracks that is on screen at any
// time: its scene rendered for the frame's picture. Its own time is the time
// asked for, not a time in a window that has no start.
class DocumentPart : public Demopart {
public:
    // Null, after the line saying why, when the document cannot be read or
    // loaded or has no scene.
    static std::unique_ptr<DocumentPart> Load(const std::string& path, float time) {
        std::unique_ptr<DocumentPart> part(new DocumentPart());
        part->time = time;
        part->loaded = LoadDocumentFile(path);
        if (part->loaded.status != LoadedDocument::Loaded)
            return nullptr;
        if (Graph* graph = FirstGraphOf(part->loaded.root.get()))
            graph->EvaluateNodes();
        part->scene = dynamic_cast<SceneNode*>(part->loaded.root->FindNode("scene"));
        if (part->scene == nullptr) {
            Log(VynMessages::NoSceneNode);
            return nullptr;
        }
        part->clocks = PartClocksOf(*part->loaded.root);
        return part;
    }

    vec2 GetTimeRange() override {
        return vec2(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    }
    void Render(float, const vec2& viewport) override {
        for (TimeNode* clock : clocks)
            clock->OnTime(time);
        scene->Render(viewport, time);
    }

private:
    DocumentPart() = default;

    LoadedDocument loaded;  // owns scene's nodes
    SceneNode* scene = nullptr;
    std::vector<TimeNode*> clocks;  // Time nodes that follow the part's own time
    float time = 0.0f;              // seconds
};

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
    CLI::App* render = vyn.add_subcommand(
        "render", "Render the node named \"scene\" at a show time into a picture, as the show draws it then");
    render->add_option("FILE", options->file, "a document (.vyn); - reads it from standard input")->required();
    render->add_option("--time", options->time, "show time, seconds")
        ->type_name("T")
        ->required()
        ->check(CommandLine::FiniteNumber());
    render->add_option("--out", options->out, "the picture to write: .png, .jpg, or - for PNG on standard output")
        ->type_name("FILE")
        ->required()
        ->check(PictureName());
    CommandLine::AddPictureSize(*render, "--size", options->width, options->height, "picture size in pixels");
    CommandLine::AddSamples(*render, "--msaa", options->samples);
    render->add_flag("--bare", options->bare, "the document alone, not as its timeline part draws it");
    render->footer("When the timeline.json beside FILE has a part with this document, its tracks are written and\n"
                   "it renders at its local time, as in the show, which draws it only inside its window. A\n"
                   "picture of one flat colour gets a warning.");
    render->callback([options, &chosen] {
        chosen.freshShaderBuilds = true;
        chosen.run = [options] { return RunRender(*options); };
    });
}

int RunRender(const RenderOptions& options) {
    LogCounter counter;
    const float t = static_cast<float>(options.time);
    // Drawn as the show draws a frame, so that the picture is the show's.
    std::unique_ptr<OffscreenShow> show =
        OffscreenShow::Create(options.width, options.height, options.samples, [&options, t] {
            std::unique_ptr<Demopart> part;
            if (!options.bare && !IsStreamInput(options.file))
                part = TimelinePartOf(options.file, t);
            if (part == nullptr)
                part = DocumentPart::Load(options.file, t);
            return part != nullptr ? PartList{part.release()} : PartList{};
        });
    if (show == nullptr)
        return ExitFailed;
    const std::vector<unsigned char>& rgb = show->Render(t);
    WarnWhenFlat(rgb, t);
    if (!WritePicture(options.out, show->Width(), show->Height(), rgb))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
