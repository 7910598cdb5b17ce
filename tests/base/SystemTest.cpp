/*
 * Tests System::ReadFile and System::OpenInputFile, together with the WidenPath/NarrowPath
 * conversion between byte paths and wide paths. ReadFile returns a new zero-terminated buffer
 * holding the file's bytes, or null, and each call logs exactly one line. It refuses anything that
 * is not a regular file, files over a size limit and paths that cannot be encoded. The
 * ReadFileTest fixture gives each test a scratch folder and a log capture. Bytes that are not
 * UTF-8 map to 0xDC00 plus the byte, so every byte path survives the round trip.
 */
#include "base/System.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "base/BaseMessages.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Turns each byte into one wide character of the same value. The result is only the right text
// when the input is ASCII.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class ReadFileTest : public ::testing::Test {
protected:
    // Returns the path as a narrow string so it can be fed both to ReadFile (after widening) and
    // to the expected log line.
    std::string Write(const std::string& name, const std::string& bytes) { return dir.Write(name, bytes).string(); }

    ScratchFolder dir{"system-test"};
    LogCapture log;
};

// Takes ownership of ReadFile's result and frees it with delete[] when it goes out of scope. The
// buffer is released even when an ASSERT returns early.
struct Buffer {
    explicit Buffer(char* p) : data(p) {}
    std::unique_ptr<char[]> data;
};

}  // namespace

TEST_F(ReadFileTest, ReturnsTheBytesUnchangedAndTerminated) {
    // Passing the length keeps the embedded NUL, where the const char* constructor would stop. The
    // count of 22 covers the 21 written characters plus the literal's closing zero.
    const std::string bytes("line 1\r\nzero\0inside\n\xFF", 22);
    std::string path = Write("data.bin", bytes);
    Buffer buffer(System::ReadFile(Wide(path).c_str()));
    ASSERT_NE(nullptr, buffer.data);
    EXPECT_EQ(bytes, std::string(buffer.data.get(), bytes.size()));
    // One byte past the contents holds 0, so the buffer is one longer than the file.
    EXPECT_EQ(0, buffer.data[bytes.size()]);
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(LogInfo, log.Lines()[0].level);
    // A successful read logs a single info line. MessageLine builds the expected text from the
    // same message definition the code logs with.
    EXPECT_EQ(MessageLine(BaseMessages::ReadingFileDone, path.c_str()), log.Lines()[0].utf8);
}

TEST_F(ReadFileTest, EmptyFileGivesJustTheTerminator) {
    std::string path = Write("empty.txt", "");
    Buffer buffer(System::ReadFile(Wide(path).c_str()));
    ASSERT_NE(nullptr, buffer.data);
    // An empty file still yields a non-null buffer, holding only the terminator. This keeps
    // "empty" distinct from the null that signals failure.
    EXPECT_EQ(0, buffer.data[0]);
    EXPECT_TRUE(log.Has(MessageLine(BaseMessages::ReadingFileDone, path.c_str())));
}

TEST_F(ReadFileTest, MissingFileLogsOneErrorOnly) {
    std::string path = (dir / "missing.vyn").string();
    EXPECT_EQ(nullptr, System::ReadFile(Wide(path).c_str()));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(LogError, log.Lines()[0].level);
    EXPECT_EQ(MessageLine(BaseMessages::CannotOpenFileForRead, path.c_str()), log.Lines()[0].utf8);
}

// Only regular files are read, and opening one never waits: a named pipe
// nobody writes would hold open() for ever, and /dev/zero would fill the
// memory. A folder (some report a huge size, /proc reports 0) is no file.
TEST_F(ReadFileTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
    fs::create_directory(dir / "sub");
    const std::string pipe = (dir / "pipe").string();
    // A named pipe with no writer would block a plain open() for reading. The refusal therefore
    // has to happen before the file is opened for reading.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    struct Case {
        std::string path;
        const char* kind;
    };
    const Case cases[] = {{(dir / "sub").string(), "a folder"},
                          {"/proc", "a folder"},
                          {pipe, "a named pipe"},
                          {"/dev/zero", "a character device"}};
    // SIGALRM's default action ends the process, so a hang becomes a failure after 60 seconds.
    // alarm(0) below cancels it once every case has passed.
    alarm(60);  // a hang fails the test instead of stalling the run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.Clear();
        // Starts at 1 so the check below proves that a refusal resets the size to 0.
        std::size_t size = 1;
        EXPECT_EQ(nullptr, System::ReadFile(Wide(c.path).c_str(), &size));
        EXPECT_EQ(0u, size);
        ASSERT_EQ(1u, log.Lines().size());
        // LevelsAndTexts pairs the level with the text, so both are compared. The kind word goes
        // into the message next to the path.
        EXPECT_EQ(LeveledLine(BaseMessages::NotARegularFile, c.path.c_str(), c.kind), log.LevelsAndTexts()[0]);
    }
    alarm(0);
}

