// Which puzzle of a practice game the solver follows, and what that means
// for the front end's solver (the desktop's thread, the page's worker),
// "Tipp" and the title. The front end owns the solving; this decides when a
// solve starts or is dropped, whether a hint waits, and the chance's text.
#pragma once

#include "engine/Game.h"
#include "engine/Solver.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiraluk {

// Which puzzle a position belongs to: a game's deal on a level.
struct PuzzleKey {
    std::uint64_t game = 0;
    std::uint32_t puzzle = 0;
    std::int32_t difficulty = 0;
    bool operator==(const PuzzleKey&) const = default;
};

// What the solver is told after a command.
enum class SolverOrder {
    None,   // nothing: no practice game, between puzzles, or a puzzle whose solve failed
    Ask,    // a position of the puzzle solved or being solved: its answer is asked for
    Solve,  // another puzzle: a solve that runs ends, this one's starts from the position
    Drop,   // the practice game is over: the solve ends and what the solver holds goes
};

class PracticeFollower {
public:
    // After every command: where the game stands.
    SolverOrder follow(const GameState& state, const Position& position);
    // The solve the last Solve started has ended; failed: it left no tables
    // (out of memory, the solver not loaded), and its puzzle is not tried again.
    void solveEnded(bool failed);

    bool practice() const { return practice_; }  // a practice game runs: "Tipp" is offered
    bool solving() const { return solving_; }
    const std::optional<PuzzleKey>& puzzle() const { return puzzle_; }  // of a playable position

    // "Tipp", `answered`: the solver's answer for this position is at hand.
    // True: show the hint now; else it waits for the answer (in a practice game).
    bool askHint(bool answered);
    // The answer for the position came: whether a hint waits for it (it waits no longer).
    bool answerCame();

    // What the title adds after the game's kind: the chance, that it is being
    // worked out, or nothing. `chance`: the solver's answer at hand, if any.
    std::string chanceTitle(const std::optional<ChanceBounds>& chance) const;

private:
    bool practice_ = false;
    bool playable_ = false;
    bool solving_ = false;
    bool holding_ = false;  // the solver may hold something since the last Drop
    bool hintWaiting_ = false;
    std::optional<PuzzleKey> puzzle_;
    std::optional<PuzzleKey> solverPuzzle_;  // solved or being solved
    std::optional<PuzzleKey> failed_;
};

}  // namespace tiraluk
