// vyn bake: a show folder whose documents reference files gives, baked, the
// same frames (the capture manifest), in bytes that are the same every time.

#include "AssetFiles.h"
#include "CaptureFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// Passes the position's x and y straight to clip space and the texture coordinate on as vUv, so
// the mesh's corners at -1 and 1 fill the whole viewport.
const char* const PlaceStub = R"(:name "place"
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUv
SHADER {
  gl_Position = vec4(aPosition.xy, 0.0, 1.0);
  vUv = aTexCoord;
}
)";

// The picture's four quadrants from a 2 x 2 image: red, green over blue, white.
const std::vector<unsigned char> Quadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Each test gets a fresh show folder under dir, with one timeline part showing scene.vyn from 0 to
// 2 s; nodes 3, 4 and 5 of that document point at files by "file" or "image", while node 6 carries
// its stub source inline.
class VynBake : public VynCapture {
protected:
    void SetUp() override {
        // The base SetUp runs first, before any file is written under dir.
        VynCapture::SetUp();
        const fs::path show = dir / "show";
        WriteFile(show / "timeline.json", R"({"version": 1, "soundtrack": "s.mp3", "length": 2,
  "parts": [{"name": "picture", "document": "scene.vyn", "window": [0, 2]}]})");
        WriteFile(show / "s.mp3", "not really music");
        WriteFile(show / "stubs/place.glsl", PlaceStub);
        WriteFile(show / "images/quadrants.png", PngFile(2, 2, Quadrants));
        // One four-sided face over the full -1..1 square, each corner paired with the matching
        // 0..1 texture corner, so texture coordinate (0, 0) sits bottom left.
        WriteFile(show / "meshes/screen.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n");
        // Nodes are joined by id through "slots": mesh 3 and material 8 make drawable 9, which the
        // scene draws through camera 10; the paint stub samples texture 5 as its picture
        // parameter.
        WriteFile(show / "scene.vyn", R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9, 10, 11]}},
  {"node": "Static Mesh", "id": 3, "file": "meshes/screen.obj"},
  {"node": "Stub", "id": 4, "file": "stubs/place.glsl"},
  {"node": "Texture", "id": 5, "image": "images/quadrants.png"},
  {"node": "Stub", "id": 6, "source": ":name \"paint\"\n:input vec2 vUv\n:param sampler2D picture\n:output vec4 fragColor\nSHADER {\n  fragColor = texture(picture, vUv);\n}\n", "slots": {"picture": 5}},
  {"node": "Pass", "id": 7, "slots": {"Vertex shader": 4, "Fragment shader": 6}},
  {"node": "Material", "id": 8, "slots": {"Solid Pass": 7}},
  {"node": "Drawable", "id": 9, "slots": {"Mesh": 3, "Material": 8}},
  {"node": "Camera", "id": 10},
  {"node": "Scene", "id": 11, "name": "scene", "slots": {"Drawables": [9], "Camera": 10}}
]})");
    }

    // From 0 to 1 s at 2 fps gives two frames, at 0 and 0.5 s; the frames go to the folder `name`
    // and their hashes to name.txt, both inside dir.
    ToolRun CaptureOf(const std::string& data, const std::string& name) {
        return RunVyn("capture --data " + Quoted(data) + " --from 0 --to 1 --fps 2 --size 64x36 --out " + Quoted(name) +
                          " --manifest " + Quoted(name + ".txt"),
                      dir);
    }
};

TEST_F(VynBake, ABakedShowHasTheFramesOfItsSourcesInStableBytes) {
    ToolRun bake = RunVyn("bake --data " + Quoted("show") + " --out " + Quoted("baked"), dir);
    ASSERT_EQ(bake.status, 0) << bake.err;
    const std::string baked = Slurp(dir / "baked/scene.vyn");
    // Neither reference key survives baking, so everything the document needs sits inside it.
    for (const char* reference : {"\"file\"", "\"image\""})
        EXPECT_EQ(baked.find(reference), std::string::npos) << reference;
    // Files other than documents are copied byte for byte.
    EXPECT_EQ(Slurp(dir / "baked/timeline.json"), Slurp(dir / "show/timeline.json"));
    EXPECT_EQ(Slurp(dir / "baked/s.mp3"), "not really music");
    ASSERT_EQ(RunVyn("bake --data " + Quoted("show") + " --out " + Quoted("again"), dir).status, 0);
    // A second bake of the same folder must give the same bytes, so baked output can be compared
    // or cached.
    EXPECT_EQ(Slurp(dir / "again/scene.vyn"), baked);
    // One document alone bakes to the same bytes.
    ASSERT_EQ(RunVyn("bake " + Quoted("show/scene.vyn") + " -o " + Quoted("one.vyn"), dir).status, 0);
    EXPECT_EQ(Slurp(dir / "one.vyn"), baked);

    ToolRun source = CaptureOf("show", "source");
    ASSERT_EQ(source.status, 0) << source.err;
    ToolRun inlined = CaptureOf("baked", "inlined");
    ASSERT_EQ(inlined.status, 0) << inlined.err;
    // Equal manifests mean every frame of the baked show hashes the same as the one drawn from the
    // referenced files.
    EXPECT_EQ(Slurp(dir / "inlined.txt"), Slurp(dir / "source.txt"));
    // The picture is the image, its top row on top: each quadrant's middle
    // holds its texel's colour, filtered a little with its neighbours.
    const Image frame = ReadPng(dir / "source/frame-000000.png");
    ASSERT_EQ(frame.width, 64);
    struct Quadrant {
        int x, y, r, g, b;
    } quadrants[] = {{16, 9, 255, 0, 0}, {48, 9, 0, 255, 0}, {16, 27, 0, 0, 255}, {48, 27, 255, 255, 255}};
    for (const Quadrant& q : quadrants) {
        const unsigned char* pixel = frame.At(q.x, q.y);
        EXPECT_NEAR(pixel[0], q.r, 16) << q.x << "," << q.y;
        EXPECT_NEAR(pixel[1], q.g, 16) << q.x << "," << q.y;
        EXPECT_NEAR(pixel[2], q.b, 16) << q.x << "," << q.y;
    }
}

TEST_F(VynBake, ABrokenReferenceBakesNothing) {
    // The file starts with the PNG signature but stops after it, so reading fails in the decoder
    // and not in file detection.
    WriteFile(dir / "show/images/quadrants.png", "\x89PNG\r\n\x1a\n broken");
    ToolRun bake = RunVyn("bake " + Quoted("show/scene.vyn") + " -o " + Quoted("one.vyn"), dir);
    // Status 2, and the message names the document, the node id 5 and the image's full path.
    EXPECT_EQ(bake.status, 2);
    EXPECT_NE(bake.err.find("scene.vyn: node 5: \"" + (dir / "show/images/quadrants.png").string() +
                            "\" is not a PNG image this can read"),
              std::string::npos)
        << bake.err;
    // No partial output is left behind when a reference fails.
    EXPECT_FALSE(fs::exists(dir / "one.vyn"));
    // Writing the bake over its own source document is also refused with status 2.
    EXPECT_EQ(RunVyn("bake " + Quoted("show/scene.vyn") + " -o " + Quoted("show/scene.vyn"), dir).status, 2);
}

}  // namespace
