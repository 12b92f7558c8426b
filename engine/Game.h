// The whole game in one header: the state, the commands a front end sends,
// what the rules ask of it, what they report back (sounds, game events, the
// moves they made), and the small interfaces through which they reach the
// outside world. The rules draw nothing: a front end draws the board from
// GameState alone.
//
// The rules never wait. A question (before a new game, giving up a puzzle,
// a change of level), a message that must be read before play goes on (a
// lost round, a lost game) and the highscore entry's name box are pending
// requests: the command that raised one returns at once, request() tells
// what to show, and play goes on only when answer(), acknowledge() or
// enterName() hands the player's answer in. While one is pending every
// other command is ignored.
//
// Places are numbered from 1 as the rules number them: long track 1..15,
// short track 1..6, pools and slots 1..3, colours 1..7. OneBased keeps that
// numbering visible instead of shifting every index by one.
#pragma once

#include "engine/GameNumbers.h"
#include "engine/Random.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// How a game is started: which kind, and the number that gives it.
struct GameStart {
    GameKind kind = GameKind::Plain;
    std::uint64_t number = 0;  // 0 for Plain and Practice: drawn when the game starts
    std::int32_t date = 0;     // Daily: DateKey of its day
    bool replay = false;       // Daily: not the first game of its day, counts for nothing

    bool operator==(const GameStart&) const = default;
};

// What the game waits for, if anything. Together with GameState's other
// fields it says exactly where play stands, so a game can be kept and
// continued with its box still open.
enum class PendingStep : std::int32_t {
    None,
    ConfirmNewGame,    // "&Neu" while a game runs
    ConfirmGiveUp,     // "Neues &Rätsel"
    ConfirmLevel,      // a level item while a game runs; PendingLevel holds it
    LostRound,         // the message after a lost round; the next deal follows it
    LostGame,          // the message after the last life; the highscore entry follows it
    HighscoreName,     // the name box
    HighscoreConfirm,  // "\"<name>\" übernehmen?"; PendingName holds the name
    // After the game-over message of a game helped by undo whose score would
    // have taken a place: the message that it does not go into the table.
    AssistedScore,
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
    // The flush button is on the board. Set after every drop attempt that
    // does not lose the round (shown exactly while the short track is
    // empty), cleared by a deal and a flush; the end of a game leaves it.
    bool FlushButtonShown = false;
    bool ShowInfoOnActivate = false;
    bool HeldFromPool = false;  // meaningful only while Held != NoStone
    std::int32_t Points = 0;
    std::int32_t Lives = 0;
    // NoStone, or the place of the held stone as a tag: 101..115 long track,
    // 201..206 short track, 11..33 pool slot (10 * pool + slot).
    std::int32_t Held = 0;
    std::int32_t Difficulty = 0;  // 3 easy, 2 medium, 1 hard = full pools that lose

    // Where the random numbers stand: the game's number, its deals so far
    // (the puzzle being played is deal number PuzzleIndex) and the flushes
    // of that puzzle. See engine/Random.h.
    std::uint64_t GameNumber = 0;
    std::uint32_t PuzzleIndex = 0;
    std::uint32_t FlushIndex = 0;
    GameKind Kind = GameKind::Plain;
    std::int32_t DailyDate = 0;       // Daily: DateKey of its day
    bool Replay = false;              // Daily: a replay of a day already played
    std::uint32_t PuzzlesSolved = 0;  // in this game
    // Steps taken back in this game (board/UndoHistory.h); above 0 the game
    // is assisted: its score stays out of the highscore table, and the
    // statistics and results count it apart.
    std::uint32_t UndoCount = 0;

    PendingStep Pending = PendingStep::None;
    std::int32_t PendingLevel = 0;  // ConfirmLevel: the level asked about
    std::string PendingName;        // HighscoreConfirm: the name as it would be stored, UTF-8
    GameStart PendingStart;         // ConfirmNewGame: the game to start after a Yes

    bool operator==(const GameState&) const = default;
};

// The steps of the puzzle being played that can be taken back and done
// again: each the whole state before (undo) or after (redo) one step, with
// nothing held and no box pending. The random streams are positioned by the
// state's own numbers, so a state put back draws as it drew before. Latest
// last in both lists.
struct StepHistory {
    // Steps kept in both lists together; beyond, the oldest go (moves
    // between pools can go on for ever).
    static constexpr std::size_t MaxSteps = 200;
    std::vector<GameState> undo;
    std::vector<GameState> redo;
    bool operator==(const StepHistory&) const = default;
    bool empty() const { return undo.empty() && redo.empty(); }
};

// The pools none of whose slots is empty (0..3): what loses the round when
// it reaches Difficulty. A slot holds a stone only with a colour 1..7, so the
// zeros before a run's first deal fill nothing.
int FullPools(const GameState& state);

// Level tags of the three menu items; equal to the Difficulty they select.
constexpr int LevelEasy = 3;
constexpr int LevelMedium = 2;
constexpr int LevelHard = 1;

// --- What the rules ask of the front end --------------------------------------

