// The show's one description: the timeline file written from it reads back
// as the player reads it, and the stubs' placeholders are filled from it.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "player/Timeline.h"
#include "tools/author/AuthorMessages.h"
#include "tools/author/Documents.h"
#include "tools/author/FontAtlas.h"
#include "tools/author/Image.h"
#include "tools/author/ShowDescription.h"
#include "tools/author/StubSource.h"

using namespace author;

TEST(AuthorShow, TheTimelineFileReadsBackAsTheDescriptionSays) {
    LogCapture log;
    // The generated timeline JSON goes through the player's own parser, and parsing must log
    // nothing.
    const std::optional<Timeline> timeline = ParseTimeline(show::TimelineJson().c_str(), "timeline.json");
    ASSERT_TRUE(timeline.has_value());
    EXPECT_TRUE(log.Lines().empty());
    // Exact equality holds because both sides are the same constants converted to float.
    EXPECT_EQ(timeline->length, float(show::kLength));
    EXPECT_EQ(timeline->soundtrack, show::kSoundtrackFile);
    ASSERT_EQ(timeline->sections.size(), std::size(show::kSections));
    for (std::size_t i = 0; i < timeline->sections.size(); ++i)
        EXPECT_EQ(timeline->sections[i].start, float(show::kSections[i].start)) << i;

    // The parts in the order the documents are written, every number exact.
    const std::vector<show::Part> parts = show::Parts();
    // One timeline part per document, in the same order as kDocuments and as show::Parts.
    ASSERT_EQ(timeline->parts.size(), std::size(kDocuments));
    ASSERT_EQ(parts.size(), std::size(kDocuments));
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const TimelineRow& row = timeline->parts[p];
        EXPECT_EQ(row.document, kDocuments[p].fileName);
        EXPECT_EQ(row.name, parts[p].name);
        EXPECT_EQ(row.clearDepth, parts[p].clearDepth);
        // A part with its own window keeps its start and end; one sharing a window stores the
        // index of the part it shares, whose name must match.
        if (parts[p].sharesWindowOf.empty()) {
            EXPECT_EQ(row.window.x, parts[p].start) << row.name;
            EXPECT_EQ(row.window.y, parts[p].end) << row.name;
        } else {
            ASSERT_GE(row.sharesWindowOf, 0) << row.name;
            EXPECT_EQ(timeline->parts[std::size_t(row.sharesWindowOf)].name, parts[p].sharesWindowOf);
        }
        ASSERT_EQ(row.tracks.size(), parts[p].tracks.size()) << row.name;
        for (std::size_t t = 0; t < row.tracks.size(); ++t) {
            const show::Track& track = parts[p].tracks[t];
            // A track's label is its node, followed by a space and the value when one is set.
            EXPECT_EQ(row.tracks[t].Label(), track.value.empty() ? track.node : track.node + " " + track.value);
            EXPECT_EQ(row.tracks[t].ramp, track.ramp);
            EXPECT_EQ(row.tracks[t].rampTo, track.rampTo);
            ASSERT_EQ(row.tracks[t].keys.size(), track.keys.size());
            for (std::size_t k = 0; k < track.keys.size(); ++k) {
                EXPECT_EQ(row.tracks[t].keys[k].time, track.keys[k].time);
                EXPECT_EQ(row.tracks[t].keys[k].value, track.keys[k].value);
                EXPECT_EQ(row.tracks[t].keys[k].interpolation == Interpolation::Linear, track.keys[k].linear);
            }
        }
        // An empty string from TimelineRowProblem means the player finds nothing wrong with the
        // row.
        EXPECT_EQ(TimelineRowProblem(row), "") << row.name;
    }
}

TEST(AuthorShow, PlaceholdersAreNamedValuesOrSumsOfThem) {
    const StubValues values = {{"drop", "13.1"}, {"bar", "1.5"}, {"greetings", "84.0"}, {"depth", "0.5000"}};
    struct Case {
        const char* text;
        const char* filled;
        const char* refused;  // the placeholder named in an error line, if any
    };
    // Sums and differences are computed and printed as GLSL floats, so greetings - bar is 84.0 -
    // 1.5 = 82.5 and a zero result still keeps its decimal point; a lone name is copied as
    // written, so 0.5000 keeps its zeros. A placeholder that cannot be filled logs one error
    // naming its text, while an unclosed one is left as it is without any log.
    const Case cases[] = {
        {"t - ${drop}", "t - 13.1", nullptr},
        {"${depth}", "0.5000", nullptr},  // a named value as it is written
        {"${greetings - bar}", "82.5", nullptr},
        {"${drop - 0.05}, ${drop+0.05}", "13.05, 13.15", nullptr},
        {"${greetings - greetings}", "0.0", nullptr},
        // Left alone, so the stub does not compile: unknown, unparsable, unclosed.
        {"${dorp}", "${dorp}", "dorp"},
        {"${drop * 2}", "${drop * 2}", "drop * 2"},
        {"${drop -}", "${drop -}", "drop -"},
        {"x ${drop", "x ${drop", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(StubSource(c.text, values), c.filled);
        if (c.refused == nullptr) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogError);
            EXPECT_EQ(log.Lines()[0].utf8, MessageLine(AuthorMessages::CannotFillIn, c.refused));
        }
    }
    EXPECT_EQ(GlslFloat(84.0), "84.0");
    EXPECT_EQ(GlslFloat(107.624), "107.624");
    // 47.1 - 0.02 carries binary rounding error, yet GlslFloat prints 47.08.
    EXPECT_EQ(GlslFloat(47.1 - 0.02), "47.08");
}

TEST(AuthorShow, EveryTimeAStubUsesIsFilledIn) {
    for (const stubs::StubFile& file : stubs::kAll) {
        // Each stub file gets its own copy of the show's times plus the extra values below, and no
        // ${ may survive filling.
        StubValues values = show::StubTimes();
        // Besides the show's times, the values documents pass in themselves:
        // the screen quad's depth, which of gomb's spheres a program shades.
        values["depth"] = "0.5";
        values["big"] = "true";
        EXPECT_EQ(StubSource(file.text, values).find("${"), std::string::npos) << file.path;
    }
    // The documents are built again with a smaller noise image; only leftover placeholders are
    // checked here, not sizes.
    const FontAtlas font(VYN_AUTHOR_FONT, kFontCharacters, kFontPixelSize, kFontSpread, kFontAtlasSize);
    const Image noise = MakeNoiseImage(16, 1);
    for (const NamedDocument& document : kDocuments)
        EXPECT_EQ(document.build({font, noise}).ToJson().find("${"), std::string::npos) << document.fileName;
}
