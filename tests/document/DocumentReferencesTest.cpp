// Files referenced from documents: a stub's "file", a texture's "image", a
// mesh's "file", a text's "font", found in the document's folder; each refusal is one error
// line naming the document, the node and the file (and the line an editor
// jumps to), and leaves its node empty while the rest of the document loads.

#include "AssetFiles.h"
#include "DocumentTestSupport.h"
#include "LogCapture.h"
#include "ScratchFolder.h"

#include "base/BaseMessages.h"
#include "base/FileReferences.h"
#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "drawing/Texture.h"
#include "drawing/VertexBuffer.h"
#include "drawing/VertexFormat.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "nodes/ValueNode.h"
#include "render/MeshNode.h"
#include "render/RenderMessages.h"
#include "render/TextNodes.h"
#include "shaders/ShadersMessages.h"
#include "shaders/StubNode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const char* const Stub = ":name \"tint\"\n:returns vec4\n:param vec4 colour\nSHADER { return colour; }\n";

class DocumentReferences : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(show / "stubs/tint.glsl", Stub);
        WriteFile(show / "images/four.png",
                  PngFile(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4}));
        WriteFile(show / "meshes/tri.obj", TriangleObj());
        WriteFile(show / "meshes/tri.glb", TriangleGlb());
        WriteFile(show / "broken.png", "\x89PNG\r\n\x1a\n and nothing of a picture");
        fs::create_directories(show / "fonts");
        fs::copy_file(DefaultFontPath, show / "fonts/sans.ttf");
        WriteFile(root / "outside.glsl", Stub);
        fs::create_symlink(root / "outside.glsl", show / "stubs/link.glsl");
        mkfifo((show / "stubs/fifo.glsl").c_str(), 0600);
        // Sparse: one byte more than a reference may hold, costing no disk.
        WriteFile(show / "meshes/huge.obj", "");
        fs::resize_file(show / "meshes/huge.obj", FileReferences::MaxFileBytes + 1);
    }

    std::string DocumentPath() const { return (show / "doc.vyn").string(); }

    // A document whose node 3 is `node` (its class and fields), listed in the
    // graph beside a Float node 4 that always loads.
    std::unique_ptr<Document> Load(const std::string& node, const std::string& path) {
        const std::string text = R"({"nodes": [
{"node": "Document", "id": 1, "slots": {"graphs": [2]}},
{"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
{"id": 3, )" + node + R"(},
{"node": "Float", "id": 4, "name": "four", "value": 4}]})";
        DocumentLoadOptions options;
        options.path = path;
        return std::unique_ptr<Document>(DeserializeDocument(text.c_str(), options));
    }

    Node* NodeOf(Document& document, int index) { return document.GetFirstGraph()->GetNodes()[index]; }

    ScratchFolder root{"document-references"};
    const fs::path show = root / "show";
};

TEST_F(DocumentReferences, StubImageAndMeshFilesLoadAsTheirInlineForms) {
    LogCapture log;
    auto stub = Load(R"("node": "Stub", "file": "stubs/../stubs/tint.glsl")", DocumentPath());
    ASSERT_NE(stub, nullptr);
    const StubMetadata* metadata = static_cast<StubNode*>(NodeOf(*stub, 0))->GetMetadata();
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->name, "tint");
    EXPECT_NE(static_cast<StubNode*>(NodeOf(*stub, 0))->GetParamSlot("colour"), nullptr);
    EXPECT_EQ(stub->ReferencedFiles(), (std::vector<std::string>{(show / "stubs/tint.glsl").string()}));

    auto image = Load(R"("node": "Texture", "image": "images/four.png")", DocumentPath());
    ASSERT_NE(image, nullptr);
    const Texture* texture = static_cast<StaticValueNode<NodeTypes::Texture>*>(NodeOf(*image, 0))->GetValue();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->format, TextureFormatRGBA8);
    // B, G, R, A, the bottom row first.
    EXPECT_EQ(ReadGpuTextureBGRA8(texture->texture, 2, 2),
              std::string("\xFF\x00\x00\xFF\x03\x02\x01\x04\x00\x00\xFF\xFF\x00\xFF\x00\xFF", 16));

    for (const char* file : {"meshes/tri.obj", "meshes/tri.glb"}) {
        auto mesh = Load(std::string(R"("node": "Static Mesh", "file": ")") + file + "\"", DocumentPath());
        ASSERT_NE(mesh, nullptr);
        VertexBuffer* buffer = static_cast<StaticMeshNode*>(NodeOf(*mesh, 0))->GetVertexBuffer();
        ASSERT_NE(buffer, nullptr) << file;
        EXPECT_EQ(buffer->VertexCount(), 3);
        EXPECT_EQ(buffer->Format()->Mask(), std::string(file).ends_with("obj") ? 7 : 15);
    }
    auto text = Load(R"("node": "Text", "text": "Hi", "font": "fonts/sans.ttf")", DocumentPath());
    ASSERT_NE(text, nullptr);
    auto* textNode = static_cast<TextMeshNode*>(NodeOf(*text, 0));
    EXPECT_NE(textNode->GetAtlas(), nullptr);
    EXPECT_EQ(textNode->GetText().fontPath, (show / "fonts/sans.ttf").string());
    EXPECT_EQ(text->ReferencedFiles(), (std::vector<std::string>{(show / "fonts/sans.ttf").string()}));

    const std::vector<float> expected = TriangleGltfVertices();
    auto glb = Load(R"("node": "Static Mesh", "file": "meshes/tri.glb")", DocumentPath());
    const std::string bytes =
        ReadGpuBuffer(static_cast<StaticMeshNode*>(NodeOf(*glb, 0))->GetVertexBuffer()->GpuBuffer(), 3 * 44);
    ASSERT_EQ(bytes.size(), expected.size() * 4);
    std::vector<float> read(expected.size());
    std::memcpy(read.data(), bytes.data(), bytes.size());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(log.Count(LogError), 0);
}

