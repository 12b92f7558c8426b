#include "keep/KeptGame.h"

namespace tiraluk::keep {

namespace {

constexpr std::string_view Mark = "TLKG";
constexpr std::uint16_t Version = 1;
constexpr std::size_t PendingNameMax = 4 * 255;  // 255 characters of UTF-8
constexpr std::int32_t MaxLives = 5;

std::uint8_t stoneByte(SymbolId stone)
{
    return stone == NoStone ? 0 : static_cast<std::uint8_t>(stone);
}

bool isColour(int v)
{
    return v >= 1 && v <= ColourCount;
}

// 0 is an empty place; a value no stone has is damage.
SymbolId readStone(ByteReader& in, bool mayBeEmpty)
{
    const int v = in.u8();
    in.require(isColour(v) || (mayBeEmpty && v == 0));
    return v == 0 ? NoStone : v;
}

bool livesFitBox(const GameState& s)
{
    const bool gameLost = s.Pending == PendingStep::LostGame || s.Pending == PendingStep::HighscoreName ||
                          s.Pending == PendingStep::HighscoreConfirm;
    return gameLost ? s.Lives == 0 : s.Lives >= 1 && s.Lives <= MaxLives;
}

// Every colour not solved lies on the board exactly three times, a solved
// one nowhere, and at least one colour is still to solve (a solved puzzle is
// dealt anew at once).
bool stonesComplete(const GameState& s)
{
    OneBased<int, ColourCount> count;
    auto add = [&](SymbolId stone) {
        if (stone != NoStone)
            count[stone] += 1;
    };
    for (int n = 1; n <= LongTrackLength; ++n)
        add(s.LongTrack[n]);
    for (int n = 1; n <= ShortTrackLength; ++n)
        add(s.ShortTrack[n]);
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            add(s.Pools[i][j]);
    int solved = 0;
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        solved += s.ColourSolved[k] ? 1 : 0;
        if (count[k] != (s.ColourSolved[k] ? 0 : StonesPerColour))
            return false;
    }
    return solved < ColourCount;
}

GameKind readKind(ByteReader& in)
{
    const int v = in.u8();
    in.require(v <= static_cast<int>(GameKind::Practice));
    return v <= static_cast<int>(GameKind::Practice) ? static_cast<GameKind>(v) : GameKind::Plain;
}

bool readFlag(ByteReader& in)
{
    const int v = in.u8();
    in.require(v <= 1);
    return v == 1;
}

// The number lies in its kind's space; a day's game is its date's.
bool numberFits(GameKind kind, std::uint64_t number, std::int32_t date)
{
    switch (kind) {
    case GameKind::Plain:
    case GameKind::Chosen: return number >= 1 && number <= MaxGameNumber && date == 0;
    case GameKind::Daily: {
        const auto day = DateOfKey(date);
        return day && DailyGameNumber(*day) == number;
    }
    case GameKind::Practice: return number > PracticeSpace && number <= PracticeSpace + MaxGameNumber && date == 0;
    }
    return false;
}

}  // namespace

GameState AsKept(GameState state)
{
    state.Held = NoStone;
    state.HeldFromPool = false;
    // The bytes do not hold the button; a continued game derives it.
    state.FlushButtonShown = ContinuedFlushButtonShown(state);
    state.ShowInfoOnActivate = false;
    return state;
}

std::string EncodeKeptGame(const KeptGame& game)
{
    const GameState& s = game.state;
    if (!s.Running)
        return {};
    ByteWriter out(Mark, Version);
    out.u64(s.GameNumber);
    out.u32(s.PuzzleIndex);
    out.u32(s.FlushIndex);
    out.u8(static_cast<std::uint8_t>(s.Difficulty));
    out.i32(s.Points);
    out.i32(s.Lives);
    for (int d = 1; d <= DealSize; ++d)
        out.u8(stoneByte(s.Deal[d]));
    for (int n = 1; n <= LongTrackLength; ++n)
        out.u8(stoneByte(s.LongTrack[n]));
    out.u8(static_cast<std::uint8_t>(s.LongTrackTop));
    for (int n = 1; n <= ShortTrackLength; ++n)
        out.u8(stoneByte(s.ShortTrack[n]));
    out.u8(static_cast<std::uint8_t>(s.ShortTrackTop));
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            out.u8(stoneByte(s.Pools[i][j]));
    for (SymbolId k = 1; k <= ColourCount; ++k)
        out.u8(s.ColourSolved[k] ? 1 : 0);
    out.u8(static_cast<std::uint8_t>(s.Pending));
    out.u8(static_cast<std::uint8_t>(s.PendingLevel));
    out.text(s.PendingName);
    out.u32(game.currentRun);
    out.u8(static_cast<std::uint8_t>(s.Kind));
    out.i32(s.DailyDate);
    out.u8(s.Replay ? 1 : 0);
    out.u32(s.PuzzlesSolved);
    out.u8(static_cast<std::uint8_t>(s.PendingStart.kind));
    out.u64(s.PendingStart.number);
    out.i32(s.PendingStart.date);
    out.u8(s.PendingStart.replay ? 1 : 0);
    return out.finish();
}

