/*
 * Implements the seeded generator and derives its streams: GameStream mixes the game number into
 * the start state, while puzzle and flush select the sequence. Equal arguments therefore replay
 * equal draws.
 */
#include "engine/Random.h"

namespace tiraluk {

namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
}

Pcg32::Pcg32(std::uint64_t initState, std::uint64_t initSeq) : state_(0), inc_((initSeq << 1u) | 1u)
{
    next();
    state_ += initState;
    next();
}

std::uint32_t Pcg32::next()
{
    const std::uint64_t old = state_;
    state_ = old * Multiplier + inc_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot; the mask keeps the left shift at 0 rather than 32 when rot is 0.
    return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
}

std::uint32_t Pcg32::below(std::uint32_t n)
{
    if (n <= 1)
        return 0;
    // 2^32 mod n: outputs below it would make the low residues likelier.
    const std::uint32_t threshold = (0u - n) % n;
    // With n = 6 the threshold is 4: outputs 0..3 are redrawn, leaving a multiple of 6 values.
    for (;;) {
        const std::uint32_t r = next();
        if (r >= threshold)
            return r % n;
    }
}

std::uint64_t SplitMix64(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27u)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31u);
}

Pcg32 GameStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush)
{
    return Pcg32(SplitMix64(game), (std::uint64_t(puzzle) << 32u) | flush);
}

}  // namespace tiraluk
