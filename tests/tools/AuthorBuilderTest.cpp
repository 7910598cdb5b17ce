// The document writer and its helpers: what goes in comes back out of the
// JSON exactly, in the shapes the document format asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <rapidjson/document.h>

#include "base/Base64.h"
#include "tools/author/Base64Encode.h"
#include "tools/author/DocumentBuilder.h"
#include "tools/author/FontAtlas.h"
#include "tools/author/Image.h"
#include "tools/author/MeshBuilder.h"
#include "tools/author/Style.h"

using namespace author;

namespace {

// Searches "nodes" linearly for a matching "id". A missing id records a failure and returns a
// static null value instead of ending the test.
const rapidjson::Value& NodeById(const rapidjson::Document& d, int id) {
    for (const auto& n : d["nodes"].GetArray())
        if (n["id"].GetInt() == id)
            return n;
    static rapidjson::Value none;
    ADD_FAILURE() << "no node " << id;
    return none;
}

}  // namespace

TEST(AuthorBase64, EncodesKnownVectorsAndRoundTripsThroughTheEngineDecoder) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string s = c.in;
        EXPECT_EQ(EncodeBase64(std::vector<uint8_t>(s.begin(), s.end())), c.out) << c.in;
    }
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(uint8_t(i));
    // 255 bytes is a multiple of 3, 256 leaves 1 over and 254 leaves 2, so each padding case round
    // trips through the engine's decoder.
    for (size_t cut : {size_t(256), size_t(255), size_t(254)}) {
        const std::vector<uint8_t> part(all.begin(), all.begin() + long(cut));
        EXPECT_EQ(DecodeBase64(EncodeBase64(part)), std::string(part.begin(), part.end()));
    }
}

TEST(AuthorDocumentBuilder, WritesRootGraphValuesAndSlotsInTheDocumentShapes) {
    DocumentBuilder doc;
    const int f = doc.AddNode("Float", "ido");
    doc.SetFloat(f, 0.1f);
    const int stub = doc.AddNode("Stub", "napstub");
    // The source holds an escaped quote, newlines and a tab, so the JSON string escaping must
    // survive exactly.
    const std::string source = ":name \"q\\\"x\"\n:param float Ratio\nSHADER {\n\treturn;\n}\n";
    doc.SetStubSource(stub, source);
    doc.SetSlotDefault(stub, "Ratio", 4.59f);
    const int cam = doc.AddNode("Camera", "kamera");
    doc.SetSlotDefault(cam, "Orientation", vec3(4.59f, -0.5f, 0.0f));
    doc.ConnectValue(cam, "Distance", f, 50.0f);
    const int tex = doc.AddNode("Texture");
    // 2 x 1 pixels need 8 bytes; the values 250 to 253 check that bytes above 127 come back
    // unchanged.
    doc.SetTextureRGBA8(tex, 2, 1, {1, 2, 3, 4, 250, 251, 252, 253});
    const int scene = doc.AddNode("Scene", "scene");
    doc.Connect(scene, "Camera", cam);
    doc.ConnectList(scene, "Drawables", {f});

    rapidjson::Document d;
    d.Parse(doc.ToJson().c_str());
    ASSERT_FALSE(d.HasParseError());
    const auto& nodes = d["nodes"].GetArray();
    // Seven nodes: the five added here plus the document root and the graph node the builder makes
    // itself.
    ASSERT_EQ(nodes.Size(), 7u);

    const auto& root = NodeById(d, doc.DocumentNode());
    EXPECT_STREQ(root["node"].GetString(), "Document");
    ASSERT_TRUE(root["slots"]["graphs"].IsArray());
    EXPECT_EQ(root["slots"]["graphs"][0].GetInt(), doc.GraphNode());
    const auto& listed = NodeById(d, doc.GraphNode())["slots"]["nodes"].GetArray();
    ASSERT_EQ(listed.Size(), 5u);
    // The graph lists its nodes in the order they were added.
    const int order[] = {f, stub, cam, tex, scene};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(listed[i].GetInt(), order[i]);

    EXPECT_FLOAT_EQ(float(NodeById(d, f)["value"].GetDouble()), 0.1f);
    EXPECT_STREQ(NodeById(d, f)["name"].GetString(), "ido");
    EXPECT_EQ(NodeById(d, stub)["source"].GetString(), source);
    EXPECT_FLOAT_EQ(float(NodeById(d, stub)["slots"]["Ratio"]["default"].GetDouble()), 4.59f);

    const auto& camSlots = NodeById(d, cam)["slots"];
    EXPECT_FLOAT_EQ(float(camSlots["Orientation"]["default"]["x"].GetDouble()), 4.59f);
    EXPECT_FLOAT_EQ(float(camSlots["Orientation"]["default"]["y"].GetDouble()), -0.5f);
    // A slot with only a default carries no "id", while the connected Distance slot carries both
    // an id and its default.
    EXPECT_FALSE(camSlots["Orientation"].HasMember("id"));
    EXPECT_EQ(camSlots["Distance"]["id"].GetInt(), f);
    EXPECT_FLOAT_EQ(float(camSlots["Distance"]["default"].GetDouble()), 50.0f);

    const auto& t = NodeById(d, tex);
    EXPECT_EQ(t["width"].GetInt(), 2);
    EXPECT_EQ(t["height"].GetInt(), 1);
    EXPECT_STREQ(t["type"].GetString(), "RGBA8");
    EXPECT_EQ(DecodeBase64(t["base64"].GetString()), std::string("\x01\x02\x03\x04\xfa\xfb\xfc\xfd"));

    const auto& sceneSlots = NodeById(d, scene)["slots"];
    // A single connection is written as a plain integer id; ConnectList writes an array even for
    // one entry.
    EXPECT_TRUE(sceneSlots["Camera"].IsInt());
    EXPECT_EQ(sceneSlots["Camera"].GetInt(), cam);
    ASSERT_TRUE(sceneSlots["Drawables"].IsArray());
    EXPECT_EQ(sceneSlots["Drawables"][0].GetInt(), f);
}

