/*
 * Tests that Logger formats narrow and wide messages into one line, the prefix followed by the
 * message, and hands it to the registered listeners. LogCapture collects those lines with their
 * level, wide text and a UTF-8 form. Other tests cover the UTF-8 restoring and escaping in that
 * form, the Printable and Shortened helpers, the length cap, registering and removing listeners,
 * and LogListener's output to standard error.
 */
#include "base/Logger.h"
#include "LogCapture.h"
#include "base/LogListener.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(Logger, NarrowLineIsPrefixThenMessage) {
    LogCapture log;
    EXPECT_EQ(0, Logger::Log(LogError, L"[Slot::Connect():37]: ", "Slot and operator type mismatch"));
    Logger::Log(LogInfo, L"[WinMain():84]: ", "dev %d: %s\n", 3, "Speakers");
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ(LogError, log.Lines()[0].level);
    EXPECT_EQ(L"[Slot::Connect():37]: Slot and operator type mismatch", log.Lines()[0].text);
    EXPECT_EQ(LogInfo, log.Lines()[1].level);
    // A line break at the end of the format stays in the line's text.
    EXPECT_EQ(L"[WinMain():84]: dev 3: Speakers\n", log.Lines()[1].text);
}

TEST(Logger, WideLineTakesWideStringArguments) {
    LogCapture log;
    // The wide form takes wide string arguments through %ls.
    Logger::LogWide(LogError, L"[System::ReadFile():9]: ", L"Cannot open file for read: %ls", L"data/x.vyn");
    Logger::LogWide(LogError, L"[Shaders::GetNextQuote():63]: ", L"Unfinished quotemark in line %d.", 7);
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ(L"[System::ReadFile():9]: Cannot open file for read: data/x.vyn", log.Lines()[0].text);
    EXPECT_EQ(L"[Shaders::GetNextQuote():63]: Unfinished quotemark in line 7.", log.Lines()[1].text);
}

TEST(Logger, NarrowBytesWidenAsSignedValues) {
    LogCapture log;
    Logger::Log(LogInfo, L"", "%s", "caf\xE9 \x7F");
    ASSERT_EQ(1u, log.Lines().size());
    const std::wstring& line = log.Lines()[0].text;
    // Each narrow byte becomes one wide character, so "caf", the byte 0xE9, a space and 0x7F make
    // six.
    ASSERT_EQ(6u, line.size());
    // 0xE9 is negative as a signed char and arrives as 0xFFE9. 0x7F is positive and keeps its
    // value.
    EXPECT_EQ(0xFFE9, static_cast<int>(line[3]));
    EXPECT_EQ(0x7F, static_cast<int>(line[5]));
}

TEST(Logger, ListenerRestoresUtf8BytesOfNarrowMessages) {
    LogCapture log;
    Logger::Log(LogInfo, L"[x]: ", "name %s", "h\xC3\xA9t");  // UTF-8 text from a document
    Logger::LogWide(LogInfo, L"[x]: ", L"path %ls", L"\x00E9t\xD83D\xDE00");
    ASSERT_EQ(2u, log.Lines().size());
    // The UTF-8 form undoes the signed widening, so the document's bytes come back unchanged.
    EXPECT_EQ("[x]: name h\xC3\xA9t", log.Lines()[0].utf8);
    // A wide surrogate pair becomes one four-byte UTF-8 character.
    EXPECT_EQ("[x]: path \xC3\xA9t\xF0\x9F\x98\x80", log.Lines()[1].utf8);
}

// Every printed line is UTF-8, whatever bytes a document gave.
TEST(Logger, ListenerEscapesBytesThatAreNotUtf8) {
    LogCapture log;
    Logger::Log(LogInfo, L"[x]: ", "%s",
                "ok \xC3\xA9 cut \xC3 lone \xFF\x80 surrogate \xED\xA0\x80 long \xC0\xAF end \xE2\x82");
    ASSERT_EQ(1u, log.Lines().size());
    // Only the valid two-byte character survives. Every byte of a cut, stray, surrogate, overlong
    // or unfinished sequence is written as a \xHH escape.
    EXPECT_EQ("[x]: ok \xC3\xA9 cut \\xC3 lone \\xFF\\x80 surrogate \\xED\\xA0\\x80 long \\xC0\\xAF end \\xE2\\x82",
              log.Lines()[0].utf8);
}

