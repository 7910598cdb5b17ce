#include "tools/vyn/RenderCommand.h"

#include "base/Logger.h"
#include "base/TimeListeners.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "platform/CommandLine.h"
#include "render/SceneNode.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/PngFile.h"

#include <memory>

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
    render->callback([options, &chosen] { chosen.run = [options] { return RunRender(*options); }; });
}

int RunRender(const RenderOptions& options) {
    LogCounter counter;
    const LoadedDocument loaded = LoadDocumentFile(options.file);
    if (loaded.status != LoadedDocument::Loaded)
        return ExitFailed;
    BroadcastTime(static_cast<float>(options.time));
    if (Graph* graph = FirstGraphOf(loaded.root))
        graph->EvaluateNodes();
    auto* scene = dynamic_cast<SceneNode*>(loaded.root->FindNode("scene"));
    if (scene == nullptr) {
        Logger::Log(LogError, L"[RunRender():45]: ", "No \"Scene\" node named \"scene\" in the first graph");
        return ExitFailed;
    }
    std::unique_ptr<RenderTarget> target = Device->CreateRenderTarget(options.width, options.height, options.samples);
    if (target == nullptr)
        return ExitFailed;
    target->Bind();
    Device->SetViewport(0, 0, options.width, options.height, 0.0f, 1.0f);
    Device->Clear(true, true, 0);
    scene->Render(vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
    std::vector<unsigned char> rgba;
    std::vector<unsigned char> rgb;
    target->ReadRGBA(rgba);
    DropAlpha(rgba, rgb);
    if (!WritePngRGB(options.out, options.width, options.height, rgb))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
