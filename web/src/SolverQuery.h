// What the board's module hands the solver's worker, and what comes back:
// a position with what is held, as 32-bit words that the page copies from
// one module's memory into the other's, and the answer as numbers. Both
// modules are built from this one header, so the words mean the same on
// either side; the page only carries them.
#pragma once

#include "engine/Solver.h"

#include <cstdint>

namespace tiraluk::webapi {

// The tracks, the pools slot by slot, the two tops, the level, the flush
// button, the held stone and whether it came from a pool.
inline constexpr int SolverQueryWords = LongTrackLength + ShortTrackLength + PoolCount * SlotCount + 6;

struct SolverQuery {
    Position position;
    std::int32_t held = NoStone;
    bool heldFromPool = false;
};

inline void WriteSolverQuery(const SolverQuery& query, std::int32_t* words)
{
    const Position& p = query.position;
    for (int i = 1; i <= LongTrackLength; ++i)
        *words++ = p.longTrack[i];
    for (int i = 1; i <= ShortTrackLength; ++i)
        *words++ = p.shortTrack[i];
    for (int pool = 1; pool <= PoolCount; ++pool)
        for (int slot = 1; slot <= SlotCount; ++slot)
            *words++ = p.pools[pool][slot];
    *words++ = p.longTrackTop;
    *words++ = p.shortTrackTop;
    *words++ = p.difficulty;
    *words++ = p.switchVisible ? 1 : 0;
    *words++ = query.held;
    *words++ = query.heldFromPool ? 1 : 0;
}

inline SolverQuery ReadSolverQuery(const std::int32_t* words)
{
    SolverQuery query;
    Position& p = query.position;
    for (int i = 1; i <= LongTrackLength; ++i)
        p.longTrack[i] = *words++;
    for (int i = 1; i <= ShortTrackLength; ++i)
        p.shortTrack[i] = *words++;
    for (int pool = 1; pool <= PoolCount; ++pool)
        for (int slot = 1; slot <= SlotCount; ++slot)
            p.pools[pool][slot] = *words++;
    p.longTrackTop = *words++;
    p.shortTrackTop = *words++;
    p.difficulty = *words++;
    p.switchVisible = *words++ != 0;
    query.held = *words++;
    query.heldFromPool = *words++ != 0;
    return query;
}

// The worker's answer, as doubles: AnswerKnown is 1 once the position is
// solved (then the bounds and the hint hold), AnswerKind a HintKind.
enum SolverAnswerField { AnswerKnown, AnswerLower, AnswerUpper, AnswerKind, AnswerTag, AnswerFields };

}  // namespace tiraluk::webapi
