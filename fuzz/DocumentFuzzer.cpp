// The document loader on the null drawing device, then what `vyn check` does
// (one evaluation of every node of the first graph) and one render of every
// scene of that graph. Whatever the input: no crash, no hang, every log line
// valid UTF-8, and once the root is destroyed no node of the document is left
// behind, nor a time listener.

#include "FuzzLog.h"

#include "base/TimeListeners.h"
#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "render/SceneNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DrawingNull device;
    static ResourceManager resources;
    Device = &device;
    Resources = &resources;
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // terminated, as a file read gives it
    const std::size_t nodes = Node::LiveCount();
    const std::size_t timeListeners = TimeListeners().Size();
    {
        std::unique_ptr<Document> root(DeserializeDocument(text.c_str(), size));
        if (root != nullptr) {
            BroadcastTime(1.5f);
            if (Graph* graph = root->GetFirstGraph()) {
                graph->EvaluateNodes();
                for (std::size_t i = 0; i < graph->GetNodes().size(); ++i)
                    if (auto* scene = dynamic_cast<SceneNode*>(graph->GetNodes()[i]))
                        scene->Render(vec2(64.0f, 36.0f));
            }
        }
    }
    FUZZ_EXPECT(Node::LiveCount() == nodes);
    FUZZ_EXPECT(TimeListeners().Size() == timeListeners);
    return 0;
}
