// A part whose row, document, node, parameter or value type is wrong or
// missing is left out with one error line, and the rest of the show plays.

#include "ShowFixture.h"

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "base/Utf8.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/Timeline.h"

#include "player/PlayerMessages.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Edit = std::function<void(rapidjson::Document&)>;

// Every part document of the show plus the timeline file. DataCopy copies each entry, and the
// all-missing test removes each one except the timeline.
const char* const DataFiles[] = {"quibo.vyn", "vodod.vyn", "greetings-hatter.vyn", "greetings2.vyn", "szavazz.vyn",
                                 "julia.vyn", "gomb.vyn",  TimelineFileName};

// Scans the document's "nodes" array for the first node whose "name" equals name, skipping nodes
// without a "name". It throws instead of returning, so a case that names a node the data lacks
// fails at once instead of editing nothing.
rapidjson::Value& NodeNamed(rapidjson::Document& document, const char* name) {
    for (rapidjson::Value& node : document["nodes"].GetArray())
        if (node.HasMember("name") && std::string(node["name"].GetString()) == name)
            return node;
    throw std::runtime_error(std::string("the show's data has no node ") + name);
}

// A part's row in the timeline file.
rapidjson::Value& Row(rapidjson::Document& timeline, const char* name) {
    // Every row is read as having a string "name"; no HasMember check is made here, unlike
    // NodeNamed.
    for (rapidjson::Value& row : timeline["parts"].GetArray())
        if (std::string(row["name"].GetString()) == name)
            return row;
    throw std::runtime_error(std::string("the show's timeline has no part ") + name);
}

// Goes through NodeNamed, so renaming a node that is not there throws. SetString with the
// allocator copies the new name into the document.
void Rename(rapidjson::Document& document, const char* from, const char* to) {
    NodeNamed(document, from)["name"].SetString(to, document.GetAllocator());
}

// A copy of the show's documents in a directory of its own.
class DataCopy {
public:
    // dir is a member, so it is built before this body runs and the folder exists when the files
    // are copied in. Each test case makes a fresh DataCopy, so an edit never reaches a later case.
    DataCopy() {
        for (const char* file : DataFiles)
            fs::copy_file(fs::path(VYN_DATA_DIR) / file, dir / file);
    }

    // Reads the whole file, parses it, applies the edit and writes it back over the original. An
    // ASSERT failure here returns only from Edit, so the edit is skipped but the failure is still
    // recorded.
    void Edit(const char* file, const ::Edit& edit) {
        std::ifstream in(dir / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document document;
        document.Parse(text.str().c_str());
        ASSERT_FALSE(document.HasParseError()) << file;
        edit(document);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        // The writer emits compact JSON, so the original layout is lost; trunc replaces the whole
        // file, and the temporary stream is closed at the end of the statement.
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << buffer.GetString();
    }
    void Write(const char* file, const std::string& text) { dir.Write(file, text); }
    void Remove(const char* file) { fs::remove(dir / file); }
    // The parts of the copied show, as the player makes them.
    OwnedParts Parts() const {
        // Reads the timeline from the copy rather than VYN_DATA_DIR, so the edits above are what
        // CreateDemoparts sees. If the timeline cannot be read, the test is marked failed and
        // callers still get an empty list.
        const std::optional<Timeline> timeline = ReadTimeline(JoinPath(Path(), TimelineFileName));
        EXPECT_TRUE(timeline.has_value());
        return OwnedParts(timeline ? CreateDemoparts(*timeline, Path()) : PartList{});
    }
    // The wide form of the copy's folder, given to JoinPath and CreateDemoparts.
    std::wstring Path() const { return WidenPath(dir.Path().string()); }
    // The narrow full path of a file in the copy, used to build the expected message text.
    std::string Name(const char* file) const { return (dir / file).string(); }

    ScratchFolder dir{"missing-data"};
};

using MissingData = ShowFixture;

// The messages of CreateDemoparts' lines, without their prefix.
std::vector<std::string> PartLines(const LogCapture& log) {
    // Keeps only PartNotUsed and NoDemoPart lines; rfind(prefix, 0) == 0 is a starts-with test.
    // Each kept line must be at error level, and all other lines are ignored, so cases compare
    // just these.
    std::vector<std::string> lines;
    for (const CapturedLine& line : log.Lines())
        if (line.utf8.rfind(MessagePrefix(PlayerMessages::PartNotUsed), 0) == 0 ||
            line.utf8.rfind(MessagePrefix(PlayerMessages::NoDemoPart), 0) == 0) {
            EXPECT_EQ(line.level, LogError) << line.utf8;
            lines.push_back(line.utf8);
        }
    return lines;
}

}  // namespace

