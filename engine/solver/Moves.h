// The moves of a packed position: what a drop, a move between pools and the
// flush do, with the triples that leave, the win and the loss.
//
// This restates the game's rules (engine/Game.cpp) in the packed form the
// solver walks; nothing but tests holds the two equal. Two tests in
// tests/engine/tst_solver.cpp play the game's own rules against it:
// flushChanceMatchesTheRulesFlush draws every order of a flush through
// Game::flushPressed and compares the outcomes' chances with the solver's,
// and followingHintsEndsEveryPlayout clicks the solver's hints through the
// game and needs every position it reaches to be one the solver solved.
// bench/solver.sh's playouts do the same on numbered deals of every level.
// A change to the rules that these do not notice changes the chances.
#pragma once

#include "engine/solver/Packing.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tiraluk::solver {

// A move in 5 bits: 0..2 a drop from the long track into canonical pool 0..2
// (in the order of Board::pools), 3..5 one from the short track, 6..14 the
// stone of canonical pool p, slot s (6 + 3p + s) into an empty pool, 15 the
// flush; 31 no move at all.
enum MoveKind : std::uint8_t { LongDrop, ShortDrop, PoolMove, FlushMove };
inline constexpr std::uint8_t NoMove = 31;
inline constexpr int MoveBits = 5;

constexpr std::uint8_t encodeMove(MoveKind kind, int pool, int slot)
{
    switch (kind) {
    case LongDrop: return std::uint8_t(pool);
    case ShortDrop: return std::uint8_t(PoolCount + pool);
    case PoolMove: return std::uint8_t(2 * PoolCount + SlotCount * pool + slot);
    case FlushMove: break;
    }
    return 2 * PoolCount + PoolCount * SlotCount;
}
constexpr MoveKind moveKind(std::uint8_t m)
{
    return m < PoolCount                               ? LongDrop
           : m < 2 * PoolCount                         ? ShortDrop
           : m < 2 * PoolCount + PoolCount * SlotCount ? PoolMove
                                                       : FlushMove;
}
constexpr int movePool(std::uint8_t m)
{
    return m < 2 * PoolCount ? m % PoolCount : (m - 2 * PoolCount) / SlotCount;
}
constexpr int moveSlot(std::uint8_t m)
{
    return (m - 2 * PoolCount) % SlotCount;
}
static_assert(encodeMove(FlushMove, 0, 0) < NoMove && NoMove < (1 << MoveBits));
static_assert(moveKind(encodeMove(PoolMove, 2, 2)) == PoolMove && movePool(encodeMove(PoolMove, 2, 1)) == 2 &&
              moveSlot(encodeMove(PoolMove, 2, 1)) == 1 && movePool(encodeMove(ShortDrop, 1, 0)) == 1);

// Moves from a position without the flush: at most a drop from each track
// into each pool, and each pool stone into an empty pool.
inline constexpr std::size_t MaxSteps = 2 * PoolCount + PoolCount * SlotCount;

enum class Result : std::uint8_t { Position, Win, Loss };

struct Step {
    std::uint8_t move;
    Result result;
    Key key;              // Result::Position only
    std::uint32_t layer;  // Result::Position only
};

// A layer as a number below LayerCount: the long track's top and the colours
// on the board, one bit each.
static_assert(ColourCount <= 7);
inline constexpr std::uint32_t LayerCount = (LongTrackLength + 1) << 7;

struct Rules {
    std::array<std::uint8_t, LongTrackLength + 1> longStones{};  // [1..15], the deal's long track
    std::array<std::uint8_t, LongTrackLength + 1> longMask{};    // colours on long places 1..n, one bit each
    int difficulty = LevelEasy;

    std::uint8_t coloursOnBoard(const Board& b) const
    {
        std::uint8_t mask = longMask[std::size_t(b.longTop)];
        for (int i = 0; i < b.shortLen; ++i)
            mask |= std::uint8_t(1u << (b.shortStones[i] - 1));
        for (const Pool& p : b.pools)
            for (std::uint8_t c : p)
                if (c != 0)
                    mask |= std::uint8_t(1u << (c - 1));
        return mask;
    }
    std::uint32_t layer(const Board& b) const { return std::uint32_t(b.longTop) << 7 | coloursOnBoard(b); }

    // What follows any drop attempt: triples leave, then the win and the loss.
    // `mask`: the colours on the board before the triples leave. Inlined
    // into every caller's loop over the moves: the walk spends its time here.
    [[gnu::always_inline]] Step finish(std::uint8_t move, Board& b, std::uint32_t mask) const
    {
        for (Pool& p : b.pools) {
            if (p[0] != 0 && p[0] == p[1] && p[1] == p[2]) {
                mask &= ~(1u << (p[0] - 1));
                p = {};
            }
        }
        bool empty = b.longTop == 0 && b.shortLen == 0;
        int full = 0;
        for (const Pool& p : b.pools) {
            empty = empty && p[0] == 0;
            full += p[2] != 0;
        }
        if (empty)
            return {move, Result::Win, 0, 0};
        if (full >= difficulty)
            return {move, Result::Loss, 0, 0};
        sortPools(b);
        return {move, Result::Position, pack(b), std::uint32_t(b.longTop) << 7 | mask};
    }

    // Every move from `b` with nothing held except the flush, once per
    // class of equal moves (pools with the same stones are alike).
    template <typename F>
    void forEachStep(const Board& b, F&& f) const
    {
        const std::uint32_t mask = coloursOnBoard(b);
        for (int track = 0; track < 2; ++track) {
            const bool longTrack = track == 0;
            if ((longTrack ? b.longTop : b.shortLen) == 0)
                continue;
            const std::uint8_t colour = longTrack ? longStones[std::size_t(b.longTop)] : b.shortStones[b.shortLen - 1];
            for (int i = 0; i < PoolCount; ++i) {
                if (b.pools[i][2] != 0 || (i > 0 && b.pools[i] == b.pools[i - 1]))
                    continue;
                Board n = b;
                if (longTrack)
                    n.longTop -= 1;
                else
                    n.shortStones[--n.shortLen] = 0;
                n.pools[i][2] = colour;
                sortPool(n.pools[i]);
                f(finish(encodeMove(longTrack ? LongDrop : ShortDrop, i, 0), n, mask));
            }
        }
        // A pool stone goes only into an empty pool; from a pool of one stone
        // that changes nothing.
        if (b.pools[PoolCount - 1][0] != 0)
            return;
        for (int i = 0; i < PoolCount; ++i) {
            if (poolSize(b.pools[i]) < 2 || (i > 0 && b.pools[i] == b.pools[i - 1]))
                continue;
            for (int s = 0; s < SlotCount; ++s) {
                const std::uint8_t colour = b.pools[i][s];
                if (colour == 0 || (s > 0 && colour == b.pools[i][s - 1]))
                    continue;
                Board n = b;
                n.pools[i][s] = 0;
                sortPool(n.pools[i]);
                n.pools[PoolCount - 1] = {colour, 0, 0};
                f(finish(encodeMove(PoolMove, i, s), n, mask));
            }
        }
    }
};

// The flush is pressed only over an empty short track (the button is shown
// exactly then) and needs six pool stones.
inline bool canFlush(const Board& b)
{
    return b.shortLen == 0 && stonesInPools(b) >= ShortTrackLength;
}

// The flush's outcomes with their probabilities, each position once, into
// `out` (cleared first).
void flushOutcomes(const Board& b, std::vector<std::pair<Key, double>>& out);

}  // namespace tiraluk::solver
