// The record of one puzzle as it was played: its deal and the steps that
// changed the board (each drop, each move between pools, each flush with
// the stones its draw actually took), and how it ended. Written down from
// what the rules report (MoveListener), so it holds exactly what happened;
// replayed by the same rules, with a flush's recorded draw fed to them, so
// every position of the puzzle can be shown again as it was.
#pragma once

#include "engine/Game.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiraluk {

enum class PuzzleEnd : std::uint8_t { Cleared = 1, Lost = 2, GivenUp = 3 };

struct RecordedStep {
    enum class Kind : std::uint8_t { Drop = 1, Flush = 2 };
    Kind kind = Kind::Drop;
    // Drop: the place the stone left (a track's top 101..115, 201..206, or a
    // pool slot 11..33) and the pool slot it went to.
    int from = 0;
    int to = 0;
    // Flush: the pool slot whose stone the draw laid on short-track place
    // 1..6, in that order.
    std::array<int, ShortTrackLength> draw{};
    bool operator==(const RecordedStep&) const = default;
};

struct PuzzleRecord {
    // Beyond this many steps a puzzle is not recorded (moves between pools
    // can go on for ever; a file stays small).
    static constexpr std::size_t MaxSteps = 2000;

    std::uint64_t gameNumber = 0;
    std::uint32_t puzzleIndex = 0;
    std::int32_t difficulty = LevelEasy;
    OneBased<SymbolId, LongTrackLength> longTrack;
    OneBased<SymbolId, ShortTrackLength> shortTrack;
    PuzzleEnd end = PuzzleEnd::Lost;
    std::vector<RecordedStep> steps;
    bool operator==(const PuzzleRecord&) const = default;
};

// The positions of a record: the deal first, then the board after each step
// (nothing held, no box), as many as steps + 1. Empty when the record is not
// one the rules can play: a colour dealt other than three times, a step the
// rules refuse, a draw from an empty or repeated slot, a step after the
// puzzle was over, or an end the last position does not show.
std::vector<GameState> ReplayRecord(const PuzzleRecord& record);
inline bool IsPlayableRecord(const PuzzleRecord& record)
{
    return !ReplayRecord(record).empty();
}

// Writes down the puzzle being played from the rules' reports and keeps the
// last one that ended. The board model tells it every move, every command's
// settled state, and each step taken back or done again.
class PuzzleRecorder {
public:
    void moved(const Move& move, const GameState& now);
    // After every command: a lost round or a given-up last puzzle ends here.
    void settle(const GameState& now);
    // The last step was taken back, or done again.
    void undone();
    void redone();
    // A game continued from an earlier run: its puzzle's start is unknown,
    // so nothing is recorded until the next deal.
    void forgetOpen() { open_.reset(); }

    const std::optional<PuzzleRecord>& last() const { return last_; }
    // How many puzzles ended since this recorder began.
    std::uint64_t finished() const { return finished_; }
    void setLast(std::optional<PuzzleRecord> record) { last_ = std::move(record); }

private:
    void finish(PuzzleEnd end);

    std::optional<PuzzleRecord> open_;
    std::int32_t livesAtDeal_ = 0;
    std::vector<RecordedStep> redo_;
    int flushPlaces_ = 0;  // short-track places of the flush being reported
    std::optional<PuzzleRecord> last_;
    std::uint64_t finished_ = 0;
};

}  // namespace tiraluk
