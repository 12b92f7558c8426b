// The game's own random numbers: a PCG32 generator (O'Neill's
// permuted congruential generator, XSH RR output, 64-bit state) split into
// streams, so that one number gives a whole game and every deal and every
// flush draws from a stream of its own.
//
// Stream (game, puzzle, flush): PCG32 seeded with
//   initstate = SplitMix64(game), initseq = puzzle << 32 | flush
// where puzzle counts the deals of a game from 1 and flush counts the
// flushes within that puzzle from 1; flush 0 is the deal's own stream. So a
// game's k-th deal is the same whatever was played before it, and a flush
// depends only on its puzzle and its place among that puzzle's flushes.
//
// A draw in 0..n-1 is the generator's bounded draw: 32-bit outputs below
// 2^32 mod n are rejected, the first other output r gives r mod n. No
// standard-library distribution is used: their results differ between the
// desktop's and emscripten's libraries.
#pragma once

#include <cstdint>

namespace tiraluk {

class Pcg32 {
public:
    Pcg32() = default;
    Pcg32(std::uint64_t initState, std::uint64_t initSeq);

    std::uint32_t next();
    // Uniform in 0 .. n-1 for n >= 1 (n = 1 draws nothing and gives 0).
    std::uint32_t below(std::uint32_t n);

    bool operator==(const Pcg32&) const = default;

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
    std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

std::uint64_t SplitMix64(std::uint64_t x);

// The generator of one stream of one game, fresh at its start.
Pcg32 GameStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush);

// Game numbers that plain games draw from: 1 .. MaxGameNumber.
inline constexpr std::uint64_t MaxGameNumber = 999'999;

}  // namespace tiraluk
