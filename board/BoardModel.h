// The board model: everything between the rules and a front end, once, in
// plain C++. It owns the game and the board's display state (the blink, the
// flush button's pressed picture), and after every command projects both onto
// the element table (board/BoardProjection.h), telling its front end only the
// elements that changed. It routes the mouse over the table,
// dispatches element events to the rules, keeps the keyboard cursor and its
// ring, the blink, the flush button's picture, the level check, the sound
// and symbol switches, and the box the game waits for. A front end draws
// from it, hands it mouse, key, timer, menu and answer events, and hears
// what changed through a BoardListener.
//
// Every command runs inside one guard: an error of the highscore file (or
// any other exception) ends that command and becomes an error box, never an
// exception out of the model. While a box is open only its answer reaches
// the game: board input and menu commands are ignored; the blink ticks on.
#pragma once

#include "board/Animation.h"
#include "board/BoardLines.h"
#include "board/BoardNames.h"
#include "board/BoardProjection.h"
#include "board/DragGesture.h"
#include "board/ElementTable.h"
#include "board/GuidedPuzzle.h"
#include "board/KeyboardPlaces.h"
#include "board/MouseRouter.h"
#include "board/ReviewSession.h"
#include "board/UndoHistory.h"
#include "engine/Game.h"
#include "engine/PuzzleRecord.h"
#include "engine/Solver.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tiraluk {

// A box the front end shows, then answers through the model.
struct Box {
    Request request;
    // An error report: caption the program's title rather than the kind's.
    bool errorReport = false;
    bool operator==(const Box&) const = default;
};

// What the model tells its front end. Calls come while a command runs;
// none of them may call back into the model.
class BoardListener {
public:
    virtual ~BoardListener() = default;
    // The element's visibility, picture or text changed: draw it again.
    virtual void elementChanged(int element) = 0;
    // The rules touched the board, whether or not an element looks
    // different: what a screen reader hears (which follows the game's state)
    // may have changed. Comes after every such touch, in the game's order.
    virtual void boardTouched() = 0;
    // The keyboard cursor moved, or its ring showed or hid.
    virtual void keyRingChanged() = 0;
    // Start a fresh 500 ms interval of blink ticks (true) or stop them.
    virtual void setBlinkRunning(bool running) = 0;
    // Show this box; while it is open the model takes only its answer.
    virtual void showBox(const Box& box) = 0;
    virtual void playSound(const std::string& name) = 0;
    virtual void levelChecked(int tag) = 0;
    // A stone was lifted, moved under the pointer or let go: draw it at
    // drag().stoneRect() while drag().lifted(), and light drag().targets().
    virtual void dragChanged() {}
    // Start (true) or stop the front end's frames: while they run, each one
    // hands its time to animationFrame() and draws stonesInFlight(). Stopped
    // as soon as nothing moves, so an idle board wakes nobody.
    virtual void animationRunning(bool) {}
    // The stones in flight moved or landed: repaint animationBounds().
    virtual void animationChanged() {}
    // gameTitle() changed: a game of another kind or number began.
    virtual void titleChanged() {}
    // A command, an answer or a continued game has run to its end: the
    // game's state may differ from before (what keeps the game compares).
    virtual void commandDone() {}
    // The invitation or the state line (board/BoardLines.h) changed: draw
    // them again, and a screen reader hears them anew.
    virtual void linesChanged() {}
    // The player chose a control of the invitation: do what its menu
    // command does. The model starts nothing itself, so that a control and
    // its menu item are one road.
    virtual void offerChosen(MenuCommand /*command*/) {}
    // The guided puzzle's callout began, moved on, was shown again after a
    // refused move, or ended: draw it again and let a screen reader read it.
    virtual void guideChanged() {}
    // The review opened, moved to another step, got its chances or closed:
    // draw it again, and let a screen reader read the step. An open review
    // without its chances waits for the front end's solve of its record
    // (acceptReview).
    virtual void reviewChanged() {}
};