TEST_F(DocumentReferences, EachRefusalIsOneLineAndLeavesItsNodeEmpty) {
    const std::string doc = DocumentPath();
    const std::string in = show.string() + "/";
    struct Case {
        std::string node;  // class and reference
        std::string file;  // as the line names it
        std::string why;
        int column;  // of the reference's text on line 4
    } cases[] = {
        {R"("node": "Stub", "file": "/etc/passwd")", "/etc/passwd", "is an absolute path", 36},
        {R"("node": "Stub", "file": "../outside.glsl")", "../outside.glsl", "climbs out of the document's folder", 36},
        {R"("node": "Stub", "file": "stubs/link.glsl")", in + "stubs/link.glsl",
         "leads out of the document's folder through a link", 36},
        {R"("node": "Stub", "file": "stubs/missing.glsl")", in + "stubs/missing.glsl", "does not exist", 36},
        {R"("node": "Stub", "file": "stubs")", in + "stubs", "is not a regular file", 36},
        {R"("node": "Stub", "file": "stubs/fifo.glsl")", in + "stubs/fifo.glsl", "is not a regular file", 36},
        {R"("node": "Static Mesh", "file": "meshes/huge.obj")", in + "meshes/huge.obj",
         "cannot be read (it holds 268435457 bytes, more than the 268435456 a file of its kind may hold)", 43},
        {R"("node": "Texture", "image": "broken.png")", in + "broken.png", "is not a PNG image this can read: ", 40},
        {R"("node": "Texture", "image": "meshes/tri.obj")", in + "meshes/tri.obj", "is neither a PNG nor a JPEG image",
         40},
        {R"("node": "Static Mesh", "file": "images/four.png")", in + "images/four.png",
         "is not named as an OBJ, glTF or GLB file (\".obj\", \".gltf\", \".glb\")", 43},
        {R"("node": "Text", "text": "a", "font": ")" + std::string(DefaultFontPath) + "\"", DefaultFontPath,
         "is an absolute path", 49},
        {R"("node": "Text", "text": "a", "font": "../outside.glsl")", "../outside.glsl",
         "climbs out of the document's folder", 49},
        {R"("node": "Text", "text": "a", "font": "fonts/missing.ttf")", in + "fonts/missing.ttf", "does not exist", 49},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto document = Load(c.node, doc);
        ASSERT_NE(document, nullptr) << c.node;
        // The line is exact but for a decoder's own words at its end.
        const std::string line =
            MessageLine(DocumentMessages::ReferenceRefused, doc.c_str(), 3, c.file.c_str(), c.why.c_str());
        const std::string place =
            doc + ":4:" + std::to_string(c.column) + ": error: node 3: \"" + c.file + "\" " + c.why;
        std::vector<std::string> errors;
        for (const CapturedLine& l : log.Lines())
            if (l.level == LogError)
                errors.push_back(l.utf8);
        ASSERT_EQ(errors.size(), 2u) << c.node;
        EXPECT_EQ(errors[0].substr(0, line.find("; the node")), line.substr(0, line.find("; the node"))) << c.node;
        EXPECT_TRUE(errors[0].ends_with("; the node is left empty"));
        EXPECT_EQ(errors[1].substr(0, place.size()), place) << c.node;
        // The node is empty, the rest of the document loaded.
        Node* node = NodeOf(*document, 0);
        if (auto* stub = dynamic_cast<StubNode*>(node))
            EXPECT_EQ(stub->GetMetadata(), nullptr);
        else if (auto* mesh = dynamic_cast<StaticMeshNode*>(node))
            EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
        else if (auto* text = dynamic_cast<TextMeshNode*>(node))
            EXPECT_EQ(text->GetAtlas(), nullptr);
        else
            EXPECT_EQ(static_cast<StaticValueNode<NodeTypes::Texture>*>(node)->GetValue(), nullptr);
        EXPECT_NE(document->FindNode("four"), nullptr);
    }
}

