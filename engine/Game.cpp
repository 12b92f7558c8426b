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
    state.Points = 0;
    state.Lives = StartLives;
    state.Difficulty = LevelEasy;
    view_.SetText(PointsPanel, std::to_string(state.Points));
    view_.SetText(LivesPanel, std::to_string(state.Lives));
}

// --- Dealing, counting, new game ---------------------------------------------

void Game::SetPuzzle()
{
    view_.SetVisible(SwitchName, false);
    state.LongTrackTop = LongTrackLength;
    state.ShortTrackTop = ShortTrackLength;

    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            state.Pools[i][j] = NoStone;
            view_.ShowEmpty(SlotName(i, j));
        }
    }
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
        while (placed < 3) {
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
        for (int j = 1; j <= SlotCount; ++j)
            if (state.Pools[i][j] != NoStone)
                ++count;
    return count;
}

bool Game::GameLost() const
{
    int fullPools = PoolCount;
    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            if (state.Pools[i][j] == NoStone) {
                --fullPools;
                break;
            }
        }
    }
    return fullPools >= state.Difficulty;
}

int Game::SolvedCount() const
{
    int count = 0;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        if (state.ColourSolved[k])
            ++count;
    return count;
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
    state.Lives = StartLives;
    view_.SetText(LivesPanel, std::to_string(state.Lives));
    state.Points = 0;
    view_.SetText(PointsPanel, std::to_string(state.Points));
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
        state.Points += PoolPoints;
        view_.SetText(PointsPanel, std::to_string(state.Points));
        for (int j = 1; j <= SlotCount; ++j) {
            state.Pools[i][j] = NoStone;
            view_.ShowEmpty(SlotName(i, j));
        }
        Solved();
    }
}

void Game::Solved()
{
    if (SolvedCount() < ColourCount)
        return;
    sounds_.playwave("Sieg");
    state.Points += PuzzleBonus(state.Difficulty);
    view_.SetText(PointsPanel, std::to_string(state.Points));
    SetPuzzle();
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
    state.Points += PerColourOnLoss(state.Difficulty) * SolvedCount();
    view_.SetText(PointsPanel, std::to_string(state.Points));
    state.Lives -= 1;
    view_.SetText(LivesPanel, std::to_string(state.Lives));
    if (state.Lives > 0) {
        dialogs_.ShowOk(BoxKind::Information, "Leider haben Sie diese Runde verloren. Aber Sie haben noch " +
                                                  std::to_string(state.Lives) + " Versuche.");
        SetPuzzle();
    } else {
        EndOfGame();
    }
}

void Game::NeuesRtsel1Click()
{
    if (!state.Running)
        return;
    if (!dialogs_.AskYesNo(BoxKind::Warning, GiveUpQuestion))
        return;
    EndSelection();
    state.Points += PerColourOnLoss(state.Difficulty) * SolvedCount();
    view_.SetText(PointsPanel, std::to_string(state.Points));
    state.Lives -= 1;
    view_.SetText(LivesPanel, std::to_string(state.Lives));
    if (state.Lives > 0) {
        SetPuzzle();
        CountSolved();
    } else {
        EndOfGame();
    }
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
    const int track = tag / 100;
    const int n = tag % 100;
    const bool isTop =
        (track == LongTrackId && n == state.LongTrackTop) || (track == ShortTrackId && n == state.ShortTrackTop);
    if (!isTop) {
        sounds_.playwave("Fehler");
        return;
    }
    state.Held = tag;
    state.HeldName = track == LongTrackId ? LongTrackName(n) : ShortTrackName(n);
    view_.SetVisible(state.HeldName, false);
    view_.SetBlink(true);
    sounds_.playwave("Aufnehmen");
}

void Game::p13Click(int tag)
{
    const int i = tag / 10;
    const int j = tag % 10;

    if (state.Running) {
        if (state.Held == NoStone) {
            // The element stays visible; the first blink tick hides it.
            if (state.Pools[i][j] != NoStone) {
                state.Held = tag;
                state.HeldFromPool = true;
                state.HeldName = SlotName(i, j);
                view_.SetBlink(true);
                sounds_.playwave("Aufnehmen");
            }
            CountSolved();
            return;
        }

        if (state.HeldFromPool) {
            const int fromPool = state.Held / 10;
            const int fromSlot = state.Held % 10;
            const bool targetEmpty =
                state.Pools[i][1] == NoStone && state.Pools[i][2] == NoStone && state.Pools[i][3] == NoStone;
            if (targetEmpty) {
                const std::string fromName = SlotName(fromPool, fromSlot);
                view_.CopyPicture(fromName, SlotName(i, j));
                view_.ShowEmpty(fromName);
                view_.SetBlink(false);
                sounds_.playwave("Ablegen");
                view_.SetVisible(fromName, true);
                state.Pools[i][j] = state.Pools[fromPool][fromSlot];
                state.Pools[fromPool][fromSlot] = NoStone;
                state.Held = NoStone;
            } else {
                sounds_.playwave("Fehler");
            }
        } else if (state.Pools[i][j] == NoStone) {
            const int n = state.Held % 100;
            SymbolId v;
            std::string trackName;
            if (state.Held / 100 == LongTrackId) {
                v = state.LongTrack[n];
                state.LongTrack[n] = NoStone;
                state.LongTrackTop -= 1;
                trackName = LongTrackName(n);
            } else {
                v = state.ShortTrack[n];
                state.ShortTrack[n] = NoStone;
                state.ShortTrackTop -= 1;
                trackName = ShortTrackName(n);
            }
            view_.CopyPicture(trackName, SlotName(i, j));
            view_.ShowEmpty(trackName);
            state.Pools[i][j] = v;
            state.Held = NoStone;
            view_.SetBlink(false);
            sounds_.playwave("Ablegen");
            // HeldName is that same track element: it ends hidden whatever
            // the blink phase was.
            view_.SetVisible(state.HeldName, false);
        } else {
            sounds_.playwave("Fehler");
        }

        // Every drop attempt, refused or not, is followed by the checks.
        CheckPools();
        if (GameLost()) {
            Verloren();
        } else {
            bool shortTrackEmpty = true;
            for (int n = 1; n <= ShortTrackLength; ++n)
                if (state.ShortTrack[n] != NoStone)
                    shortTrackEmpty = false;
            view_.SetSwitchPicture(true);
            view_.SetVisible(SwitchName, shortTrackEmpty);
        }
    }
    CountSolved();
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
    if (state.Held != NoStone || InPool() < 6)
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