TEST_F(ReadFileTest, AFileLargerThanItsKindMayBeIsRefusedUnread) {
    const std::string path = Write("ten.txt", "0123456789");
    // The third argument is the size limit. A 10-byte file under a limit of 10 is read, so the
    // limit is inclusive.
    Buffer fits(System::ReadFile(Wide(path).c_str(), nullptr, 10));
    ASSERT_NE(nullptr, fits.data);
    EXPECT_STREQ("0123456789", fits.data.get());

    log.Clear();
    std::int64_t size = 1;
    // OpenInputFile reports refusal as -1 and zeroes the size. The message quotes the actual size
    // and the limit as long long: 10 and 9.
    EXPECT_EQ(-1, System::OpenInputFile(Wide(path).c_str(), 9, &size));
    EXPECT_EQ(0, size);
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(LeveledLine(BaseMessages::FileTooLarge, path.c_str(), 10LL, 9LL), log.LevelsAndTexts()[0]);
}

// Sparse files: no disk space and, since the size is refused before any
// buffer exists, no memory or reading either.
TEST_F(ReadFileTest, FilesOf4GiBOrMoreAreRefused) {
    // 2^32 is 4294967296 and the second size is 5 more. Cut to 32 bits, these would read as 0 and
    // 5, so both must be refused with the same error.
    for (std::uintmax_t size : {std::uintmax_t{1} << 32, (std::uintmax_t{1} << 32) + 5}) {
        SCOPED_TRACE(size);
        log.Clear();
        std::string path = Write("huge.bin", "");
        fs::resize_file(path, size);
        EXPECT_EQ(nullptr, System::ReadFile(Wide(path).c_str()));
        ASSERT_EQ(1u, log.Lines().size());
        EXPECT_EQ(LogError, log.Lines()[0].level);
        EXPECT_EQ(MessageLine(BaseMessages::CannotReadFile, path.c_str()), log.Lines()[0].utf8);
    }
}

TEST_F(ReadFileTest, WidePathsAreOpenedByTheirUtf8Names) {
    // "hé😀.txt": the emoji arrives as a surrogate pair.
    Write("h\xC3\xA9\xF0\x9F\x98\x80.txt", "ok");
    // The folder part is widened byte by byte. L"\xD83D\xDE00" is the surrogate pair for U+1F600,
    // which NarrowPath must join into the four bytes of the name written above.
    std::wstring path = Wide(dir.Path().string() + "/h") + L"\x00E9\xD83D\xDE00.txt";
    Buffer buffer(System::ReadFile(path.c_str()));
    ASSERT_NE(nullptr, buffer.data);
    EXPECT_STREQ("ok", buffer.data.get());
}

