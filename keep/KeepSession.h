// The keep session: what both front ends decide alike about the kept game,
// the statistics and the results -- which of them changed since the store
// last took them, their bytes to write, the day's game and whether it is a
// replay, and what the player is told of a kept part or step that cannot be
// read, is newer, or cannot be written. The front ends only read and write
// the store (the desktop's files, the page's storage) and show the texts.
#pragma once

#include "engine/Game.h"
#include "engine/GameNumbers.h"
#include "keep/GameResults.h"
#include "keep/KeptGame.h"
#include "keep/ReviewRecord.h"
#include "keep/Statistics.h"

#include <optional>
#include <string>
#include <string_view>

namespace tiraluk::keep {

// The parts kept; the page numbers them so (bit 1 << part in a PartSet).
// Review: the last finished puzzle's record, for "Rückblick"; it tells no
// story with the others, so it is written on its own, never in their step.
enum class KeptPart { Game, Statistics, Results, Review };
inline constexpr KeptPart KeptParts[] = {KeptPart::Game, KeptPart::Statistics, KeptPart::Results, KeptPart::Review};

using PartSet = unsigned;
constexpr PartSet PartBit(KeptPart part)
{
    return 1u << static_cast<unsigned>(part);
}

// What the day's game chooser does with a day.
enum class DailyOutcome { Start, NoGame, Future };
struct DailyChoice {
    DailyOutcome outcome = DailyOutcome::NoGame;
    GameStart start;  // for Start
};

class KeepSession {
public:
    // Counts what the game's events tell; its figures are what is kept.
    StatisticsTally tally;

    // From here on this program keeps what changes (it owns the store and
    // has read it). Before that, and for ever in a program that does not
    // own the store, nothing changes for the store.
    void begin() { keeping_ = true; }
    bool keeping() const { return keeping_; }

    // A part read from the store: it holds that now.
    void gameRead(const KeptGame& game);
    void statisticsRead(const Statistics& statistics);
    void resultsRead(const GameResults& results);
    void reviewRead(const PuzzleRecord& record);

    // After every command of the board model, with its last finished
    // puzzle (BoardModel::lastPuzzle()).
    void commandDone(const GameState& state, const std::optional<PuzzleRecord>& lastPuzzle);

    // The parts that differ from what the store holds; the game goes with
    // the steps it can take back and redo (BoardModel::steps()). Time played alone
    // is no change: it changes with every tick of the clock and goes with
    // the next count, or when forced.
    PartSet changes(const GameState& state, const StepHistory& history = {}) const;
    // The part's bytes as they are now; the store counts as holding them
    // from here on. Empty for the game when none runs: the kept one goes.
    std::string take(KeptPart part, const GameState& state, const StepHistory& history = {});

    // The day's game of `day`, today being `today`: a day after today has
    // none; a day whose game was started before is a replay, and so is
    // every day's game of a program that keeps nothing (it cannot tell a
    // first start, and counts nothing either).
    DailyChoice dailyGame(Date day, Date today) const;

private:
    KeptGame now(const GameState& state, const StepHistory& history) const;

    bool keeping_ = false;
    // What the store holds, as far as this program wrote or read it.
    std::optional<KeptGame> game_;
    Statistics statistics_;
    GameResults results_;
    std::optional<PuzzleRecord> lastPuzzle_;  // the board model's
    std::optional<PuzzleRecord> review_;      // what the store holds
};

// What the player is told, in the player's language. `aside`: the name the
// unreadable thing was moved to; `ioCode`: an IoError code.
std::string UnreadableText(KeptPart part, std::string_view aside);
std::string NewerText(KeptPart part);
std::string StepNewerText();
std::string StepUnreadableText(std::string_view aside);
std::string StepUnfinishedText(int ioCode);
std::string WriteFailedText(int ioCode);

}  // namespace tiraluk::keep
