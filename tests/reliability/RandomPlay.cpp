/*
 * Drives the game engine with long lists of events against a fake board, dialogs, sounds and
 * highscore table, and checks the rules after each delivered event. Policy reads the current state
 * and picks an event; Session delivers it, answers the boxes, redraws the board and compares the
 * new state with a snapshot from before. The first broken rule ends the run as a Failure with the
 * event's index. An event carries its own answers and random seed, so a list can be written as
 * text, parsed back, replayed and shrunk to a short one that fails the same way.
 */
#include "reliability/RandomPlay.h"

#include "platform/IoError.h"

#include <algorithm>
#include <array>
#include <exception>
#include <regex>
#include <sstream>

namespace tiraluk::reliability {

namespace {

using fakes::EmptyPicture;
using fakes::FakeBoardView;
using fakes::FakeElement;

// Tags of the track places: minus 100 gives the place on the long track, minus 200 the place on
// the short one, so 107 is LongTrack[7] and 203 is ShortTrack[3].
constexpr std::array<int, 21> TrackTags{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                                        112, 113, 114, 115, 201, 202, 203, 204, 205, 206};
// Pool tags are ten times the pool plus the slot, so 23 is slot 3 of pool 2.
constexpr std::array<int, 9> SlotTags{11, 12, 13, 21, 22, 23, 31, 32, 33};
// Indexed by the argument of a Mouse event; the order has to match the mapping in
// Session::deliver(), or a printed event would name another button than the one pressed.
constexpr std::array<const char*, 3> ButtonNames{"Left", "Right", "Middle"};

// The scoring table, index = Difficulty (1 hard, 2 medium, 3 easy); kept
// here rather than taken from the engine so a wrong entry there shows.
constexpr std::array<std::int32_t, 4> PuzzleBonus{0, 5700, 3350, 1175};
// Paid for each colour already solved when a puzzle is lost or given up: with four solved on
// medium, 4 * 50 = 200.
constexpr std::array<std::int32_t, 4> PerColourOnLoss{0, 100, 50, 25};
// Paid for a completed triple. The triple that finishes a puzzle earns the bonus on top, so on
// medium 100 + 3350 = 3450.
constexpr std::int32_t PoolPoints = 100;

// Kinds whose effect in a running game depends on the event's yes or no; text() prints the answer
// for just these.
bool asksQuestion(EventKind kind)
{
    return kind == EventKind::New || kind == EventKind::GiveUp || kind == EventKind::Level;
}

// Events during which the engine may deal or flush, and so draw numbers.
bool mayDraw(EventKind kind)
{
    // step() reseeds the random source for these kinds and text() prints the seed for them. The
    // two must agree, or a printed list would not replay the same way.
    return kind == EventKind::Slot || kind == EventKind::Flush || asksQuestion(kind);
}

// Events during which a game may end and the highscore entry run.
bool mayEndGame(EventKind kind)
{
    return kind == EventKind::Slot || kind == EventKind::GiveUp;
}

int solvedCount(const GameState& s)
{
    int n = 0;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        n += s.ColourSolved[k] ? 1 : 0;
    return n;
}

// A held pool stone is counted too, since a stone stays in its place in the state until it is
// dropped.
int inPool(const GameState& s)
{
    int n = 0;
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            n += s.Pools[i][j] != NoStone ? 1 : 0;
    return n;
}

// Reads the places themselves rather than ShortTrackTop, so the flush button check doesn't rest on
// that field.
bool shortTrackEmpty(const GameState& s)
{
    for (int n = 1; n <= ShortTrackLength; ++n)
        if (s.ShortTrack[n] != NoStone)
            return false;
    return true;
}

// Looks the tag up in the list because the numbers have gaps: 24 lies between 23 and 31 but is no
// slot.
bool isPoolTag(int tag)
{
    return std::find(SlotTags.begin(), SlotTags.end(), tag) != SlotTags.end();
}

// Colour of the stone the held tag points at (NoStone if it points nowhere).
SymbolId heldColour(const GameState& s)
{
    // Works because a held stone is still recorded in its place. After the drop the tag is gone,
    // so checkTransition() passes the state from before the event.
    if (s.Held >= 101 && s.Held <= 115)
        return s.LongTrack[s.Held - 100];
    if (s.Held >= 201 && s.Held <= 206)
        return s.ShortTrack[s.Held - 200];
    if (isPoolTag(s.Held))
        return s.Pools[s.Held / 10][s.Held % 10];
    return NoStone;
}

// The element of the held place ("" when nothing is held).
std::string heldName(const GameState& s)
{
    if (s.Held >= 101 && s.Held <= 115)
        return LongTrackName(s.Held - 100);
    if (s.Held >= 201 && s.Held <= 206)
        return ShortTrackName(s.Held - 200);
    if (isPoolTag(s.Held))
        return SlotName(s.Held / 10, s.Held % 10);
    return {};
}

// The kind is a fixed label and the detail holds the numbers of the case. shrink() compares kinds
// alone, so two different faults should not share one.
struct Problem {
    std::string kind;
    std::string detail;
};

using Check = std::optional<Problem>;

// An empty Check means that all is well, so a caller can test the result and pass a problem
// straight on.
Check problem(std::string kind, std::string detail)
{
    return Problem{std::move(kind), std::move(detail)};
}

// Places and their elements, valid once a puzzle has been dealt.
Check checkBoard(const GameState& s, const FakeBoardView& v)
{
    // Has to be asked before a colour is counted, since the colour is then used as an index into
    // count.
    auto validColour = [](SymbolId c) { return c == NoStone || (c >= 1 && c <= ColourCount); };
    std::array<int, ColourCount + 1> count{};
    for (int n = 1; n <= LongTrackLength; ++n) {
        if (!validColour(s.LongTrack[n]))
            return problem("colour out of range", "LongTrack[" + std::to_string(n) + "]");
        if (s.LongTrack[n] != NoStone)
            ++count[static_cast<std::size_t>(s.LongTrack[n])];
    }
    for (int n = 1; n <= ShortTrackLength; ++n) {
        if (!validColour(s.ShortTrack[n]))
            return problem("colour out of range", "ShortTrack[" + std::to_string(n) + "]");
        if (s.ShortTrack[n] != NoStone)
            ++count[static_cast<std::size_t>(s.ShortTrack[n])];
    }
    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            if (!validColour(s.Pools[i][j]))
                return problem("colour out of range", SlotName(i, j));
            if (s.Pools[i][j] != NoStone)
                ++count[static_cast<std::size_t>(s.Pools[i][j])];
        }
    }
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        // An unsolved colour has exactly three stones over tracks and pools together, a held one
        // included, and a solved colour has none. A new game fits this with 15 + 6 = 21 stones,
        // three for each of seven colours.
        const int expected = s.ColourSolved[k] ? 0 : 3;
        if (count[static_cast<std::size_t>(k)] != expected)
            return problem("colour count", "colour " + std::to_string(k) + " lies on " +
                                               std::to_string(count[static_cast<std::size_t>(k)]) +
                                               " places, expected " + std::to_string(expected));
        if (v.isVisible(SolvedName(k)) != s.ColourSolved[k])
            return problem("solved display", SolvedName(k) + " visibility differs from ColourSolved");
    }

    // A track: places 1..top occupied, the rest empty; the held stone's
    // element is left to the blink check.
    auto checkTrack = [&](const auto& track, int length, int top, auto name) -> Check {
        // Place 0 doesn't exist, so name(0) is free to return the label of the whole track; the
        // two lambdas passed in below do that.
        if (top < 0 || top > length)
            return problem("track top", name(0) + " top " + std::to_string(top));
        for (int n = 1; n <= length; ++n) {
            const std::string el = name(n);
            const FakeElement& e = v.at(el);
            if (n <= top) {
                if (track[n] == NoStone)
                    return problem("track gap", el + " is empty below the top " + std::to_string(top));
                if (e.picture != track[n])
                    return problem("track picture",
                                   el + " shows " + std::to_string(e.picture) + ", holds " + std::to_string(track[n]));
                // Blinking may hide the held stone's element, so that one element is excused;
                // whether it should be hidden just now is decided in checkTransition().
                if (!e.visible && !(s.Held != NoStone && heldName(s) == el))
                    return problem("track visibility", el + " is hidden but holds a stone");
            } else {
                if (track[n] != NoStone)
                    return problem("track above top", el + " holds a stone above the top " + std::to_string(top));
                // An emptied track place must be hidden and also carry the empty picture, so that
                // no old stone shows if it is made visible again.
                if (e.picture != EmptyPicture || e.visible)
                    return problem("emptied track element", el + " should be hidden with the empty picture");
            }
        }
        return std::nullopt;
    };
    if (auto p = checkTrack(s.LongTrack, LongTrackLength, s.LongTrackTop,
                            [](int n) { return n ? LongTrackName(n) : std::string("long track"); }))
        return p;
    if (auto p = checkTrack(s.ShortTrack, ShortTrackLength, s.ShortTrackTop,
                            [](int n) { return n ? ShortTrackName(n) : std::string("short track"); }))
        return p;

    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            const std::string el = SlotName(i, j);
            const FakeElement& e = v.at(el);
            if (s.Pools[i][j] == NoStone) {
                // The opposite of the track rule: an empty slot stays visible and shows the empty
                // picture.
                if (e.picture != EmptyPicture || !e.visible)
                    return problem("empty slot element", el + " should be visible with the empty picture");
            } else {
                if (e.picture != s.Pools[i][j])
                    return problem("slot picture", el + " shows " + std::to_string(e.picture) + ", holds " +
                                                       std::to_string(s.Pools[i][j]));
                if (!e.visible && !(s.Held != NoStone && heldName(s) == el))
                    return problem("slot visibility", el + " is hidden but holds a stone");
            }
        }
    }

    // Tests one direction here: a visible button needs an empty short track. That an empty track
    // also shows the button is required in checkTransition(), after a drop attempt.
    if (v.isVisible("switch") && !shortTrackEmpty(s))
        return problem("flush button", "visible while the short track holds stones");
    if (v.isVisible("switch") != s.FlushButtonShown)
        return problem("flush button", "the board and the state disagree");

    // A track gives up its top stone only, while a pool stone can be taken from any slot. With
    // LongTrackTop 12, Held 112 is valid and 111 is a problem.
    if (s.Held != NoStone) {
        std::string name;
        bool fromPool = false;
        if (s.Held >= 101 && s.Held <= 115 && s.Held - 100 == s.LongTrackTop)
            name = LongTrackName(s.Held - 100);
        else if (s.Held >= 201 && s.Held <= 206 && s.Held - 200 == s.ShortTrackTop)
            name = ShortTrackName(s.Held - 200);
        else if (isPoolTag(s.Held) && s.Pools[s.Held / 10][s.Held % 10] != NoStone)
            name = SlotName(s.Held / 10, s.Held % 10), fromPool = true;
        else
            return problem("held stone", "Held " + std::to_string(s.Held) + " is no pickable stone");
        if (s.HeldFromPool != fromPool)
            return problem("held stone", "Held " + std::to_string(s.Held) + " on " + name +
                                             (s.HeldFromPool ? " from a pool" : " from a track"));
    }
    return std::nullopt;
}