enum class BoxKind { Warning, Error, Information, Confirmation };

enum class RequestKind {
    None,
    Question,   // Yes ("&Ja", the default) and No ("&Nein"); answered by answer()
    Message,    // one OK; ended by acknowledge()
    NameEntry,  // the input box; answered by enterName()
};

// One box to show. Texts are UTF-8, "\n" is a line break.
struct Request {
    RequestKind kind = RequestKind::None;
    BoxKind box = BoxKind::Information;  // icon and caption of a question or message
    std::string text;                    // the question, the message, or the name box's prompt
    std::string caption;                 // the name box's caption; empty for the kind's own
    std::string defaultText;             // the name box's first text, all selected
    int maxLength = 0;                   // the name box's limit in characters

    bool operator==(const Request&) const = default;
};

// --- What the rules need from the outside world --------------------------------

// The sounds of play, by what happened.
enum class Sound { Pick, Drop, Refused, PutBack, Flush, PuzzleCleared, RoundLost };

// The name the sound's recording is filed under ("Aufnehmen", "Ablegen",
// "Fehler", "Undo", "Flush", "Sieg", "Verloren"); the sound bank and the web
// page find it by this name.
const char* SoundName(Sound sound);

class Sounds {
public:
    virtual ~Sounds() = default;
    // Starts the sound and returns at once. Never fails visibly.
    virtual void play(Sound sound) = 0;
};

// The highscore table, as the end of a game needs it. qualifies() and
// enter() may throw the platform's input/output error.
class HighscoreBook {
public:
    virtual ~HighscoreBook() = default;
    // Whether a final score earns a place in the table as it is now.
    virtual bool qualifies(std::int32_t points) = 0;
    // The name as the table would store it (UTF-8): what the player is asked
    // to confirm.
    virtual std::string nameAsStored(const std::string& nameUtf8) = 0;
    // Places the score into the table as it is when this is called; the
    // row (1..5) it took, 0 when it took none.
    virtual int enter(std::int32_t points, const std::string& nameUtf8) = 0;
};

// Where the rules' random draws come from. The game's own source is
// StreamRandom (below); tests hand in scripted ones.
class Random {
public:
    virtual ~Random() = default;
    // A number for a new game, 1 .. MaxGameNumber.
    virtual std::uint64_t newGameNumber() = 0;
    // The draws that follow belong to this stream (see engine/Random.h).
    virtual void startStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush) = 0;
    virtual int next(int n) = 0;  // uniform, 0 <= r < n
};

enum class MouseButton { Left, Right, Middle };

// What happened in a game, for whoever keeps count of games (the
// statistics). Told once the rules have changed the state; a listener must
// not call back into the game.
class GameEvents {
public:
    virtual ~GameEvents() = default;
    // All seven colours of a puzzle solved; its bonus is in the points.
    virtual void puzzleSolved(int difficulty) = 0;
    // A life lost: a lost round or a puzzle given up.
    virtual void roundLost(int difficulty) = 0;
    // The game is over: its last life lost (the points are final, the
    // highscore entry still to come), or replaced by a new game or a change
    // of level the player agreed to. The state is the ended game's.
    virtual void gameEnded(const GameState& ended) = 0;
};

// What the rules did to the stones, told as it happens, once the state has
// changed: what a front end needs to show a stone travelling. Places are
// tags as in GameState::Held (101..115, 201..206, 11..33).
enum class MoveKind {
    Pick,           // `from` was picked up and is held; it stays in its place
    PutBack,        // the stone held at `from` is put back: nothing is held
    Drop,           // the held stone went from `from` to the pool slot `to`
    Solved,         // pool `from` (1..3) held three of `colour`: emptied, the colour solved
    Flushed,        // a flush drew the stone in pool slot `from` onto short-track place `to`
    PuzzleCleared,  // all seven colours solved; `from` is the bonus it earned. A deal follows
    Dealt,          // a new puzzle lies on the tracks
};

struct Move {
    MoveKind kind = MoveKind::Pick;
    int from = 0;
    int to = 0;
    SymbolId colour = NoStone;  // the stone that moved, or the solved colour
    bool operator==(const Move&) const = default;
};

class MoveListener {
public:
    virtual ~MoveListener() = default;
    // Must not call back into the game.
    virtual void moved(const Move& move) = 0;
};

// Whether the flush button shows when a kept game is continued: the kept
// bytes do not hold it, so it follows from what they do hold. Shown while a
// game runs over an empty short track, unless a lost round's or the end of
// the game's box (its message, the name entry) is pending.
bool ContinuedFlushButtonShown(const GameState& kept);

// What marks a game helped by undo, in the player's language: "2 ×
// rückgängig"; empty for a game with no step taken back.
std::string AssistedText(std::uint32_t undoCount);

// --- The rules --------------------------------------------------------------

class Game {
public:
    Game(Sounds& sounds, HighscoreBook& highscore, Random& random);

    GameState state;

    // Start-up values (board window creation, after the highscore file):
    // nothing held, info still to show, 0 points, 5 lives, easy level.
    void initialValues();