TEST_F(MissingData, APartLackingSomethingIsLeftOutAndTheRestPlays) {
    struct Case {
        const char* file;
        Edit edit;            // null: the file is removed, or replaced by text
        const char* part;     // the part left out
        std::string missing;  // what the line says is missing, after the directory
        float playingAt;      // a show time at which a remaining part draws
        // Used only when edit is null: if set, it replaces the file's content; if left null, the
        // file is removed.
        const char* text = nullptr;
    };
    // Each case spoils one thing for one part and gives the exact line expected. DIR stands for
    // the copy's folder and is swapped in below.
    const Case cases[] = {
        {"greetings2.vyn", nullptr, "greetings2", "cannot read DIR/greetings2.vyn", 90.0f},
        {"greetings2.vyn", [](rapidjson::Document& d) { Rename(d, "ido", "ido2"); }, "greetings2",
         "no node \"ido\" in DIR/greetings2.vyn; did you mean \"ido2\"?", 90.0f},
        {"greetings2.vyn",
         [](rapidjson::Document& d) {
             // The name still resolves but the node becomes a Vec3 with an x, y, z object value,
             // so the part fails the "Float" type check.
             rapidjson::Value& ido = NodeNamed(d, "ido");
             ido["node"].SetString("Vec3");
             rapidjson::Value vector(rapidjson::kObjectType);
             vector.AddMember("x", 0.0, d.GetAllocator()).AddMember("y", 0.0, d.GetAllocator());
             vector.AddMember("z", 0.0, d.GetAllocator());
             ido["value"] = vector;
         },
         "greetings2", "node \"ido\" in DIR/greetings2.vyn is not a \"Float\" node", 90.0f},
        {"quibo.vyn",
         [](rapidjson::Document& d) {
             // Renames every "Dist" in the stub's source to "Dost" and drops the "Dist" slot, so
             // looking up "Dist" fails while the suggestion finds "Dost".
             rapidjson::Value& stub = NodeNamed(d, "quibostub");
             std::string source = stub["source"].GetString();
             // find restarts from the beginning each time; the loop ends because "Dost" contains
             // no "Dist".
             for (std::size_t at; (at = source.find("Dist")) != std::string::npos;)
                 source.replace(at, 4, "Dost");
             stub["source"].SetString(source.c_str(), d.GetAllocator());
             stub["slots"].RemoveMember("Dist");
         },
         "quibo", "stub \"quibostub\" in DIR/quibo.vyn has no parameter \"Dist\"; did you mean \"Dost\"?", 55.0f},
        // A stub may feed a float parameter, but a part cannot write it.
        {"quibo.vyn",
         [](rapidjson::Document& d) {
             // Feeds the Ratio slot from napstub's id: the slot is fed, but not by a float value
             // node.
             const int nap = NodeNamed(d, "napstub")["id"].GetInt();
             NodeNamed(d, "quibostub")["slots"]["Ratio"].AddMember("id", nap, d.GetAllocator());
         },
         "quibo", "slot \"Ratio\" of \"quibostub\" in DIR/quibo.vyn is not fed by a float value node", 55.0f},
        {"vodod.vyn", [](rapidjson::Document& d) { Rename(d, "brenvik-proxy", "brenvik proxy"); }, "vodod",
         "no node \"brenvik-proxy\" in DIR/vodod.vyn; did you mean \"brenvik proxy\"?", 30.0f},
        {"julia.vyn", nullptr, "julia", "DIR/julia.vyn could not be loaded", 74.0f, "{\"nodes\": ["},
        // A stub body the compiler refuses: the part would draw without its pass.
        {"julia.vyn",
         [](rapidjson::Document& d) {
             // Only the first Stub node with a source is changed (break). An assignment to an
             // undeclared name goes right after "SHADER {", so the compile fails.
             for (rapidjson::Value& node : d["nodes"].GetArray())
                 if (std::string(node["node"].GetString()) == "Stub" && node.HasMember("source")) {
                     std::string source = node["source"].GetString();
                     source.replace(source.find("SHADER {"), 8, "SHADER {\n  undeclaredThing = 1.0;");
                     node["source"].SetString(source.c_str(), d.GetAllocator());
                     break;
                 }
         },
         "julia", "the driver refused the shader of Pass \"fractal pass\" in DIR/julia.vyn", 74.0f},
        {"szavazz.vyn", nullptr, "szavazz", "DIR/szavazz.vyn has no graph", 90.0f,
         "{\"nodes\": [{\"node\": \"Document\", \"id\": 1}]}"},
        {"gomb.vyn", [](rapidjson::Document& d) { Rename(d, "scene", "stage"); }, "gomb",
         "no node \"scene\" in DIR/gomb.vyn", 66.0f},
        // Rows of the timeline that cannot be shown.
        {TimelineFileName, [](rapidjson::Document& d) { Row(d, "julia")["window"][1] = 59.0; }, "julia",
         "its window [60, 59) ends before it starts", 74.0f},
        {TimelineFileName, [](rapidjson::Document& d) { Row(d, "quibo")["tracks"][1]["keys"][1]["time"] = 20.0; },
         "quibo", "track \"quibostub Ratio\": key 2 at 20 s comes before key 1 at 28 s", 90.0f},
        {TimelineFileName, [](rapidjson::Document& d) { Row(d, "vodod")["tracks"][0]["value"].SetString("Move"); },
         "vodod",
         "slot \"Move\" of \"vodod-proxy\" in DIR/vodod.vyn holds a vec3 and its keys hold 1 number; a track writes a "
         "float value, one component (.x, .y, .z, .w) of a vector value, or a whole vec3 or vec4 value from keys of 3 or "
         "4 numbers",
         30.0f},
        {TimelineFileName, [](rapidjson::Document& d) { Row(d, "vodod")["tracks"][2]["value"].SetString("Tim"); },
         "vodod", "stub \"vodod-stub\" in DIR/vodod.vyn has no parameter \"Tim\"; did you mean \"Time\"?", 30.0f},
    };
    // Each case expects exactly one part line, six parts out of seven, and none named after the
    // spoiled part. It then renders at playingAt and needs more than 1% of pixels lit, so a
    // remaining part still draws.
    for (const Case& c : cases) {
        DataCopy data;
        if (c.edit)
            data.Edit(c.file, c.edit);
        else if (c.text != nullptr)
            data.Write(c.file, c.text);
        else
            data.Remove(c.file);
        // For example, "cannot read DIR/greetings2.vyn" becomes the scratch folder's path followed
        // by "/greetings2.vyn". Only the first DIR is replaced, and no message has more than one.
        std::string missing = c.missing;
        if (const std::size_t dir = missing.find("DIR"); dir != std::string::npos)
            missing.replace(dir, 3, data.dir.Path().string());

        LogCapture log;
        const OwnedParts parts = data.Parts();
        EXPECT_EQ(PartLines(log),
                  std::vector<std::string>{MessageLine(PlayerMessages::PartNotUsed, c.part, missing.c_str())});
        EXPECT_EQ(parts.list.size(), 6u) << c.part;
        // The cast treats every part CreateDemoparts returns as a TimelinePart.
        for (Demopart* part : parts.list)
            EXPECT_NE(static_cast<TimelinePart*>(part)->GetName(), c.part);

        RenderShowFrame(parts.list, c.playingAt, View());
        EXPECT_GT(LitPixels(Read()), PixelCount / 100) << "without " << c.part << " at " << c.playingAt;
    }
}

