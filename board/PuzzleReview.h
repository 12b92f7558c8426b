// The review of a finished puzzle: its record replayed, and for every move
// the chance of clearing the puzzle under the best play before it, the
// chance of the move chosen (a flush: over all the draws it could have
// made) and the chance after it (a flush: after the draw it actually
// made). A move's cost is the chance before minus the chance of the move
// chosen; what a flush's actual draw added or took away is luck, kept
// apart from the cost. The turning point is the move of the greatest cost,
// with the solver's hint at the position before it. Chances are the
// solver's lower bounds, exact to 1e-6.
#pragma once

#include "engine/PuzzleRecord.h"
#include "engine/Solver.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tiraluk {

struct ReviewedMove {
    RecordedStep step;
    SymbolId colour = NoStone;  // a drop's stone
    double before = 0;          // best play, before the move
    double chosen = 0;          // of the move chosen
    double after = 0;           // of the position it left
    double cost() const { return before - chosen; }
    double luck() const { return after - chosen; }  // 0 but for a flush
};

// The move the solver would have made instead: a stone from `from` (a track
// top or a pool slot) into pool slot `to`, or the flush.
struct BetterMove {
    bool flush = false;
    int from = 0;
    int to = 0;
    SymbolId colour = NoStone;
};

struct PuzzleReview {
    PuzzleEnd end = PuzzleEnd::Lost;
    std::vector<GameState> positions;  // the deal, then after each move
    std::vector<ReviewedMove> moves;
    double dealChance = 0;
    std::optional<std::size_t> turningPoint;  // index into moves
    std::optional<BetterMove> better;         // at the turning point
    // A cleared puzzle: the move after which its chance was lowest, when it
    // was ever below certain.
    std::optional<std::size_t> narrowest;
};

// Costs and luck below this are no cost and no luck: the solver's bounds.
inline constexpr double ReviewEpsilon = 1e-5;

// Empty when the record does not replay, or the solve was cancelled.
// `solver` is solved from the record's deal (cheap if it already was).
std::optional<PuzzleReview> ReviewPuzzle(const PuzzleRecord& record, Solver& solver,
                                         const std::atomic<bool>* cancel = nullptr);

// From the moves' chances: the turning point (the move of the greatest
// cost) and a cleared puzzle's narrowest escape (its lowest chance after a
// move, if ever below certain). A flush's luck counts for neither.
void MarkTurningPoint(PuzzleReview& review);

// The review's sentence in the player's language: the turning point and the
// move that would have kept the chance, or that the deal could not be
// cleared, or a cleared puzzle's narrowest escape.
std::string ReviewSentence(const PuzzleReview& review);
// The stone at a track place (101..115, 201..206) or a pool slot (11..33).
SymbolId StoneAtPlace(const GameState& state, int tag);

// One move as a player names it: "der oberste Stein der langen Bahn (gelb)
// in Kreis 2", or "der Rückholknopf".
std::string MoveText(const RecordedStep& step, SymbolId colour);
// A flush's luck, apart from the cost: empty for no luck.
std::string LuckText(const PuzzleReview& review, std::size_t move);

// A review as bytes, to carry it from the thread or worker that solved it
// to the board's: everything but the positions and the steps, which the
// record gives again. Little-endian: "TLRA", u8 version 1, u8 end, f64 deal
// chance, u32 moves, per move i8 colour and f64 before, chosen, after; u32
// turning point + 1 (0: none), u8 better (0 none, 1 a stone, 2 the flush),
// u8 from, u8 to, i8 colour; u32 narrowest + 1 (0: none).
std::vector<std::uint8_t> EncodeReview(const PuzzleReview& review);
// Empty unless the bytes are a whole review of this record: as many moves
// as its steps, chances within 0..1, indices within the moves.
std::optional<PuzzleReview> DecodeReview(std::span<const std::uint8_t> bytes, const PuzzleRecord& record);

}  // namespace tiraluk
