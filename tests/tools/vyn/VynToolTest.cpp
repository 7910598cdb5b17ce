// The vyn program end to end: exit statuses, summary lines, shader texts and
// rendered pixels, run as a separate process on the real driver.

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "VynFixtures.h"
#include "VynProcess.h"
#include "WorkedExample.h"
#include "document/DocumentMessages.h"
#include "drawing/DrawingMessages.h"
#include "platform/PlatformMessages.h"
#include "render/RenderMessages.h"
#include "shaders/ShadersMessages.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works in its own scratch folder; Write stores a file under it and returns the path as
// a string ready to paste into a command line.
class VynTool : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) { return dir.Write(name, text).string(); }

    ToolRun Vyn(const std::string& arguments) { return RunVyn(arguments, dir); }

    ScratchFolder dir{"tool-test"};
};

// One empty graph: check finds nothing wrong with it, but render fails because it has no Scene
// node (see RenderFailures).
const char* const Minimal =
    R"({"nodes": [{"node": "Document", "id": 1, "slots": {"graphs": [2]}}, {"node": "Graph", "id": 2}]})";

// The exit status is the worst outcome over all files: 0 when every file is ok, 1 for errors or
// warnings, 2 when a file is rejected or unreadable; each file gets its own summary line, in
// argument order.
TEST_F(VynTool, CheckSummariesAndExitStatus) {
    const std::string good = Write("good.vyn", fixtures::SquareScene());
    const std::string minimal = Write("minimal.vyn", Minimal);
    const std::string slot = Write(
        "slot.vyn",
        R"({"nodes": [{"node": "Document", "id": 1, "slots": {"graphs": [2], "graph": [2]}}, {"node": "Graph", "id": 2}]})");
    // A Document with no graph loads with one warning, DocumentHasNoGraph (see
    // QuietKeepsOnlyWarningsAndErrors).
    const std::string noGraph = Write("nograph.vyn", R"({"nodes": [{"node": "Document", "id": 1}]})");
    const std::string broken =
        Write("broken.vyn", R"({"nodes": [{"node": "Document", "id": 1}, {"node": "Floaty", "id": 2}]})");
    const std::string missing = (dir / "missing.vyn").string();

    ToolRun run = Vyn("check '" + good + "' '" + minimal + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, good + ": ok\n" + minimal + ": ok\n");
    // The log goes to standard error as the player writes it.
    EXPECT_NE(run.err.find(MessageLine(DocumentMessages::LoadingDone) + "\n"), std::string::npos);
    EXPECT_NE(run.err.find(MessageLine(RenderMessages::BuildingRenderPipeline)), std::string::npos);

    run = Vyn("check '" + minimal + "' '" + slot + "' '" + noGraph + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, minimal + ": ok\n" + slot + ": 1 error, 0 warnings\n" + noGraph + ": 0 errors, 1 warning\n");
    // The two messages must appear next to each other and in this order.
    EXPECT_NE(run.err.find(MessageLine(DocumentMessages::NoSuchSlot, "graph") + "\n" +
                           MessageLine(DocumentMessages::NoSuchSlotNear, 1, "graph", "graphs") + "\n"),
              std::string::npos);

    run = Vyn("check '" + broken + "' '" + slot + "' '" + missing + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, broken + ": rejected\n" + slot + ": 1 error, 0 warnings\n" + missing + ": unreadable\n");
    EXPECT_NE(run.err.find(MessageLine(DocumentMessages::UnknownNodeClassNear, 2, "Floaty", "Float") + "\n"),
              std::string::npos);
}

// Both Float nodes misspell "name", yet only one warning appears, and it cites the first node, id
// 3.
TEST_F(VynTool, CheckWarnsOnceAboutEachKeyNoFieldOfItsClassHas) {
    // A misspelt "name" loads silently and the player then finds no node by
    // it: check says so, once per class and key.
    const std::string misspelt = Write("misspelt.vyn", R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
        {"node": "Float", "id": 3, "nmae": "speed", "value": 1},
        {"node": "Float", "id": 4, "nmae": "size", "value": 2}
    ]})");
    const ToolRun run = Vyn("check '" + misspelt + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, misspelt + ": 0 errors, 1 warning\n");
    EXPECT_NE(run.err.find(MessageLine(DocumentMessages::UnknownFieldKeyNear, 3, "Float", "nmae", "name") + "\n"),
              std::string::npos)
        << run.err;
}