// With only the timeline left, every row fails. The test expects seven PartNotUsed lines, the
// first for quibo, then one NoDemoPart line.
TEST_F(MissingData, WithNoPartLeftTheListIsEmptyAndSaysSo) {
    DataCopy data;
    for (const char* file : DataFiles)
        if (file != std::string(TimelineFileName))
            data.Remove(file);
    LogCapture log;
    EXPECT_TRUE(data.Parts().list.empty());
    const std::vector<std::string> lines = PartLines(log);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              MessageLine(PlayerMessages::PartNotUsed, "quibo", ("cannot read " + data.Name("quibo.vyn")).c_str()));
    EXPECT_EQ(lines[7], MessageLine(PlayerMessages::NoDemoPart));
}

// Adds a "Floats To Vec3" node with id 1000, lists it in the Graph's nodes and feeds kamera's
// Orientation from it. No part line is expected and all seven parts remain.
TEST_F(MissingData, AnyNodeOfTheValueTypeMayFeedASlotThatATrackWritesAComponentOf) {
    // The camera's "Orientation" fed by a "Floats To Vec3": the track reads
    // that node and writes the slot's own default.
    DataCopy data;
    data.Edit("quibo.vyn", [](rapidjson::Document& d) {
        rapidjson::Value& nodes = d["nodes"];
        const int id = 1000;
        rapidjson::Value node(rapidjson::kObjectType);
        node.AddMember("node", "Floats To Vec3", d.GetAllocator()).AddMember("id", id, d.GetAllocator());
        nodes.PushBack(node, d.GetAllocator());
        for (rapidjson::Value& n : nodes.GetArray())
            if (std::string(n["node"].GetString()) == "Graph")
                n["slots"]["nodes"].PushBack(id, d.GetAllocator());
        NodeNamed(d, "kamera")["slots"]["Orientation"].AddMember("id", id, d.GetAllocator());
    });
    LogCapture log;
    const OwnedParts parts = data.Parts();
    EXPECT_EQ(PartLines(log), std::vector<std::string>{});
    ASSERT_EQ(parts.list.size(), 7u);
    RenderShowFrame(parts.list, 20.0f, View());
    EXPECT_GT(LitPixels(Read()), PixelCount / 100);
}