    // Goes on with a game kept from an earlier run: the state as it was
    // (its level, its random streams, its open box) but with a held stone
    // back in its place and the flush button as ContinuedFlushButtonShown
    // says. Whether the info window is still to show stays this run's.
    void continueGame(const GameState& kept);

    // Who hears of solved puzzles, lost rounds and ended games; nullptr: nobody.
    void setEvents(GameEvents* events) { events_ = events; }
    // Who hears of every move; nullptr: nobody.
    void setMoves(MoveListener* moves) { moves_ = moves; }
    // How many games other than practice have ended so far, a game replaced
    // while it ran included: the ends the statistics count, whether or not
    // anybody hears of them.
    int endedGames() const { return endedGames_; }

    // What the game waits for; kind None when nothing.
    Request request() const;
    RequestKind requestKind() const;
    bool waiting() const { return state.Pending != PendingStep::None; }
    // The answers. Each is ignored unless a request of its kind is pending.
    void answer(bool yes);
    void acknowledge();
    void enterName(const std::string& nameUtf8);  // the box's text; its default when cancelled

    // Commands of the menu.
    // "&Neu": after a Yes if a game runs, a fresh game with 5 lives, 0 points and a new deal.
    void newGame();
    // "Spiel &wählen", "&Tagesspiel", "&Übungsspiel": like newGame, for a
    // given game. A day's game is played on the medium level. Only plain
    // games may enter the highscore table.
    void startGame(const GameStart& start);
    // "Neues &Rätsel": in a running game, after a Yes: bonus, one life less, next deal or the end of the game.
    void giveUpPuzzle();
    // Level items (tag = Difficulty): sets the level; a running game is asked about and restarted.
    void chooseLevel(int tag);

    // What the player did on the board. Tags identify the place.
    // Any of the 21 track stones: picks it up if it is its track's top and nothing is held.
    void trackStoneClicked(int tag);
    // Any of the nine pool slots: picks, moves or drops, and runs the checks after a drop attempt.
    void poolSlotClicked(int tag);
    // A press on open board: the right button puts a held stone back.
    void boardPressed(MouseButton button);
    // Only while the button is shown over an empty short track, nothing is
    // held and at least six stones lie in the pools; not only while a game
    // runs, since a game can end with the button shown.
    void flushPressed();

    // Dragging a stone asks the rules what a click would do. mayPick: a
    // click on the place `tag` would pick its stone up. acceptsDrop: with a
    // stone held, a click on pool slot `tag` would drop it there rather than
    // be refused. returnLifted: a stone picked by a drag and let go where it
    // may not go returns as if it had never been picked: nothing held, no
    // sound, HeldFromPool as it was before the pick.
    bool mayPick(int tag) const;
    bool acceptsDrop(int tag) const;
    void returnLifted(bool heldFromPoolBefore);

    // Dealing, counting and checks, also used by tests to set up positions.
    void deal();
    int stonesInPools() const;  // 0..9
    bool roundIsLost() const;   // at least Difficulty pools full
    int solvedCount() const;    // colours solved in this puzzle: what the centre counter shows
    void endSelection();
    void checkPools();
    void checkPuzzleSolved();
    // A lost round: sound, bonus, one life less, then a message and the next deal, or the end of the game.
    void loseRound();

    // Points per level (index = Difficulty).
    static std::int32_t puzzleBonus(int difficulty);
    static std::int32_t perColourOnLoss(int difficulty);
    static constexpr std::int32_t PoolPoints = 100;

private:
    void startNewGame(const GameStart& start);
    void endReplacedGame();
    bool counted() const;
    void giveUp();
    void setLevel(int tag);
    void endGame();
    void afterLostGameMessage();
    void afterNameConfirmed();

    // The three cases of a pool-slot click while a game runs.
    void pickFromPool(int tag);
    void moveBetweenPools(int pool, int slot);
    void dropTrackStone(int pool, int slot);
    void checkAfterDrop();

    bool loseLife();
    void addPoints(std::int32_t points);
    void emptyPool(int pool);
    void report(MoveKind kind, int from, int to, SymbolId colour);
    int stonesInPool(int pool) const;
    bool poolEmpty(int pool) const;
    bool shortTrackEmpty() const;
    bool isTrackTop(int track, int place) const;

    Sounds& sounds_;
    HighscoreBook& highscore_;
    Random& random_;
    GameEvents* events_ = nullptr;
    MoveListener* moves_ = nullptr;
    int endedGames_ = 0;
};

// The game's own random source: game numbers from a generator seeded once
// (from the clock, say), draws from the streams of engine/Random.h.
class StreamRandom final : public Random {
public:
    explicit StreamRandom(std::uint64_t numberSeed = 0);
    void seedNumbers(std::uint64_t seed);
    std::uint64_t newGameNumber() override;
    void startStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush) override;
    int next(int n) override;

private:
    Pcg32 numbers_;
    Pcg32 stream_;
};

}  // namespace tiraluk
