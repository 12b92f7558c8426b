#include "board/PracticeFollower.h"

#include "board/PracticeHints.h"

namespace tiraluk {

SolverOrder PracticeFollower::follow(const GameState& state, const Position& position)
{
    practice_ = state.Running && state.Kind == GameKind::Practice;
    if (!practice_) {
        playable_ = solving_ = hintWaiting_ = false;
        puzzle_.reset();
        solverPuzzle_.reset();
        if (!holding_)
            return SolverOrder::None;
        holding_ = false;
        return SolverOrder::Drop;
    }
    playable_ = IsPlayable(position);
    if (!playable_) {
        // Between puzzles: no chance and no hint; a solve that runs goes on.
        hintWaiting_ = false;
        puzzle_.reset();
        return SolverOrder::None;
    }
    const PuzzleKey key{state.GameNumber, state.PuzzleIndex, state.Difficulty};
    puzzle_ = key;
    if (failed_ == key)
        return SolverOrder::None;
    // One solve covers every position its puzzle's play can reach.
    if (solverPuzzle_ == key)
        return SolverOrder::Ask;
    solverPuzzle_ = key;
    solving_ = true;
    holding_ = true;
    return SolverOrder::Solve;
}

void PracticeFollower::solveEnded(bool failed)
{
    solving_ = false;
    if (!failed)
        return;
    failed_ = solverPuzzle_;
    solverPuzzle_.reset();
    hintWaiting_ = false;
}

bool PracticeFollower::askHint(bool answered)
{
    if (!practice_ || !puzzle_)
        return false;
    if (answered && !solving_)
        return true;
    if (failed_ != puzzle_)
        hintWaiting_ = true;
    return false;
}

bool PracticeFollower::answerCame()
{
    const bool due = hintWaiting_ && !solving_;
    if (due)
        hintWaiting_ = false;
    return due;
}

std::string PracticeFollower::chanceTitle(const std::optional<ChanceBounds>& chance) const
{
    if (!practice_ || !playable_ || !puzzle_)
        return {};
    if (solving_ && solverPuzzle_ == puzzle_)
        return ChanceText(std::nullopt);
    return chance ? ChanceText(chance) : std::string();
}

}  // namespace tiraluk
