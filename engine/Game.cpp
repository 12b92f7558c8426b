#include "engine/Game.h"

namespace tiraluk {

namespace {

constexpr const char* SwitchName = "switch";
constexpr const char* PointsPanel = "ppunkte";
constexpr const char* LivesPanel = "pleben";
constexpr const char* CentreCounter = "Label3";
constexpr std::int32_t StartLives = 5;

constexpr const char* AbortGameQuestion = "Möchten Sie das aktuelle Spiel wirklich abbrechen?";
constexpr const char* GiveUpQuestion = "Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.\nFortfahren?";
constexpr const char* LevelQuestion =
    "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein "
    "neues begonnen.\nFortfahren?";

// Track tags are 100 * track + place; pool tags are 10 * pool + slot.
constexpr int LongTrackId = 1;
constexpr int ShortTrackId = 2;

struct TrackPlace {
    int track;  // LongTrackId or ShortTrackId
    int place;
};
constexpr TrackPlace TrackPlaceOfTag(int tag)
{
    return {tag / 100, tag % 100};
}

struct PoolSlot {
    int pool;
    int slot;
};
constexpr PoolSlot PoolSlotOfTag(int tag)
{
    return {tag / 10, tag % 10};
}

std::string TrackPlaceName(int track, int place)
{
    return track == LongTrackId ? LongTrackName(place) : ShortTrackName(place);
}

}  // namespace

std::string LongTrackName(int place)
{
    return "b" + std::to_string(place);
}
std::string ShortTrackName(int place)
{
    return "s" + std::to_string(place);
}
std::string SlotName(int pool, int slot)
{
    return "p" + std::to_string(10 * pool + slot);
}
std::string SolvedName(SymbolId colour)
{
    return "z" + std::to_string(colour);
}

Game::Game(BoardView& view, Dialogs& dialogs, Sounds& sounds, HighscoreEntry& highscore, Random& random)
    : view_(view), dialogs_(dialogs), sounds_(sounds), highscore_(highscore), random_(random)
{}

std::int32_t Game::PuzzleBonus(int difficulty)
{
    switch (difficulty) {
    case LevelHard: return 5700;
    case LevelMedium: return 3350;
    case LevelEasy: return 1175;
    default: return 0;
    }
}

std::int32_t Game::PerColourOnLoss(int difficulty)
{
    switch (difficulty) {
    case LevelHard: return 100;
    case LevelMedium: return 50;
    case LevelEasy: return 25;
    default: return 0;
    }
}

void Game::InitialValues()
{
    state.Held = NoStone;
    state.ShowInfoOnActivate = true;
    state.Difficulty = LevelEasy;
    SetPoints(0);
    SetLives(StartLives);
}

// --- Panels and small questions about the board -----------------------------

// Every change of Points or Lives goes through these, so the panels can never
// show a stale number.
void Game::SetPoints(std::int32_t points)
{
    state.Points = points;
    view_.SetText(PointsPanel, std::to_string(state.Points));
}

void Game::AddPoints(std::int32_t points)
{
    SetPoints(state.Points + points);
}

void Game::SetLives(std::int32_t lives)
{
    state.Lives = lives;
    view_.SetText(LivesPanel, std::to_string(state.Lives));
}

int Game::StonesInPool(int pool) const
{
    int count = 0;
    for (int j = 1; j <= SlotCount; ++j)
        if (state.Pools[pool][j] != NoStone)
            ++count;
    return count;
}

bool Game::PoolEmpty(int pool) const
{
    return StonesInPool(pool) == 0;
}

bool Game::PoolFull(int pool) const
{
    return StonesInPool(pool) == SlotCount;
}

bool Game::ShortTrackEmpty() const
{
    for (int n = 1; n <= ShortTrackLength; ++n)
        if (state.ShortTrack[n] != NoStone)
            return false;
    return true;
}

bool Game::IsTrackTop(int track, int place) const
{
    return (track == LongTrackId && place == state.LongTrackTop) ||
           (track == ShortTrackId && place == state.ShortTrackTop);
}

int Game::SolvedCount() const
{
    int count = 0;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        if (state.ColourSolved[k])
            ++count;
    return count;
}

void Game::EmptyPool(int pool)
{
    for (int j = 1; j <= SlotCount; ++j) {
        state.Pools[pool][j] = NoStone;
        view_.ShowEmpty(SlotName(pool, j));
    }
}

// --- Dealing, counting, new game ---------------------------------------------

void Game::SetPuzzle()
{
    view_.SetVisible(SwitchName, false);
    state.LongTrackTop = LongTrackLength;
    state.ShortTrackTop = ShortTrackLength;

    for (int i = 1; i <= PoolCount; ++i)
        EmptyPool(i);
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        state.ColourSolved[k] = false;
        view_.SetVisible(SolvedName(k), false);
    }