TEST(AuthorDocumentBuilder, RefusesUnknownIdsAndMismatchedTextureData) {
    DocumentBuilder doc;
    const int n = doc.AddNode("Drawable");
    // 99 names no node here, so the connection is refused.
    EXPECT_THROW(doc.Connect(n, "Mesh", 99), std::out_of_range);
    // A 2 x 2 RGBA8 texture needs 16 bytes, so 15 are refused.
    EXPECT_THROW(doc.SetTextureRGBA8(n, 2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
}

TEST(AuthorDocumentBuilder, StoredValuesFollowTheClassFieldTables) {
    DocumentBuilder doc;
    const int drawable = doc.AddNode("Drawable");
    const int value = doc.AddNode("Float");
    const int texture = doc.AddNode("Texture");
    // A key the class has no field for, and a value of another JSON type.
    EXPECT_THROW(doc.SetFloat(drawable, 1.0f), std::invalid_argument);
    // A misspelt key is refused rather than written.
    EXPECT_THROW(doc.SetField(value, "nmae", std::string("speed")), std::invalid_argument);
    EXPECT_THROW(doc.SetField(value, "value", std::string("1")), std::invalid_argument);
    // width takes an integer, so a float is refused.
    EXPECT_THROW(doc.SetField(texture, "width", 2.0f), std::invalid_argument);
    // A required field left out is refused when the file is written.
    EXPECT_THROW(doc.ToJson(), std::logic_error);

    doc.SetFloat(value, 0.5f);
    // Written in the table's order whatever order they were set in.
    doc.SetField(texture, "base64", std::string("AAAA"));
    doc.SetField(texture, "type", std::string("RGBA8"));
    doc.SetField(texture, "height", 1);
    doc.SetField(texture, "width", 1);
    const std::string json = doc.ToJson();
    // The fields appear as width, height, type, base64 although they were set in reverse, and the
    // JSON has no spaces between tokens.
    EXPECT_NE(json.find(R"({"node":"Texture","id":5,"width":1,"height":1,"type":"RGBA8","base64":"AAAA"})"),
              std::string::npos)
        << json;
}

TEST(AuthorDocumentBuilder, FloatsRoundTripExactlyAndIntegersStayIntegers) {
    DocumentBuilder doc;
    const int m = doc.AddNode("Static Mesh");
    // 0.1 and 1/3 have no exact decimal form, -2.5e-7 is tiny, and 3.4028235e38 is the largest
    // finite float.
    const std::vector<float> values = {0.1f, 1.0f / 3.0f, -2.5e-7f, 107.624f, 3.4028235e38f, 0.0f};
    doc.SetStaticMesh(m, 1, 2, values);
    rapidjson::Document d;
    d.Parse(doc.ToJson().c_str());
    const auto& node = NodeById(d, m);
    // format and vertexcount must be written as JSON integers, never as values like 1.0.
    EXPECT_TRUE(node["format"].IsInt());
    EXPECT_TRUE(node["vertexcount"].IsInt());
    const auto& v = node["vertices"].GetArray();
    ASSERT_EQ(v.Size(), values.size());
    for (unsigned i = 0; i < v.Size(); ++i)
        EXPECT_EQ(float(v[i].GetDouble()), values[i]) << i;
}

TEST(AuthorMeshes, LayoutFollowsTheAttributeMaskAndEveryTriangleIsWhole) {
    const struct {
        Mesh mesh;
        // Stride is 4 bytes per float: position 3 floats gives 12, plus texture coordinate 2 gives
        // 20, position and normal give 24, all three give 32, and the shatter cube's 11 floats
        // give 44.
        int stride;
    } cases[] = {
        {MakeSphere(2.0f, 8, 4, kPosition), 12},
        {MakeScreenQuad(kPosition | kTexCoord), 20},
        {MakeRoundedBox(vec3(3, 2, 1), 0.5f, 4, kPosition | kNormal), 24},
        {MakeTorus(5.0f, 1.0f, 12, 6, kPosition | kTexCoord | kNormal), 32},
        {MakeShatterCube(3), 44},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mesh.Stride(), c.stride);
        // The meshes are plain triangle lists, so the vertex count divides by 3.
        EXPECT_EQ(c.mesh.VertexCount() % 3, 0);
        // Flatten yields stride / 4 floats for each vertex.
        EXPECT_EQ(c.mesh.Flatten().size(), size_t(c.mesh.VertexCount()) * size_t(c.stride / 4));
    }
    // Position first, then texture coordinate, then normal.
    const Mesh quad = MakeScreenQuad(kPosition | kTexCoord | kNormal);
    const std::vector<float> f = quad.Flatten();
    // The first vertex is position (-1, -1, 0), texture coordinate (0, 0), normal (0, 0, 1).
    EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 8), (std::vector<float>{-1, -1, 0, 0, 0, 0, 0, 1}));
}