// What holds at every moment, with or without a game.
Check checkAlways(const GameState& s, const FakeBoardView& v, bool dealt)
{
    if (s.Lives < 0 || s.Lives > 5)
        return problem("lives range", "Lives " + std::to_string(s.Lives));
    if (s.Difficulty < LevelHard || s.Difficulty > LevelEasy)
        return problem("level", "Difficulty " + std::to_string(s.Difficulty));
    // The level is kept both in the menu's check mark and in the state, and the two must agree
    // after each event.
    if (v.checkedLevel != s.Difficulty)
        return problem("level", "checked item " + std::to_string(v.checkedLevel) + ", Difficulty " +
                                    std::to_string(s.Difficulty));
    if (v.text("ppunkte") != std::to_string(s.Points))
        return problem("points panel", "ppunkte reads " + v.text("ppunkte") + ", Points " + std::to_string(s.Points));
    if (v.text("pleben") != std::to_string(s.Lives))
        return problem("lives panel", "pleben reads " + v.text("pleben") + ", Lives " + std::to_string(s.Lives));
    if (v.text("Label3") != std::to_string(solvedCount(s)))
        return problem("centre counter",
                       "Label3 reads " + v.text("Label3") + ", solved " + std::to_string(solvedCount(s)));
    if (v.blink != (s.Held != NoStone))
        return problem("blink timer",
                       std::string("blink ") + (v.blink ? "on" : "off") + ", Held " + std::to_string(s.Held));
    if (!s.Running && s.Held != NoStone)
        return problem("held without a game", "Held " + std::to_string(s.Held));
    // Before the first deal the board can't meet the rule of three stones per colour, so
    // checkBoard() is skipped until then.
    if (!dealt) {
        if (v.isVisible("switch"))
            return problem("flush button", "visible before the first game");
        return std::nullopt;
    }
    // A game that has ended must have used up its lives, whether by a lost round or by giving up.
    if (!s.Running && s.Lives != 0)
        return problem("game ended with lives", "Lives " + std::to_string(s.Lives));
    // A lost position is dealt with at once, so a running game never shows one.
    int fullPools = 0;
    // Each full pool adds one, as the bool converts to 1.
    for (int i = 1; i <= PoolCount; ++i)
        fullPools += s.Pools[i][1] != NoStone && s.Pools[i][2] != NoStone && s.Pools[i][3] != NoStone;
    // The level number is also the number of full pools that loses the round. On medium (2) one
    // full pool may stand while the game runs, but two may not.
    if (s.Running && fullPools >= s.Difficulty)
        return problem("lost position in play",
                       std::to_string(fullPools) + " full pools on level " + std::to_string(s.Difficulty));
    return checkBoard(s, v);
}

