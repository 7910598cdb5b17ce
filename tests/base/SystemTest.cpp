#include "base/System.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vyn_system_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir;
    LogCapture log;
};

struct Buffer {
    explicit Buffer(char* p) : data(p) {}
    std::unique_ptr<char[]> data;
};

}  // namespace

TEST_F(ReadFileTest, ReturnsTheBytesUnchangedAndTerminated) {
    const std::string bytes("line 1\r\nzero\0inside\n\xFF", 22);
    std::string path = Write("data.bin", bytes);
    Buffer buffer(System::ReadFile(Wide(path).c_str()));
    ASSERT_NE(nullptr, buffer.data);
    EXPECT_EQ(bytes, std::string(buffer.data.get(), bytes.size()));
    EXPECT_EQ(0, buffer.data[bytes.size()]);
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(LogInfo, log.Lines()[0].level);
    EXPECT_EQ("[System::ReadFile():27]: Reading file done: " + path, log.Lines()[0].utf8);
}

TEST_F(ReadFileTest, EmptyFileGivesJustTheTerminator) {
    std::string path = Write("empty.txt", "");
    Buffer buffer(System::ReadFile(Wide(path).c_str()));
    ASSERT_NE(nullptr, buffer.data);
    EXPECT_EQ(0, buffer.data[0]);
    EXPECT_TRUE(log.Has("[System::ReadFile():27]: Reading file done: " + path));
}

TEST_F(ReadFileTest, MissingFileLogsOneErrorOnly) {
    std::string path = (dir / "missing.vyn").string();
    EXPECT_EQ(nullptr, System::ReadFile(Wide(path).c_str()));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(LogError, log.Lines()[0].level);
    EXPECT_EQ("[System::ReadFile():9]: Cannot open file for read: " + path, log.Lines()[0].utf8);
}

// Directories open fine on Linux; some report a huge size, and some (/proc)
// report 0, which would read as an empty file.
TEST_F(ReadFileTest, DirectoryIsAReadFailure) {
    fs::create_directory(dir / "sub");
    for (std::string path : {(dir / "sub").string(), std::string("/proc")}) {
        log.Clear();
        EXPECT_EQ(nullptr, System::ReadFile(Wide(path).c_str())) << path;
        ASSERT_EQ(1u, log.Lines().size());
        EXPECT_EQ(LogError, log.Lines()[0].level);
        EXPECT_EQ("[System::ReadFile():22]: Cannot read file: " + path, log.Lines()[0].utf8);
    }
}

// Sparse files: no disk space and, since the size is refused before any
// buffer exists, no memory or reading either.
TEST_F(ReadFileTest, FilesOf4GiBOrMoreAreRefused) {
    for (std::uintmax_t size : {std::uintmax_t{1} << 32, (std::uintmax_t{1} << 32) + 5}) {
        SCOPED_TRACE(size);
        log.Clear();
        std::string path = Write("huge.bin", "");
        fs::resize_file(path, size);
        EXPECT_EQ(nullptr, System::ReadFile(Wide(path).c_str()));
        ASSERT_EQ(1u, log.Lines().size());
        EXPECT_EQ(LogError, log.Lines()[0].level);
        EXPECT_EQ("[System::ReadFile():22]: Cannot read file: " + path, log.Lines()[0].utf8);
    }
}

TEST_F(ReadFileTest, WidePathsAreOpenedByTheirUtf8Names) {
    // "hé😀.txt": the emoji arrives as a surrogate pair.
    Write("h\xC3\xA9\xF0\x9F\x98\x80.txt", "ok");
    std::wstring path = Wide(dir.string() + "/h") + L"\x00E9\xD83D\xDE00.txt";
    Buffer buffer(System::ReadFile(path.c_str()));
    ASSERT_NE(nullptr, buffer.data);
    EXPECT_STREQ("ok", buffer.data.get());
}

TEST(PathToUtf8, EncodesUtf16AndRejectsWhatHasNoUtf8Form) {
    struct Case {
        std::wstring path;
        bool ok;
        std::string utf8;
    };
    const Case cases[] = {
        {L"data/quibo.vyn", true, "data/quibo.vyn"},
        {L"\x00E9\x20AC", true, "\xC3\xA9\xE2\x82\xAC"},
        {L"\xD83D\xDE00", true, "\xF0\x9F\x98\x80"},
        {std::wstring(1, wchar_t(0x1F600)), true, "\xF0\x9F\x98\x80"},  // one 32-bit element
        {L"a\xD83D"
         L"b",
         false, ""},              // lone high surrogate
        {L"a\xDE00", false, ""},  // lone low surrogate
        {std::wstring(1, wchar_t(0x110000)), false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(c.ok, System::PathToUtf8(c.path.c_str(), out)) << c.utf8;
        if (c.ok) {
            EXPECT_EQ(c.utf8, out);
        }
    }
}

TEST_F(ReadFileTest, UnencodableOrNullPathCannotBeOpened) {
    EXPECT_EQ(nullptr, System::ReadFile(L"bad\xDE00name"));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(L"[System::ReadFile():9]: Cannot open file for read: bad\xDE00name", log.Lines()[0].text);

    log.Clear();
    EXPECT_EQ(nullptr, System::ReadFile(nullptr));
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ("[System::ReadFile():9]: Cannot open file for read: ", log.Lines()[0].utf8);
}