// The guided puzzle's callout as a front end shows it.
struct GuideCallout {
    GuideStep step = GuideStep::Take;
    std::string text;
    std::string button;
    int target = -1;   // the element it points at; -1 at the end
    int refusals = 0;  // grows each time the callout is shown again
};

class BoardModel : private Sounds, private MoveListener, private MouseTarget {
public:
    using ElementState = tiraluk::ElementState;

    // The book and the random source must outlive the model.
    BoardModel(HighscoreBook& highscore, Random& random);

    void setListener(BoardListener* listener) { listener_ = listener; }

    // The rules, for reading their state and for tests that set positions
    // up (and then call redraw()). Commands go through the model's own calls
    // below, which draw what they changed.
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    const GameState& state() const { return game_.state; }

    // --- Display state --------------------------------------------------------
    const ElementState& element(int i) const { return elements_.at(static_cast<std::size_t>(i)); }
    // Whether the element of that name is shown now; false for no such name.
    bool isVisible(const std::string& name) const;
    // The picture the element is drawn with now: with the colour symbols on,
    // a stone's picture "z<k>" is drawn as "z<k>sym". element().picture
    // stays the plain one.
    std::string drawnPicture(int i) const;
    bool blinkRunning() const { return display_.blinkRunning(); }
    const BoardDisplay& display() const { return display_; }
    int checkedLevel() const { return checkedLevel_; }
    bool soundOn() const { return soundOn_; }
    void setSoundOn(bool on) { soundOn_ = on; }
    bool symbols() const { return symbols_; }
    void setSymbols(bool on);

    // The player's language changed (text/Texts.h): the captions on the
    // board follow it, and a screen reader hears the names anew. A box
    // already open keeps its words.
    void languageChanged();

    // What the window's title shows after the program's name: nothing for a
    // plain game, else the game's kind and number or day ("Spiel 123456"),
    // and for a game helped by undo how often ("2 × rückgängig").
    std::string gameTitle() const;

    // --- Start-up --------------------------------------------------------------
    // Start values of the game and the panels that show them.
    void initialValues();
    // Goes on with a kept game (Game::continueGame) and the steps it can
    // take back and redo; a box it was waiting for opens again.
    void continueGame(const GameState& kept, const StepHistory& history = {});

    // --- Mouse -----------------------------------------------------------------
    // Board points; a press hides the keyboard ring.
    void press(RouterButton button, Point point, bool doubleClickSecondPress = false);
    void release(RouterButton button, Point point);
    // The pointer moved with the left button down: a pressed stone that
    // may be taken lifts past DragThreshold, a lifted one follows.
    void move(Point point);
    // Touch: a finger pressed at `start` (the point the page reached for) has
    // moved past the page's slop and is at `now`: lifts the stone there, if
    // the rules would pick it up; then move() and touchLift() follow.
    void touchDrag(Point start, Point now);
    // That finger lifted at `point`: the drag's release; nothing if it
    // lifted no stone.
    void touchLift(Point point);
    const DragGesture& drag() const { return drag_; }
    // The picture the lifted stone is drawn with (as drawnPicture).
    std::string dragPicture() const;
    int elementAt(Point point) const { return router_.elementAt(point); }
    const MouseRouter& router() const { return router_; }

    // --- Animations ------------------------------------------------------------
    // Every input finishes a running animation at once and is then taken.
    AnimationSpeed animationSpeed() const { return speed_; }
    void setAnimationSpeed(AnimationSpeed speed);
    // The system asks for reduced motion: stones fade in where they land
    // instead of flying.
    bool fades() const { return fades_; }
    void setFades(bool on) { fades_ = on; }
    bool animating() const { return anim_.running(); }
    // A frame of the front end at its time in ms (any steady clock).
    void animationFrame(double nowMs);
    // The stones as the frame draws them, pictures as drawnPicture has them.
    std::vector<StoneInFlight> stonesInFlight() const;
    Rect animationBounds() const { return anim_.bounds(); }
    void finishAnimation();