TEST_F(VynTool, CheckHearsTheDriversWarningsEveryTime) {
    // The fragment stub reads a varying that no vertex stub writes: the
    // driver links it with a warning. A second check must hear it too, not
    // take the program from the driver's cache without its log.
    std::string unwritten = fixtures::SquareScene();
    // The fixture's JSON holds a backslash followed by n, not a line break, so the text searched
    // for has "\\n".
    const std::string header = ":param float level\\n:output vec4 fragColor\\n";
    const std::string body = "fragColor = vec4(1.0, level, 0.0, 1.0);";
    ASSERT_NE(unwritten.find(header), std::string::npos);
    unwritten.replace(unwritten.find(header), header.size(),
                      ":param float level\\n:input float vUnwritten\\n:output vec4 fragColor\\n");
    unwritten.replace(unwritten.find(body), body.size(), "fragColor = vec4(1.0, level, vUnwritten, 1.0);");
    const std::string file = Write("unwritten.vyn", unwritten);
    // Run twice, because the second check could take the linked program from the driver's cache.
    for (int pass = 0; pass < 2; ++pass) {
        const ToolRun run = Vyn("check '" + file + "'");
        EXPECT_EQ(run.status, 1) << "check " << pass + 1 << "\n" << run.err;
        EXPECT_NE(run.out.find(" warning"), std::string::npos) << run.out;
    }
}

// The bad file must have a summary that is not ok, and the file after it must still be ok: errors
// from evaluating one file must not spill into the next.
TEST_F(VynTool, CheckCountsEvaluationErrorsOfItsOwnFileOnly) {
    // The pass's fragment stub does not compile: errors come from evaluation,
    // not from loading, and belong to that file alone.
    std::string bad = fixtures::SquareScene();
    const std::string body = "fragColor = vec4(1.0, level, 0.0, 1.0);";
    bad.replace(bad.find(body), body.size(), "fragColor = vec4(1.0, level, 0.0, 1.0) + undeclared;");
    const std::string badFile = Write("bad.vyn", bad);
    const std::string minimal = Write("minimal.vyn", Minimal);
    const ToolRun run = Vyn("check '" + badFile + "' '" + minimal + "'");
    EXPECT_EQ(run.status, 1);
    // Everything after the first output line is the second file's summary, so this checks that
    // minimal is ok.
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), minimal + ": ok\n");
    EXPECT_EQ(run.out.rfind(badFile + ": ", 0), 0u) << run.out;
    // The first and last ": ok" are the same match, so only one file is ok: the bad file is not.
    EXPECT_EQ(run.out.find(": ok\n"), run.out.rfind(": ok\n")) << run.out;
    EXPECT_NE(run.err.find(MessageLine(RenderMessages::MissingShaderResult)), std::string::npos);
}

TEST_F(VynTool, CompileErrorsNameTheStubAndItsLine) {
    // The third line of each stub holds the fault; the compiler sees it
    // several lines further down the generated text.
    const std::string place =
        R"(":name \"place\"\nSHADER {\n  gl_Position = vec4(undeclaredThing, 1.0);\n}\n:input vec3 aPosition\n")";
    const std::string flat =
        R"(":name \"flat\"\n:output vec4 fragColor\n  SHADER { fragColor = vec4(1.0) * missingFactor;\n}\n")";
    const std::string good =
        R"(":name \"ok\"\n:input vec3 aPosition\nSHADER { gl_Position = vec4(aPosition, 1.0); }\n")";
    auto document = [](const std::string& vertex, const std::string& fragment) {
        return R"({"nodes": [
            {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
            {"node": "Graph", "id": 2, "slots": {"nodes": [3]}},
            {"node": "Pass", "id": 3, "slots": {"Vertex shader": 4, "Fragment shader": 5}},
            {"node": "Stub", "id": 4, "source": )" +
               vertex + R"(},
            {"node": "Stub", "id": 5, "source": )" +
               fragment + R"(, "slots": {}}]})";
    };
    const std::string goodFragment = R"(":name \"f\"\n:output vec4 fragColor\nSHADER { fragColor = vec4(1.0); }\n")";
    struct Case {
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {Write("vertex.vyn", document(place, goodFragment)),
         MessageLine(RenderMessages::DriverError, "stub \"place\" line 3: error: `undeclaredThing' undeclared") + "\n"},
        {Write("fragment.vyn", document(good, flat)),
         MessageLine(RenderMessages::DriverError, "stub \"flat\" line 3: error: `missingFactor' undeclared") + "\n"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"check", "shaders"}) {
            const ToolRun run = Vyn(std::string(command) + " '" + c.file + "'");
            EXPECT_EQ(run.status, 1) << command << ' ' << c.file;
            // After the failure line that the driver's own log precedes.
            const std::size_t failure = run.err.find(MessageLine(RenderMessages::MissingShaderResult) + "\n");
            const std::size_t mapped = run.err.find(c.expected);
            EXPECT_NE(mapped, std::string::npos) << command << '\n' << run.err;
            // If the MissingShaderResult line is missing, failure is npos and this comparison
            // fails as well.
            EXPECT_LT(failure, mapped) << command;
        }
    }
}