// One game and its fakes, with the model the checks keep between events.
class Session {
public:
    // An empty factory gives the plain fake board. A test can pass one that makes a different
    // view, for instance to see that a display fault is noticed.
    explicit Session(const ViewFactory& makeView, Coverage* coverage)
        : view_(makeView ? makeView() : std::make_unique<FakeBoardView>()), game_(sounds_, highscore_, random_),
          coverage_(coverage)
    {
        dialogs_.record = false;
        sounds_.record = false;
        // A fixed seed gives each session the same start, so replaying a list begins from the same
        // state.
        random_.seed(0);
        // The board window's creation: start-up values, nothing dealt.
        game_.initialValues();
        view_->draw(game_.state);
        // The callback captures this, so the session must stay at one address for as long as the
        // highscore fake can call it.
        highscore_.onEnter = [this](std::int32_t points) {
            // The model draws after every answer, so the board shows the
            // message's answer before the table is asked.
            view_->draw(game_.state);
            const GameState& s = game_.state;
            // When the table is asked, the score must be final, the lives gone and nothing held or
            // blinking, while the game still counts as running. A callback can't return a Check,
            // so the problem is stored for checkTransition() to report.
            if (points != s.Points || s.Lives != 0 || !s.Running || s.Held != NoStone || view_->blink)
                entryProblem_ = "qualifies(" + std::to_string(points) + ") with Points " + std::to_string(s.Points) +
                                ", Lives " + std::to_string(s.Lives) + (s.Running ? "" : ", not running") + ", Held " +
                                std::to_string(s.Held);
        };
    }

    const GameState& state() const { return game_.state; }
    const FakeBoardView& view() const { return *view_; }

    // A hidden button can't be pressed and a stopped timer doesn't tick. Such an event is dropped
    // before anything is touched, so a list stays playable when shrink() removes the events that
    // made it possible.
    bool deliverable(const Event& e) const
    {
        if (e.kind == EventKind::Flush)
            return view_->isVisible("switch");
        if (e.kind == EventKind::Tick)
            return view_->blink;
        return true;
    }

