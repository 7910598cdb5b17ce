// The sync-tracker protocol reader over any bytes, as an editor might send
// them: the first byte sets how many tracks the demo asked for, the rest is
// read message after message as the connection reads it. Whatever the input:
// no crash and no allocation in the reader; a complete message is at most 14
// bytes and says only what the protocol can say (a key of a track asked for,
// of type 0 to 3, with a finite value); 14 bytes are always enough to tell;
// and a malformed message is said to be so with a reason.

#include "FuzzLog.h"

#include "tools/live/SyncProtocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint32_t asked = data[0];
    ++data;
    --size;
    std::size_t at = 0;
    while (at < size) {
        Sync::Message message;
        const Sync::Read read = Sync::ReadMessage(data + at, size - at, asked, message);
        if (read.outcome == Sync::Read::Incomplete) {
            FUZZ_EXPECT(size - at < 14);
            FUZZ_EXPECT(read.consumed == 0);
            break;
        }
        if (read.outcome == Sync::Read::Malformed) {
            FUZZ_EXPECT(read.problem != Sync::Problem::None);
            FUZZ_EXPECT(!Sync::Describe(read.problem, read.detail).empty());
            break;
        }
        FUZZ_EXPECT(read.consumed >= 1 && read.consumed <= 14 && read.consumed <= size - at);
        FUZZ_EXPECT(message.command != Sync::GetTrack);
        if (message.command == Sync::SetKey) {
            FUZZ_EXPECT(message.track < asked);
            FUZZ_EXPECT(message.type <= 3);
            FUZZ_EXPECT(std::isfinite(message.value));
        }
        if (message.command == Sync::DeleteKey)
            FUZZ_EXPECT(message.track < asked);
        at += read.consumed;
    }
    return 0;
}
