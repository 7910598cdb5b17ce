// Places in files for the lines an editor jumps to, and the files a
// document references.

#include "LogCapture.h"
#include "ScratchFolder.h"

#include "base/FileReferences.h"
#include "base/TextPlace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(TextPlace, CountsLinesOfEveryBreakAndColumnsInBytes) {
    const std::string text = "ab\ncd\r\nef\rgh";
    EXPECT_EQ(PlaceInText(text, 0).line, 1);
    EXPECT_EQ(PlaceInText(text, 4).line, 2);
    EXPECT_EQ(PlaceInText(text, 4).column, 2);
    EXPECT_EQ(PlaceInText(text, 7).line, 3);   // "\r\n" is one break
    EXPECT_EQ(PlaceInText(text, 11).line, 4);  // a lone "\r" is one too
    EXPECT_EQ(PlaceInText(text, 11).column, 2);
    EXPECT_EQ(PlaceInText(text, 99).column, 3);  // past the end: the end
}

TEST(TextPlace, JsonStringLinesStandOnTheStringsLine) {
    // The value is ":name \"a\"" LF "x\ty" LF "é" LF "z", written with escapes;
    // its first byte stands at line 7, column 20 of the file.
    const TextOrigin origin = TextOrigin::JsonString("doc.vyn", R"(:name \"a\"\nx\ty\n\u00e9z\r\nw)", TextPlace{7, 20});
    EXPECT_EQ(origin.Path(), "doc.vyn");
    struct Case {
        int line, column, fileColumn;
    } cases[] = {
        {1, 1, 20},  // the first byte
        {1, 8, 28},  // after the escaped quote: "\"" takes two bytes of the file
        {2, 1, 33},  // after ":name \"a\"" and "\n"
        {2, 3, 36},  // "\t" is one byte of the value, two of the file
        {3, 3, 45},  // "\u00e9" is two bytes of the value, six of the file
        {4, 1, 50},  // "\r\n" is one line break
    };
    for (const Case& c : cases) {
        const TextPlace place = origin.PlaceOf(c.line, c.column);
        EXPECT_EQ(place.line, 7) << c.line << ":" << c.column;
        EXPECT_EQ(place.column, c.fileColumn) << c.line << ":" << c.column;
    }
    const TextOrigin file = TextOrigin::WholeFile("stubs/a.glsl");
    EXPECT_EQ(file.PlaceOf(12, 5).line, 12);
    EXPECT_EQ(file.PlaceOf(12, 5).column, 5);
}

TEST(TextPlace, EditorLinesHaveNoPrefix) {
    LogCapture log;
    LogAtPlace(LogError, "data/a.vyn", {3, 14}, "Document is not valid JSON: Missing a comma");
    LogAtPlace(LogWarning, "b.glsl", {1, 1}, "careful");
    EXPECT_EQ(log.LevelsAndTexts(),
              (std::vector<std::string>{"2 data/a.vyn:3:14: error: Document is not valid JSON: Missing a comma",
                                        "1 b.glsl:1:1: warning: careful"}));
}

class FileReferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "show/stubs");
        std::ofstream(root / "show/stubs/a.glsl") << "text";
        std::ofstream(root / "outside.glsl") << "secret";
        fs::create_symlink(root / "outside.glsl", root / "show/stubs/link.glsl");
        fs::create_symlink("a.glsl", root / "show/stubs/near.glsl");
    }

    ScratchFolder root{"references"};
};

TEST_F(FileReferencesTest, ReadsFilesInsideTheDocumentsFolderOnly) {
    FileReferences references((root / "show/doc.vyn").string());
    std::string why;
    std::optional<ReferencedFile> file = references.Read("stubs/../stubs/a.glsl", {}, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->path, (root / "show/stubs/a.glsl").string());
    EXPECT_EQ(file->bytes, "text");
    // A link that stays inside is fine; names are relative to a file handed out.
    ASSERT_TRUE(references.Read("near.glsl", file->path, why)) << why;

    struct Case {
        const char* reference;
        const char* why;
    } refusals[] = {
        {"", "is empty"},
        {"/etc/passwd", "is an absolute path"},
        {"../outside.glsl", "climbs out of the document's folder"},
        {"stubs/../../outside.glsl", "climbs out of the document's folder"},
        {".", "climbs out of the document's folder"},
        {"stubs/link.glsl", "leads out of the document's folder through a link"},
        {"stubs/missing.glsl", "does not exist"},
        {"stubs", "is not a regular file"},
    };
    for (const Case& c : refusals) {
        EXPECT_FALSE(references.Read(c.reference, {}, why)) << c.reference;
        EXPECT_EQ(why, c.why) << c.reference;
    }
    EXPECT_FALSE(references.Read(std::string_view("a\0b", 3), {}, why));
    EXPECT_EQ(why, "has a NUL byte");
    // Every path looked for, once, refused ones too: what a watcher follows.
    EXPECT_EQ(references.Asked(),
              (std::vector<std::string>{(root / "show/stubs/a.glsl").string(), (root / "show/stubs/near.glsl").string(),
                                        (root / "show/stubs/link.glsl").string(),
                                        (root / "show/stubs/missing.glsl").string(), (root / "show/stubs").string()}));
}

TEST_F(FileReferencesTest, ADocumentWithoutAFileReferencesNothing) {
    FileReferences references("");
    std::string why;
    EXPECT_FALSE(references.Read("stubs/a.glsl", {}, why));
    EXPECT_EQ(why, "the document was loaded from text, with no folder to find files in");
}

}  // namespace