    // Delivers one event and checks everything; undeliverable events are
    // passed over as the window would.
    Check step(const Event& e)
    {
        if (!deliverable(e))
            return std::nullopt;
        // checkTransition() judges the event by the difference between this copy and the state
        // afterwards, so it must be taken before anything is delivered.
        const GameState before = game_.state;
        // Replaces whatever answers were left from the previous event; both entries carry this
        // event's answer.
        dialogs_.answers.assign({e.yes, e.yes});
        // A null pointer also clears the failure an earlier event had set, so an error can't carry
        // over to a later entry.
        highscore_.toThrow = e.highscoreFails ? std::make_exception_ptr(IoError(2)) : nullptr;
        // The logs are emptied so that the checks see just the calls and draws of this one event.
        highscore_.calls.clear();
        random_.ns.clear();
        random_.results.clear();
        // The draws come from a seed in the event itself and not from how many numbers were drawn
        // earlier. Removing earlier events in shrink() therefore leaves the seed of a later deal
        // as it was.
        if (mayDraw(e.kind))
            random_.seed(e.draws);
        entryProblem_.clear();

        bool threw = false;
        // Handlers are tried in order, so the one for IoError must stay ahead of the general one.
        // An I/O error is remembered and judged later, while another standard exception is a
        // problem at once.
        try {
            deliver(e);
        } catch (const IoError&) {
            // The window's guard reports it; the event loop goes on.
            threw = true;
        } catch (const std::exception& ex) {
            return problem("exception", ex.what());
        }
        // The window's guard draws what the rules changed before the error.
        view_->draw(game_.state);
        // Counts delivered events, including one that then fails a check.
        if (coverage_)
            ++coverage_->events;
        return checkTransition(e, before, threw);
    }

private:
    void deliver(const Event& e)
    {
        switch (e.kind) {
        case EventKind::Track: game_.trackStoneClicked(e.arg); break;
        case EventKind::Slot: game_.poolSlotClicked(e.arg); break;
        case EventKind::Flush: game_.flushPressed(); break;
        case EventKind::Mouse:
            game_.boardPressed(e.arg == 0 ? MouseButton::Left : e.arg == 1 ? MouseButton::Right : MouseButton::Middle);
            break;
        case EventKind::New: game_.newGame(); break;
        case EventKind::GiveUp: game_.giveUpPuzzle(); break;
        case EventKind::Level: game_.chooseLevel(e.arg); break;
        // A tick goes to the board and not to the game, which is why checkTransition() demands an
        // unchanged state after it.
        case EventKind::Tick: view_->tick(game_.state); break;
        }
        // The board is drawn before a box opens, and the front end answers
        // every box the event opened before the next event comes.
        view_->draw(game_.state);
        dialogs_.answer(game_);
        // Drawn again because the answers may have changed the game. If an error cuts this method
        // short, step() does the drawing.
        view_->draw(game_.state);
    }

