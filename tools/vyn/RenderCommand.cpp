#include "tools/vyn/RenderCommand.h"

#include "base/Logger.h"
#include "base/TimeListeners.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "render/SceneNode.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/OffscreenTarget.h"
#include "tools/vyn/PngFile.h"

int RunRender(const ToolOptions& options) {
    LogCounter counter;
    const LoadedDocument loaded = LoadDocumentFile(options.files.front());
    if (loaded.status != LoadedDocument::Loaded)
        return ExitFailed;
    BroadcastTime(options.time);
    if (Graph* graph = FirstGraphOf(loaded.root.get()))
        graph->EvaluateNodes();
    auto* scene = dynamic_cast<SceneNode*>(loaded.root->FindNode("scene"));
    if (scene == nullptr) {
        Logger::Log(LogError, L"[RunRender():25]: ", "No \"Scene\" node named \"scene\" in the first graph");
        return ExitFailed;
    }
    std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(options.width, options.height);
    if (target == nullptr)
        return ExitFailed;
    target->Bind();
    Device->SetViewport(0, 0, options.width, options.height, 0.0f, 1.0f);
    Device->Clear(true, true, 0);
    scene->Render(vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
    if (!WritePngRGB(options.out, options.width, options.height, target->ReadRGB()))
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
