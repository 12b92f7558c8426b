#include "keep/Statistics.h"

#include <algorithm>
#include <array>

namespace tiraluk::keep {

namespace {

constexpr std::string_view Mark = "TLST";
// Version 2 counts the games with undo; figures without any are written as
// version 1, which programs from before undo read as well.
constexpr std::uint16_t Version = 2;
constexpr std::uint16_t VersionWithoutHelp = 1;
constexpr std::array<int, 3> LevelOrder{LevelEasy, LevelMedium, LevelHard};

}  // namespace

std::int64_t LevelStatistics::averageScore() const
{
    if (gamesPlayed == 0)
        return 0;
    return static_cast<std::int64_t>((scoreSum + gamesPlayed / 2) / gamesPlayed);
}

bool AnyGameEnded(const Statistics& statistics)
{
    for (const int tag : LevelOrder)
        if (statistics[tag].gamesPlayed > 0)
            return true;
    return false;
}

std::string EncodeStatistics(const Statistics& statistics)
{
    bool helped = false;
    for (const int tag : LevelOrder)
        helped = helped || statistics[tag].assistedGames > 0 || statistics[tag].assistedUndos > 0;
    ByteWriter out(Mark, helped ? Version : VersionWithoutHelp);
    for (const int tag : LevelOrder) {
        const LevelStatistics& l = statistics[tag];
        out.u32(l.gamesPlayed);
        out.u32(l.puzzlesSolved);
        out.u32(l.roundsLost);
        out.i32(l.bestScore);
        out.u64(l.scoreSum);
        out.u32(l.longestRun);
        out.u64(l.msPlayed);
    }
    for (const int tag : LevelOrder) {
        if (!helped)
            break;
        out.u32(statistics[tag].assistedGames);
        out.u64(statistics[tag].assistedUndos);
    }
    return out.finish();
}

StatisticsRead DecodeStatistics(std::string_view bytes)
{
    ByteReader in(bytes, Mark, Version);
    if (in.fault() != ReadFault::None)
        return {in.fault(), {}};
    Statistics statistics;
    for (const int tag : LevelOrder) {
        LevelStatistics& l = statistics[tag];
        l.gamesPlayed = in.u32();
        l.puzzlesSolved = in.u32();
        l.roundsLost = in.u32();
        l.bestScore = in.i32();
        l.scoreSum = in.u64();
        l.longestRun = in.u32();
        l.msPlayed = in.u64();
        // The best of the ended games is one of them, so within their sum;
        // no games, no scores; a run is made of solved puzzles.
        in.require(l.bestScore >= 0 && static_cast<std::uint64_t>(l.bestScore) <= l.scoreSum);
        in.require(l.gamesPlayed > 0 || l.scoreSum == 0);
        in.require(l.longestRun <= l.puzzlesSolved);
    }
    if (in.version() >= 2) {
        for (const int tag : LevelOrder) {
            LevelStatistics& l = statistics[tag];
            l.assistedGames = in.u32();
            l.assistedUndos = in.u64();
            // Every game with undo took at least one step back.
            in.require(l.assistedUndos >= l.assistedGames && (l.assistedGames > 0 || l.assistedUndos == 0));
        }
    }
    if (!in.ok())
        return {ReadFault::Damaged, {}};
    return {ReadFault::None, statistics};
}

LevelStatistics* StatisticsTally::level(int difficulty)
{
    if (difficulty < LevelHard || difficulty > LevelEasy)
        return nullptr;
    return &statistics[difficulty];
}

void StatisticsTally::puzzleSolved(int difficulty)
{
    currentRun += 1;
    if (LevelStatistics* l = level(difficulty)) {
        l->puzzlesSolved += 1;
        l->longestRun = std::max(l->longestRun, currentRun);
    }
}

void StatisticsTally::roundLost(int difficulty)
{
    currentRun = 0;
    if (LevelStatistics* l = level(difficulty))
        l->roundsLost += 1;
}

void StatisticsTally::gameEnded(const GameState& ended)
{
    currentRun = 0;
    results.addEnded(ended);
    LevelStatistics* l = level(ended.Difficulty);
    if (l && ended.UndoCount > 0) {
        l->assistedGames += 1;
        l->assistedUndos += ended.UndoCount;
    } else if (l) {
        l->gamesPlayed += 1;
        const std::int32_t score = std::max<std::int32_t>(ended.Points, 0);
        l->scoreSum += static_cast<std::uint64_t>(score);
        l->bestScore = std::max(l->bestScore, score);
    }
}

void StatisticsTally::addPlayTime(int difficulty, std::uint64_t ms)
{
    if (LevelStatistics* l = level(difficulty))
        l->msPlayed += ms;
}

}  // namespace tiraluk::keep