    // Works from the general to the exact: was the event allowed to end a game, draw numbers or
    // change the state at all, then did points, lives and stones move by the right amounts. The
    // first problem found is returned.
    Check checkTransition(const Event& e, const GameState& before, bool threw)
    {
        const GameState& s = game_.state;
        const FakeBoardView& v = *view_;
        // Without a running game, New starts one whatever the answer; with one running it needs a
        // yes. Level starts a new game when one is running and the answer is yes, and otherwise
        // sets the level at most.
        const bool restarted = (e.kind == EventKind::New && (!before.Running || e.yes)) ||
                               (e.kind == EventKind::Level && before.Running && e.yes);
        const bool ended = before.Running && !s.Running;
        // A slot click counts as a drop only if a stone was already held; with nothing held it can
        // at most pick one up.
        const bool dropAttempt = e.kind == EventKind::Slot && before.Running && before.Held != NoStone;

        if (!entryProblem_.empty())
            return problem("highscore entry", entryProblem_);
        // An I/O error is accepted if the event asked for a failing entry and the game ended. So
        // even a failed entry must leave the game over.
        if (threw && !(e.highscoreFails && ended))
            return problem("unexpected I/O error", "raised outside a failing highscore entry");
        if (ended) {
            if (!mayEndGame(e.kind))
                return problem("game ended", "by " + e.text());
            // One call is required even when the entry fails, and a second try would be reported
            // as well.
            if (highscore_.calls.size() != 1)
                return problem("highscore entry",
                               std::to_string(highscore_.calls.size()) + " calls at the end of a game");
        } else if (!highscore_.calls.empty()) {
            return problem("highscore entry", "called while the game goes on");
        }
        // A slot click that merely picks up a stone must not draw numbers, although slot clicks in
        // general may.
        if (!random_.ns.empty() && !(mayDraw(e.kind) && (e.kind != EventKind::Slot || dropAttempt)))
            return problem("random draw", "drew a number during " + e.text());

        // Events that must change nothing.
        const bool noGame = !before.Running && (e.kind == EventKind::Track || e.kind == EventKind::Slot ||
                                                e.kind == EventKind::Mouse || e.kind == EventKind::GiveUp);
        const bool declined = before.Running && asksQuestion(e.kind) && !e.yes;
        // Argument 1 is the right button, the one that may change something by putting a held
        // stone back.
        const bool otherButton = e.kind == EventKind::Mouse && e.arg != 1;
        // A flush needs an empty hand and at least six stones in the pools; with five it must
        // leave the state as it was.
        const bool idleFlush = e.kind == EventKind::Flush && (before.Held != NoStone || inPool(before) < 6);
        if ((noGame || declined || otherButton || idleFlush || e.kind == EventKind::Tick) && !(s == before))
            return problem("state changed", e.text() + " changed the game");
        if (e.kind == EventKind::Level && !before.Running) {
            // Copying the old state and changing one field lets a single comparison cover the rest
            // of what GameState compares.
            GameState expected = before;
            expected.Difficulty = e.arg;
            if (!(s == expected))
                return problem("state changed", e.text() + " without a game did more than set the level");
        }

        if (restarted) {
            // Stays true from the first deal on. It is set here because checkAlways() further down
            // uses it to decide whether the board itself is checked.
            dealt_ = true;
            if (!s.Running || s.Points != 0 || s.Lives != 5 || s.Held != NoStone || s.LongTrackTop != 15 ||
                s.ShortTrackTop != 6 || inPool(s) != 0 || solvedCount(s) != 0 || v.isVisible("switch"))
                return problem("new game", "not a fresh game after " + e.text());
        } else {
            if (s.Points < before.Points)
                return problem("points decreased", std::to_string(before.Points) + " -> " + std::to_string(s.Points));
            // One event can cost one life at most; a life may be lost by a drop or by giving up.
            if (s.Lives > before.Lives || s.Lives < before.Lives - 1)
                return problem("lives step", std::to_string(before.Lives) + " -> " + std::to_string(s.Lives));
            if (s.Lives != before.Lives && !mayEndGame(e.kind))
                return problem("lives step", "a life lost by " + e.text());
        }

        // Points move only as the scoring table says: a triple, a solved
        // puzzle, the per-colour amount of a lost or given-up puzzle.
        if (!restarted) {
            // Counted on the state from before as well, because solving or losing a puzzle clears
            // the marks and the number would be gone.
            const int solvedBefore = solvedCount(before);
            const int solvedAfter = solvedCount(s);
            std::int32_t expected = 0;
            // A lost life is tested first: losing with all but one colour solved may leave none
            // solved, which would otherwise look like a finished puzzle. With three solved on
            // medium the loss pays 3 * 50 = 150, while finishing the puzzle pays 3450.
            if ((dropAttempt || e.kind == EventKind::GiveUp) && s.Lives < before.Lives)
                expected = PerColourOnLoss[static_cast<std::size_t>(before.Difficulty)] * solvedBefore;
            else if (dropAttempt && solvedAfter == solvedBefore + 1)
                expected = PoolPoints;
            else if (dropAttempt && solvedBefore == ColourCount - 1 && solvedAfter == 0)
                expected = PoolPoints + PuzzleBonus[static_cast<std::size_t>(before.Difficulty)];
            if (s.Points - before.Points != expected)
                return problem("points step", e.text() + " added " + std::to_string(s.Points - before.Points) +
                                                  ", expected " + std::to_string(expected));
        }

        // Placement: a track stone goes into any empty slot, a pool stone
        // only into a pool that is entirely empty; anything else is refused
        // and the stone stays held.
        if (dropAttempt) {
            // Splits the tag: 23 gives pool 2 and slot 3.
            const int i = e.arg / 10;
            const int j = e.arg % 10;
            // A held pool stone still counts as lying in its pool, so its own pool is not empty
            // and can't take it back by a drop. Putting it back is done with the right button.
            const bool allowed = before.HeldFromPool ? before.Pools[i][1] == NoStone && before.Pools[i][2] == NoStone &&
                                                           before.Pools[i][3] == NoStone
                                                     : before.Pools[i][j] == NoStone;
            // After an accepted drop nothing is held any more, so the empty hand tells accepted
            // from refused.
            if (allowed != (s.Held == NoStone))
                return problem("placement rule",
                               e.text() + (allowed ? " was refused" : " was accepted") +
                                   (before.HeldFromPool ? " for a pool stone" : " for a track stone"));
            // The slot can be looked at only if nothing followed the drop. A completed triple
            // leaves the pool, and a lost round or solved puzzle changes the board, so those cases
            // are left out.
            if (allowed && s.Running && s.Lives == before.Lives && solvedCount(s) == solvedCount(before) &&
                s.Pools[i][j] != heldColour(before))
                return problem("placement rule", e.text() + " did not put the held stone there");
        }

        // Demands both directions: shown when the short track is empty and hidden otherwise. It is
        // skipped when a round was lost.
        if (dropAttempt && s.Running && s.Lives == before.Lives && v.isVisible("switch") != shortTrackEmpty(s))
            return problem("flush button", "after a drop attempt it does not show whether the short track is empty");

        if (e.kind == EventKind::Flush && !idleFlush) {
            // Six stones leave the pools and fill the short track to its top. The long track, the
            // points and the running flag stay as they were, so a flush after the end must not
            // revive the game.
            if (inPool(s) != inPool(before) - 6 || s.ShortTrackTop != 6 || v.isVisible("switch") ||
                s.LongTrack != before.LongTrack || s.Points != before.Points || s.Running != before.Running)
                return problem("flush", "did not move exactly six pool stones onto the short track");
        }

        // The held stone's element: hidden at a pick from a track, visible at
        // a pick from a pool, and every tick inverts it.
        if (before.Held != NoStone && s.Held != NoStone && s.Held != before.Held)
            return problem("held stone", "changed from " + std::to_string(before.Held) + " to " +
                                             std::to_string(s.Held) + " without a drop");
        // Tracks the expected phase on its own. A stone picked from a track starts hidden, the
        // next tick shows it and the one after hides it again; a pool stone starts visible. Events
        // other than ticks must not disturb the phase.
        if (s.Held != NoStone) {
            if (before.Held == NoStone)
                heldVisible_ = s.HeldFromPool;
            else if (e.kind == EventKind::Tick)
                heldVisible_ = !heldVisible_;
            if (v.isVisible(heldName(s)) != heldVisible_)
                return problem("blink phase",
                               heldName(s) + (heldVisible_ ? " should be visible" : " should be hidden"));
        }

        if (auto p = checkAlways(s, v, dealt_))
            return p;

        // Reached after all checks have passed, so a failing event adds nothing to these counts.
        if (coverage_)
            count(e, before, threw, ended);
        return std::nullopt;
    }

    void count(const Event& e, const GameState& before, bool threw, bool ended)
    {
        const GameState& s = game_.state;
        Coverage& c = *coverage_;
        // Compares the hand before and after, so a pick is counted whether it came from a track or
        // a pool.
        if (before.Held == NoStone && s.Held != NoStone)
            ++c.picks;
        if (e.kind == EventKind::Slot && before.Held != NoStone && s.Held == NoStone)
            ++c.drops;
        if (e.kind == EventKind::Slot && s.Points - before.Points >= PoolPoints)
            ++c.triples;
        if (e.kind == EventKind::Slot &&
            s.Points - before.Points == PoolPoints + PuzzleBonus[static_cast<std::size_t>(before.Difficulty)]) {
            ++c.puzzlesSolved;
            ++c.puzzlesSolvedOnLevel[before.Difficulty];
        }
        if (e.kind == EventKind::Slot && s.Lives < before.Lives)
            ++c.roundsLost;
        if (ended)
            ++c.gamesEnded;
        // A flush that moved nothing is not counted. The inner test tells apart those made after
        // the game was over.
        if (e.kind == EventKind::Flush && !(s == before)) {
            ++c.flushes;
            if (!before.Running)
                ++c.flushesAfterEnd;
        }
        if (threw)
            ++c.highscoreErrors;
    }

