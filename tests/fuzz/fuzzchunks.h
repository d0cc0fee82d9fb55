#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Lengths that cut `size` bytes into chunks of 1 to `longest` bytes. The cuts follow
// from the input itself, so a saved input replays exactly, and the stream bytes stay
// as the seeds give them.
inline std::vector<int> chunksOf(const uint8_t *data, size_t size, int longest)
{
    uint32_t seed = uint32_t(size);
    for (size_t i = 0; i < size && i < 16; ++i)
        seed = seed * 31 + data[i];
    std::minstd_rand random(seed);
    std::vector<int> chunks;
    for (size_t left = size; left > 0;) {
        const int chunk = int(std::min<size_t>(left, size_t(1 + random() % unsigned(longest))));
        chunks.push_back(chunk);
        left -= size_t(chunk);
    }
    return chunks;
}