TEST_F(DocumentReferences, TextWithoutAFolderRefusesReferences) {
    LogCapture log;
    auto document = Load(R"("node": "Stub", "file": "stubs/tint.glsl")", "");
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(log.Has(MessageLine(DocumentMessages::ReferenceRefused, "the document text", 3, "stubs/tint.glsl",
                                    "the document was loaded from text, with no folder to find files in")));
    EXPECT_EQ(log.Count(LogError), 1);
}

TEST_F(DocumentReferences, AReferenceBesideItsInlineFormRefusesTheDocument) {
    struct Case {
        std::string node;
        std::string line;
    } cases[] = {
        {R"("node": "Stub", "file": "stubs/tint.glsl", "source": ":name \"x\"")",
         MessageLine(ShadersMessages::StubNeedsSourceOrFile, 3)},
        {R"("node": "Stub")",
         MessageLine(DocumentMessages::FieldNotOfType, "Node 3", "source", "missing or ", "a string")},
        {R"("node": "Texture", "image": "images/four.png", "width": 2)",
         MessageLine(RenderMessages::TextureImageOrPixels, 3)},
        {R"("node": "Static Mesh", "file": "meshes/tri.obj", "format": 1)",
         MessageLine(RenderMessages::MeshFileOrVertices, 3)},
        {R"("node": "Texture", "width": 2, "height": 2, "type": "RGBA8")",
         MessageLine(RenderMessages::TextureFieldNotOfType, "Node 3", "base64", "missing or ", "a string")},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Load(c.node, DocumentPath()), nullptr) << c.node;
        EXPECT_TRUE(log.Has(c.line)) << c.line;
    }
}

}  // namespace

namespace {

// The lines an editor jumps to: a JSON error, a stub's metadata error and
// driver errors, in a stub kept in a file and in an inline one.
TEST_F(DocumentReferences, ProblemsAreGivenAtTheirPlacesInTheFilesTheUserEdits) {
    WriteFile(show / "stubs/paint.glsl", ":name \"paint\"\n"
                                         ":output vec4 fragColor\r\n"
                                         ":global vec2 gTime\n"
                                         "SHADER {\n"
                                         "  fragColor = vec4(1.0, 0.0, 0.0, alpha);\n"
                                         "}\n");
    const std::string text = R"({"nodes": [
{"node": "Document", "id": 1, "slots": {"graphs": [2]}},
{"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7]}},
{"node": "Stub", "id": 3, "source": ":name \"place\"\n:input vec3 aPosition\nSHADER {\n  gl_Position = vec4(aPositon, 1.0);\n}\n"},
{"node": "Stub", "id": 4, "file": "stubs/paint.glsl"},
{"node": "Stub", "id": 5, "source": ":name \"still\"\nSHADER { gl_Position = vec4(0.0); }\n"},
{"node": "Pass", "id": 6, "slots": {"Vertex shader": 3, "Fragment shader": 4}},
{"node": "Pass", "id": 7, "slots": {"Vertex shader": 5, "Fragment shader": 4}}]})";
    const std::string doc = DocumentPath();
    const std::string paint = (show / "stubs/paint.glsl").string();
    DocumentLoadOptions options;
    options.path = doc;
    LogCapture log;
    std::unique_ptr<Document> document(DeserializeDocument(text.c_str(), options));
    ASSERT_NE(document, nullptr);
    // The specified line keeps its "line 2" (the tokenizer counts carriage
    // returns only); the editor's line has the real place and the stub.
    EXPECT_TRUE(log.Has(MessageLine(ShadersMessages::GlobalUniformType, 2, "gTime")));
    EXPECT_TRUE(log.Has(paint + ":3:9: error: stub \"paint\": wrong type for global uniform 'gTime'."));

    log.Clear();
    NodeOf(*document, 3)->Evaluate();  // each pass builds and compiles, stopping at its first stage
    NodeOf(*document, 4)->Evaluate();  // that fails
    // "aPositon" at line 4, column 22 of the inline stub: the document's line
    // 4, 38 columns into it where the string starts, plus the 71 bytes of
    // escaped text before it.
    EXPECT_TRUE(log.Has(doc + ":4:109: error: stub \"place\": `aPositon' undeclared")) << log.Texts().size();
    EXPECT_TRUE(log.Has(paint + ":5:35: error: stub \"paint\": `alpha' undeclared"));

    log.Clear();
    EXPECT_EQ(DeserializeDocument("{\"nodes\": [\n  {\"node\": \"Document\" \"id\": 1}]}", options), nullptr);
    EXPECT_TRUE(
        log.Has(doc + ":2:23: error: Document is not valid JSON: Missing a comma or '}' after an object member."));
}

}  // namespace
