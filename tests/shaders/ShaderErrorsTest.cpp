// Compiler logs read back onto the stub lines the author wrote.

#include "shaders/ShaderErrors.h"
#include "shaders/ShaderBuilder.h"
#include "shaders/StubAnalyzer.h"

#include "LogCapture.h"
#include "WorkedExample.h"
#include "nodes/ValueNode.h"
#include "shaders/StubNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets the stub's text through the default value of its source slot.
void SetText(StubNode& stub, const std::string& text) { stub.GetSourceSlot().GetDefault().SetValue(text); }

}  // namespace

TEST(ShaderErrors, ParsesTheErrorLinesOfEveryDriverFormAndNothingElse) {
    const std::string log = "0:6(32): error: `nope' undeclared\n"
                            "0:7(1): warning: unused variable\n"
                            "0(12) : error C1008: undefined variable \"x\"\n"
                            "0(13) : warning C7050: \"y\" might be used before being initialized\n"
                            "ERROR: 0:21: 'z' : undeclared identifier \r\n"
                            "WARNING: 0:22: something\n"
                            "ERROR: 1 compilation errors.  No code generated.\n"
                            "error: linking failed\n"
                            "0:99999999999(1): error: absurd line\n"
                            "0:3(4) error: no colon after the position\n"
                            "0:8(2): error: last line without a line feed";
    // Only errors with a position are kept, as (line, message). Three positioned forms are
    // recognised: `0:L(C): `, `0(L) : ` and `ERROR: 0:L: `. In the last form the prefix is dropped
    // and trailing spaces and CR are trimmed. Warnings, summaries, unpositioned link errors, an
    // out-of-range line number and a position not followed by a colon all yield nothing.
    std::vector<std::pair<int, std::string>> parsed;
    for (const DriverError& e : Shaders::ParseDriverLog(log))
        parsed.emplace_back(e.line, e.message);
    const std::vector<std::pair<int, std::string>> expected = {
        {6, "error: `nope' undeclared"},
        {12, "error C1008: undefined variable \"x\""},
        {21, "'z' : undeclared identifier"},
        {8, "error: last line without a line feed"},
    };
    // The final line is parsed even without a line feed after it.
    EXPECT_EQ(parsed, expected);
    EXPECT_TRUE(Shaders::ParseDriverLog("").empty());
}

TEST(ShaderErrors, BodyLinesKeepTheirLineInTheStubText) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> lines;
    };
    const Case cases[] = {
        // metadata and blank lines in between are counted, never kept
        {":name \"a\"\n\nSHADER {\n:param float x\n  return;\n   \n}\n", {3, 5, 7}},
        {":name \"a\"\r\n\r\nSHADER {\r\n  return;\r\n}", {3, 4, 5}},
        {":name \"a\"\rSHADER {\r\r  x;\r}\r", {2, 4, 5}},
        {"SHADER {}\n:name \"a\"\n", {1}},
    };
    for (const Case& c : cases) {
        LogCapture quiet;
        auto metadata = StubAnalyzer::FromText(c.text);
        ASSERT_NE(metadata, nullptr) << c.text;
        EXPECT_EQ(metadata->sourceLines, c.lines) << c.text;
        // The body text has one line feed per kept line, even when the stub text ends without one.
        EXPECT_EQ(static_cast<std::size_t>(std::count(metadata->source.begin(), metadata->source.end(), '\n')),
                  c.lines.size());
    }
}

// The lines are counted as the text grows, not from its start each time: a
// long chain maps each body to its own stub, found here by its text.
TEST(ShaderErrors, ALongChainMapsEveryBodyToItsStub) {
    LogCapture quiet;
    constexpr int Length = 3000;
    std::vector<std::unique_ptr<StubNode>> chain;
    for (int i = 0; i < Length; ++i) {
        chain.push_back(std::make_unique<StubNode>());
        SetText(*chain.back(), ":name \"s" + std::to_string(i) + "\"\n:returns float\n:param float x\nSHADER {\n" +
                                   "  return x + " + std::to_string(i) + ".0;\n}\n");
        if (i > 0) {
            // Each stub's x reads the stub before it, so the last one is the root and s0's x stays
            // at its default.
            ASSERT_TRUE(chain.back()->GetParamSlot("x")->Connect(chain[static_cast<std::size_t>(i - 1)].get()));
        }
    }
    auto source = ShaderBuilder::FromStub(chain.back().get(), "fragment");
    ASSERT_NE(source, nullptr);
    std::vector<std::string> lines;
    std::istringstream text(source->source);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // Probes the first, second, middle and last stubs of the chain.
    for (int i : {0, 1, Length / 2, Length - 1}) {
        const std::string body = "  return x + " + std::to_string(i) + ".0;";
        const auto at = std::find(lines.begin(), lines.end(), body);
        ASSERT_NE(at, lines.end()) << body;
        // OriginOf takes a 1-based line of the generated text, hence the index plus one.
        const ShaderLineOrigin origin = source->OriginOf(static_cast<std::int32_t>(at - lines.begin()) + 1);
        ASSERT_NE(origin.stub, nullptr) << body;
        EXPECT_EQ(*origin.stub, "s" + std::to_string(i));
        // The return line is the fifth line of every stub text, after :name, :returns, :param and
        // `SHADER {`.
        EXPECT_EQ(origin.line, 5);
    }
    while (!chain.empty())
        chain.pop_back();  // the reader before the stub it reads
}

TEST(ShaderErrors, TheWorkedExampleMapsItsBodiesAndNothingElse) {
    LogCapture quiet;
    StaticValueNode<NodeTypes::Texture> texture;
    StubNode wave, tint;
    SetText(wave, ":name \"wave\"\n:returns float\n:param float speed\n:global float gTime\nSHADER {\n"
                  "  return sin(gTime * speed);\n}\n");
    SetText(tint, ":name \"tint\"\n:param sampler2D image\n:param float amount\n:input vec2 vTexCoord\n"
                  ":output vec4 fragColor\nSHADER {\n  fragColor = texture(image, vTexCoord) * amount;\n}\n");
    ASSERT_TRUE(tint.GetParamSlot("image")->Connect(&texture));
    ASSERT_TRUE(tint.GetParamSlot("amount")->Connect(&wave));
    auto source = ShaderBuilder::FromStub(&tint, "fragment");
    ASSERT_NE(source, nullptr);
    // The line map leaves the text as it was.
    EXPECT_EQ(source->source, WorkedExampleFragmentText);

    std::vector<std::string> origins;
    for (std::int32_t line = 1; line <= 26; ++line) {
        const ShaderLineOrigin origin = source->OriginOf(line);
        // Unmapped lines report their own generated line number, written here with a leading dash.
        origins.push_back(origin.stub != nullptr ? *origin.stub + ":" + std::to_string(origin.line)
                                                 : "-" + std::to_string(origin.line));
    }
    const std::vector<std::string> expected = {
        "-1",  "-2",  "-3",     "-4",     "-5",     "-6",  "-7",  "-8",  "wave:5", "wave:6", "wave:7", "-12", "-13",
        "-14", "-15", "tint:6", "tint:7", "tint:8", "-19", "-20", "-21", "-22",    "-23",    "-24",    "-25", "-26",
    };
    EXPECT_EQ(origins, expected);

    const std::string log = "0:10(20): error: `gTimee' undeclared\n0:24(3): error: bad call\n";
    EXPECT_EQ(Shaders::DescribeDriverErrors(*source, log),
              (std::vector<std::string>{"stub \"wave\" line 6: error: `gTimee' undeclared",
                                        "generated line 24: error: bad call"}));
}