TEST(AuthorMeshes, SurfacesSitWhereTheirParametersSay) {
    for (const Vertex& v : MakeSphere(2.0f, 12, 6, kPosition | kNormal).vertices) {
        const float r =
            std::sqrt(v.position.x * v.position.x + v.position.y * v.position.y + v.position.z * v.position.z);
        // Every sphere vertex lies at the radius of 2 to within 1e-4.
        EXPECT_NEAR(r, 2.0f, 1e-4f);
    }
    for (const Vertex& v : MakeRoundedBox(vec3(3, 2, 1), 0.5f, 4, kPosition | kNormal).vertices) {
        // The size vector bounds each coordinate's magnitude, with the rounding included.
        EXPECT_LE(std::fabs(v.position.x), 3.0f + 1e-4f);
        EXPECT_LE(std::fabs(v.position.y), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(v.position.z), 1.0f + 1e-4f);
    }
    // Each shattered triangle carries its own centre.
    const Mesh cube = MakeShatterCube(2);
    for (size_t i = 0; i < cube.vertices.size(); i += 3) {
        // The shatter cube carries each triangle's centre in the binormal field of its first
        // vertex.
        const vec3 c = cube.vertices[i].binormal;
        const vec3 a = cube.vertices[i].position, b = cube.vertices[i + 1].position, d = cube.vertices[i + 2].position;
        EXPECT_NEAR(c.x, (a.x + b.x + d.x) / 3, 1e-5f);
        EXPECT_NEAR(c.y, (a.y + b.y + d.y) / 3, 1e-5f);
        EXPECT_NEAR(c.z, (a.z + b.z + d.z) / 3, 1e-5f);
    }
}

