// The sync-tracker protocol reader on bytes: every message an editor sends,
// cut at every length, and each malformed one.

#include "tools/live/SyncProtocol.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes U32(std::uint32_t v) {
    // Big-endian, most significant byte first: 0x01020304 becomes 01 02 03 04.
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes SetKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t type) {
    // Command byte 0, then track, row and the float's bits, each as four big-endian bytes, then
    // the type byte: 14 bytes in all.
    return Join({{0}, U32(track), U32(row), U32(std::bit_cast<std::uint32_t>(value)), {type}});
}

}  // namespace

TEST(SyncProtocol, ReadsEachMessageOnlyWhenItIsWhole) {
    struct Case {
        Bytes bytes;
        Sync::Message expected;
    };
    const Case cases[] = {
        {SetKey(2, 0x01020304, -1.5f, 3), {Sync::SetKey, 2, 0x01020304, -1.5f, 3, false}},
        {Join({{1}, U32(1), U32(70000)}), {Sync::DeleteKey, 1, 70000, 0.0f, 0, false}},
        {Join({{3}, U32(4294967295u)}), {Sync::SetRow, 0, 4294967295u, 0.0f, 0, false}},
        {{4, 1}, {Sync::Pause, 0, 0, 0.0f, 0, true}},
        {{4, 0}, {Sync::Pause, 0, 0, 0.0f, 0, false}},
        {{5}, {Sync::SaveTracks, 0, 0, 0.0f, 0, false}},
    };
    for (const Case& c : cases) {
        // Every proper prefix of the message, including the empty one at cut 0, must read as
        // Incomplete.
        for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
            Sync::Message message;
            // The malformed cases show the effect of 3 as the third argument: tracks 0 to 2 are
            // accepted, and track 3 is not.
            EXPECT_EQ(Sync::ReadMessage(c.bytes.data(), cut, 3, message).outcome, Sync::Read::Incomplete)
                << int(c.bytes[0]) << " cut at " << cut;
        }
        // One more byte follows each message. `consumed` must still equal the message's own
        // length, and the byte after it must not be read.
        Bytes two = Join({c.bytes, {5}});  // a message after it is not read with it
        Sync::Message message;
        const Sync::Read read = Sync::ReadMessage(two.data(), two.size(), 3, message);
        ASSERT_EQ(read.outcome, Sync::Read::Complete) << int(c.bytes[0]);
        EXPECT_EQ(read.consumed, c.bytes.size());
        EXPECT_EQ(message.command, c.expected.command);
        EXPECT_EQ(message.track, c.expected.track);
        EXPECT_EQ(message.row, c.expected.row);
        EXPECT_EQ(message.value, c.expected.value);
        EXPECT_EQ(message.type, c.expected.type);
        EXPECT_EQ(message.pause, c.expected.pause);
    }
}

// Each is told as soon as its bytes show it: a name length of gigabytes or a
// track never asked for does not wait for the rest.
TEST(SyncProtocol, TellsEachMalformedMessageWithItsReason) {
    struct Case {
        Bytes bytes;
        Sync::Problem problem;
        std::string said;
    };
    const Case cases[] = {
        {{9}, Sync::Problem::UnknownCommand, "an unknown command 9"},
        {SetKey(0, 0, 1.0f, 4), Sync::Problem::KeyTypeAbove3, "a key of type 4 (the types are 0 to 3)"},
        {Join({{0}, U32(3)}), Sync::Problem::TrackNeverAsked, "a key of track 3, which was never asked for"},
        {Join({{1}, U32(7)}), Sync::Problem::TrackNeverAsked, "a key of track 7, which was never asked for"},
        {Join({{2}, U32(3000000000u)}), Sync::Problem::NameLength, "a track name of 3000000000 bytes"},
        {Join({{2}, U32(4)}), Sync::Problem::DemoCommand, "a request for a track, which only a demo makes"},
        {SetKey(0, 0, std::bit_cast<float>(0x7FC00000u), 1), Sync::Problem::ValueNotFinite,
         "a key value that is not a finite number (bits 2143289344)"},
    };
    for (const Case& c : cases) {
        Sync::Message message;
        const Sync::Read read = Sync::ReadMessage(c.bytes.data(), c.bytes.size(), 3, message);
        EXPECT_EQ(read.outcome, Sync::Read::Malformed) << c.said;
        EXPECT_EQ(read.problem, c.problem) << c.said;
        EXPECT_EQ(Sync::Describe(read.problem, read.detail), c.said);
    }
}

TEST(SyncProtocol, KeyTypesAreInterpolationsAndDemoMessagesAreBigEndian) {
    EXPECT_EQ(Sync::KeyInterpolation(0), Interpolation::Step);
    EXPECT_EQ(Sync::KeyInterpolation(1), Interpolation::Linear);
    EXPECT_EQ(Sync::KeyInterpolation(2), Interpolation::Smooth);
    EXPECT_EQ(Sync::KeyInterpolation(3), Interpolation::Ramp);
    std::string out;
    Sync::AppendGetTrack(out, "p:n V");
    Sync::AppendRow(out, 0x01020304);
    // Fifteen bytes: command 2, length 5 in four bytes, the five name bytes, then command 3 with
    // the row in four bytes. The length is given explicitly because the text holds zero bytes.
    EXPECT_EQ(out, std::string("\x02\x00\x00\x00\x05p:n V\x03\x01\x02\x03\x04", 15));
}
