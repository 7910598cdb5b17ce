// The document loader on the null drawing device, then what `vyn check` does
// (one evaluation of every node of the first graph) and one render of every
// scene of that graph. Whatever the input: no crash, no hang, every log line
// valid UTF-8, and once the root is destroyed no node of the document is left
// behind, nor a time listener.
//
// Documents are loaded as if from a folder that holds files to reference (a
// stub, images, meshes, a link leading out, a pipe), made once at start and
// removed at exit, so references and their refusals are fuzzed too.

#include "AssetFiles.h"
#include "FuzzLog.h"

#include "base/TimeListeners.h"
#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "render/SceneNode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code error;
    fs::remove_all(Folder(), error);
}

// The files the corpus's documents name, in a folder of this process.
void MakeFolder() {
    Folder() = fs::temp_directory_path() / ("vyn-fuzz-document-" + std::to_string(getpid()));
    RemoveFolder();
    const fs::path show = Folder() / "show";
    WriteFile(show / "stubs/paint.glsl",
              ":name \"paint\"\n:input vec2 vUv\n:param sampler2D picture\n:output vec4 fragColor\n"
              "SHADER {\n  fragColor = texture(picture, vUv);\n}\n");
    WriteFile(show / "stubs/place.glsl", ":name \"place\"\n:input vec3 aPosition\n:input vec2 aTexCoord\n"
                                         ":output vec2 vUv\nSHADER {\n  gl_Position = vec4(aPosition, 1.0);\n"
                                         "  vUv = aTexCoord;\n}\n");
    const std::vector<unsigned char> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
    WriteFile(show / "images/four.png", PngFile(2, 2, pixels));
    WriteFile(show / "images/four.jpg", JpegFile(2, 2, pixels));
    WriteFile(show / "meshes/tri.obj", TriangleObj());
    WriteFile(show / "meshes/tri.glb", TriangleGlb());
    const std::vector<unsigned char> buffer = TriangleGltfBuffer();
    WriteFile(show / "meshes/tri.gltf", TriangleGltfJson("tri.bin", buffer.size()));
    WriteFile(show / "meshes/tri.bin", std::string(buffer.begin(), buffer.end()));
    WriteFile(Folder() / "outside.glsl", ":name \"outside\"\n");
    std::error_code error;
    fs::create_symlink(Folder() / "outside.glsl", show / "stubs/link.glsl", error);
    mkfifo((show / "stubs/pipe.glsl").c_str(), 0600);
    std::atexit(RemoveFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DrawingNull device;
    static ResourceManager resources;
    Device = &device;
    Resources = &resources;
    MakeFolder();
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // terminated, as a file read gives it
    const std::size_t nodes = Node::LiveCount();
    const std::size_t timeListeners = TimeListeners().Size();
    {
        static const DocumentLoadOptions options = [] {
            DocumentLoadOptions made;
            made.path = (Folder() / "show/doc.vyn").string();
            return made;
        }();
        std::unique_ptr<Document> root(DeserializeDocument(text.c_str(), size, options));
        if (root != nullptr) {
            BroadcastTime(1.5f);
            if (Graph* graph = root->GetFirstGraph()) {
                graph->EvaluateNodes();
                for (std::size_t i = 0; i < graph->GetNodes().size(); ++i)
                    if (auto* scene = dynamic_cast<SceneNode*>(graph->GetNodes()[i]))
                        scene->Render(vec2(64.0f, 36.0f), 1.5f);
            }
        }
    }
    FUZZ_EXPECT(Node::LiveCount() == nodes);
    FUZZ_EXPECT(TimeListeners().Size() == timeListeners);
    return 0;
}