KeptGameRead DecodeKeptGame(std::string_view bytes)
{
    ByteReader in(bytes, Mark, Version);
    if (in.fault() != ReadFault::None)
        return {in.fault(), {}};

    KeptGame game;
    GameState& s = game.state;
    s.Running = true;
    s.Held = NoStone;
    s.GameNumber = in.u64();
    in.require(s.GameNumber != 0);
    s.PuzzleIndex = in.u32();
    in.require(s.PuzzleIndex >= 1);
    s.FlushIndex = in.u32();
    s.Difficulty = in.u8();
    in.require(s.Difficulty >= LevelHard && s.Difficulty <= LevelEasy);
    s.Points = in.i32();
    in.require(s.Points >= 0);
    s.Lives = in.i32();
    for (int d = 1; d <= DealSize; ++d)
        s.Deal[d] = readStone(in, false);
    for (int n = 1; n <= LongTrackLength; ++n)
        s.LongTrack[n] = readStone(in, true);
    s.LongTrackTop = in.u8();
    in.require(s.LongTrackTop <= LongTrackLength);
    for (int n = 1; n <= ShortTrackLength; ++n)
        s.ShortTrack[n] = readStone(in, true);
    s.ShortTrackTop = in.u8();
    in.require(s.ShortTrackTop <= ShortTrackLength);
    // A track is a stack: taken up to its top, empty above.
    for (int n = 1; n <= LongTrackLength; ++n)
        in.require((s.LongTrack[n] != NoStone) == (n <= s.LongTrackTop));
    for (int n = 1; n <= ShortTrackLength; ++n)
        in.require((s.ShortTrack[n] != NoStone) == (n <= s.ShortTrackTop));
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            s.Pools[i][j] = readStone(in, true);
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        const int v = in.u8();
        in.require(v <= 1);
        s.ColourSolved[k] = v == 1;
    }
    const int pending = in.u8();
    in.require(pending <= static_cast<int>(PendingStep::HighscoreConfirm));
    s.Pending = static_cast<PendingStep>(pending);
    s.PendingLevel = in.u8();
    in.require(s.Pending == PendingStep::ConfirmLevel ? s.PendingLevel >= LevelHard && s.PendingLevel <= LevelEasy
                                                      : s.PendingLevel == 0);
    s.PendingName = in.text(PendingNameMax);
    in.require(s.Pending == PendingStep::HighscoreConfirm || s.PendingName.empty());
    game.currentRun = in.u32();
    in.require(game.currentRun < s.PuzzleIndex);
    s.Kind = readKind(in);
    s.DailyDate = in.i32();
    s.Replay = readFlag(in);
    in.require(numberFits(s.Kind, s.GameNumber, s.DailyDate));
    in.require(s.Kind == GameKind::Daily || !s.Replay);
    s.PuzzlesSolved = in.u32();
    in.require(s.PuzzlesSolved < s.PuzzleIndex);
    s.PendingStart.kind = readKind(in);
    s.PendingStart.number = in.u64();
    s.PendingStart.date = in.i32();
    s.PendingStart.replay = readFlag(in);
    // Only the question before a new game holds the game to start.
    if (s.Pending == PendingStep::ConfirmNewGame) {
        const GameStart& p = s.PendingStart;
        in.require((p.kind == GameKind::Plain && p.number == 0 && p.date == 0) || numberFits(p.kind, p.number, p.date));
        in.require(p.kind == GameKind::Daily || !p.replay);
    } else {
        in.require(s.PendingStart == GameStart{});
    }

    if (!in.ok())
        return {ReadFault::Damaged, {}};
    if (!livesFitBox(s) || !stonesComplete(s))
        return {ReadFault::Damaged, {}};
    s.FlushButtonShown = ContinuedFlushButtonShown(s);
    return {ReadFault::None, game};
}

}  // namespace tiraluk::keep