    std::unique_ptr<FakeBoardView> view_;
    fakes::FakeDialogs dialogs_;
    fakes::FakeSounds sounds_;
    fakes::FakeHighscore highscore_;
    fakes::FixedRandom random_;
    // Declared after the fakes it is built from, so they exist before it and outlive it; moving it
    // up would break that.
    Game game_;
    // Not owned and may be null, as when shrink() replays; each use tests it first.
    Coverage* coverage_;
    bool dealt_ = false;
    // Means something only while a stone is held, and is set afresh at each pick.
    bool heldVisible_ = false;
    // Filled by the highscore callback during an event and emptied by step() before the next
    // delivery.
    std::string entryProblem_;
};

// Chooses the next event: sensible moves often enough that games reach
// triples, solved puzzles, lost rounds and flushes; arbitrary clicks and
// commands in between.
class Policy {
public:
    // The seed and the states passed to next() decide all choices, so the same seed against the
    // same engine gives the same list.
    explicit Policy(std::uint32_t seed) : random_(seed) {}

    Event next(const GameState& s, const FakeBoardView& v)
    {
        Event e;
        // These three are drawn whatever the kind turns out to be; a kind that has no use for them
        // ignores them.
        e.yes = chance(0.7);
        e.highscoreFails = chance(0.25);
        e.draws = static_cast<std::uint32_t>(random_());
        const bool switchShown = v.isVisible("switch");

        // With no game running, New or Level comes up in 60 % of the cases if the flush button is
        // hidden, so play soon goes on. If it is shown, the first 30 % go to flushing and New
        // keeps 20 %.
        if (!s.Running) {
            const double r = uniform();
            if (switchShown && r < 0.3)
                e.kind = EventKind::Flush;
            else if (r < 0.5)
                e.kind = EventKind::New;
            else if (r < 0.6)
                level(e);
            else
                arbitrary(e);
            return e;
        }
        // Gives the blinking a fifth of the events while a stone is held, so that phases are
        // checked over many ticks.
        if (v.blink && chance(0.2)) {
            e.kind = EventKind::Tick;
            return e;
        }
        // Commands that can end or restart a game are kept below 1 % together, or few games would
        // last long enough to solve a puzzle. Sensible moves take about 55 % when the flush button
        // shows and about 74 % when it doesn't.
        const double r = uniform();
        if (r < 0.002)
            e.kind = EventKind::New;
        else if (r < 0.006)
            e.kind = EventKind::GiveUp;
        else if (r < 0.008)
            level(e);
        else if (switchShown && r < 0.2)
            e.kind = EventKind::Flush;
        else if (r < 0.75)
            sensible(e, s);
        else
            arbitrary(e);
        return e;
    }

private:
    // The standard fixes the numbers of mt19937 but not how a distribution uses them, so another
    // standard library may play a different game from the same seed. The event list itself doesn't
    // depend on this.
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    bool chance(double p) { return uniform() < p; }
    // Gives 0 to n - 1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void level(Event& e)
    {
        e.kind = EventKind::Level;
        e.arg = 1 + below(3);
    }

    // Takes no notice of the state, so clicks on empty places, on buried stones and on full slots
    // are tried as well, which the rules must refuse without a change.
    void arbitrary(Event& e)
    {
        const double r = uniform();
        if (r < 0.4) {
            e.kind = EventKind::Track;
            e.arg = TrackTags[static_cast<std::size_t>(below(static_cast<int>(TrackTags.size())))];
        } else if (r < 0.8) {
            e.kind = EventKind::Slot;
            e.arg = SlotTags[static_cast<std::size_t>(below(static_cast<int>(SlotTags.size())))];
        } else if (r < 0.9) {
            e.kind = EventKind::Mouse;
            e.arg = below(3);
        } else {
            e.kind = EventKind::Flush;  // dropped unless the button shows
        }
    }

    // The pool a stone of colour c should go to: one collecting c with room,
    // else an empty one, else any pool with room (risking the round).
    int targetSlot(const GameState& s, SymbolId c, bool emptyPoolOnly)
    {
        // Tags start at 11, so 0 can stand for "none found", here and in the result.
        int emptyPool = 0;
        int anyFree = 0;
        for (int i = 1; i <= PoolCount; ++i) {
            int free = 0;
            bool onlyC = true;
            for (int j = 1; j <= SlotCount; ++j) {
                // Keeps the first free slot of the pool. If pool 2 holds colour c in slot 1 and
                // nothing else, free becomes 22, and that is returned at once.
                if (s.Pools[i][j] == NoStone)
                    free = free ? free : 10 * i + j;
                else if (s.Pools[i][j] != c)
                    onlyC = false;
            }
            // An empty pool also passes as "only c", so it is told apart here; otherwise it would
            // be taken before a later pool that is already collecting the colour.
            const bool empty = free && s.Pools[i][1] == NoStone && s.Pools[i][2] == NoStone && s.Pools[i][3] == NoStone;
            if (free && onlyC && !empty && !emptyPoolOnly)
                return free;
            if (empty && !emptyPool)
                emptyPool = free;
            if (free && !anyFree)
                anyFree = free;
        }
        // For a pool stone the result may be 0, since no other target is legal; the caller then
        // puts the stone back.
        if (emptyPool || emptyPoolOnly)
            return emptyPool;
        return anyFree;
    }

