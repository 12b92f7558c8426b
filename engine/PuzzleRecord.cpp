/*
 * Plays a recorded puzzle back through the rules, and writes such records down while a puzzle is
 * played. Replay puts the recorded deal into a Game, repeats each step as the clicks or button
 * press of a player, and gives up with an empty result as soon as the rules do not do what the
 * record says. Recording goes the other way: reported moves build the open record, and a clear, a
 * later deal or settle() can end it. The reports of one flush must reach the recorder one after
 * another, because a counter tells which short-track place each belongs to.
 */
#include "engine/PuzzleRecord.h"

#include <algorithm>
#include <deque>

namespace tiraluk {

namespace {

// One object fills both the sound and the highscore argument of the Game. It lets no score
// qualify, so a replay stays out of the table.
class Silent final : public Sounds, public HighscoreBook {
public:
    void play(Sound) override {}
    bool qualifies(std::int32_t) override { return false; }
    std::string nameAsStored(const std::string& name) override { return name; }
    int enter(std::int32_t, const std::string&) override { return 0; }
};

// Feeds a flush the recorded draw (pool, then slot, each from 0); anything
// else draws from the game's own streams, so a deal that follows a clear
// finishes as it always does.
class ScriptedDraw final : public Random {
public:
    std::uint64_t newGameNumber() override { return 1; }
    void startStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush) override
    {
        // Passed on even while a script is waiting, so that the ordinary streams are in place once
        // the script is used up.
        streams_.startStream(game, puzzle, flush);
    }
    int next(int n) override
    {
        // Scripted values ignore n; ReplayRecord checks their range before it queues them.
        if (script_.empty())
            return streams_.next(n);
        const int r = script_.front();
        script_.pop_front();
        return r;
    }
    std::deque<int> script_;

private:
    StreamRandom streams_;
};

class Seen final : public MoveListener {
public:
    explicit Seen(const Game& game) : game_(game) {}
    void moved(const Move& move) override
    {
        moves.push_back(move);
        // Copied at the moment of the clear, because the same command may go on to the next deal
        // and overwrite the board.
        if (move.kind == MoveKind::PuzzleCleared)
            cleared = game_.state;
    }
    std::vector<Move> moves;
    std::optional<GameState> cleared;

private:
    const Game& game_;
};

bool IsTrackTag(int tag)
{
    return (tag >= 101 && tag <= 100 + LongTrackLength) || (tag >= 201 && tag <= 200 + ShortTrackLength);
}

bool IsSlotTag(int tag)
{
    return tag / 10 >= 1 && tag / 10 <= PoolCount && tag % 10 >= 1 && tag % 10 <= SlotCount;
}

SymbolId StoneAt(const GameState& s, int slotTag)
{
    return s.Pools[slotTag / 10][slotTag % 10];
}

bool DealIsWhole(const PuzzleRecord& record)
{
    int count[ColourCount + 1] = {};
    auto add = [&](SymbolId c) {
        if (c < 1 || c > ColourCount)
            return false;
        // Only a surplus is refused. The tracks have 15 + 6 = 21 places, so with seven colours of
        // three stones no colour can then be short either.
        return ++count[c] <= StonesPerColour;
    };
    for (int i = 1; i <= LongTrackLength; ++i)
        if (!add(record.longTrack[i]))
            return false;
    for (int i = 1; i <= ShortTrackLength; ++i)
        if (!add(record.shortTrack[i]))
            return false;
    return true;
}

bool Lost(const GameState& s)
{
    return s.Pending == PendingStep::LostRound || s.Pending == PendingStep::LostGame;
}

}  // namespace