// A document named by many rows is loaded once for the rows that write
// nothing into it, however its name is written; a row whose tracks write into
// it gets a copy of its own, and copies stop at the budget with one line for
// the rows left out.
TEST_F(MissingData, ADocumentIsSharedWhereNothingWritesIntoItAndCopiedWithinABudget) {
    DataCopy data;
    std::string rows;
    // n is static, so each call names a new row: p0, p1, and so on. Every row has the window [60,
    // 72].
    const auto row = [&rows](const std::string& document, const std::string& tracks) {
        static int n = 0;
        rows += std::string(rows.empty() ? "" : ", ") + R"({"name": "p)" + std::to_string(n++) + R"(", "document": ")" +
                document + R"(", "window": [60, 72])" + tracks + "}";
    };
    // Three spellings of one file: bare, with "./", and through the parent folder back into the
    // copy. All of them must resolve to one shared document.
    for (const std::string& name :
         {std::string("julia.vyn"), std::string("./julia.vyn"), "../" + data.dir.Path().filename().string() + "/julia.vyn"})
        row(name, "");
    // Four more tracked rows than the budget allows, so exactly four are cut.
    const int tracked = TimelineBudget::MaxDocumentCopies + 4;
    for (int i = 0; i < tracked; ++i)
        row("julia.vyn", R"(, "tracks": [{"node": "orbit speed", "ramp": [0, 1]}])");
    data.Write(TimelineFileName, R"({"version": 1, "soundtrack": "013b.mp3", "length": 112, "parts": [)" + rows + "]}");

    LogCapture log;
    OwnedParts parts = data.Parts();
    // The three untracked rows plus one part per allowed copy. For example, with a budget of B the
    // list holds 3 + B parts.
    ASSERT_EQ(parts.list.size(), 3u + TimelineBudget::MaxDocumentCopies);
    std::vector<Document*> documents;
    for (Demopart* part : parts.list)
        documents.push_back(part->GetDocument());
    // The first three parts come from the untracked rows and share one loaded document.
    EXPECT_EQ(documents[1], documents[0]);
    EXPECT_EQ(documents[2], documents[0]);
    // After sort and unique, the distinct count is one shared document plus one copy per tracked
    // row kept.
    std::sort(documents.begin(), documents.end());
    EXPECT_EQ(std::unique(documents.begin(), documents.end()) - documents.begin(),
              1 + TimelineBudget::MaxDocumentCopies);
    // One line reports the four rows cut and the budget. It is not at error level, since no error
    // lines are allowed.
    EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::DocumentCopiesCut, 4, TimelineBudget::MaxDocumentCopies)));
    EXPECT_EQ(log.Count(LogError), 0);
}
