// The whole game in one header: the state, the calls the board window makes,
// and the small interfaces through which the rules reach the outside world.
//
// Places are numbered from 1 as the rules number them: long track 1..15,
// short track 1..6, pools and slots 1..3, colours 1..7. OneBased keeps that
// numbering visible instead of shifting every index by one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tiraluk {

using SymbolId = std::int32_t;    // colour of a stone, 1..7
constexpr SymbolId NoStone = -1;  // empty place; in Held: nothing held
constexpr int ColourCount = 7;
constexpr int StonesPerColour = 3;
constexpr int LongTrackLength = 15;
constexpr int ShortTrackLength = 6;  // also the stones one flush moves back
constexpr int PoolCount = 3;
constexpr int SlotCount = 3;
constexpr int DealSize = LongTrackLength + ShortTrackLength;  // 21

static_assert(DealSize == ColourCount * StonesPerColour, "every stone of every colour is dealt");
// A pool of one colour holds all stones of that colour, so a completed
// colour lies nowhere else on the board.
static_assert(SlotCount == StonesPerColour, "a full pool of one colour is the whole colour");

// Fixed-size array indexed 1..N. Element 0 exists but is never used.
template <typename T, int N>
struct OneBased {
    std::array<T, N + 1> items{};
    constexpr T& operator[](int i) { return items.at(static_cast<std::size_t>(i)); }
    constexpr const T& operator[](int i) const { return items.at(static_cast<std::size_t>(i)); }
    static constexpr int size() { return N; }
    bool operator==(const OneBased&) const = default;
};

// Every variable of the game. Before the first deal of a run the arrays and
// the tops hold zeros; nothing reads them before that deal.
struct GameState {
    OneBased<SymbolId, DealSize> Deal;
    OneBased<SymbolId, LongTrackLength> LongTrack;
    OneBased<SymbolId, ShortTrackLength> ShortTrack;
    OneBased<bool, ColourCount> ColourSolved;
    OneBased<OneBased<SymbolId, SlotCount>, PoolCount> Pools;  // Pools[pool][slot]
    std::int32_t LongTrackTop = 0;                             // highest occupied long-track place, 0 = empty
    std::int32_t ShortTrackTop = 0;                            // the same for the short track
    bool Running = false;
    bool ShowInfoOnActivate = false;
    bool HeldFromPool = false;  // meaningful only while Held != NoStone
    std::int32_t Points = 0;
    std::int32_t Lives = 0;
    // NoStone, or the tag of the held stone's element: 101..115 long track,
    // 201..206 short track, 11..33 pool slot (10 * pool + slot).
    std::int32_t Held = 0;
    std::int32_t Difficulty = 0;  // 3 easy, 2 medium, 1 hard = full pools that lose
    std::string HeldName;         // element the blink toggles: b<n>, s<n> or p<i><j>

    bool operator==(const GameState&) const = default;
};

// Level tags of the three menu items; equal to the Difficulty they select.
constexpr int LevelEasy = 3;
constexpr int LevelMedium = 2;
constexpr int LevelHard = 1;

// --- What the engine needs from the outside world -------------------------

// The board window's elements, addressed by name ("b7", "s3", "p23", "z4",
// "ppunkte", "pleben", "Label3", "switch", ...). An operation on a name that
// no element bears does nothing; IsVisible of such a name is false.
class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void SetVisible(const std::string& name, bool visible) = 0;
    virtual bool IsVisible(const std::string& name) const = 0;
    virtual void ShowColour(const std::string& name, SymbolId colour) = 0;  // picture of z<colour>
    virtual void ShowEmpty(const std::string& name) = 0;                    // picture of ileer (none)
    virtual void CopyPicture(const std::string& fromName, const std::string& toName) = 0;
    virtual void SetText(const std::string& name, const std::string& text) = 0;  // UTF-8
    // Enabling a disabled timer starts a fresh 500 ms interval; enabling an
    // enabled one changes nothing.
    virtual void SetBlink(bool enabled) = 0;
    virtual void SetSwitchPicture(bool raised) = 0;  // picture of up (raised) or down
    // Checks the level menu item with this tag; the other two lose their check.
    virtual void CheckLevelItem(int tag) = 0;
};

