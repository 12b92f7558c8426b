// What the statistics window shows, as texts in the player's language: the
// columns' level names, each row's name and figures, the two lists of
// results, and the window's own captions. Both windows only lay it out.
#pragma once

#include "engine/GameNumbers.h"
#include "keep/GameResults.h"
#include "keep/Statistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tiraluk::keep {

// The level tags in the window's column order: Leicht, Mittel, Schwer.
inline constexpr std::array<int, 3> StatisticsLevels{LevelEasy, LevelMedium, LevelHard};

// The rows, top to bottom.
enum class StatisticsRow { GamesPlayed, PuzzlesSolved, RoundsLost, BestScore, AverageScore, LongestRun, TimePlayed };
inline constexpr int StatisticsRowCount = 7;

// A list's line in place of no results.
inline constexpr const char* NoResults = "–";

struct FigureRow {
    std::string name;
    std::array<std::string, 3> figures;  // in StatisticsLevels' order
};

struct ResultLine {
    std::string text;
    std::string day;    // a daily result's "YYYY-MM-DD"; empty otherwise
    std::string share;  // the line to copy; empty: nothing to copy here
    bool none = false;  // the NoResults line of an empty list
};

struct StatisticsView {
    std::string title;  // the window's and the heading's
    std::array<std::string, 3> levels;
    std::array<FigureRow, StatisticsRowCount> rows;
    std::string dailyHeading;
    std::vector<ResultLine> daily;  // newest first; one NoResults line when none
    std::string chosenHeading;
    std::vector<ResultLine> chosen;  // best first; one NoResults line when none
    std::string copyCaption;         // offered only while canCopy()
    std::string resetCaption;
    std::string resetQuestion;

    // Whether some daily line has something to copy.
    bool canCopy() const;
};

// The figures alone, for a window that shows them again after a reset.
std::array<FigureRow, StatisticsRowCount> StatisticsRows(const Statistics& statistics);
// The two lists as of `today`.
void FillResults(StatisticsView& view, const GameResults& results, Date today);
StatisticsView MakeStatisticsView(const Statistics& statistics, const GameResults& results, Date today);

// A level's name in the player's language; tags outside 1..3 have none.
std::string StatisticsLevelName(int tag);
// Time played, "h:mm:ss" (hours not bounded).
std::string PlayTime(std::uint64_t ms);

}  // namespace tiraluk::keep
