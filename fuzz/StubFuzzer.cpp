// The stub tokenizer, analyzer and shader builder on any text. The input is
// cut at 0x01 bytes into up to four stub sources. Stub k's parameters are fed
// in turn by stub k + 1 and by their own default values; when the input's
// first byte is odd, the last stub feeds the first (a cycle). Invariants:
// tokens and line spans lie inside the text and come in order; the text the
// builder writes for the first stub has no NUL byte, starts with the version
// line, declares nothing twice and, when every stub body balances its braces,
// balances them too.

#include "FuzzLog.h"

#include "shaders/ShaderBuilder.h"
#include "shaders/StubNode.h"
#include "shaders/Tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckTokens(const std::string& text) {
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* previous = begin;
    std::int32_t number = 0;
    for (const Shaders::SourceLine& line : Shaders::SplitLines(begin)) {
        const char* lineStart = line.text.start;
        const char* lineEnd = lineStart + line.text.length;
        FUZZ_EXPECT(lineStart >= previous && lineEnd <= end && line.text.length >= 0);
        FUZZ_EXPECT(line.number >= number && !line.tokens.empty());
        for (const Shaders::Token& token : line.tokens) {
            FUZZ_EXPECT(token.start >= lineStart && token.length >= 0 && token.start + token.length <= lineEnd);
            const std::string tokenText = token.Text();
            FUZZ_EXPECT(tokenText.size() <= static_cast<std::size_t>(token.length));
        }
        previous = lineEnd;
        number = line.number;
    }
}

// True when no prefix closes more braces than it opens and the counts match.
bool Balanced(std::string_view text) {
    long depth = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

void CheckShaderText(const std::string& text, bool bodiesBalanced) {
    FUZZ_EXPECT(text.find('\0') == std::string::npos);
    if (text.empty())
        return;  // a failed build, reported in the log
    FUZZ_EXPECT(text.rfind("#version 150\n", 0) == 0);
    std::set<std::string> declarations;
    std::size_t at = 13;
    while (at < text.size() && text[at] != '\n') {
        const std::size_t next = text.find('\n', at);
        if (next == std::string::npos)
            break;
        FUZZ_EXPECT(declarations.insert(text.substr(at, next - at)).second);
        at = next + 1;
    }
    const bool complete = text.size() >= 2 && text.compare(text.size() - 2, 2, "}\n") == 0;
    if (bodiesBalanced && complete)
        FUZZ_EXPECT(Balanced(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> sources;
    std::size_t from = size > 0 ? 1 : 0;
    while (sources.size() < 4) {
        const std::size_t cut = input.find('\x01', from);
        sources.push_back(input.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        if (cut == std::string::npos)
            break;
        from = cut + 1;
    }
    std::vector<std::unique_ptr<StubNode>> stubs;
    for (const std::string& source : sources) {
        CheckTokens(source);
        stubs.push_back(std::make_unique<StubNode>());
        stubs.back()->GetSourceSlot().GetDefault().SetValue(source);
    }
    for (std::size_t k = 0; k + 1 < stubs.size(); ++k) {
        const std::vector<Slot*> slots = stubs[k]->GetSlots();
        for (std::size_t i = 0; i < slots.size(); i += 2)
            if (slots[i]->Accepts(NodeTypes::Stub))
                slots[i]->Connect(stubs[k + 1].get());
    }
    if (size > 0 && (data[0] & 1) != 0 && !stubs.back()->GetSlots().empty() &&
        stubs.back()->GetSlots().front()->Accepts(NodeTypes::Stub))
        stubs.back()->GetSlots().front()->Connect(stubs.front().get());

    bool bodiesBalanced = true;
    for (const auto& stub : stubs)
        if (const StubMetadata* metadata = stub->GetMetadata())
            bodiesBalanced = bodiesBalanced && Balanced(metadata->source);
    const std::unique_ptr<ShaderSource> built = ShaderBuilder::FromStub(stubs.front().get(), "fragment");
    FUZZ_EXPECT(built != nullptr);
    CheckShaderText(built->source, bodiesBalanced);
    return 0;
}