std::vector<GameState> ReplayRecord(const PuzzleRecord& record)
{
    if (record.difficulty < LevelHard || record.difficulty > LevelEasy || record.puzzleIndex < 1 ||
        record.steps.size() > PuzzleRecord::MaxSteps || !DealIsWhole(record))
        return {};
    Silent silent;
    ScriptedDraw random;
    Game game(silent, silent, random);
    Seen seen(game);
    game.setMoves(&seen);
    GameState& s = game.state;
    // The deal is written into the state instead of being drawn, so the tops and the empty pools
    // have to be set to match it.
    s.LongTrack = record.longTrack;
    s.ShortTrack = record.shortTrack;
    s.LongTrackTop = LongTrackLength;
    s.ShortTrackTop = ShortTrackLength;
    for (int p = 1; p <= PoolCount; ++p)
        for (int q = 1; q <= SlotCount; ++q)
            s.Pools[p][q] = NoStone;
    s.Running = true;
    s.Lives = 5;
    s.Held = NoStone;
    s.Difficulty = record.difficulty;
    s.GameNumber = record.gameNumber;
    s.PuzzleIndex = record.puzzleIndex;
    s.Kind = GameKind::Practice;

    std::vector<GameState> positions{s};
    for (const RecordedStep& step : record.steps) {
        if (seen.cleared || Lost(s))
            return {};
        seen.moves.clear();
        if (step.kind == RecordedStep::Kind::Drop) {
            if (!(IsTrackTag(step.from) || IsSlotTag(step.from)) || !IsSlotTag(step.to))
                return {};
            if (IsTrackTag(step.from))
                game.trackStoneClicked(step.from);
            else
                game.poolSlotClicked(step.from);
            // Held carries the tag of the picked stone; another value means that the rules refused
            // the pick.
            if (s.Held != step.from)
                return {};
            game.poolSlotClicked(step.to);
            // The drop need not be the last report, since a clear may follow it within the same
            // click, but a Pick at the end is refused.
            const bool dropped = !seen.moves.empty() && seen.moves.back().kind != MoveKind::Pick &&
                                 std::any_of(seen.moves.begin(), seen.moves.end(), [&](const Move& m) {
                                     return m.kind == MoveKind::Drop && m.from == step.from && m.to == step.to;
                                 });
            if (!dropped)
                return {};
        } else if (step.kind == RecordedStep::Kind::Flush) {
            // The draw takes six different stones from the pools.
            for (std::size_t i = 0; i < step.draw.size(); ++i) {
                if (!IsSlotTag(step.draw[i]) || StoneAt(s, step.draw[i]) == NoStone)
                    return {};
                for (std::size_t k = 0; k < i; ++k)
                    if (step.draw[k] == step.draw[i])
                        return {};
            }
            random.script_.clear();
            for (const int tag : step.draw) {
                // Slot 23 is queued as 1, then 2.
                random.script_.push_back(tag / 10 - 1);
                random.script_.push_back(tag % 10 - 1);
            }
            const std::uint32_t before = s.FlushIndex;
            game.flushPressed();
            // An accepted flush raises FlushIndex by one and uses up all twelve queued values, two
            // for each of six stones.
            const bool flushed = s.FlushIndex == before + 1 && random.script_.empty();
            random.script_.clear();
            if (!flushed)
                return {};
        } else {
            return {};
        }
        positions.push_back(seen.cleared ? *seen.cleared : s);
    }
    // A board neither cleared nor lost counts as given up, so a record that stops early passes
    // only with that end.
    const PuzzleEnd shown = seen.cleared ? PuzzleEnd::Cleared : Lost(s) ? PuzzleEnd::Lost : PuzzleEnd::GivenUp;
    if (shown != record.end)
        return {};
    return positions;
}

void PuzzleRecorder::moved(const Move& move, const GameState& now)
{
    // Another kind of move restarts the count, so a flush reported in part cannot shift the places
    // of the next one.
    if (move.kind != MoveKind::Flushed)
        flushPlaces_ = 0;
    switch (move.kind) {
    case MoveKind::Dealt:
        // The next puzzle of the same game with fewer lives means that the open one was given up:
        // say puzzle 3 dealt at 4 lives, then puzzle 4 at 3. Otherwise the open record is replaced
        // without being kept.
        if (open_ && now.GameNumber == open_->gameNumber && now.PuzzleIndex == open_->puzzleIndex + 1 &&
            now.Lives < livesAtDeal_)
            finish(PuzzleEnd::GivenUp);
        open_ = PuzzleRecord{};
        open_->gameNumber = now.GameNumber;
        open_->puzzleIndex = now.PuzzleIndex;
        open_->difficulty = now.Difficulty;
        open_->longTrack = now.LongTrack;
        open_->shortTrack = now.ShortTrack;
        livesAtDeal_ = now.Lives;
        redo_.clear();
        return;
    case MoveKind::Drop:
        if (!open_)
            return;
        open_->steps.push_back(RecordedStep{RecordedStep::Kind::Drop, move.from, move.to, {}});
        redo_.clear();
        break;
    case MoveKind::Flushed:
        if (!open_)
            return;
        // The first report of a flush adds the step and the other five fill its draw. After the
        // sixth the count wraps from 5 to 0, ready for a new step.
        if (flushPlaces_ == 0) {
            open_->steps.push_back(RecordedStep{RecordedStep::Kind::Flush, 0, 0, {}});
            redo_.clear();
        }
        open_->steps.back().draw[static_cast<std::size_t>(flushPlaces_)] = move.from;
        flushPlaces_ = (flushPlaces_ + 1) % ShortTrackLength;
        break;
    case MoveKind::PuzzleCleared:
        if (open_)
            finish(PuzzleEnd::Cleared);
        return;
    default: return;
    }
    // Both cases that get here have checked open_. Step 2001 discards the record, and later moves
    // are ignored until the next deal.
    if (open_->steps.size() > PuzzleRecord::MaxSteps)
        open_.reset();
}

void PuzzleRecorder::settle(const GameState& now)
{
    // The same puzzle with a life gone has ended without a new deal to show it.
    if (open_ && now.GameNumber == open_->gameNumber && now.PuzzleIndex == open_->puzzleIndex &&
        now.Lives < livesAtDeal_)
        finish(FullPools(now) >= now.Difficulty ? PuzzleEnd::Lost : PuzzleEnd::GivenUp);
}

void PuzzleRecorder::undone()
{
    if (!open_ || open_->steps.empty())
        return;
    // A flush moves over whole, with its draw, so redone() brings back the same stones.
    redo_.push_back(open_->steps.back());
    open_->steps.pop_back();
}

void PuzzleRecorder::redone()
{
    if (!open_ || redo_.empty())
        return;
    open_->steps.push_back(redo_.back());
    redo_.pop_back();
}

void PuzzleRecorder::finish(PuzzleEnd end)
{
    open_->end = end;
    // Callers make sure that open_ holds a record. A moved-from optional still counts as filled,
    // hence the reset below.
    last_ = std::move(open_);
    open_.reset();
    redo_.clear();
    ++finished_;
}

}  // namespace tiraluk
