// A position without a held stone, packed into 44 bits, and the board it
// stands for. The solved colours are the colours no longer on the board.
//
// The long track's top stands for its stones (those of the deal), the short
// track's stones are kept in order, and the three pools each as the rank of
// a sorted multiset, the three sorted among themselves, since pools are
// interchangeable and slots within a pool alike.
#pragma once

#include "engine/Game.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace tiraluk::solver {

using Key = std::uint64_t;

using Pool = std::array<std::uint8_t, SlotCount>;  // colours in descending order, 0 = empty slot

struct Board {
    int longTop = 0;
    int shortLen = 0;
    std::array<std::uint8_t, ShortTrackLength> shortStones{};  // [0] is place 1; [shortLen - 1] the top
    std::array<Pool, PoolCount> pools{};                       // in descending order of poolCode
};

inline int poolCode(const Pool& p)
{
    return p[0] << 6 | p[1] << 3 | p[2];
}

inline int poolSize(const Pool& p)
{
    return (p[0] != 0) + (p[1] != 0) + (p[2] != 0);
}

inline void sortPool(Pool& p)
{
    if (p[0] < p[1])
        std::swap(p[0], p[1]);
    if (p[1] < p[2])
        std::swap(p[1], p[2]);
    if (p[0] < p[1])
        std::swap(p[0], p[1]);
}

inline void sortPools(Board& b)
{
    auto order = [&](int x, int y) {
        if (poolCode(b.pools[std::size_t(x)]) < poolCode(b.pools[std::size_t(y)]))
            std::swap(b.pools[std::size_t(x)], b.pools[std::size_t(y)]);
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
}

// A packed position: the short track in bits 0..18 (3 bits a stone from
// place 1 up, then a 1 above the top, so it is never 0 and its length is
// where that 1 stands), the pools in bits 19..39 (7 bits each: the rank of
// the pool among the 120 sorted multisets of at most three colours), and the
// long track's top in bits 40..43. The table of a layer knows the long top,
// so it keeps only the 40 bits below it.
inline constexpr int ShortBits = 3 * ShortTrackLength + 1;
inline constexpr int PoolRankBits = 7;
inline constexpr int NarrowBits = ShortBits + PoolCount * PoolRankBits;
inline constexpr Key ShortMask = (Key(1) << ShortBits) - 1;
inline constexpr Key NarrowMask = (Key(1) << NarrowBits) - 1;
inline constexpr Key EmptyShortTrack = 1;
static_assert(NarrowBits + 4 <= 64 && LongTrackLength < 16);

// The rank of a sorted pool's code and back; ranks follow the codes' order,
// so pools sorted by rank are sorted by code.
struct PoolRanks {
    std::array<std::uint8_t, 512> rank{};
    std::array<std::uint16_t, 128> code{};
    constexpr PoolRanks()
    {
        int r = 0;
        for (int c = 0; c < 512; ++c) {
            if ((c >> 6) >= (c >> 3 & 7) && (c >> 3 & 7) >= (c & 7)) {
                rank[std::size_t(c)] = std::uint8_t(r);
                code[std::size_t(r++)] = std::uint16_t(c);
            }
        }
    }
};
inline constexpr PoolRanks Ranks;
static_assert(Ranks.code[119] == 511 && Ranks.code[120] == 0, "120 sorted pools fit in 7 bits");

inline int shortLength(Key k)
{
    return (std::bit_width(k & ShortMask) - 1) / 3;
}

inline Key pack(const Board& b)
{
    Key k = Key(b.longTop) << NarrowBits | Key(1) << (3 * b.shortLen);
    for (int i = 0; i < b.shortLen; ++i)
        k |= Key(b.shortStones[i]) << (3 * i);
    for (int i = 0; i < PoolCount; ++i)
        k |= Key(Ranks.rank[std::size_t(poolCode(b.pools[i]))]) << (ShortBits + PoolRankBits * i);
    return k;
}

inline Board unpack(Key k)
{
    Board b;
    b.longTop = int(k >> NarrowBits & 15);
    b.shortLen = shortLength(k);
    for (int i = 0; i < b.shortLen; ++i)
        b.shortStones[i] = std::uint8_t(k >> (3 * i) & 7);
    for (int i = 0; i < PoolCount; ++i) {
        const int code = Ranks.code[std::size_t(k >> (ShortBits + PoolRankBits * i) & 127)];
        b.pools[i] = {std::uint8_t(code >> 6), std::uint8_t(code >> 3 & 7), std::uint8_t(code & 7)};
    }
    return b;
}

inline int occupiedPools(const Board& b)
{
    int n = 0;
    for (const Pool& p : b.pools)
        n += p[0] != 0;
    return n;
}

inline int stonesInPools(const Board& b)
{
    int n = 0;
    for (const Pool& p : b.pools)
        n += poolSize(p);
    return n;
}

}  // namespace tiraluk::solver