    void sensible(Event& e, const GameState& s)
    {
        if (s.Held != NoStone) {
            // In 5 % of the cases the stone is put back even though a slot may be free, so that
            // this path is used too. HeldFromPool passes on the rule that a pool stone needs an
            // empty pool.
            const int slot = chance(0.05) ? 0 : targetSlot(s, heldColour(s), s.HeldFromPool);
            if (slot) {
                e.kind = EventKind::Slot;
                e.arg = slot;
            } else {
                e.kind = EventKind::Mouse;  // put it back
                e.arg = 1;
            }
            return;
        }
        // Prefer a top stone that a pool is collecting.
        std::vector<int> picks;
        // Only top stones can be picked from a track, so there are at most two candidates, and an
        // empty track offers none.
        if (s.LongTrackTop > 0)
            picks.push_back(100 + s.LongTrackTop);
        if (s.ShortTrackTop > 0)
            picks.push_back(200 + s.ShortTrackTop);
        for (int tag : picks) {
            // Long track tags end at 115 and short track tags start at 201, so comparing with 200
            // tells them apart. Places up to the top are occupied, so the colour is not NoStone
            // and can't match an empty slot.
            const SymbolId c = tag > 200 ? s.ShortTrack[tag - 200] : s.LongTrack[tag - 100];
            for (int i = 1; i <= PoolCount; ++i)
                if (s.Pools[i][1] == c || s.Pools[i][2] == c || s.Pools[i][3] == c) {
                    // Leaves one chance in five to pass, so play doesn't always follow the best
                    // move.
                    if (chance(0.8)) {
                        e.kind = EventKind::Track;
                        e.arg = tag;
                        return;
                    }
                }
        }
        // A click on a random slot with nothing held picks up a pool stone if one lies there. When
        // both tracks are empty it is the one choice left, as the draw below needs a candidate.
        if (chance(0.15) || picks.empty()) {
            e.kind = EventKind::Slot;
            e.arg = SlotTags[static_cast<std::size_t>(below(9))];
            return;
        }
        e.kind = EventKind::Track;
        e.arg = picks[static_cast<std::size_t>(below(static_cast<int>(picks.size())))];
    }

    std::mt19937 random_;
};

}  // namespace

// The parts come in the order the pattern in parseEvents() expects: name, argument, answer,
// failing entry, seed. A drop can read poolSlotClicked(23)[entry-fails]{r=42} and a new game
// newGame[yes]{r=7}. A part is printed only for kinds it matters to.
std::string Event::text() const
{
    std::string out;
    switch (kind) {
    case EventKind::Track: out = "trackStoneClicked(" + std::to_string(arg) + ")"; break;
    case EventKind::Slot: out = "poolSlotClicked(" + std::to_string(arg) + ")"; break;
    case EventKind::Flush: out = "flushPressed"; break;
    case EventKind::Mouse:
        out = std::string("boardPressed(") + ButtonNames[static_cast<std::size_t>(arg) % 3] + ")";
        break;
    case EventKind::New: out = "newGame"; break;
    case EventKind::GiveUp: out = "giveUpPuzzle"; break;
    case EventKind::Level: out = "chooseLevel(" + std::to_string(arg) + ")"; break;
    case EventKind::Tick: out = "blinkTick"; break;
    }
    if (asksQuestion(kind))
        out += yes ? "[yes]" : "[no]";
    if (mayEndGame(kind) && highscoreFails)
        out += "[entry-fails]";
    if (mayDraw(kind))
        out += "{r=" + std::to_string(draws) + "}";
    return out;
}

// Single spaces separate the events, and as no event contains one, parseEvents() can split the
// text at white space.
std::string describe(const std::vector<Event>& events)
{
    std::string out;
    for (const Event& e : events) {
        if (!out.empty())
            out += ' ';
        out += e.text();
    }
    return out;
}

// The inverse of describe(). One word it can't accept rejects the whole text, since a list with a
// gap would replay a different game; empty text gives an empty list.
std::optional<std::vector<Event>> parseEvents(const std::string& text)
{
    // The groups are 1 the name, 2 the argument, 3 the answer, 4 the failing entry and 5 the seed;
    // the code below relies on these numbers.
    static const std::regex token(R"(^(\w+)(?:\((\w+)\))?(\[yes\]|\[no\])?(\[entry-fails\])?(?:\{r=(\d+)\})?$)");
    std::vector<Event> events;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::smatch m;
        if (!std::regex_match(word, m, token))
            return std::nullopt;
        Event e;
        const std::string name = m[1];
        const std::string arg = m[2];
        if (name == "trackStoneClicked")
            e.kind = EventKind::Track;
        else if (name == "poolSlotClicked")
            e.kind = EventKind::Slot;
        else if (name == "flushPressed")
            e.kind = EventKind::Flush;
        else if (name == "boardPressed")
            e.kind = EventKind::Mouse;
        else if (name == "newGame")
            e.kind = EventKind::New;
        else if (name == "giveUpPuzzle")
            e.kind = EventKind::GiveUp;
        else if (name == "chooseLevel")
            e.kind = EventKind::Level;
        else if (name == "blinkTick")
            e.kind = EventKind::Tick;
        else
            return std::nullopt;
        if (e.kind == EventKind::Mouse) {
            // The argument is a std::string, so this compares text and not pointers. The position
            // found is the button number, so "Right" gives 1.
            const auto it = std::find(ButtonNames.begin(), ButtonNames.end(), arg);
            if (it == ButtonNames.end())
                return std::nullopt;
            e.arg = static_cast<int>(it - ButtonNames.begin());
        } else if (!arg.empty()) {
            e.arg = std::stoi(arg);
        }
        // Refuses numbers that belong to no place or level, such as 116 for a track, 24 for a slot
        // or 4 for a level.
        const bool tagOk = e.kind == EventKind::Track   ? std::count(TrackTags.begin(), TrackTags.end(), e.arg) == 1
                           : e.kind == EventKind::Slot  ? isPoolTag(e.arg)
                           : e.kind == EventKind::Level ? e.arg >= 1 && e.arg <= 3
                                                        : true;
        if (!tagOk)
            return std::nullopt;
        // A missing answer counts as yes; text() always writes one for the kinds that ask.
        e.yes = m[3] != "[no]";
        e.highscoreFails = m[4].matched;
        e.draws = m[5].matched ? static_cast<std::uint32_t>(std::stoul(m[5])) : 0;
        events.push_back(e);
    }
    return events;
}