    // Rejection sampling: a draw that hits a taken entry is simply repeated,
    // so the sequence of draws is part of what a fixed random source sees.
    for (int d = 1; d <= DealSize; ++d)
        state.Deal[d] = NoStone;
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        int placed = 0;
        while (placed < StonesPerColour) {
            const int d = random_.Next(DealSize) + 1;
            if (state.Deal[d] == NoStone) {
                state.Deal[d] = k;
                ++placed;
            }
        }
    }

    for (int n = 1; n <= LongTrackLength; ++n)
        state.LongTrack[n] = state.Deal[n];
    for (int n = 1; n <= ShortTrackLength; ++n)
        state.ShortTrack[n] = state.Deal[LongTrackLength + n];

    for (int n = 1; n <= LongTrackLength; ++n) {
        view_.SetVisible(LongTrackName(n), true);
        view_.ShowColour(LongTrackName(n), state.LongTrack[n]);
    }
    for (int n = 1; n <= ShortTrackLength; ++n) {
        view_.SetVisible(ShortTrackName(n), true);
        view_.ShowColour(ShortTrackName(n), state.ShortTrack[n]);
    }
}

int Game::InPool() const
{
    int count = 0;
    for (int i = 1; i <= PoolCount; ++i)
        count += StonesInPool(i);
    return count;
}

bool Game::GameLost() const
{
    int fullPools = 0;
    for (int i = 1; i <= PoolCount; ++i)
        if (PoolFull(i))
            ++fullPools;
    return fullPools >= state.Difficulty;
}

void Game::CountSolved()
{
    view_.SetText(CentreCounter, std::to_string(SolvedCount()));
}

void Game::EndSelection()
{
    view_.SetBlink(false);
    if (state.Held != NoStone)
        view_.SetVisible(state.HeldName, true);
    state.Held = NoStone;
}

void Game::Neu1Click()
{
    if (state.Running && !dialogs_.AskYesNo(BoxKind::Confirmation, AbortGameQuestion))
        return;
    EndSelection();
    state.Running = true;
    SetLives(StartLives);
    SetPoints(0);
    SetPuzzle();
    CountSolved();
}

// --- Pools, rounds, scoring -------------------------------------------------

void Game::CheckPools()
{
    for (int i = 1; i <= PoolCount; ++i) {
        const SymbolId v = state.Pools[i][1];
        if (v == NoStone || state.Pools[i][2] != v || state.Pools[i][3] != v)
            continue;
        state.ColourSolved[v] = true;
        view_.SetVisible(SolvedName(v), true);
        AddPoints(PoolPoints);
        EmptyPool(i);
        Solved();
    }
}

void Game::Solved()
{
    if (SolvedCount() < ColourCount)
        return;
    sounds_.playwave("Sieg");
    AddPoints(PuzzleBonus(state.Difficulty));
    SetPuzzle();
}

// The colours solved in the puzzle being left still earn their bonus, then one
// life goes. Returns whether lives remain; after the last one the game has
// ended here, with its box and highscore entry.
bool Game::LoseLife()
{
    AddPoints(PerColourOnLoss(state.Difficulty) * SolvedCount());
    SetLives(state.Lives - 1);
    if (state.Lives > 0)
        return true;
    EndOfGame();
    return false;
}

void Game::EndOfGame()
{
    dialogs_.ShowOk(BoxKind::Information, "Leider haben Sie das Spiel verloren. Sie haben insgesamt " +
                                              std::to_string(state.Points) + " Punkte erspielt.");
    // The game is over whatever the highscore entry does: a failing file must
    // not leave a finished game running with no lives.
    try {
        highscore_.EnterHighscore(state.Points);
    } catch (...) {
        state.Running = false;
        throw;
    }
    state.Running = false;
}

void Game::Verloren()
{
    sounds_.playwave("Verloren");
    if (!LoseLife())
        return;
    dialogs_.ShowOk(BoxKind::Information, "Leider haben Sie diese Runde verloren. Aber Sie haben noch " +
                                              std::to_string(state.Lives) + " Versuche.");
    SetPuzzle();
}

void Game::NeuesRtsel1Click()
{
    if (!state.Running)
        return;
    if (!dialogs_.AskYesNo(BoxKind::Warning, GiveUpQuestion))
        return;
    EndSelection();
    if (!LoseLife())
        return;
    SetPuzzle();
    CountSolved();
}

void Game::Leicht1Click(int tag)
{
    const bool wasRunning = state.Running;
    if (wasRunning && !dialogs_.AskYesNo(BoxKind::Warning, LevelQuestion))
        return;
    state.Difficulty = tag;
    view_.CheckLevelItem(tag);
    if (wasRunning) {
        state.Running = false;
        Neu1Click();
    }
}

// --- Moves and the flush button ---------------------------------------------