TEST(Printable, EscapesControlBytesAndTheBackslashOnly) {
    EXPECT_EQ("RGBA8\\x00tail", Printable(std::string("RGBA8\0tail", 10)));
    // ESC, line feed and DEL become \xHH, and the backslash is doubled.
    EXPECT_EQ("a\\x1B[31mb\\x0A\\x7F\\\\c", Printable("a\x1B[31mb\n\x7F\\c"));
    // Bytes from 0x80 up pass through, even those that are not valid UTF-8.
    EXPECT_EQ("h\xC3\xA9t \xFF", Printable("h\xC3\xA9t \xFF"));
}

// Cut at the end of a UTF-8 sequence, never inside one, and marked.
TEST(Shortened, CutsLongTextWhereACharacterEnds) {
    EXPECT_EQ("short", Shortened("short", 5));
    // The limit counts bytes, and "..." is added only when something is cut.
    EXPECT_EQ("shor...", Shortened("shorter", 4));
    EXPECT_EQ("a\xC3\xA9...", Shortened("a\xC3\xA9\xC3\xA9", 4));  // 4 bytes hold one and a half
    EXPECT_EQ("\xFF\xFF...", Shortened("\xFF\xFF\xFF", 2));        // not UTF-8: cut anywhere
    // A three-byte character does not fit in 2 bytes, so only the mark is left.
    EXPECT_EQ("...", Shortened("\xE2\x82\xAC", 2));
}

TEST(Logger, LongMessagesAreCutToOneLineOf4095Characters) {
    LogCapture log;
    std::string narrow(10000, 'n');
    std::wstring wide(10000, L'w');
    Logger::Log(LogInfo, L"[p]: ", "%s", narrow.c_str());
    Logger::LogWide(LogInfo, L"[p]: ", L"%ls", wide.c_str());
    ASSERT_EQ(2u, log.Lines().size());
    // The cap of 4095 counts the prefix as well, so the narrow line keeps its prefix and loses the
    // end of its message.
    EXPECT_EQ(4095u, log.Lines()[0].text.size());
    EXPECT_EQ(L"[p]: nnn", log.Lines()[0].text.substr(0, 8));
    EXPECT_EQ(4095u, log.Lines()[1].text.size());
    EXPECT_EQ(L'w', log.Lines()[1].text.back());
}

TEST(Logger, ListenersHearOnlyTheLinesLoggedWhileTheyAreRegistered) {
    struct Probe {
        std::vector<std::wstring> lines;
        void OnLine(LogLevel, const wchar_t* line) { lines.push_back(line); }
    } probe;
    const auto listener = Logger::Listener::Bind<&Probe::OnLine>(&probe);
    Logger::Get().AddListener(listener);
    Logger::Log(LogInfo, L"[p]: ", "heard %d", 1);
    // After removal the same Listener value no longer hears anything; the two lines below go
    // nowhere.
    Logger::Get().RemoveListener(listener);
    // With no listener left a line goes nowhere, and logging still succeeds.
    EXPECT_EQ(0, Logger::Log(LogError, L"[p]: ", "dropped %d", 2));
    Logger::LogWide(LogError, L"[p]: ", L"dropped %d", 3);
    EXPECT_EQ(probe.lines, std::vector<std::wstring>{L"[p]: heard 1"});
}

TEST(LogListener, WritesEachLineAndThenALineFeedToStandardError) {
    std::FILE* saved = stderr;
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream gives a stream that writes to memory. Putting it in place of stderr lets the
    // test read back what LogListener printed.
    std::FILE* memory = open_memstream(&buffer, &size);
    stderr = memory;
    LogListener(LogInfo, L"[WinMain():84]: dev 1: Default\n");
    LogListener(LogError, L"[WinMain():87]: Can't initialize BASS");
    // stderr is restored before fclose, so nothing writes to a closed stream.
    stderr = saved;
    std::fclose(memory);
    // A line that already ends in a line feed still gets another one, which leaves an empty line.
    // The level is not printed.
    EXPECT_EQ(std::string("[WinMain():84]: dev 1: Default\n\n[WinMain():87]: Can't initialize BASS\n"),
              std::string(buffer, size));
    // open_memstream leaves the buffer to the caller, and it is valid only after fclose, so it is
    // freed last.
    std::free(buffer);
}
