// The puzzle's chances: for a position, the probability of clearing the
// puzzle without losing the round when the player plays as well as possible,
// taken over the random choices of the flush, and the move that reaches it.
//
// A Solver owns all its tables (no globals), so a front end can give one to
// a background thread, solve a deal there and ask it for chances and hints
// once solve() has returned. solve() may be cancelled through an atomic flag;
// whatever it had finished stays valid, so a later solve() goes on from there.
//
// Threads: solve() writes, everything else only reads. The usual hand-over
// is a worker that owns the Solver while solve() runs and then passes it on
// (moved, or as a shared pointer to const) to the thread of the board, which
// asks chance() and hint() as often as it likes; several threads may read a
// finished Solver at once. No call may overlap a running solve().
//
// One solve of a fresh deal covers every position play can reach from it,
// so a practice game solves each deal once and then asks for every move.
//
// What the solver knows of a deal: the stones of the long track (fixed for
// the whole puzzle) and the level. A position of another deal or level
// makes solve() start from empty tables.
//
// Values are exact to within the reported bounds: every solved position has
// a lower and an upper bound on its optimal chance, both proven (the lower
// one by iterating from below, the upper one by iterating from above after
// the cycles in which a player could stay forever have been merged), and
// solve() stops once upper - lower <= 1e-6 everywhere.
#pragma once

#include "engine/Game.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace tiraluk {

// Everything the chance depends on: both tracks with their tops, the pools,
// the level, and whether the flush button is shown. Solved colours are the colours no longer on
// the board. The held stone is not part of it: a held stone is still in its
// place, and putting it back costs nothing.
struct Position {
    OneBased<SymbolId, LongTrackLength> longTrack;
    OneBased<SymbolId, ShortTrackLength> shortTrack;
    OneBased<OneBased<SymbolId, SlotCount>, PoolCount> pools;  // pools[pool][slot]
    std::int32_t longTrackTop = 0;
    std::int32_t shortTrackTop = 0;
    std::int32_t difficulty = LevelEasy;
    bool switchVisible = false;

    static Position fromState(const GameState& state);
};

// A position the rules can reach: every colour has all three stones on the
// board or none (then it is solved), no pool holds a triple, fewer than
// `difficulty` pools are full, the tracks have no gaps below their tops, and
// the flush button is shown only over an empty short track.
bool IsPlayable(const Position& position);

struct ChanceBounds {
    double lower = 0;
    double upper = 0;
};

// The next click: what a front end puts its keyboard ring on.
enum class HintKind {
    None,       // no move is left (the position is stuck; its chance is 0)
    PickStone,  // click the track stone `tag` (101..115, 201..206): its track's top
    ClickSlot,  // click the pool slot `tag` (11..33): a pick from a pool, or where the held stone goes
    Flush,      // press the flush button
    PutBack,    // the held stone belongs to no best move: put it back (right press on the board)
};

struct Hint {
    HintKind kind = HintKind::None;
    int tag = 0;          // PickStone and ClickSlot only
    ChanceBounds chance;  // of the position, before the click
};

struct SolverStats {
    std::size_t positions = 0;       // solved positions in the tables
    std::size_t flushPositions = 0;  // of them, those from which a flush can be pressed
    std::size_t tableBytes = 0;      // memory the tables hold now
    double worstGap = 0;             // largest upper - lower over all solved positions
};

class Solver {
public:
    enum class Outcome {
        Solved,     // the position and everything reachable from it is solved
        Cancelled,  // `cancel` was set; what was finished stays valid
        NotPlayable,
    };

    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    // Solves `position` and every position reachable from it. Cheap when it
    // is already solved (any position reached by play from a solved one is).
    Outcome solve(const Position& position, const std::atomic<bool>* cancel = nullptr);

    // Bounds on the optimal chance; empty unless the position is solved.
    std::optional<ChanceBounds> chance(const Position& position) const;

    // The next click towards the best chance, given what is held: `held` and
    // `heldFromPool` as in GameState (NoStone when nothing is held). Among
    // equally good moves it takes one that makes progress towards clearing
    // (or leaving the current cycle of flushes), so following hints never
    // circles. At chance 0 it still names a move, one that does not lose at
    // once if there is one. Empty unless the position is solved.
    std::optional<Hint> hint(const Position& position, std::int32_t held, bool heldFromPool) const;

    SolverStats stats() const;
    // Forgets everything solved.
    void clear();

    struct Tables;

private:
    std::unique_ptr<Tables> tables_;
};

}  // namespace tiraluk
