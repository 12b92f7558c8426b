// How the solve works.
//
// A position without a held stone is packed into 44 bits (Packing.h); its
// moves are those of Moves.h.
//
// The long track's top never rises and a solved colour stays solved, so the
// positions fall into layers (long top, colours on the board) that play only
// ever leaves towards lower tops or more solved colours. Inside a layer the
// drops from the short track and the moves between pools never lead back (the
// short track shrinks, or a move into an empty pool adds one occupied pool),
// so every cycle passes through a flush, and a flush is pressed only over an
// empty short track. The layer's positions with an empty short track (the
// "flush nodes") are therefore the only unknowns that depend on each other:
// any other position's value is the best of the exits it can reach (values
// of other layers, a win, a loss) and of the flush nodes it can reach.
//
// A position that cannot flush (stones on the short track, or fewer than six
// in the pools) lies on no cycle of its own: it is solved by a depth-first
// walk straight from the values of its moves, solved before it. Most
// positions are of this kind. Only on meeting a position that can flush does
// the walk solve a piece of that layer, as follows.
//
// A piece is solved as a small decision process over its flush nodes. Each
// flush outcome is summed up by the best exit it reaches and the set of flush
// nodes it reaches; outcomes with the same summary merge into one class. On
// that process the chance is iterated from below (from 0) and from above.
// Iterating from above alone would not come down where a player can go on
// flushing forever, so the maximal end components (sets of nodes a player can
// stay in for ever) are merged first; without them the process has a single
// fixed point, and anything above that stays above under the iteration.
//
// The solved positions live in one hash table per layer (Tables.h), their
// bounds in a fixed point. The walk (Walk.cpp) takes the best of its moves'
// bounds in that fixed point, where a maximum is exact; a piece
// (Piece.cpp) is solved in seven steps, each a function of its own.
//
// Layers are solved on demand, deepest first: a piece of a layer (the
// positions of that layer reachable from an entry and not yet solved) needs
// the values of the positions it leaves to, which lie in lower layers or in
// pieces solved before it, and whose bounds carry over. Each piece stops once
// its gap is no wider than the widest gap it inherited plus 1e-9, so the
// gap at any position stays far below 1e-6.
//
// The chosen move: among the moves within 1e-12 of the best lower bound, the
// one of least rank, where leaving the layer ranks 0 and a move or flush
// ranks one more than where it leads (for a flush, its best outcome class).
// A chosen flush therefore has, with positive probability, an outcome from
// which the chosen moves reach a lower rank. A position of the walk chooses
// among moves to positions solved before it. So the chosen moves only ever
// lead to positions solved earlier, or within one piece to a lower rank,
// and hints never circle.
//
// This header holds what one Solver keeps between solves and the constants
// the walk and the piece share.
#pragma once

#include "engine/Solver.h"
#include "engine/solver/Moves.h"
#include "engine/solver/Packing.h"
#include "engine/solver/Tables.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tiraluk {

namespace solver {

inline constexpr double Tolerance = 1e-12;   // moves this close to the best count as equally good
inline constexpr double GapPerPiece = 1e-9;  // what one piece may add to the gap it inherits
inline constexpr int NoRank = 1 << 28;
inline constexpr int LossRank = 1 << 20;  // a losing move comes last among moves of chance 0
inline constexpr long MaxSweeps = 2'000'000;

struct Cancelled {};

}  // namespace solver

struct Solver::Tables {
    using Key = solver::Key;

    solver::Rules rules;
    int knownLongTop = -1;  // long places 1..knownLongTop of rules.longStones are known
    solver::SolvedTable index;
    std::size_t flushPositions = 0;
    std::size_t piecesSolved = 0;  // pieces begun; a walk that saw none may skip a second look-up
    const std::atomic<bool>* cancel = nullptr;
    std::size_t work = 0;

    void reset()
    {
        index.clear();
        flushPositions = 0;
        knownLongTop = -1;
    }

    void checkCancel()
    {
        if (cancel && (++work & 255) == 0 && cancel->load(std::memory_order_relaxed))
            throw solver::Cancelled{};
    }

    // Solves `key` of `layer` and what it reaches. A position that cannot
    // flush lies on no cycle, so it is solved from its moves' values at once;
    // one that can starts a piece.
    solver::SolvedTable::Found solveNode(Key key, std::uint32_t layer);
    void solvePiece(Key entry);
};

}  // namespace tiraluk