    // --- Keyboard --------------------------------------------------------------
    // One board key: moves the cursor and shows its ring; Click and PutBack
    // act (not for a held-down key's repeats, and only in a running game).
    void key(BoardKey key, bool autoRepeat = false);
    // Moves the cursor onto the place and clicks it, as a screen reader's
    // press does; nothing for a place that is not available.
    void pressPlace(KeyPlace place);
    KeyPlace keyPlace() const { return keyPlace_; }
    bool keyRingShown() const { return ringShown_; }
    void hideKeyRing();
    Rect keyRingRect() const { return placeRect(keyPlace_, placeView()); }
    PlaceView placeView() const;

    // --- Practice --------------------------------------------------------------
    // The position as the solver reads it.
    Position solverPosition() const { return Position::fromState(game_.state); }
    // Puts the keyboard ring on the place the hint names and shows it, so
    // that Space or Return carries the hint out; after a put-back hint they
    // put the held stone back while the ring stays there. Only in a running
    // practice game with no box open; the result says whether the ring went.
    bool showHint(const Hint& hint);

    // --- What a screen reader is told --------------------------------------------
    PanelTexts panelTexts() const;
    // The lines' entries are empty while they show nothing.
    std::string entryName(int entry) const;
    std::string entryValue(int entry) const { return EntryValue(game_.state, panelTexts(), entry); }
    // The invitation's control an entry stands for, or -1.
    int offerOfEntry(int entry) const;
    // Where an entry lies on the upright board; empty for one not shown.
    Rect lineEntryRect(int entry) const;

    // --- The board's own lines -------------------------------------------------------
    const Invitation& invitation() const { return invitation_; }
    const StateLine& stateLine() const { return stateLine_; }
    // Which view of the board the front end shows (board/BoardLines.h): the
    // page's upright phone shows it turned, and the lines' controls lie
    // where that view draws them. Points stay board points either way.
    void setTurned(bool turned) { turned_ = turned; }
    bool turned() const { return turned_; }
    // Whether the board point lies on a control of the invitation, as the
    // view shows it: a tap there means the control, not the nearest place.
    bool onOffer(Point point) const { return offerAt(point) >= 0; }
    // The control's command is done, as its click does: for a screen
    // reader's press, and for Return.
    void chooseOffer(int index);

    // --- The guided puzzle --------------------------------------------------------
    // "Einführung": puts the game aside (it comes back unchanged) and lays
    // the guided puzzle's deal. Also while a game runs; not while a box is open.
    void startGuide();
    // Escape or the callout's button: the puzzle ends and the game put
    // aside comes back. Whether a puzzle was running.
    bool endGuide();
    bool guideRunning() const { return guide_.has_value(); }
    const std::optional<GuidedPuzzle>& guide() const { return guide_; }
    std::optional<GuideCallout> guideCallout() const;
    // Lays the callout out in the front end's view (the board, or turned a
    // quarter turn) for a box and button of the sizes it measured; the
    // button's place is where a press ends the puzzle.
    CalloutPlacement placeCallout(bool turned, Size box, Size button);
    // Whether a board point lies on the callout's button as last laid out.
    bool onGuideButton(Point point) const { return guide_ && guideButton_.contains(point); }
    // What the invitation's offer of the guided puzzle rests on
    // (OffersIntroduction): the front end tells, once it has read them,
    // whether the kept statistics show a game ended (keep::AnyGameEnded)
    // and whether the kept mark says the puzzle was seen; until the first,
    // nothing is offered. The model notes the games that end in this run.
    void setKeptStatistics(bool anyGameEnded);
    void setIntroductionSeen(bool seen);
    // The mark to keep with the settings: set once the guided puzzle has
    // ended in any way (played to its end, skipped, or left for another
    // game), and kept after every command.
    bool introductionSeen() const { return introduction_.introductionSeen; }
    // The game that is kept, counted and continued: the one put aside while
    // the guided puzzle runs, else the one on the board.
    const GameState& keptState() const { return aside_ ? *aside_ : game_.state; }