TEST_F(VynTool, ShadersPrintsEveryPassInGraphOrder) {
    const std::string file = Write("two.vyn", fixtures::TwoPasses());
    const std::string place = "#version 150\n"
                              "in vec3 aPosition;\n"
                              "in vec2 aTexCoord;\n"
                              "out vec2 vTexCoord;\n"
                              "uniform mat4 gTransformation;\n"
                              "\n"
                              "#define SHADER void _func_1()\n"
                              "SHADER {\n"
                              "  gl_Position = vec4(aPosition, 1.0) * gTransformation;\n"
                              "  vTexCoord = aTexCoord;\n"
                              "}\n"
                              "#undef SHADER\n"
                              "\n"
                              "void main() {\n"
                              "  _func_1();\n"
                              "}\n";
    const std::string tint = WorkedExampleFragmentText;
    const std::string flat = "#version 150\n"
                             "out vec4 fragColor;\n"
                             "\n"
                             "#define SHADER void _func_1()\n"
                             "SHADER {\n"
                             "  fragColor = vec4(1.0);\n"
                             "}\n"
                             "#undef SHADER\n"
                             "\n"
                             "void main() {\n"
                             "  _func_1();\n"
                             "}\n";
    const ToolRun run = Vyn("shaders '" + file + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // Only Pass nodes are printed, in graph order; the first pass's header carries its name,
    // "tinted", the second has none, and both use the same place text since they share a vertex
    // stub.
    EXPECT_EQ(run.out, "// pass 1 vertex \"tinted\"\n" + place + "// pass 1 fragment\n" + tint + "// pass 2 vertex\n" +
                           place + "// pass 2 fragment\n" + flat);
}

TEST_F(VynTool, ShadersWithAMissingStageOrDocument) {
    const std::string file = Write("half.vyn", R"({"nodes": [
        {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
        {"node": "Graph", "id": 2, "slots": {"nodes": [3]}},
        {"node": "Pass", "id": 3, "slots": {"Fragment shader": 4}},
        {"node": "Stub", "id": 4, "source": ":name \"flat\"\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(1.0);\n}\n"}
    ]})");
    ToolRun run = Vyn("shaders '" + file + "'");
    EXPECT_EQ(run.status, 1);
    // The pass with no vertex stage still gets a header, with no text under it, followed by its
    // fragment text; the run ends with status 1 and the StubIsNull message.
    EXPECT_EQ(run.out.rfind("// pass 1 vertex\n// pass 1 fragment\n#version 150\n", 0), 0u) << run.out;
    EXPECT_NE(run.err.find(MessageLine(ShadersMessages::StubIsNull)), std::string::npos) << run.err;

    run = Vyn("shaders '" + (dir / "missing.vyn").string() + "'");
    // An unreadable document gives 2 with nothing on standard output.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
}

// At 64x32 the aspect is 2: the square covers the middle half of the height, rows 8 to 23, and the
// middle quarter of the width, columns 24 to 39.
TEST_F(VynTool, RenderDrawsTheSceneAtTheGivenTimeTopRowFirst) {
    const std::string file = Write("square.vyn", fixtures::SquareScene());
    const std::string png = (dir / "square.png").string();
    const ToolRun run = Vyn("render '" + file + "' --size 64x32 --time 5 --out '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const Image image = ReadPng(png);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    // The square covers x 24..39 and y 8..23; its green is 5 * 0.1.
    const unsigned char* centre = image.At(32, 16);
    EXPECT_EQ(centre[0], 255);
    // Green is 5 * 0.1 = 0.5 of 255, which is 127.5, so 128 give or take one level.
    EXPECT_NEAR(centre[1], 128, 1);
    EXPECT_EQ(centre[2], 0);
    // Probes one pixel inside each corner of the square, then points just outside its edges, where
    // the picture is black.
    for (auto [x, y] : {std::pair{25, 9}, std::pair{38, 9}, std::pair{25, 22}, std::pair{38, 22}})
        EXPECT_EQ(image.At(x, y)[0], 255) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{22, 16}, std::pair{41, 16}, std::pair{32, 6}, std::pair{32, 25}})
        EXPECT_EQ(image.At(x, y)[0], 0) << x << "," << y;
}

