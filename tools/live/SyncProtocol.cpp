/*
 * Decodes the sync editor's byte stream one message at a time and writes the demo's requests into
 * it, with every integer as four big-endian bytes. ReadMessage tells a whole message from a
 * partial one and from a malformed one, and it rejects bad fields as early as possible. Describe
 * turns the reported problem and its number into the text of a log line. KeyInterpolation and
 * KeyType map between the protocol's key types 0 to 3 and Interpolation.
 */
#include "tools/live/SyncProtocol.h"

#include <bit>
#include <cmath>

namespace Sync {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    // Big-endian: the bytes 00 00 01 02 give 258.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void AppendU32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

Read Bad(Problem problem, std::uint32_t detail) {
    Read read;
    read.outcome = Read::Malformed;
    read.problem = problem;
    read.detail = detail;
    return read;
}

}  // namespace

Read ReadMessage(const std::uint8_t* bytes, std::size_t size, std::uint32_t tracksAsked, Message& message) {
    Read read;
    // Returns the same result as a message not yet whole, so the caller waits for more bytes.
    if (size == 0)
        return read;
    // Bytes of each command's message, the command byte included.
    static constexpr std::size_t Sizes[] = {14, 9, 5, 5, 2, 1};
    const std::uint8_t command = bytes[0];
    // Sizes is indexed by the command byte, so any byte past its end is refused at once.
    if (command >= std::size(Sizes))
        return Bad(Problem::UnknownCommand, command);
    // A track number or a name length is judged as soon as it is there.
    if ((command == SetKey || command == DeleteKey || command == GetTrack) && size >= 5) {
        // Needs only the first 5 bytes. With tracksAsked 3, tracks 0 to 2 are accepted and track 3
        // is refused before the rest of its message arrives.
        const std::uint32_t first = U32(bytes + 1);
        // An editor never sends this command, so it is always malformed. A name length over
        // MaxNameBytes is reported as such, and any other length as a demo's command.
        if (command == GetTrack)
            return first > MaxNameBytes ? Bad(Problem::NameLength, first) : Bad(Problem::DemoCommand, command);
        if (first >= tracksAsked)
            return Bad(Problem::TrackNeverAsked, first);
    }
    if (size < Sizes[command])
        return read;
    // Clears the fields so none are left over from an earlier message of another command.
    message = Message{};
    message.command = static_cast<Command>(command);
    switch (command) {
    case SetKey: {
        message.track = U32(bytes + 1);
        message.row = U32(bytes + 5);
        const std::uint32_t bits = U32(bytes + 9);
        // Reinterprets the four bytes as an IEEE float, so the bits 3F800000 in hex give 1.0.
        message.value = std::bit_cast<float>(bits);
        message.type = bytes[13];
        if (message.type > 3)
            return Bad(Problem::KeyTypeAbove3, message.type);
        // NaN and infinities are refused, and their raw bits are passed on for the log line.
        if (!std::isfinite(message.value))
            return Bad(Problem::ValueNotFinite, bits);
        break;
    }
    case DeleteKey:
        message.track = U32(bytes + 1);
        message.row = U32(bytes + 5);
        break;
    case SetRow:
        message.row = U32(bytes + 1);
        break;
    case Pause:
        message.pause = bytes[1] != 0;
        break;
    default:
        break;
    }
    read.outcome = Read::Complete;
    // Tells the caller how far to step. Bytes after the message are left for the next call.
    read.consumed = Sizes[command];
    return read;
}

std::string Describe(Problem problem, std::uint32_t detail) {
    const std::string n = std::to_string(detail);
    switch (problem) {
    case Problem::UnknownCommand:
        return "an unknown command " + n;
    case Problem::KeyTypeAbove3:
        return "a key of type " + n + " (the types are 0 to 3)";
    case Problem::TrackNeverAsked:
        return "a key of track " + n + ", which was never asked for";
    case Problem::ValueNotFinite:
        return "a key value that is not a finite number (bits " + n + ")";
    case Problem::NameLength:
        return "a track name of " + n + " bytes";
    case Problem::DemoCommand:
        return "a request for a track, which only a demo makes";
    case Problem::None:
        break;
    }
    // Reached only for Problem::None.
    return "nothing wrong";
}

Interpolation KeyInterpolation(std::uint8_t type) {
    switch (type) {
    case 0:
        return Interpolation::Step;
    case 1:
        return Interpolation::Linear;
    case 2:
        return Interpolation::Smooth;
    default:
        // Only type 3 reaches this branch from ReadMessage, which refuses types above 3.
        return Interpolation::Ramp;
    }
}

std::uint8_t KeyType(Interpolation interpolation) {
    switch (interpolation) {
    case Interpolation::Step:
        return 0;
    case Interpolation::Linear:
        return 1;
    case Interpolation::Ramp:
        return 3;
    default:
        // Smooth maps to 2, and so does any value the cases above do not name.
        return 2;
    }
}

void AppendGetTrack(std::string& out, std::string_view name) {
    // The request is 1 command byte, then the name's length in 4 bytes, then the name's bytes, so
    // a one-byte name makes 6 bytes.
    out.push_back(static_cast<char>(GetTrack));
    AppendU32(out, static_cast<std::uint32_t>(name.size()));
    out.append(name);
}

void AppendRow(std::string& out, std::uint32_t row) {
    // 5 bytes in all: the command, then the row in big-endian order.
    out.push_back(static_cast<char>(SetRow));
    AppendU32(out, row);
}

}  // namespace Sync