void Game::b15Click(int tag)
{
    if (!state.Running)
        return;
    if (state.Held != NoStone) {
        sounds_.playwave("Fehler");
        return;
    }
    state.HeldFromPool = false;
    const auto [track, place] = TrackPlaceOfTag(tag);
    if (!IsTrackTop(track, place)) {
        sounds_.playwave("Fehler");
        return;
    }
    state.Held = tag;
    state.HeldName = TrackPlaceName(track, place);
    view_.SetVisible(state.HeldName, false);
    view_.SetBlink(true);
    sounds_.playwave("Aufnehmen");
}

void Game::p13Click(int tag)
{
    if (state.Running) {
        if (state.Held == NoStone) {
            PickFromPool(tag);
        } else {
            const auto [pool, slot] = PoolSlotOfTag(tag);
            if (state.HeldFromPool)
                MoveBetweenPools(pool, slot);
            else
                DropTrackStone(pool, slot);
            // Every drop attempt, refused or not, is followed by the checks.
            CheckAfterDrop();
        }
    }
    CountSolved();
}

// A click on an empty slot with nothing held is no error: it plays nothing.
void Game::PickFromPool(int tag)
{
    const auto [pool, slot] = PoolSlotOfTag(tag);
    if (state.Pools[pool][slot] == NoStone)
        return;
    state.Held = tag;
    state.HeldFromPool = true;
    state.HeldName = SlotName(pool, slot);
    // The element stays visible; the first blink tick hides it.
    view_.SetBlink(true);
    sounds_.playwave("Aufnehmen");
}

// A pool stone may only go into a pool that is empty, so such a move can
// neither complete a pool nor fill one.
void Game::MoveBetweenPools(int pool, int slot)
{
    if (!PoolEmpty(pool)) {
        sounds_.playwave("Fehler");
        return;
    }
    const auto [fromPool, fromSlot] = PoolSlotOfTag(state.Held);
    const std::string fromName = SlotName(fromPool, fromSlot);
    view_.CopyPicture(fromName, SlotName(pool, slot));
    view_.ShowEmpty(fromName);
    view_.SetBlink(false);
    sounds_.playwave("Ablegen");
    // The blink may have left the source hidden; as an empty slot it must show.
    view_.SetVisible(fromName, true);
    state.Pools[pool][slot] = state.Pools[fromPool][fromSlot];
    state.Pools[fromPool][fromSlot] = NoStone;
    state.Held = NoStone;
}

// The held stone is always its track's top, so taking it lowers that top by one.
void Game::DropTrackStone(int pool, int slot)
{
    if (state.Pools[pool][slot] != NoStone) {
        sounds_.playwave("Fehler");
        return;
    }
    const auto [track, place] = TrackPlaceOfTag(state.Held);
    const bool longTrack = track == LongTrackId;
    SymbolId& stone = longTrack ? state.LongTrack[place] : state.ShortTrack[place];
    std::int32_t& top = longTrack ? state.LongTrackTop : state.ShortTrackTop;
    const SymbolId colour = stone;
    stone = NoStone;
    top -= 1;

    const std::string trackName = TrackPlaceName(track, place);
    view_.CopyPicture(trackName, SlotName(pool, slot));
    view_.ShowEmpty(trackName);
    state.Pools[pool][slot] = colour;
    state.Held = NoStone;
    view_.SetBlink(false);
    sounds_.playwave("Ablegen");
    // HeldName is that same track element: it ends hidden whatever the blink
    // phase was.
    view_.SetVisible(state.HeldName, false);
}

void Game::CheckAfterDrop()
{
    CheckPools();
    if (GameLost()) {
        Verloren();
        return;
    }
    view_.SetSwitchPicture(true);
    view_.SetVisible(SwitchName, ShortTrackEmpty());
}

void Game::Image1MouseDown(MouseButton button)
{
    if (!state.Running || button != MouseButton::Right || state.Held == NoStone)
        return;
    view_.SetBlink(false);
    sounds_.playwave("Undo");
    state.Held = NoStone;
    view_.SetVisible(state.HeldName, true);
}

void Game::BlinkerTimer()
{
    // An unknown or empty name reads as hidden and ignores SetVisible, so
    // this is harmless before the first pick.
    view_.SetVisible(state.HeldName, !view_.IsVisible(state.HeldName));
}

void Game::switchClick()
{
    // A flush refills every short-track place, so it needs that many stones.
    if (state.Held != NoStone || InPool() < ShortTrackLength)
        return;
    sounds_.playwave("Flush");
    for (int n = 1; n <= ShortTrackLength; ++n) {
        int i = 0;
        int j = 0;
        do {
            i = random_.Next(PoolCount) + 1;
            j = random_.Next(SlotCount) + 1;
        } while (state.Pools[i][j] == NoStone);
        state.ShortTrack[n] = state.Pools[i][j];
        state.Pools[i][j] = NoStone;
        view_.SetVisible(ShortTrackName(n), true);
        view_.ShowColour(ShortTrackName(n), state.ShortTrack[n]);
        view_.ShowEmpty(SlotName(i, j));
    }
    state.ShortTrackTop = ShortTrackLength;
    view_.SetVisible(SwitchName, false);
}

}  // namespace tiraluk
