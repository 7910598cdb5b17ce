#pragma once
// The frame times of the last few seconds and which parts drew each frame,
// for the overlay's graph. A fixed ring: recording allocates nothing.

#include <array>
#include <cstdint>

class FrameTimes {
public:
    static constexpr int Capacity = 600;  // frames: 10 s at 60 frames a second

    // milliseconds: the whole frame; parts: bit i set when part i drew.
    void Record(float milliseconds, std::uint32_t parts);

    int Count() const { return count; }
    // Oldest first, i in [0, Count()).
    float Milliseconds(int i) const { return samples[Index(i)].milliseconds; }
    std::uint32_t Parts(int i) const { return samples[Index(i)].parts; }

private:
    struct Sample {
        float milliseconds = 0.0f;
        std::uint32_t parts = 0;
    };
    int Index(int i) const { return (next - count + i + Capacity) % Capacity; }

    std::array<Sample, Capacity> samples{};
    int next = 0;
    int count = 0;
};