    // --- The review of the last finished puzzle -----------------------------------
    // While it is open the board shows its step's position and takes no
    // game input: a held stone went back first, undo and redo do nothing,
    // and the time played stops (reviewOpen()). Nothing of the game changes,
    // its steps taken back included. A menu command that starts or changes
    // a game closes it first.
    bool canOpenReview() const;
    void openReview();
    // Escape or its button: the board shows the game as it was.
    void closeReview();
    bool reviewOpen() const { return review_.has_value(); }
    const std::optional<ReviewSession>& review() const { return review_; }
    // The keys (left, right, Home, End, Escape), the buttons and a page's
    // swipes; never a timer.
    void reviewCommand(ReviewCommand command);
    // The solve of the open review's record, from the front end's thread or
    // worker: taken when it is that record's. Whether it was.
    bool acceptReview(PuzzleReview review);
    // The board's control after a puzzle ended while the game goes on, until
    // the next puzzle's first move (ReviewControlRects()).
    bool reviewControlShown() const { return reviewControl_; }

    // --- Timer and menu --------------------------------------------------------
    void blinkTick();
    void newGame();
    // A chosen, daily or practice game (or a plain one), asked first if a game runs.
    void startGame(const GameStart& start);
    void giveUpPuzzle();
    void chooseLevel(int tag);
    // "Rückgängig": a held stone goes back to its place as a right press
    // puts it, then the last step of this puzzle is taken back (the "Undo"
    // sound, the game counted assisted). "Wiederholen" does the last step
    // taken back again. Neither does anything while a box is pending or no
    // game runs.
    void undo();
    void redo();
    // Whether the items may be chosen now: something to take back or redo.
    bool canUndo() const;
    bool canRedo() const;
    // The steps of the game kept (keptState()): while the guided puzzle
    // runs, those of the game it put aside.
    const StepHistory& steps() const { return undoAside_ ? undoAside_->steps() : undo_.steps(); }
    // The last finished puzzle (cleared, lost or given up) as it was played;
    // the guided puzzle is never recorded. A kept one is handed back at start.
    const std::optional<PuzzleRecord>& lastPuzzle() const { return recorder_.last(); }
    void keptLastPuzzle(std::optional<PuzzleRecord> record) { recorder_.setLast(std::move(record)); }

    // --- The open box ----------------------------------------------------------
    const std::optional<Box>& openBox() const { return openBox_; }
    void answer(bool yes);                        // a question
    void acknowledge();                           // a message or an error report
    void enterName(const std::string& nameUtf8);  // the name box; its default when cancelled

    // --- The board drawn from the state ---------------------------------------------
    // Projects the game's state and the display state onto the elements and
    // tells the front end what changed. Every command ends with it; tests
    // that set a position up through game() call it themselves.
    void redraw();
    // For tests of drawing and routing that need a board the rules never
    // make: the element is drawn as given until the next redraw.
    void drawElement(int element, const ElementState& shown);

private:
    // Sounds and moves, for the rules.
    void play(Sound sound) override;
    void moved(const Move& move) override;
    // MouseTarget: the handler column of the element table decides.
    void pressed(int element, RouterButton button) override;
    void clicked(int element) override;
    void clickInGame(int element);
    void released(int element, RouterButton button) override;

    // Records the row a score takes, for the invitation to mark.
    class RowBook final : public HighscoreBook {
    public:
        explicit RowBook(HighscoreBook& book) : book_(book) {}
        bool qualifies(std::int32_t points) override { return book_.qualifies(points); }
        std::string nameAsStored(const std::string& nameUtf8) override { return book_.nameAsStored(nameUtf8); }
        int enter(std::int32_t points, const std::string& nameUtf8) override
        {
            row = book_.enter(points, nameUtf8);
            return row;
        }
        int row = 0;

    private:
        HighscoreBook& book_;
    };

