#include "base/Message.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using MessageFormat::Accepts;

// The checker decides at compile time; these run it in constant expressions,
// as the build does at every call site.
struct Probe {};

// Formats and argument types the call sites use, and the faults a wrong
// argument would be.
static_assert(Accepts<>("Loading nodes..."));
static_assert(Accepts<>("100%% done"));
static_assert(Accepts<int>("line %d: Line empty."));
static_assert(Accepts<const char*, int>("Part \"%s\" at %5d"));
static_assert(Accepts<std::size_t, std::size_t>("NUL byte at offset %zu; the %zu bytes after"));
static_assert(Accepts<long long, std::size_t>("needs %lld bytes but decodes to %zu"));
static_assert(Accepts<unsigned, unsigned, unsigned, double>("#%02x%02x%02x at %g s"));
static_assert(Accepts<int, int>("%d of %06d"));
static_assert(Accepts<unsigned>("status 0x%x"));
static_assert(Accepts<double>("id %.17g"));
static_assert(Accepts<float>("%.3f s"));  // a float arrives as a double
static_assert(Accepts<long>("%02ld"));
static_assert(Accepts<char*>("%15s"));
static_assert(Accepts<const wchar_t*>("OpenGL version %ls found."));
static_assert(Accepts<char, bool>("%c%d"));  // promoted to int
static_assert(Accepts<int, const char*>("%.*s"));
static_assert(Accepts<int, int, double>("%-*.*f|"));  // a width and a precision read before the value
static_assert(Accepts<const Probe*>("%p"));
static_assert(Accepts<std::int32_t, const char*>("Node %d: \"%s\""));

static_assert(!Accepts<int>("Cannot read file: %s"));               // %s given an int
static_assert(!Accepts<const char*>("line %d: Wrong syntax"));      // %d given a pointer
static_assert(!Accepts<const Probe*>("Node %d"));                   // %d given a pointer
static_assert(!Accepts<int>("Node %d: slot \"%s\""));               // too few arguments
static_assert(!Accepts<int, int>("line %d"));                       // too many arguments
static_assert(!Accepts<int>("Loading nodes..."));                   // an argument for no conversion
static_assert(!Accepts<const char*>("OpenGL version %ls found."));  // %ls given char*
static_assert(!Accepts<const wchar_t*>("Cannot open file: %s"));    // %s given wide text
static_assert(!Accepts<std::string>("Reloaded %s"));                // a class, not its c_str()
static_assert(!Accepts<int>("%zu vertex numbers"));                 // 32 bits for 64
static_assert(!Accepts<std::size_t>("Node %d"));                    // 64 bits for 32
static_assert(!Accepts<int>("%lld bytes"));
static_assert(!Accepts<double>("%d instances"));
static_assert(!Accepts<int>("%g instances"));
static_assert(!Accepts<long double>("%g"));
static_assert(!Accepts<int*>("%n"));  // never a write through the format
static_assert(!Accepts<int>("trailing %"));
static_assert(!Accepts<int>("%.*s"));            // the precision, but no text
static_assert(!Accepts<double, double>("%*f"));  // a width given a double
static_assert(!Accepts<int, double>("%*.*f"));   // the precision's argument missing

constexpr Message Plain{LogError, "Slot::Connect()", 37, "Slot and operator type mismatch"};
constexpr Message Formatted{LogInfo, "WinMain()", 84, "dev %d: %s\n"};
constexpr Message Wide{LogError, "Shaders::GetNextQuote()", 63, "Unfinished %ls quotemark in line %d.", WideFormat};
constexpr Message Narrow{LogInfo, "X::Y()", 1, "%s"};

}  // namespace

TEST(Message, LogWritesPrefixThenTextAtItsLevel) {
    LogCapture log;
    Log(Plain);
    Log(Formatted, 3, "Speakers");
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ(LogError, log.Lines()[0].level);
    EXPECT_EQ(L"[Slot::Connect():37]: Slot and operator type mismatch", log.Lines()[0].text);
    EXPECT_EQ(LogInfo, log.Lines()[1].level);
    EXPECT_EQ(L"[WinMain():84]: dev 3: Speakers\n", log.Lines()[1].text);
    EXPECT_EQ("[WinMain():84]: ", MessagePrefix(Formatted));
}

// Tests build their expected lines through the very path Log takes.
TEST(Message, FormatMessageIsTheLineLogDispatches) {
    LogCapture log;
    const std::string text(5000, 'n');
    Log(Wide, L"\x00E9", 7);
    Log(Narrow, "caf\xE9");
    Log(Narrow, text.c_str());
    ASSERT_EQ(3u, log.Lines().size());
    EXPECT_EQ(L"[Shaders::GetNextQuote():63]: Unfinished \x00E9 quotemark in line 7.", log.Lines()[0].text);
    EXPECT_EQ(FormatMessage(Wide, L"\x00E9", 7), log.Lines()[0].text);
    EXPECT_EQ(FormatMessage(Narrow, "caf\xE9"), log.Lines()[1].text);
    EXPECT_EQ(0xFFE9, static_cast<int>(log.Lines()[1].text.back()));  // widened as the Logger widens
    EXPECT_EQ(Logger::LineCapacity - 1, log.Lines()[2].text.size());
    EXPECT_EQ(FormatMessage(Narrow, text.c_str()), log.Lines()[2].text);
}