// Valid UTF-8 becomes UTF-16 units, with pairs for characters above U+FFFF. Each byte outside a
// valid sequence becomes 0xDC00 plus the byte, e.g. 0xFF becomes 0xDCFF. Cut sequences, encoded
// surrogates and overlong forms are escaped byte by byte.
TEST(WidenPath, ConvertsBytesToWideTextAndBackWithoutLoss) {
    struct Case {
        std::string bytes;
        std::wstring wide;
    };
    const Case cases[] = {
        {"data/quibo.vyn", L"data/quibo.vyn"},
        {"\xC3\xA9\xE2\x82\xAC", L"\x00E9\x20AC"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},  // a surrogate pair
        {"\xEF\xBE\x80", L"\xFF80"},
        {"a\xFF"
         "b",
         L"a\xDCFF"
         L"b"},                                   // not UTF-8: escaped byte
        {"\xC3", L"\xDCC3"},                      // a cut sequence
        {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},  // an encoded surrogate is not UTF-8
        {"\xC0\xAF", L"\xDCC0\xDCAF"},            // nor an overlong form
    };
    // Each case must convert both ways, so no byte path is lost or changed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.wide, WidenPath(c.bytes)) << c.bytes;
        std::string back;
        EXPECT_TRUE(NarrowPath(c.wide.c_str(), back));
        EXPECT_EQ(c.bytes, back);
    }
    std::string out;
    // A single wchar_t of 0x1F600 is also accepted, as on platforms where wchar_t holds 32 bits.
    EXPECT_TRUE(NarrowPath(std::wstring(1, wchar_t(0x1F600)).c_str(), out));  // one 32-bit element
    EXPECT_EQ("\xF0\x9F\x98\x80", out);
    // These cannot be narrowed: a lone high surrogate, a lone low surrogate outside the escape
    // range, 0xDC7F, and a value past U+10FFFF. WidenPath never yields 0xDC7F, since bytes below
    // 0x80 are valid UTF-8. On failure the output is left empty.
    for (const std::wstring& bad :
         {std::wstring(L"a\xD83D"
                       L"b"),
          std::wstring(L"a\xDE00"), std::wstring(L"\xDC7F"), std::wstring(1, wchar_t(0x110000))}) {
        EXPECT_FALSE(NarrowPath(bad.c_str(), out));
        EXPECT_TRUE(out.empty());
    }
}

// Names are opened by their bytes and logged as the UTF-8 they are, with the
// bytes that are not UTF-8 escaped.
TEST_F(ReadFileTest, AnyFileNameOpensAndIsLoggedAsGiven) {
    struct Case {
        std::string name;
        std::wstring wide;   // the same name as a wide path
        std::string logged;  // how the log shows it
    };
    // The cases cover a halfwidth character, a literal U+FFFD, an emoji given as one 32-bit
    // element, invalid bytes (logged as \xFF and \xC3) and a tab (logged as \x09).
    const Case cases[] = {
        {"\xEF\xBE\x80.txt", L"\xFF80.txt", "\xEF\xBE\x80.txt"},
        {"\xEF\xBF\xBD.txt", L"\xFFFD.txt", "\xEF\xBF\xBD.txt"},
        {"\xF0\x9F\x98\x80.txt", std::wstring(1, wchar_t(0x1F600)) + L".txt", "\xF0\x9F\x98\x80.txt"},
        {"bad\xFF\xC3.txt", L"bad\xDCFF\xDCC3.txt", "bad\\xFF\\xC3.txt"},
        {"tab\tname.txt", L"tab\tname.txt", "tab\\x09name.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        log.Clear();
        Write(c.name, "ok");
        // Widening the folder path with WidenPath rather than Wide keeps it correct even if the
        // folder name holds non-ASCII bytes.
        const std::wstring path = WidenPath(dir.Path().string() + "/") + c.wide;
        std::size_t size = 0;
        Buffer buffer(System::ReadFile(path.c_str(), &size));
        ASSERT_NE(nullptr, buffer.data);
        EXPECT_STREQ("ok", buffer.data.get());
        EXPECT_EQ(2u, size);
        ASSERT_EQ(1u, log.Lines().size());
        EXPECT_EQ(MessageLine(BaseMessages::ReadingFileDone, (dir.Path().string() + "/" + c.logged).c_str()),
                  log.Lines()[0].utf8);
        // The escaping leaves the logged line as valid UTF-8 for every case: FindInvalidUtf8
        // returns npos.
        EXPECT_EQ(std::string::npos, FindInvalidUtf8(log.Lines()[0].utf8));
    }
}

TEST_F(ReadFileTest, UnencodableOrNullPathCannotBeOpened) {
    EXPECT_EQ(nullptr, System::ReadFile(L"bad\xDE00name"));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(MessageLine(BaseMessages::CannotOpenFileForRead, "bad\\uDE00name"), log.Lines()[0].utf8);

    log.Clear();
    // A null path gives the same error as an unopenable one, with an empty name.
    EXPECT_EQ(nullptr, System::ReadFile(nullptr));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(MessageLine(BaseMessages::CannotOpenFileForRead, ""), log.Lines()[0].utf8);
}