    // The lines follow the game and the open box.
    void updateLines();
    int offerAt(Point boardPoint) const;
    // Runs a piece of a command; an exception becomes an error box.
    template <typename Step>
    void guarded(Step step);
    // Runs a command that board input or the menu started, unless a box is open.
    template <typename Step>
    void command(Step step);
    // Opens the next box, if the game or an error report waits for one,
    // and tells the front end the command is done.
    void openNextBox();
    // The cursor follows what the game changes: the hidden flush button
    // hands its place on.
    void syncKeyCursor();
    std::string gameKindTitle() const;
    // Whether the element shows one of the seven stones (a picture of z1..z7).
    bool showsStone(int element) const;
    void changed(int element);
    void touched();
    // The pressed picture of the flush button, drawn at once.
    void pressSwitch(bool pressed);
    // A click on a pool slot, and the same drop let go over one.
    void slotClicked(int tag);
    // Whether a left press on the element may start a drag.
    bool mayLift(int element) const;
    // The pressed stone is picked up and follows the pointer at `point`.
    void lift(Point point);
    // The lifted stone is let go at `point`: dropped or returned.
    void letGo(Point point);
    // The drag ends unseen by the rules when the held stone is no longer
    // the lifted one (a key dropped it, a new game began).
    void endStaleDrag();
    void dragChanged();
    // The flights a reported move makes, while animations are on.
    void animate(const Move& move);
    // The guided puzzle refused an input: its callout shows again.
    // Ends a drag without a drop: a stone lifted stays held, as a click holds it.
    void abandonDrag();
    void refuseInGuide();
    void guideChanged();
    // Ends the guided puzzle before a command of the menu replaces the game.
    void leaveGuide();
    // The state the board shows: the review's step or the game.
    const GameState& shownState() const { return review_ ? reviewShown_ : game_.state; }
    void showReviewStep();
    void reviewChanged();
    // Whether the board point lies on the review control, in the view shown.
    bool onReviewControl(Point boardPoint) const;
    Point viewPoint(Point boardPoint) const;

    BoardListener* listener_ = nullptr;
    RowBook book_;                            // before game_, which keeps a reference to it
    std::vector<ElementState> elements_;      // parallel to elementTable()
    std::vector<std::string> stonePictures_;  // the pictures of z1..z7
    MouseRouter router_;
    DragGesture drag_;
    BoardAnimation anim_;
    AnimationSpeed speed_ = AnimationSpeed::Normal;
    bool fades_ = false;
    bool framesRunning_ = false;  // told the front end to run its frames
    // Where a stone let go by a drag starts its flight: under the pointer.
    std::optional<Rect> flightFrom_;
    int lastDrop_ = 0;  // the slot the command's drop went to
    bool heldFromPoolBeforeLift_ = false;
    Game game_;
    UndoHistory undo_;
    PuzzleRecorder recorder_;
    std::optional<Box> openBox_;
    std::deque<std::string> errors_;  // reports not yet shown
    // Sounds of the running command, played once the board shows what
    // made them.
    std::vector<Sound> sounds_;
    BoardDisplay display_;
    int checkedLevel_ = LevelEasy;
    bool soundOn_ = true;
    bool symbols_ = false;  // off at every start
    KeyPlace keyPlace_ = KeyPlace::LongTrack;
    bool ringShown_ = false;
    // The ring stands where a put-back hint put it: Click there puts back.
    bool putBackHint_ = false;
    Rect lastRing_{};
    std::optional<EndedGame> ended_;  // the last game that ended in this run
    IntroductionFacts introduction_;
    Invitation invitation_;
    StateLine stateLine_;
    bool turned_ = false;
    int pressedOffer_ = -1;  // the control a left press went down on
    std::optional<GuidedPuzzle> guide_;
    std::optional<GameState> aside_;        // the game the guided puzzle put aside
    std::optional<UndoHistory> undoAside_;  // and its steps
    Rect guideButton_{};                    // in board pixels, as last laid out
    bool guideButtonPressed_ = false;
    struct PlacedCallout {
        std::size_t position;
        bool turned;
        Size box;
        Size button;
        CalloutPlacement placement;
    };
    std::optional<PlacedCallout> placed_;
    std::optional<ReviewSession> review_;
    GameState reviewShown_;  // the step's position with the game's points and lives
    bool reviewControl_ = false;
    bool touchedSinceDeal_ = true;                // a move of the puzzle on the board was made
    std::optional<ReviewCommand> pressedReview_;  // the review button a left press went down on
    bool pressedReviewControl_ = false;
};

}  // namespace tiraluk