TEST(AuthorFont, EveryCharacterOfTheSetHasAGlyphAndTextIsCentredQuads) {
    const FontAtlas font(VYN_AUTHOR_FONT, kFontCharacters, kFontPixelSize, kFontSpread, kFontAtlasSize);
    ASSERT_TRUE(font.Valid());
    for (const char* c = kFontCharacters; *c; ++c) {
        const Glyph* g = font.Find(*c);
        ASSERT_NE(g, nullptr) << *c;
        EXPECT_GT(g->advance, 0.0f) << *c;
        // A space advances the pen but draws nothing, so only other characters must have a width.
        if (*c != ' ') {
            EXPECT_GT(g->width, 0.0f) << *c;
        }
    }
    // '~' is outside the character set, so Find returns null.
    EXPECT_EQ(font.Find('~'), nullptr);

    // "I" is a solid bar: the distance field is inside (> 0.5) at the middle
    // of its quad and outside (< 0.5) at the quad's corner.
    const Mesh text = LayoutText(font, {{"I~I", 10.0f, 0.0f}}, 3.0f);
    ASSERT_EQ(text.VertexCount(), 12);  // two quads; "~" is skipped
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : text.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        // The third argument of LayoutText, 3.0, appears in every vertex's binormal.x.
        EXPECT_EQ(v.binormal.x, 3.0f);
    }
    // Centred text has its left and right edges mirrored about 0: min + max is near 0, within half
    // a unit.
    EXPECT_NEAR(minX + maxX, 0.0f, 0.5f);
    const Image& atlas = font.Texture();
    auto alphaAt = [&](float u, float v) {
        // The clamp keeps a coordinate of exactly 1.0 inside the atlas.
        const int x = std::clamp(int(u * float(atlas.width)), 0, atlas.width - 1);
        const int y = std::clamp(int(v * float(atlas.height)), 0, atlas.height - 1);
        // Alpha is the fourth byte of each BGRA texel.
        return atlas.bgra[(size_t(y) * size_t(atlas.width) + size_t(x)) * 4 + 3];
    };
    const Vertex& a = text.vertices[0];  // bottom-left corner of the first quad
    const Vertex& c = text.vertices[2];  // top-right corner
    EXPECT_GT(alphaAt((a.texCoord.x + c.texCoord.x) / 2, (a.texCoord.y + c.texCoord.y) / 2), 128);
    EXPECT_LT(alphaAt(a.texCoord.x + 0.001f, a.texCoord.y + 0.001f), 128);
}

// A gathered texel holds its channel and its right, upper and upper-right
// neighbours (wrapping), in R, G, B, A; a level first halves the image by
// 2x2 averages rounded to nearest, as the driver's mipmaps do.
TEST(AuthorImage, GatheredTexelsHoldTheirNeighbours) {
    Image source(4, 4);
    auto byteAt = [](int x, int y) { return 10 * y + x; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)  // green carries the pattern, the other channels something else
            source.Set(x, y, 1.0f, float(byteAt(x, y)) / 255.0f, 0.0f, 0.5f);
    auto rgba = [](const Image& image, int x, int y) {
        const uint8_t* p = &image.bgra[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
        // The bytes are stored as BGRA and reordered here to R, G, B, A for comparison.
        return std::array<int, 4>{p[2], p[1], p[0], p[3]};
    };

    // Level 0 keeps the full 4 x 4 size.
    const Image full = MakeGatheredImage(source, 1, 0);
    ASSERT_EQ(full.width, 4);
    // Texel (1, 2) holds 21; right (2, 2) holds 22, upper (1, 3) holds 31 and upper-right (2, 3)
    // holds 32, so "upper" means y + 1.
    EXPECT_EQ(rgba(full, 1, 2), (std::array<int, 4>{21, 22, 31, 32}));
    // At (3, 3) the right neighbour wraps to (0, 3) = 30, the upper one to (3, 0) = 3, and the
    // upper-right one to (0, 0) = 0.
    EXPECT_EQ(rgba(full, 3, 3), (std::array<int, 4>{33, 30, 3, 0})) << "wraps at both edges";

    const Image half = MakeGatheredImage(source, 1, 1);
    ASSERT_EQ(half.width, 2);
    // (0 + 1 + 10 + 11) / 4 = 5.5 rounds up; (2 + 3 + 12 + 13) / 4 = 7.5;
    // (20 + 21 + 30 + 31) / 4 = 25.5; (22 + 23 + 32 + 33) / 4 = 27.5.
    EXPECT_EQ(rgba(half, 0, 0), (std::array<int, 4>{6, 8, 26, 28}));
    // Half texel (1, 1) holds 27.5, rounded to 28. Its right neighbour wraps to (0, 1) = 25.5 →
    // 26, upper wraps to (1, 0) = 7.5 → 8, and upper-right is (0, 0) = 5.5 → 6.
    EXPECT_EQ(rgba(half, 1, 1), (std::array<int, 4>{28, 26, 8, 6}));
}