enum class BoxKind { Warning, Error, Information, Confirmation };

// Modal message boxes; texts are UTF-8, "\n" is a line break.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual bool AskYesNo(BoxKind kind, const std::string& text) = 0;  // true for Yes
    virtual void ShowOk(BoxKind kind, const std::string& text) = 0;
};

class Sounds {
public:
    virtual ~Sounds() = default;
    // Starts the named sound and returns at once; names are matched without
    // regard to case. Never fails visibly.
    virtual void playwave(const std::string& name) = 0;
};

class HighscoreEntry {
public:
    virtual ~HighscoreEntry() = default;
    // Offers a final score to the highscore table. May throw the platform's
    // input/output error.
    virtual void EnterHighscore(std::int32_t points) = 0;
};

class Random {
public:
    virtual ~Random() = default;
    virtual int Next(int n) = 0;  // uniform, 0 <= r < n
};

enum class MouseButton { Left, Right, Middle };

// --- The rules --------------------------------------------------------------

class Game {
public:
    Game(BoardView& view, Dialogs& dialogs, Sounds& sounds, HighscoreEntry& highscore, Random& random);

    GameState state;

    // Start-up values (board window creation, after the highscore file):
    // nothing held, info still to show, 0 points, 5 lives, easy level.
    void InitialValues();

    // Dealing, counting, new game.
    void SetPuzzle();
    int InPool() const;     // stones in all pools, 0..9
    bool GameLost() const;  // at least Difficulty pools full
    void CountSolved();
    void EndSelection();
    // "&Neu": after a Yes if a game runs, a fresh game with 5 lives, 0 points and a new deal.
    void Neu1Click();

    // Pools, rounds, scoring.
    void CheckPools();
    void Solved();
    // A lost round: sound, bonus, one life less, then a message and the next deal, or the end of the game.
    void Verloren();
    // "Neues &Rätsel": in a running game, after a Yes: bonus, one life less, next deal or the end of the game.
    void NeuesRtsel1Click();
    // Level items (tag = Difficulty): sets the level; a running game is asked about and restarted.
    void Leicht1Click(int tag);

    // Moves and the flush button. Tags identify the clicked element.
    // Any of the 21 track stones: picks it up if it is its track's top and nothing is held.
    void b15Click(int tag);
    // Any of the nine pool slots: picks, moves or drops, runs the checks after a drop, refreshes the counter.
    void p13Click(int tag);
    void Image1MouseDown(MouseButton button);
    void BlinkerTimer();
    void switchClick();

    // Points per level (index = Difficulty).
    static std::int32_t PuzzleBonus(int difficulty);
    static std::int32_t PerColourOnLoss(int difficulty);
    static constexpr std::int32_t PoolPoints = 100;

private:
    // The three cases of a pool-slot click while a game runs.
    void PickFromPool(int tag);
    void MoveBetweenPools(int pool, int slot);
    void DropTrackStone(int pool, int slot);
    void CheckAfterDrop();

    bool LoseLife();
    void EndOfGame();
    void SetPoints(std::int32_t points);
    void AddPoints(std::int32_t points);
    void SetLives(std::int32_t lives);
    void EmptyPool(int pool);

    int SolvedCount() const;
    int StonesInPool(int pool) const;
    bool PoolEmpty(int pool) const;
    bool PoolFull(int pool) const;
    bool ShortTrackEmpty() const;
    bool IsTrackTop(int track, int place) const;

    BoardView& view_;
    Dialogs& dialogs_;
    Sounds& sounds_;
    HighscoreEntry& highscore_;
    Random& random_;
};

// Element names built the way the rules build them.
std::string LongTrackName(int place);      // "b<place>"
std::string ShortTrackName(int place);     // "s<place>"
std::string SlotName(int pool, int slot);  // "p<pool><slot>"
std::string SolvedName(SymbolId colour);   // "z<colour>"

}  // namespace tiraluk
