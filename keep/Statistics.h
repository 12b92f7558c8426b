// The player's statistics per level, as bytes in memory, and the tally that
// counts them from the game's events.
//
// Layout (ByteFormat.h), version 1, after "TLST" and the version: for the
// levels Leicht, Mittel, Schwer in that order:
//   u32 games played, u32 puzzles solved, u32 rounds lost,
//   i32 best final score, u64 sum of final scores, u32 longest run,
//   u64 milliseconds played
// Version 2 adds, for the same levels in the same order:
//   u32 games played with undo, u64 steps taken back in them
// Figures without a game with undo are written as version 1, as before.
#pragma once

#include "engine/Game.h"
#include "keep/ByteFormat.h"
#include "keep/GameResults.h"

#include <string>
#include <string_view>

namespace tiraluk::keep {

struct LevelStatistics {
    std::uint32_t gamesPlayed = 0;  // games ended at this level without undo
    std::uint32_t puzzlesSolved = 0;
    std::uint32_t roundsLost = 0;     // lives lost: rounds lost and puzzles given up
    std::int32_t bestScore = 0;       // of the games without undo; 0 before the first
    std::uint64_t scoreSum = 0;       // of the games without undo, for the average
    std::uint32_t longestRun = 0;     // puzzles solved in a row in one game, no round lost between
    std::uint64_t msPlayed = 0;       // a game running and its window active
    std::uint32_t assistedGames = 0;  // games ended at this level with undo, counted apart
    std::uint64_t assistedUndos = 0;  // the steps taken back in them
    bool operator==(const LevelStatistics&) const = default;

    // The average final score, rounded to the nearest point; 0 before the first game.
    std::int64_t averageScore() const;
};

// Indexed by the level's tag (Difficulty): 3 Leicht, 2 Mittel, 1 Schwer.
using Statistics = OneBased<LevelStatistics, 3>;

// Whether the statistics show a game ended at any level.
bool AnyGameEnded(const Statistics& statistics);

std::string EncodeStatistics(const Statistics& statistics);

struct StatisticsRead {
    ReadFault fault = ReadFault::None;
    Statistics statistics;  // when fault is None
};
StatisticsRead DecodeStatistics(std::string_view bytes);

// Counts what the game tells. The run of the game being played is part of
// that game and is kept with it (KeptGame::currentRun).
class StatisticsTally final : public GameEvents {
public:
    Statistics statistics;
    std::uint32_t currentRun = 0;
    GameResults results;  // of chosen and daily games

    void puzzleSolved(int difficulty) override;
    void roundLost(int difficulty) override;
    void gameEnded(const GameState& ended) override;
    // Time played at a level; levels outside 1..3 are not counted.
    void addPlayTime(int difficulty, std::uint64_t ms);

private:
    LevelStatistics* level(int difficulty);
};

}  // namespace tiraluk::keep