TEST_F(VynTool, RenderRowsStartAtTheTop) {
    // Moved up by a quarter of the view height: only the upper rows are red.
    std::string text = fixtures::SquareScene();
    const std::string drawable = R"("slots": {"Mesh": 3, "Material": 9})";
    // 14.4338 is half the square's size, a quarter of the view's height; at the default 720 rows,
    // the square's rows 180 to 539 move up to 0 to 359.
    text.replace(text.find(drawable), drawable.size(),
                 R"("slots": {"Mesh": 3, "Material": 9, "Move": {"default": {"x": 0, "y": 14.4338, "z": 0}}})");
    const std::string file = Write("up.vyn", text);
    const std::string png = (dir / "up.png").string();
    const ToolRun run = Vyn("render '" + file + "' --time 0 --out '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const Image image = ReadPng(png);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_EQ(image.At(640, 100)[0], 255);
    // The render is at time 0, so the green level is 0 and the square is pure red.
    EXPECT_EQ(image.At(640, 100)[1], 0);
    EXPECT_EQ(image.At(640, 620)[0], 0);
}

TEST_F(VynTool, RenderFailures) {
    const std::string minimal = Write("minimal.vyn", Minimal);
    const std::string png = (dir / "none.png").string();
    ToolRun run = Vyn("render '" + minimal + "' --time 0 --out '" + png + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(MessageLine(VynMessages::NoSceneNode) + "\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(png));

    const std::string scene = Write("square.vyn", fixtures::SquareScene());
    const std::string lost = (dir / "no-such-dir" / "x.png").string();
    // The folder does not exist, so opening the output fails with ENOENT and the path is named in
    // the message.
    run = Vyn("render '" + scene + "' --time 0 --out '" + lost + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(MessageLine(VynMessages::CannotCreateOutput, lost.c_str(), std::strerror(ENOENT)) + "\n"),
              std::string::npos)
        << run.err;

    // A full disk: the output opens, the write fails.
    run = RunProgram(
        "sh", "-c '\"$0\" render \"$1\" --time 0 --size 64x36 --out - >/dev/full' '" VYN_TOOL_PATH "' '" + scene + "'",
        dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find(MessageLine(VynMessages::CannotWriteOutput, "standard output", std::strerror(ENOSPC)) + "\n"),
        std::string::npos)
        << run.err;
}

TEST_F(VynTool, DashReadsStandardInputAndWritesStandardOutput) {
    const std::string square = Write("square.vyn", fixtures::SquareScene());
    const std::string broken = Write("broken.vyn", R"({"nodes": [{"node": "Floaty", "id": 1}]})");
    ToolRun run = Vyn("check - <'" + square + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // A document read from standard input is summarised under the name "-".
    EXPECT_EQ(run.out, "-: ok\n");
    run = Vyn("check - <'" + broken + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "-: rejected\n");

    // A pipe cannot tell its size before it is read to its end.
    run = RunProgram("sh", "-c 'cat \"$0\" | \"$1\" check /dev/stdin' '" + square + "' '" VYN_TOOL_PATH "'", dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "/dev/stdin: ok\n");

    // The picture on standard output, of a document from standard input.
    run = Vyn("render - --size 64x32 --time 5 --out - <'" + square + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // With --out -, the PNG went to standard output, captured in stdout.txt.
    const Image image = ReadPng(dir / "stdout.txt");
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.At(32, 16)[0], 255);
    EXPECT_NEAR(image.At(32, 16)[1], 128, 1);
}

TEST_F(VynTool, RenderWritesTheFormatTheNameAsksFor) {
    const std::string square = Write("square.vyn", fixtures::SquareScene());
    // The format follows the extension even in upper case; FF D8 FF is the start of a JPEG file.
    const std::string jpeg = (dir / "square.JPG").string();
    const ToolRun run = Vyn("render '" + square + "' --size 64x32 --time 5 --out '" + jpeg + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(jpeg).substr(0, 3), "\xFF\xD8\xFF");
    const Image image = ReadPng(jpeg);  // stb reads JPEG too
    ASSERT_EQ(image.width, 64);
    // JPEG is lossy, so each level is allowed a difference of 8.
    EXPECT_NEAR(image.At(32, 16)[0], 255, 8);
    EXPECT_NEAR(image.At(32, 16)[1], 128, 8);
    EXPECT_NEAR(image.At(2, 2)[0], 0, 8);
}

TEST_F(VynTool, MoreSamplesThanTheDriverGivesStillMakeThePicture) {
    const std::string square = Write("square.vyn", fixtures::SquareScene());
    const std::string png = (dir / "smooth.png").string();
    // The picture must be made either way; the status is 1 exactly when the SamplesLowered warning
    // is in the log.
    const ToolRun run = Vyn("render '" + square + "' --size 64x32 --time 5 --msaa 16 --out '" + png + "'");
    // 1 with the warning when the driver gives fewer.
    EXPECT_LE(run.status, 1) << run.err;
    EXPECT_EQ(run.status == 1,
              run.err.find(LineUpTo(MessageLine(DrawingMessages::SamplesLowered, 16, 0), " 0,")) != std::string::npos)
        << run.err;
    EXPECT_EQ(ReadPng(png).width, 64);
}

TEST_F(VynTool, QuietKeepsOnlyWarningsAndErrors) {
    const std::string square = Write("square.vyn", fixtures::SquareScene());
    const std::string noGraph = Write("nograph.vyn", R"({"nodes": [{"node": "Document", "id": 1}]})");
    // -q works both before and after the command; a clean check then writes nothing to standard
    // error.
    for (const std::string& line : {"-q check '" + square + "'", "check --quiet '" + square + "'"}) {
        const ToolRun run = Vyn(line);
        EXPECT_EQ(run.status, 0) << line;
        EXPECT_EQ(run.err, "") << line;
        EXPECT_EQ(run.out, square + ": ok\n") << line;
    }
    const ToolRun run = Vyn("check -q '" + noGraph + "'");
    EXPECT_EQ(run.status, 1);
    // A warning still gets through quiet mode, and it is the only line written.
    EXPECT_EQ(run.err, MessageLine(VynMessages::DocumentHasNoGraph) + "\n");
}

TEST_F(VynTool, WithoutADisplayRunsOffscreenAndWithoutAContextSaysSo) {
    const std::string file = Write("square.vyn", fixtures::SquareScene());
    // Passed as the environment, this becomes "env -u DISPLAY -u WAYLAND_DISPLAY", which removes
    // both variables for the run.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";
    ToolRun run = RunVyn("check '" + file + "'", dir, noDisplay);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, file + ": ok\n");
    // Nothing but log lines: no false "Cannot initialize OpenGL.", no stray
    // line from a display library looking for a server.
    EXPECT_EQ(run.err.find(MessageLine(DrawingMessages::CannotInitializeOpenGL)), std::string::npos) << run.err;
    // Each line of standard error must begin with '['.
    for (std::size_t start = 0; start < run.err.size(); start = run.err.find('\n', start) + 1)
        EXPECT_EQ(run.err[start], '[') << run.err.substr(start, run.err.find('\n', start) - start);

    // The offscreen context draws what the display's does.
    const std::string offscreen = (dir / "offscreen.png").string();
    const std::string onDisplay = (dir / "display.png").string();
    ASSERT_EQ(RunVyn("render '" + file + "' --time 3 --size 96x54 --out '" + offscreen + "'", dir, noDisplay).status,
              0);
    ASSERT_EQ(Vyn("render '" + file + "' --time 3 --size 96x54 --out '" + onDisplay + "'").status, 0);
    // The offscreen picture must equal the display's byte for byte.
    EXPECT_EQ(ReadPng(offscreen).rgb, ReadPng(onDisplay).rgb);

    // No context at all (a driver that needs the display nobody has).
    run = RunVyn("check '" + file + "'", dir, noDisplay + " SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(LineUpTo(MessageLine(PlatformMessages::CannotOpenDisplay, "<SDL>"), "<SDL>")),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\nvyn: no OpenGL context could be opened"), std::string::npos) << run.err;
}

TEST_F(VynTool, ClassesShowsOneClassOrTheOneANameMostLikelyMeans) {
    ToolRun run = Vyn("classes 'Torus Mesh'");
    EXPECT_EQ(run.status, 0) << run.err;
    // An exact class name prints its entry in Markdown, starting with the heading and the line
    // about what the class gives.
    EXPECT_EQ(run.out.rfind("## \"Torus Mesh\"\n\nGives a mesh (11): ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("| `tube` | a number | no | more than 0, world units | `0.25` |"), std::string::npos)
        << run.out;

    run = Vyn("classes 'torus mesh'");
    // Names are matched by case: "torus mesh" is not found, so the status is 3 and the message
    // suggests "Torus Mesh".
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(MessageLine(VynMessages::NoNodeClassNamedNear, "torus mesh", "Torus Mesh")),
              std::string::npos)
        << run.err;
}

// Pixels that differ by more than a few levels in any channel.
int DifferingPixels(const Image& a, const Image& b) {
    // Compares only as many pixels as the smaller image holds; break counts a pixel once even when
    // several of its channels differ by more than 8.
    int differing = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int{a.rgb[i + c]} - int{b.rgb[i + c]}) > 8) {
                ++differing;
                break;
            }
    return differing;
}

// The scene as the README puts it in a show: its files copied beside it, and
// the part's one track, which raises the text, in the timeline.
TEST_F(VynTool, TheReadmesFirstSceneIsCleanAndMovesWithTimeAndItsTrack) {
    const fs::path docs = fs::path(VYN_SOURCE_DIR) / "docs";
    const fs::path show = dir / "show";
    fs::create_directories(show);
    fs::copy(docs / "first-scene.vyn", show / "julia.vyn");
    fs::copy(docs / "first-scene", show / "first-scene", fs::copy_options::recursive);
    // The timeline's one track ramps rise's lift from -26 to -18 over the window [0, 12).
    std::ofstream(show / "timeline.json") << R"({"version": 1, "soundtrack": "none.mp3", "length": 12, "parts": [)"
                                             R"({"name": "julia", "document": "julia.vyn", "window": [0, 12],)"
                                             R"( "tracks": [{"node": "rise", "value": "lift", "ramp": [-26, -18]}]}]})";
    const std::string scene = (show / "julia.vyn").string();

    ToolRun run = Vyn("check '" + scene + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, scene + ": ok\n");

    // Every render uses 128x72, so the pixel counts below are shares of 128 * 72 = 9216.
    const auto render = [&](const std::string& name, const std::string& options) {
        const std::string png = (dir / name).string();
        const ToolRun r = Vyn("render '" + scene + "' " + options + " --size 128x72 --out '" + png + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadPng(png);
    };
    const Image bareAt1 = render("bare1.png", "--bare --time 1");
    const Image bareAt2 = render("bare2.png", "--bare --time 2");
    const Image trackAt1 = render("track1.png", "--time 1");
    ASSERT_EQ(bareAt1.width, 128);
    ASSERT_EQ(bareAt2.width, 128);
    ASSERT_EQ(trackAt1.width, 128);
    EXPECT_EQ(bareAt1.At(2, 2)[1], 0);  // the black around it
    Image black = bareAt1;
    std::fill(black.rgb.begin(), black.rgb.end(), 0);
    // More than 921 pixels, a tenth of the frame, must differ from black.
    EXPECT_GT(DifferingPixels(bareAt1, black), 128 * 72 / 10);  // the ring and the text, lit
    // gTime turns the ring and pulses its light; the track lowers the text
    // from where the document leaves it. Each moves a good share of the frame.
    EXPECT_GT(DifferingPixels(bareAt1, bareAt2), 128 * 72 / 20);
    EXPECT_GT(DifferingPixels(bareAt1, trackAt1), 128 * 72 / 100);

    // Baked, its files are written into it and its generator nodes stay as
    // they are: the same picture.
    const std::string baked = (dir / "baked.vyn").string();
    run = Vyn("bake '" + scene + "' -o '" + baked + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(baked);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // After baking, no reference to the first-scene/ folder may remain in the text.
    EXPECT_EQ(text.find("first-scene/"), std::string::npos) << text;
    for (const char* generator :
         {R"({"node":"Torus Mesh","id":3,"radius":11,"tube":4})",
          R"({"node":"Text","id":10,"text":"hello, vyn","size":64,"height":7,"align":"centre"})",
          R"({"node":"Text Atlas","id":11,"slots":{"Text":10}})"})
        EXPECT_NE(text.find(generator), std::string::npos) << generator;
    const std::string png = (dir / "baked.png").string();
    run = Vyn("render '" + baked + "' --time 1 --size 128x72 --out '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The baked render is compared with the bare render at the same time and size.
    EXPECT_EQ(ReadPng(png).rgb, bareAt1.rgb);
}

}  // namespace