// Starts a new session each time, so the result depends on the list and the view alone. The index
// counts passed-over events too and so fits the list as given.
std::optional<Failure> play(const std::vector<Event>& events, const ViewFactory& makeView, Coverage* coverage)
{
    Session session(makeView, coverage);
    for (std::size_t i = 0; i < events.size(); ++i)
        if (auto p = session.step(events[i]))
            return Failure{i, p->kind, p->detail};
    return std::nullopt;
}

// The list is appended to and not cleared, and the index counts from its start. It should come in
// empty, because the session starts afresh and earlier entries were not played in it.
std::optional<Failure> playRandom(std::uint32_t seed, long count, std::vector<Event>& played,
                                  const ViewFactory& makeView, Coverage* coverage)
{
    Session session(makeView, coverage);
    Policy policy(seed);
    for (long n = 0; n < count; ++n) {
        const Event e = policy.next(session.state(), session.view());
        // Stored before it is delivered, so the event that fails is the last one in the list.
        played.push_back(e);
        if (auto p = session.step(e))
            return Failure{played.size() - 1, p->kind, p->detail};
    }
    return std::nullopt;
}

std::vector<Event> shrink(std::vector<Event> events, const Failure& failure, const ViewFactory& makeView,
                          std::chrono::milliseconds budget)
{
    using Clock = std::chrono::steady_clock;
    // The limit is looked at between replays, so a long one can overrun it. The first cuts, at
    // most eight, and the last attempt run without looking at it.
    const auto deadline = Clock::now() + budget;
    // What came after the failing event never ran or can't matter.
    events.resize(std::min(events.size(), failure.index + 1));

    // A candidate is kept only if it fails the same way; it is cut after its
    // own failing event, since what follows cannot matter.
    auto keepIfFails = [&](std::vector<Event> candidate) {
        // Replayed without coverage, so that shrinking doesn't add to the counts of the real run.
        const auto f = play(candidate, makeView);
        // The kinds are compared and not the details, because numbers in the text may change as
        // events are removed.
        if (!f || f->kind != failure.kind)
            return false;
        candidate.resize(f->index + 1);
        events = std::move(candidate);
        return true;
    };

    // Whole games before the failing one rarely matter: try to start at one
    // of the last few new-game commands first (cheap big cuts).
    int tries = 0;
    // The test reads k before lowering it, so k runs from the last index down to 1; with three
    // events it takes 2, then 1. Index 0 is left out because starting there would be the whole
    // list again.
    for (std::size_t k = events.size(); k-- > 1 && tries < 8;) {
        // Level is included because it can start a new game as well.
        if (events[k].kind != EventKind::New && events[k].kind != EventKind::Level)
            continue;
        ++tries;
        if (keepIfFails(std::vector<Event>(events.begin() + static_cast<std::ptrdiff_t>(k), events.end())))
            break;
    }

    // Classic ddmin: drop ever smaller chunks while the failure stays.
    std::size_t parts = 2;
    while (events.size() >= 2 && Clock::now() < deadline) {
        // Rounded up, so a chunk has at least one event and the last may be shorter: ten events in
        // four parts give chunks of 3, 3, 3 and 1.
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < events.size() && Clock::now() < deadline; start += chunk) {
            std::vector<Event> candidate(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(),
                             events.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, events.size())),
                             events.end());
            // Success replaces the list, so start no longer fits it and the scan has to begin
            // again. One part fewer keeps the chunks at about the same size.
            if (keepIfFails(std::move(candidate))) {
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // With as many parts as events, each chunk is a single event and none could be
            // removed, so this stage is finished.
            if (parts >= events.size())
                break;
            parts = std::min(parts * 2, events.size());
        }
    }

    // ddmin leaves lists from which no single chunk of its grid can go;
    // moves come in pairs (pick, drop) that straddle that grid, so try every
    // short window as well.
    for (bool again = true; again && Clock::now() < deadline;) {
        again = false;
        for (std::size_t length = 2; length <= 4; ++length) {
            // The size is read anew each time, since a success shortens the list. The scan goes on
            // from the next position, and the windows it skips that way are tried in the repeated
            // pass.
            for (std::size_t start = 0; start + length <= events.size() && Clock::now() < deadline; ++start) {
                // Works on a copy, so the current list survives if the shorter one doesn't fail.
                std::vector<Event> candidate = events;
                candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(start),
                                candidate.begin() + static_cast<std::ptrdiff_t>(start + length));
                if (keepIfFails(std::move(candidate)))
                    again = true;
            }
        }
    }

    // Plain answers read more easily: drop failing highscore entries where
    // the failure does not need them.
    std::vector<Event> plain = events;
    for (Event& e : plain)
        e.highscoreFails = false;
    // The result isn't needed: if the failure depends on a failing entry, the list simply stays as
    // it is.
    keepIfFails(plain);
    return events;
}

}  // namespace tiraluk::reliability
