#pragma once
// The sync-tracker protocol that editors and demos share, as a demo speaks
// it: integers big-endian, one command byte before each message.
//
//   demo   -> editor  "hello, synctracker!" (19 bytes), once
//   editor -> demo    "hello, demo!" (12 bytes), once
//   demo   -> editor  2 get track: u32 name length, the name; tracks are
//                     numbered from 0 in the order asked
//   editor -> demo    0 set key: u32 track, u32 row, u32 float bits, u8 type
//                       (0 step, 1 linear, 2 smooth, 3 ramp)
//                     1 delete key: u32 track, u32 row
//   both ways         3 row: u32 row (from the editor: seek; from the demo:
//                       the row playing, whenever it changes)
//   editor -> demo    4 pause: u8 (1 pause, 0 play)
//                     5 save tracks
//
// The reader is a pure function over bytes, for the connection and for the
// fuzzer: it never allocates, and a malformed message is told apart from one
// that is not complete yet.

#include "player/Interpolation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Sync {

inline constexpr std::string_view DemoGreeting = "hello, synctracker!";
inline constexpr std::string_view EditorGreeting = "hello, demo!";
inline constexpr std::uint16_t DefaultPort = 1338;
// A track name longer than this is not a name.
inline constexpr std::uint32_t MaxNameBytes = 1024;

enum Command : std::uint8_t { SetKey = 0, DeleteKey = 1, GetTrack = 2, SetRow = 3, Pause = 4, SaveTracks = 5 };

struct Message {
    Command command = SetKey;
    std::uint32_t track = 0;
    std::uint32_t row = 0;
    float value = 0.0f;
    std::uint8_t type = 0;  // of a key: 0 step, 1 linear, 2 smooth, 3 ramp
    bool pause = false;
};

enum class Problem : std::uint8_t {
    None,
    UnknownCommand,    // detail: the command byte
    KeyTypeAbove3,     // detail: the type
    TrackNeverAsked,   // detail: the track number
    ValueNotFinite,    // detail: the float's bits
    NameLength,        // detail: the length a get-track gave
    DemoCommand,       // get track: only a demo asks for tracks
};

struct Read {
    enum Outcome : std::uint8_t { Incomplete, Complete, Malformed } outcome = Incomplete;
    std::size_t consumed = 0;  // bytes of a complete message
    Problem problem = Problem::None;
    std::uint32_t detail = 0;
};

// One message of an editor from the start of bytes, given how many tracks
// the demo has asked for. Incomplete: more bytes are needed; nothing is
// wrong with the ones there.
Read ReadMessage(const std::uint8_t* bytes, std::size_t size, std::uint32_t tracksAsked, Message& message);

// What a problem was, for the log line: "an unknown command 9".
std::string Describe(Problem problem, std::uint32_t detail);

// The interpolation of a key type (at most 3).
Interpolation KeyInterpolation(std::uint8_t type);
// The key type nearest an interpolation: hermite and monotone are smooth.
std::uint8_t KeyType(Interpolation interpolation);

// Appends a message of the demo to out.
void AppendGetTrack(std::string& out, std::string_view name);
void AppendRow(std::string& out, std::uint32_t row);

}  // namespace Sync
