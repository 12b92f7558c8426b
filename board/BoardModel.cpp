/*
 * Carries the player's input to the rules in game_ and the rules' state back to what the front end
 * draws. Most actions run through command(), which does nothing while a box is open, ends a
 * running animation, runs the step guarded, redraws and opens the next box; answer, acknowledge
 * and enterName close that box and let the game go on. redraw() projects the state and display_
 * onto elements_ and tells the listener which elements differ. The guided puzzle puts its own
 * position into game_.state and the player's into aside_, while the review steps through positions
 * kept apart in reviewShown_. The listener may be absent, so it is tested before each call.
 */
#include "board/BoardModel.h"

#include "board/GamePlaces.h"
#include "board/PracticeHints.h"
#include "platform/IoError.h"
#include "text/Texts.h"

#include <algorithm>
#include <utility>

namespace tiraluk {

namespace {

// The index is not tested here, so a caller that may hold -1 for "no element" sorts that out
// first, as mayLift does.
const ElementInfo& info(int element)
{
    return elementTable()[static_cast<std::size_t>(element)];
}

MouseButton gameButton(RouterButton button)
{
    switch (button) {
    case RouterButton::Left: return MouseButton::Left;
    case RouterButton::Right: return MouseButton::Right;
    case RouterButton::Middle: return MouseButton::Middle;
    }
    // Reached only by a value outside the cases above; without it the function could end with no
    // value to return.
    return MouseButton::Left;
}

}  // namespace

// The router asks for visibility through the lambda, so it sees elements_ as it is at the moment
// of the question. elements_ is filled in the body, before any redraw, because redraw compares the
// new projection with it index by index.
BoardModel::BoardModel(HighscoreBook& highscore, Random& random)
    : book_(highscore), router_([this](int i) { return elements_[static_cast<std::size_t>(i)].visible; }, *this),
      game_(*this, book_, random)
{
    game_.setMoves(this);
    elements_ = ProjectBoard(game_.state, display_);
    // The pictures of the solved colours serve as the list of stone pictures; showsStone looks an
    // element's present picture up in it.
    for (const ElementInfo& e : elementTable())
        if (e.kind == ElementKind::SolvedColour)
            stonePictures_.emplace_back(e.picture);
}

void BoardModel::languageChanged()
{
    // The captions are the catalogue's; redraw tells the ones that changed.
    redraw();
    if (guide_)
        guideChanged();
}

// --- Guard and boxes ---------------------------------------------------------------

template <typename Step>
void BoardModel::guarded(Step step)
{
    // What follows the step is decided by comparing before with after, so title, running flag,
    // guide and count of ended games are noted before the step can change them.
    const std::string title = gameTitle();
    const bool wasRunning = game_.state.Running;
    const bool wasGuided = guide_.has_value();
    const int endedBefore = game_.endedGames();
    try {
        step();
    } catch (...) {
        // The exception ends here: its text is queued, openNextBox shows it as a box, and whatever
        // the step had already changed stays changed.
        errors_.push_back(CurrentErrorText());
    }
    undo_.settle(game_.state);
    // Both the guide before and the guide after the step count, since a step may enter or leave
    // the puzzle: startGuide comes here with wasGuided false and guide_ set, endGuide with
    // wasGuided true and guide_ empty. Neither may reach the recorder.
    if (!guide_ && !wasGuided)
        recorder_.settle(game_.state);
    // The guided puzzle ends no game: it only puts the player's aside.
    if (wasRunning && !game_.state.Running && !wasGuided && !guide_) {
        // The row is taken over and then set to 0, so that a later game which takes no row is not
        // told with this one's.
        ended_ = EndedGame{game_.state.Kind, game_.state.Points, book_.row};
        book_.row = 0;
    }
    // The game put aside while the puzzle runs does not end in it.
    if (game_.endedGames() != endedBefore && !wasGuided && !guide_)
        introduction_.endedThisRun = true;
    // Also after an error: what the rules changed before it shows.
    redraw();
    if (listener_ && gameTitle() != title)
        listener_->titleChanged();
    // framesRunning_ remembers that the listener was told to run frames. It is told once per
    // animation, however many steps add flights, until finishAnimation clears the flag.
    if (anim_.running() && !framesRunning_) {
        framesRunning_ = true;
        if (listener_) {
            listener_->animationRunning(true);
            listener_->animationChanged();
        }
    }
}

// The common path of a player's action. The old animation ends before the step, so the flights the
// step adds are timed from an empty animation, and a pending put-back hint is dropped because the
// board it was given for is about to change.
template <typename Step>
void BoardModel::command(Step step)
{
    if (openBox_)
        return;
    finishAnimation();
    putBackHint_ = false;
    guarded(step);
    openNextBox();
}

void BoardModel::openNextBox()
{
    if (listener_)
        listener_->commandDone();
    // The listener may call back into the model from commandDone, so whether a box is open is
    // tested after that call.
    if (openBox_)
        return;
    // Also when no box opens: an acknowledged last message shows the
    // invitation.
    struct Update {
        // The destructor runs on both ways out below. At the end of the function that is after
        // openBox_ has been set, so the lines are worked out with the box counted as open.
        BoardModel& model;
        ~Update() { model.updateLines(); }
    } update{*this};
    if (!errors_.empty()) {
        // Errors go before the game's own request, one per box. With two queued, acknowledging the
        // first comes back here and shows the second; the game's request waits until the queue is
        // empty. The true marks the box as a report, which acknowledge must not pass on to the
        // game.
        openBox_ = Box{Request{RequestKind::Message, BoxKind::Error, errors_.front(), {}, {}, 0}, true};
        errors_.pop_front();
    } else if (game_.waiting()) {
        openBox_ = Box{game_.request(), false};
    } else {
        return;
    }
    // A box takes the pointer: a lifted stone stays held, as a click holds
    // it, and the release that may follow the box reaches only the router.
    abandonDrag();
    if (listener_)
        listener_->showBox(*openBox_);
}

void BoardModel::answer(bool yes)
{
    // An answer that does not fit the kind of the open box, or comes when none is open, is
    // dropped. The same test guards acknowledge and enterName.
    if (!openBox_ || openBox_->request.kind != RequestKind::Question)
        return;
    // Closed before the game goes on, so that the redraws inside the step and openNextBox after it
    // no longer count this box as open.
    openBox_.reset();
    finishAnimation();
    guarded([&] { game_.answer(yes); });
    openNextBox();
}

void BoardModel::acknowledge()
{
    if (!openBox_ || openBox_->request.kind != RequestKind::Message)
        return;
    // Read before the reset destroys the box. An error report came from errors_ and not from the
    // game, so the game has nothing to be told about it.
    const bool report = openBox_->errorReport;
    openBox_.reset();
    finishAnimation();
    if (!report)
        guarded([&] { game_.acknowledge(); });
    openNextBox();
}

void BoardModel::enterName(const std::string& nameUtf8)
{
    if (!openBox_ || openBox_->request.kind != RequestKind::NameEntry)
        return;
    openBox_.reset();
    finishAnimation();
    guarded([&] { game_.enterName(nameUtf8); });
    openNextBox();
}

// --- Display state -------------------------------------------------------------------

void BoardModel::changed(int element)
{
    if (listener_)
        listener_->elementChanged(element);
}

void BoardModel::touched()
{
    if (listener_)
        listener_->boardTouched();
}

bool BoardModel::isVisible(const std::string& name) const
{
    // A name the table does not know gives a negative index and counts as not visible.
    const int i = elementIndex(name);
    return i >= 0 && element(i).visible;
}

bool BoardModel::showsStone(int i) const
{
    // What counts is the picture shown now, not the kind of element: a place is a stone's place
    // here just while its picture is one of the stones'.
    const std::string& picture = element(i).picture;
    return std::find(stonePictures_.begin(), stonePictures_.end(), picture) != stonePictures_.end();
}

std::string BoardModel::drawnPicture(int i) const
{
    return symbols_ && showsStone(i) ? element(i).picture + "sym" : element(i).picture;
}

void BoardModel::setSymbols(bool on)
{
    // Without a change nothing is reported, so setting the same value again causes no drawing.
    if (symbols_ == on)
        return;
    symbols_ = on;
    // Only the elements that show a stone look different.
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i)
        if (showsStone(i))
            changed(i);
}

void BoardModel::redraw()
{
    // Comes before the projection, because a drag whose stone is no longer held still has
    // heldLifted set, and the stone would be drawn as lifted.
    endStaleDrag();
    display_.landing = anim_.landings();
    display_.clearedShown = anim_.clearedShown();
    const std::optional<int> bonus = anim_.clearedBonus();
    // A bonus of 50 becomes "+50"; without a bonus the text is empty.
    display_.clearedText = bonus ? "+" + std::to_string(*bonus) : std::string();
    // FollowHeldStone stands first in the condition because it updates display_ and has to run
    // even when there is no listener.
    if (FollowHeldStone(display_, game_.state) && listener_)
        listener_->setBlinkRunning(display_.blinkRunning());
    std::vector<ElementState> next = ProjectBoard(shownState(), display_);
    for (std::size_t i = 0; i < next.size(); ++i) {
        // The new state is stored before the listener hears of it, so a listener that reads the
        // element back gets what is to be drawn.
        if (next[i] != elements_[i]) {
            elements_[i] = std::move(next[i]);
            changed(static_cast<int>(i));
        }
    }
    // The guided puzzle's level is its own: the menu keeps the player's.
    const int level = guide_ ? checkedLevel_ : game_.state.Difficulty;
    // LevelHard is the lowest value and LevelEasy the highest. A value outside that range leaves
    // the checked level as it is, and during the guided puzzle level equals checkedLevel_, so
    // nothing is reported.
    if (level >= LevelHard && level <= LevelEasy && level != checkedLevel_) {
        checkedLevel_ = level;
        if (listener_)
            listener_->levelChecked(level);
    }
    syncKeyCursor();
    updateLines();
    touched();
    // The queue is emptied before anything is played, so a redraw set off meanwhile does not play
    // the same sounds again. With the sound off they are dropped here, not saved up for later.
    const std::vector<Sound> sounds = std::exchange(sounds_, {});
    if (soundOn_ && listener_)
        for (Sound sound : sounds)
            listener_->playSound(SoundName(sound));
}

void BoardModel::updateLines()
{
    // A request or an error still waiting for its box counts as an open box, so the invitation
    // does not show for the moment before that box opens.
    const bool boxOpen = openBox_.has_value() || game_.waiting() || !errors_.empty();
    const std::optional<PuzzleRecord>& last = recorder_.last();
    // Over the review the board speaks only of it.
    Invitation invitation = InvitationFor(game_.state, boxOpen || review_.has_value(), ended_,
                                          OffersIntroduction(introduction_), last.has_value() && !guide_);
    StateLine line = review_ ? StateLine{} : StateLineFor(game_.state);
    // The review is offered between a deal and the first move after it, for the puzzle just
    // before: a record with puzzleIndex 2 fits while the game is at PuzzleIndex 3 with the same
    // game number. Any other pairing hides the control.
    const bool control = game_.state.Running && !boxOpen && !guide_ && !review_ && !touchedSinceDeal_ && last &&
                         last->gameNumber == game_.state.GameNumber && last->puzzleIndex + 1 == game_.state.PuzzleIndex;
    if (invitation == invitation_ && line == stateLine_ && control == reviewControl_)
        return;
    invitation_ = std::move(invitation);
    stateLine_ = std::move(line);
    reviewControl_ = control;
    // A press whose control has gone in the meantime is forgotten, so the release that follows
    // cannot choose it. The same holds for pressedOffer_ below.
    if (!reviewControl_)
        pressedReviewControl_ = false;
    if (!invitation_.shown)
        pressedOffer_ = -1;
    if (listener_)
        listener_->linesChanged();
}

Point BoardModel::viewPoint(Point p) const
{
    // The turned view's x runs along the board's y from its foot, its y
    // along the board's x.
    return turned_ ? Point{BoardSize.h - 1 - p.y, p.x} : p;
}

int BoardModel::offerAt(Point p) const
{
    return OfferAt(invitation_, viewPoint(p), turned_);
}

bool BoardModel::onReviewControl(Point p) const
{
    const LineRects r = ReviewControlRects();
    // The rectangle and the point must belong to the same view, so both follow turned_.
    return reviewControl_ && (turned_ ? r.turned : r.upright).contains(viewPoint(p));
}

void BoardModel::chooseOffer(int index)
{
    // The index is tested against the offers as they are now, since Return asks for offer 0
    // whether or not an invitation is shown. The command itself is handed to the listener and not
    // carried out here.
    if (openBox_ || !invitation_.shown || index < 0 || index >= static_cast<int>(invitation_.offers.size()))
        return;
    if (listener_)
        listener_->offerChosen(invitation_.offers[static_cast<std::size_t>(index)].command);
}

void BoardModel::drawElement(int element, const ElementState& shown)
{
    // Sets one element past the projection. The next redraw compares the projection with this
    // state and replaces it if they differ. An index outside the table throws, because at() checks
    // it.
    ElementState& e = elements_.at(static_cast<std::size_t>(element));
    if (e == shown)
        return;
    e = shown;
    changed(element);
}

void BoardModel::pressSwitch(bool pressed)
{
    display_.switchPressed = pressed;
    redraw();
}

void BoardModel::moved(const Move& move)
{
    // Only a deal gives the long track its stones: nothing else ever puts a
    // stone back there, so this is where a deal puts the cursor on its top.
    if (move.kind == MoveKind::Dealt) {
        keyPlace_ = KeyPlace::LongTrack;
        undo_.dealt();
        touchedSinceDeal_ = false;
    } else if (!guide_ &&
               (move.kind == MoveKind::Pick || move.kind == MoveKind::Drop || move.kind == MoveKind::Flushed)) {
        // The first pick, drop or flush after a deal sets this, and updateLines then takes the
        // review control away until the next deal.
        touchedSinceDeal_ = true;
    }
    if (!guide_)
        recorder_.moved(move, game_.state);
    // The flight is added before the redraw, which reads the landings from anim_ and so draws the
    // board with this move already under way.
    animate(move);
    // Each move is drawn as it happens, so a screen reader hears a dropped
    // stone before the pool it completes is emptied.
    redraw();
}

void BoardModel::play(Sound sound)
{
    // Only queued: the next redraw plays it, after the changed elements have been reported.
    sounds_.push_back(sound);
}

void BoardModel::initialValues()
{
    game_.initialValues();
    redraw();
}

void BoardModel::continueGame(const GameState& kept, const StepHistory& history)
{
    if (openBox_)
        return;
    finishAnimation();
    guarded([&] {
        game_.continueGame(kept);
        // Needs the kept game in place already, since the history is resumed against that state.
        undo_.resume(game_.state, history);
        recorder_.forgetOpen();
        // No deal has taken place, so the control for reviewing the puzzle before stays hidden
        // until one does.
        touchedSinceDeal_ = true;
        display_.switchPressed = false;
        // The stones are laid out anew, as a deal lays them.
        if (game_.state.LongTrackTop > 0)
            keyPlace_ = KeyPlace::LongTrack;
    });
    openNextBox();
}

void BoardModel::abandonDrag()
{
    if (drag_.phase() == DragGesture::Phase::Idle)
        return;
    // Only the gesture ends. The rules still hold the stone, and the redraw shows it without the
    // lifted mark.
    drag_.reset();
    display_.heldLifted = false;
    redraw();
    dragChanged();
}

// --- Mouse ---------------------------------------------------------------------------

void BoardModel::press(RouterButton button, Point point, bool doubleClickSecondPress)
{
    // A press goes to the first taker in this order: a stone being dragged, the review, the review
    // control, the guide's button, an offer of the invitation, and last the router with the
    // elements. Whoever takes it on the way there keeps it from the board beneath.
    finishAnimation();
    hideKeyRing();
    putBackHint_ = false;
    // While a stone is dragged the left release decides; other buttons wait.
    if (drag_.lifted())
        return;
    // Over the review only its buttons take a press.
    if (review_) {
        // A press beside the review's buttons stores no command, so the release after it does
        // nothing.
        if (button == RouterButton::Left)
            pressedReview_ = ReviewCommandAt(viewPoint(point), turned_);
        return;
    }
    if (button == RouterButton::Left && !openBox_ && onReviewControl(point)) {
        pressedReviewControl_ = true;
        return;
    }
    if (button == RouterButton::Left)
        drag_.reset();
    // The callout's button lies over the board: a press there is its own.
    if (guide_ && !openBox_ && button == RouterButton::Left && guideButton_.contains(point)) {
        guideButtonPressed_ = true;
        return;
    }
    // A control of the invitation takes a left press as a button does; the
    // rest of the line lies on open ground and lets it through.
    if (button == RouterButton::Left && !openBox_) {
        const int offer = offerAt(point);
        if (offer >= 0) {
            pressedOffer_ = offer;
            return;
        }
    }
    router_.press(button, point, doubleClickSecondPress);
    // Tested after the router has passed the press on, as that may have opened a box. Nothing is
    // lifted yet; move() decides between click and drag by the distance.
    if (button == RouterButton::Left && mayLift(router_.captured()))
        drag_.press(router_.captured(), point);
}

void BoardModel::release(RouterButton button, Point point)
{
    // While a stone is dragged, the release of another button is swallowed and the drag goes on.
    if (drag_.lifted()) {
        if (button == RouterButton::Left)
            letGo(point);
        return;
    }
    if (button == RouterButton::Left)
        drag_.reset();
    if (review_) {
        if (button == RouterButton::Left && pressedReview_) {
            // Cleared before the command runs, and acted on only if the release lies on the same
            // button as the press, so sliding off a button cancels it.
            const ReviewCommand pressed = *std::exchange(pressedReview_, std::nullopt);
            if (ReviewCommandAt(viewPoint(point), turned_) == pressed)
                reviewCommand(pressed);
        }
        return;
    }
    if (button == RouterButton::Left && pressedReviewControl_) {
        pressedReviewControl_ = false;
        if (onReviewControl(point))
            openReview();
        return;
    }
    if (guideButtonPressed_ && button == RouterButton::Left) {
        guideButtonPressed_ = false;
        if (guideButton_.contains(point))
            endGuide();
        return;
    }
    if (button == RouterButton::Left && pressedOffer_ >= 0) {
        // Taken out before chooseOffer, whose command may change the invitation. A release on
        // another offer, or on none, chooses nothing.
        const int pressed = std::exchange(pressedOffer_, -1);
        if (offerAt(point) == pressed)
            chooseOffer(pressed);
        return;
    }
    router_.release(button, point);
}

void BoardModel::move(Point point)
{
    if (review_)
        return;
    if (drag_.lifted()) {
        drag_.moveTo(point);
        dragChanged();
        return;
    }
    if (!drag_.passesThreshold(point))
        return;
    // Something since the press (a box, a key) may have made the stone one
    // the rules would no longer pick up: the press stays a click.
    if (!mayLift(drag_.element())) {
        drag_.reset();
        return;
    }
    // The router gives up the press it has captured; otherwise the release that ends the drag
    // could count as a click as well.
    router_.abandon();
    lift(point);
}

void BoardModel::touchDrag(Point start, Point now)
{
    finishAnimation();
    hideKeyRing();
    putBackHint_ = false;
    if (drag_.lifted() || review_)
        return;
    drag_.reset();
    // A touch drag brings its start and its present point together, so the stone is looked up at
    // the start and lifted at once, with no threshold and no press through the router.
    const int element = router_.elementAt(start);
    if (!mayLift(element))
        return;
    drag_.press(element, start);
    lift(now);
}

void BoardModel::touchLift(Point point)
{
    if (drag_.lifted())
        letGo(point);
    else
        drag_.reset();
}

std::string BoardModel::dragPicture() const
{
    return drag_.element() >= 0 ? drawnPicture(drag_.element()) : std::string();
}

bool BoardModel::mayLift(int element) const
{
    // The guided puzzle leads click by click: there a stone is clicked.
    if (element < 0 || openBox_ || guide_)
        return false;
    const ElementInfo& e = info(element);
    // Only track places and pool slots hold stones to pick, and of those the rules decide by the
    // tag.
    return (e.handler == ElementHandler::TrackStone || e.handler == ElementHandler::PoolSlot) && game_.mayPick(e.tag);
}

void BoardModel::lift(Point point)
{
    const ElementInfo& e = info(drag_.element());
    // Noted before the pick overwrites it; letGo gives it to returnLifted when the stone is
    // dropped nowhere.
    heldFromPoolBeforeLift_ = game_.state.HeldFromPool;
    // Set before the pick's redraw, so the stone never shows in its place.
    display_.heldLifted = true;
    if (e.handler == ElementHandler::TrackStone)
        command([&] { game_.trackStoneClicked(e.tag); });
    else
        command([&] { game_.poolSlotClicked(e.tag); });
    // The pick did not leave this stone held, so the lift is taken back. Until drag_.lift below,
    // the drag does not count as lifted, and endStaleDrag leaves it alone during the pick.
    if (game_.state.Held != e.tag) {
        drag_.reset();
        display_.heldLifted = false;
        redraw();
        return;
    }
    // Worked out after the pick, because acceptsDrop depends on the stone now held. The targets
    // are element indices, as letGo asks dropsOn with the element under the pointer.
    std::vector<int> targets;
    const auto table = elementTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].handler == ElementHandler::PoolSlot && game_.acceptsDrop(table[i].tag))
            targets.push_back(static_cast<int>(i));
    drag_.lift(point, std::move(targets));
    dragChanged();
}

void BoardModel::letGo(Point point)
{
    // Everything wanted from the drag is read before its reset: the slot under the pointer and the
    // rectangle the stone has been dragged to.
    const int under = router_.elementAt(point);
    const bool drop = drag_.dropsOn(under);
    const int slotTag = drop ? info(under).tag : 0;
    // While this is set, animate() starts the stone's flight from here and not from the place it
    // was picked from. It is cleared after the command, so later moves by click start from their
    // place again.
    flightFrom_ = drag_.stoneRect();
    drag_.reset();
    display_.heldLifted = false;
    if (drop) {
        command([&] { slotClicked(slotTag); });
    } else {
        command([&] { game_.returnLifted(heldFromPoolBeforeLift_); });
    }
    flightFrom_.reset();
    dragChanged();
}

void BoardModel::endStaleDrag()
{
    // A drag is stale once the rules hold another stone, or none, than the one lifted. There is no
    // redraw here, because redraw itself calls this before it projects.
    if (!drag_.lifted() || game_.state.Held == info(drag_.element()).tag)
        return;
    drag_.reset();
    display_.heldLifted = false;
    dragChanged();
}

void BoardModel::dragChanged()
{
    if (listener_)
        listener_->dragChanged();
}

void BoardModel::pressed(int element, RouterButton button)
{
    // With a box open the press goes on to the switch below, where command() refuses it.
    if (guide_ && !openBox_) {
        // Only the press of the click the puzzle waits for takes effect:
        // the flush button goes down; a press on open board, which would
        // put a held stone back, shows the callout again.
        if (info(element).handler == ElementHandler::Board)
            refuseInGuide();
        else if (info(element).handler == ElementHandler::Switch && element == guide_->expectedElement())
            command([&] { display_.switchPressed = true; });
        return;
    }
    switch (info(element).handler) {
    case ElementHandler::Board: command([&] { game_.boardPressed(gameButton(button)); }); return;
    // The press merely lowers the button; the flush comes with the click, in clickInGame.
    case ElementHandler::Switch: command([&] { display_.switchPressed = true; }); return;
    default: return;
    }
}

void BoardModel::clicked(int element)
{
    const ElementInfo& e = info(element);
    const bool acts = e.handler == ElementHandler::TrackStone || e.handler == ElementHandler::PoolSlot ||
                      e.handler == ElementHandler::Switch;
    if (guide_ && !openBox_ && acts) {
        // The guide decides first, and a click it refuses does not reach the rules. After an
        // accepted one, placed_ is cleared so that the callout is placed anew for the next step.
        if (!guide_->click(element)) {
            refuseInGuide();
            return;
        }
        placed_.reset();
        clickInGame(element);
        guideChanged();
        return;
    }
    clickInGame(element);
}

void BoardModel::clickInGame(int element)
{
    const ElementInfo& e = info(element);
    switch (e.handler) {
    case ElementHandler::TrackStone: command([&] { game_.trackStoneClicked(e.tag); }); return;
    case ElementHandler::PoolSlot: command([&] { slotClicked(e.tag); }); return;
    case ElementHandler::Switch: command([&] { game_.flushPressed(); }); return;
    default: return;
    }
}

void BoardModel::slotClicked(int tag)
{
    const GameState& s = game_.state;
    // Read before the click is handed on, since a successful drop leaves no stone held and the
    // attempt could no longer be told from a pick.
    const bool dropAttempt = s.Running && s.Held != NoStone && !game_.waiting();
    game_.poolSlotClicked(tag);
    // A drop attempt that does not lose the round sets the button anew,
    // raised.
    if (dropAttempt && s.Pending != PendingStep::LostRound && s.Pending != PendingStep::LostGame)
        display_.switchPressed = false;
}

void BoardModel::released(int element, RouterButton)
{
    // The button comes up whatever happened meanwhile: a box opened by the
    // press must not leave it drawn pressed.
    if (info(element).handler == ElementHandler::Switch)
        pressSwitch(false);
}

// --- Animations ------------------------------------------------------------------------

namespace {

// The element of a track place or pool slot (kind of the tag), or of a
// solved colour (tag 1..7).
int elementOfTag(ElementKind kind, int tag)
{
    const auto table = elementTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == kind && table[i].tag == tag)
            return static_cast<int>(i);
    return -1;
}

int placeElement(int tag)
{
    // Tags above 100 belong to the track. A slot's tag is ten times its pool plus the slot, so
    // pool 3, slot 2 is 32.
    return elementOfTag(tag > 100 ? ElementKind::TrackStone : ElementKind::PoolSlot, tag);
}

}  // namespace

void BoardModel::animate(const Move& move)
{
    if (speed_ == AnimationSpeed::Off)
        return;
    const int ms = FlightMs(speed_);
    auto rectOf = [](int element) { return info(element).rect; };
    switch (move.kind) {
    case MoveKind::Drop: {
        const int from = placeElement(move.from);
        const int to = placeElement(move.to);
        if (from < 0 || to < 0)
            return;
        // The flight starts when those already queued have ended, so moves made in one step are
        // seen one after another.
        anim_.add({SolvedName(move.colour), flightFrom_.value_or(rectOf(from)), rectOf(to), anim_.endMs(), ms, to});
        // The Solved case needs the slot of the latest drop, as the stone in it is still flying
        // there.
        lastDrop_ = move.to;
        return;
    }
    case MoveKind::PutBack: {
        // Only a stone let go by a drag has left its place.
        const int place = placeElement(move.from);
        if (!flightFrom_ || place < 0)
            return;
        const std::string picture = element(place).picture;
        anim_.add({picture, *flightFrom_, rectOf(place), anim_.endMs(), ms, place});
        return;
    }
    case MoveKind::Solved: {
        const int ring = elementOfTag(ElementKind::SolvedColour, move.colour);
        // Taken once, before the loop: the flights added below would push endMs() on, and the
        // stones would leave one by one and not together.
        const int start = anim_.endMs();
        for (int slot = 1; slot <= SlotCount; ++slot) {
            // For pool 2 the tags run 21, 22 and so on up to SlotCount. The last value of the
            // flight is false for the slot just dropped into, whose stone arrives by its own
            // flight first.
            const int tag = 10 * move.from + slot;
            const int from = placeElement(tag);
            if (from >= 0 && ring >= 0)
                anim_.add({SolvedName(move.colour), rectOf(from), rectOf(ring), start, ms, ring, tag != lastDrop_});
        }
        return;
    }
    case MoveKind::Flushed: {
        const int from = placeElement(move.from);
        const int to = placeElement(move.to);
        // Flushed stones all start at 0, at the animation's beginning, so they move together.
        if (from >= 0 && to >= 0)
            anim_.add({SolvedName(move.colour), rectOf(from), rectOf(to), 0, ms, to, true});
        return;
    }
    case MoveKind::PuzzleCleared: anim_.addCleared(move.from, anim_.endMs(), ClearedMs(speed_)); return;
    default: return;
    }
}

void BoardModel::animationFrame(double nowMs)
{
    if (!anim_.running())
        return;
    // False means the animation has run out; finishAnimation then draws the end state and stops
    // the frames.
    if (!anim_.frame(nowMs)) {
        finishAnimation();
        return;
    }
    redraw();
    if (listener_)
        listener_->animationChanged();
}

void BoardModel::finishAnimation()
{
    // Both are tested, because the listener may still be running frames when no flight is left.
    if (!anim_.running() && !framesRunning_)
        return;
    // Cleared before the redraw, so that the board is drawn with the stones at rest where the
    // rules have them.
    anim_.clear();
    lastDrop_ = 0;
    redraw();
    if (framesRunning_) {
        framesRunning_ = false;
        if (listener_)
            listener_->animationRunning(false);
    }
    if (listener_)
        listener_->animationChanged();
}

void BoardModel::setAnimationSpeed(AnimationSpeed speed)
{
    // Flights under way were timed with the old speed, so they end before the new one applies.
    finishAnimation();
    speed_ = speed;
}

std::vector<StoneInFlight> BoardModel::stonesInFlight() const
{
    // Flights carry the plain picture name and get the suffix here, so switching the symbols shows
    // at once on stones in mid-flight.
    std::vector<StoneInFlight> out = anim_.stones(fades_);
    if (symbols_)
        for (StoneInFlight& s : out)
            s.picture += "sym";
    return out;
}

// --- Keyboard --------------------------------------------------------------------------

PlaceView BoardModel::placeView() const
{
    return PlaceViewOf(game_.state);
}

void BoardModel::syncKeyCursor()
{
    // A change of the board may have taken the cursor's place away; availablePlace then gives the
    // one to use. The listener hears of it only if the ring's rectangle has moved.
    keyPlace_ = availablePlace(keyPlace_, placeView());
    const Rect ring = keyRingRect();
    if (ring != lastRing_) {
        lastRing_ = ring;
        if (listener_)
            listener_->keyRingChanged();
    }
}

void BoardModel::hideKeyRing()
{
    if (!ringShown_)
        return;
    ringShown_ = false;
    if (listener_)
        listener_->keyRingChanged();
}

void BoardModel::key(BoardKey key, bool autoRepeat)
{
    if (openBox_ || review_)
        return;
    finishAnimation();
    // Return acts as a click but is remembered as Return, because with no game running it also
    // starts the invitation's first offer.
    const bool confirm = key == BoardKey::Confirm;
    if (confirm)
        key = BoardKey::Click;
    const PlaceView view = placeView();
    const KeyPlace before = keyPlace_;
    keyPlace_ = availablePlace(placeAfterKey(key, keyPlace_, view), view);
    // A put-back hint counts only for a click made right where the hint put the cursor. Any other
    // fresh key press clears it, while an automatic repeat leaves it standing.
    const bool putBack = putBackHint_ && key == BoardKey::Click && keyPlace_ == before;
    if (!autoRepeat)
        putBackHint_ = false;
    // Kept up to date here, so that the redraw after the action does not report the same ring
    // again.
    lastRing_ = keyRingRect();
    ringShown_ = true;
    // Told even when the place stays: the ring may just have shown.
    if (listener_)
        listener_->keyRingChanged();
    // A held-down key is one press, as a held-down button is one click.
    if (autoRepeat)
        return;
    if (game_.state.Running) {
        actOnKey(putBack ? BoardKey::PutBack : key, keyPlace_, view, *this);
    } else if (key == BoardKey::Click) {
        // No game: the shown flush button still flushes, as its click does;
        // anywhere else Return means the invitation's first control.
        if (keyPlace_ == KeyPlace::Switch && placeActs(keyPlace_, view))
            actOnKey(key, keyPlace_, view, *this);
        else if (confirm)
            chooseOffer(0);
    }
}

bool BoardModel::showHint(const Hint& hint)
{
    if (openBox_ || review_ || !game_.state.Running || game_.state.Kind != GameKind::Practice)
        return false;
    // The hint makes no move: it puts the key cursor on the place to act on and notes whether the
    // next click there is to put the held stone back. False means nothing was changed.
    const auto target = PlaceOfHint(hint, game_.state.Held);
    const PlaceView view = placeView();
    if (!target || !isPlaceAvailable(target->place, view))
        return false;
    keyPlace_ = target->place;
    putBackHint_ = target->putBack;
    lastRing_ = keyRingRect();
    ringShown_ = true;
    if (listener_)
        listener_->keyRingChanged();
    return true;
}

void BoardModel::pressPlace(KeyPlace place)
{
    if (openBox_ || review_ || !isPlaceAvailable(place, placeView()))
        return;
    finishAnimation();
    keyPlace_ = place;
    syncKeyCursor();
    // With no game running the cursor moves there and nothing else happens.
    if (game_.state.Running)
        actOnKey(BoardKey::Click, keyPlace_, placeView(), *this);
}

std::string BoardModel::entryName(int entry) const
{
    if (entry == ReviewControlEntry)
        return reviewControl_ ? ReviewTitle() : std::string();
    if (entry >= ReviewStepEntry && entry < BoardEntryCount) {
        if (!review_)
            return {};
        if (entry == ReviewStepEntry)
            return review_->spokenStep();
        if (entry == ReviewSentenceEntry)
            return review_->sentence();
        // The entries of the buttons follow the order of ReviewCommand: FirstReviewButtonEntry
        // plus 2 is the command with value 2. A new command needs its entry, its name and its
        // rectangle at the same position.
        return ReviewButtonName(static_cast<ReviewCommand>(entry - FirstReviewButtonEntry));
    }
    if (entry == StateEntry)
        return stateLine_.spoken();
    if (entry == InvitationEntry)
        return invitation_.shown ? invitation_.text : std::string();
    if (entry >= FirstOfferEntry && entry < ReviewControlEntry) {
        const int offer = offerOfEntry(entry);
        return offer >= 0 ? invitation_.offers[static_cast<std::size_t>(offer)].caption : std::string();
    }
    // Whatever is none of the lines' or the review's entries is a place or panel of the board,
    // named from the position now shown.
    return EntryName(shownState(), panelTexts(), entry);
}

int BoardModel::offerOfEntry(int entry) const
{
    const int offer = entry - FirstOfferEntry;
    // Gives -1 for an entry without an offer, which the callers turn into an empty name or
    // rectangle; so entries beyond the current offers stay empty.
    return invitation_.shown && offer >= 0 && offer < static_cast<int>(invitation_.offers.size()) ? offer : -1;
}

Rect BoardModel::lineEntryRect(int entry) const
{
    // The upright rectangles are given whichever way the view is turned. An empty rectangle stands
    // for an entry that has nothing to show.
    if (entry == ReviewControlEntry)
        return reviewControl_ ? ReviewControlRects().upright : Rect{};
    if (entry >= ReviewStepEntry && entry < BoardEntryCount) {
        if (!review_)
            return {};
        const ReviewLayout& l = ReviewLayoutOf();
        if (entry == ReviewStepEntry)
            return l.stepLine.upright;
        if (entry == ReviewSentenceEntry)
            return l.sentence.upright;
        return l.buttons[static_cast<std::size_t>(entry - FirstReviewButtonEntry)].upright;
    }
    if (entry == StateEntry)
        return stateLine_.rects.upright;
    if (entry == InvitationEntry)
        return invitation_.shown ? InvitationTextRoom(static_cast<int>(invitation_.offers.size())).upright : Rect{};
    const int offer = offerOfEntry(entry);
    return offer >= 0 ? invitation_.offers[static_cast<std::size_t>(offer)].rects.upright : Rect{};
}

PanelTexts BoardModel::panelTexts() const
{
    // The three names must stand in the element table, as no test for a failed lookup is made
    // here.
    return {element(elementIndex("Label3")).text, element(elementIndex("ppunkte")).text,
            element(elementIndex("pleben")).text};
}

// --- Timer and menu ----------------------------------------------------------------------

// Ticks go on while a box is open, as the timer runs on under it.
void BoardModel::blinkTick()
{
    BlinkTick(display_);
    redraw();
}

void BoardModel::newGame()
{
    // The guide is left first, which puts the player's own game back, so that the new game follows
    // on from that one and not from the puzzle. With a box open, neither leaveGuide nor the
    // command does anything.
    closeReview();
    leaveGuide();
    command([&] { game_.newGame(); });
}

void BoardModel::startGame(const GameStart& start)
{
    closeReview();
    leaveGuide();
    command([&] { game_.startGame(start); });
}

std::string BoardModel::gameKindTitle() const
{
    const GameState& s = game_.state;
    if (guide_)
        return translate("Title", "Einführung");
    switch (s.Kind) {
    case GameKind::Plain: return {};
    case GameKind::Chosen: return fill(translate("Title", "Spiel %1"), {std::to_string(s.GameNumber)});
    case GameKind::Daily: {
        // A key that is no date gives an empty day, and the title is built without it.
        const auto date = DateOfKey(s.DailyDate);
        const std::string day = date ? FormatDate(*date) : std::string();
        return s.Replay ? fill(translate("Title", "Tagesspiel %1 (Wiederholung)"), {day})
                        : fill(translate("Title", "Tagesspiel %1"), {day});
    }
    case GameKind::Practice: return translate("Title", "Übung");
    }
    return {};
}

std::string BoardModel::gameTitle() const
{
    std::string title = gameKindTitle();
    // The two parts are joined by " - " only when both are there; a plain game with help shows the
    // second alone. As guarded() compares titles, an undo that changes this text reaches the
    // listener.
    const std::string assisted = AssistedText(game_.state.UndoCount);
    if (!assisted.empty())
        title += (title.empty() ? "" : " - ") + assisted;
    return title;
}

void BoardModel::giveUpPuzzle()
{
    closeReview();
    leaveGuide();
    command([&] { game_.giveUpPuzzle(); });
}

void BoardModel::chooseLevel(int tag)
{
    closeReview();
    leaveGuide();
    command([&] { game_.chooseLevel(tag); });
}

// The guided puzzle takes nothing back: it shows the moves, it does not
// help with them.
bool BoardModel::canUndo() const
{
    return !openBox_ && !guide_ && !review_ && undo_.canUndo(game_.state);
}

bool BoardModel::canRedo() const
{
    return !openBox_ && !guide_ && !review_ && undo_.canRedo(game_.state);
}

void BoardModel::undo()
{
    if (!canUndo())
        return;
    // A stone under the pointer is let go of first: the state it was lifted
    // from is about to be replaced, and its release must find no drag.
    abandonDrag();
    command([&] {
        // A held stone goes back first, with the sound of a right press.
        const bool putBack = game_.state.Held != NoStone;
        // The stone goes back before undo_ looks at the state, so the step is taken from a
        // position without a held stone. The right press brings its own sound, hence the sound
        // below is played only without one.
        if (putBack)
            game_.boardPressed(MouseButton::Right);
        if (const auto earlier = undo_.undo(game_.state)) {
            game_.state = *earlier;
            recorder_.undone();
            display_.switchPressed = false;
            if (!putBack)
                play(Sound::PutBack);
        }
    });
}

void BoardModel::redo()
{
    if (!canRedo())
        return;
    abandonDrag();
    command([&] {
        // The whole state is replaced without the rules making a move, so moved() is not called:
        // the recorder has to be told here and the sound asked for here.
        if (const auto later = undo_.redo(game_.state)) {
            game_.state = *later;
            recorder_.redone();
            display_.switchPressed = false;
            play(Sound::Drop);
        }
    });
}

// --- The guided puzzle -----------------------------------------------------------------

void BoardModel::startGuide()
{
    if (openBox_)
        return;
    closeReview();
    command([&] {
        // Starting the puzzle again while it runs keeps the game already put aside; otherwise the
        // puzzle's own position would be saved over the player's.
        if (!aside_) {
            aside_ = game_.state;
            undoAside_ = undo_;
        }
        game_.state = GuidedPuzzle::StartState(aside_->ShowInfoOnActivate);
        guide_.emplace();
        display_.switchPressed = false;
        keyPlace_ = KeyPlace::LongTrack;
    });
    placed_.reset();
    guideChanged();
}

bool BoardModel::endGuide()
{
    if (!guide_ || openBox_)
        return false;
    // All of it happens within one command, so guarded() still sees wasGuided true and takes the
    // change from the puzzle to the player's state for no game's end.
    command([&] {
        introduction_.introductionSeen = true;
        // Carried over from the puzzle's state, so a change made to this setting during the puzzle
        // survives the return to the older state.
        const bool showInfo = game_.state.ShowInfoOnActivate;
        game_.state = *aside_;
        game_.state.ShowInfoOnActivate = showInfo;
        aside_.reset();
        // The game put aside goes on with the steps it had.
        undo_ = *undoAside_;
        undoAside_.reset();
        guide_.reset();
        // Emptied along with the guide, so that no press can find the button of a callout that has
        // gone.
        guideButton_ = {};
        guideButtonPressed_ = false;
        display_.switchPressed = false;
        if (game_.state.LongTrackTop > 0)
            keyPlace_ = KeyPlace::LongTrack;
    });
    placed_.reset();
    guideChanged();
    return true;
}

void BoardModel::setKeptStatistics(bool anyGameEnded)
{
    introduction_.statisticsRead = true;
    introduction_.keptGameEnded = anyGameEnded;
    // Either fact may arrive while the invitation is already on the board, so the offers are
    // worked out again at once.
    updateLines();
}

void BoardModel::setIntroductionSeen(bool seen)
{
    introduction_.introductionSeen = seen;
    updateLines();
}

void BoardModel::leaveGuide()
{
    if (!openBox_)
        endGuide();
}

void BoardModel::refuseInGuide()
{
    // Only for use while guide_ is set. The sound is queued before the redraw, which plays it.
    guide_->refuse();
    sounds_.push_back(Sound::Refused);
    redraw();
    guideChanged();
}

void BoardModel::guideChanged()
{
    if (listener_)
        listener_->guideChanged();
}

std::optional<GuideCallout> BoardModel::guideCallout() const
{
    if (!guide_)
        return std::nullopt;
    return GuideCallout{guide_->step(), guide_->text(game_.state), guide_->buttonText(), guide_->expectedElement(),
                        guide_->refusals()};
}

CalloutPlacement BoardModel::placeCallout(bool turned, Size box, Size button)
{
    if (!guide_)
        return {};
    // The placement is kept until the step, the view or one of the sizes changes, so the callout
    // stays where it is across repeated drawing.
    if (!placed_ || placed_->position != guide_->position() || placed_->turned != turned || placed_->box != box ||
        placed_->button != button) {
        // The end has no target: its box stands where the flush's stood.
        int target = guide_->expectedElement();
        if (target < 0)
            target = elementIndex("switch");
        placed_ = PlacedCallout{guide_->position(), turned, box, button,
                                PlaceCallout(target, turned, box, button, guide_->nextElement())};
    }
    // Turned back into the board's coordinates, because press and release compare it with board
    // points. Until the callout has been placed once, its button takes no press.
    guideButton_ = FromView(placed_->placement.button, turned);
    return placed_->placement;
}

// --- The review ---------------------------------------------------------------------

bool BoardModel::canOpenReview() const
{
    return recorder_.last().has_value() && !openBox_ && !game_.waiting() && errors_.empty() && !guide_ && !review_;
}

void BoardModel::openReview()
{
    if (!canOpenReview())
        return;
    // Opened before anything on the board is touched: if the record gives no session, a held stone
    // stays held.
    auto session = ReviewSession::Open(*recorder_.last());
    if (!session)
        return;
    // A stone under the pointer or held goes back to its place first, as a
    // right press puts it.
    abandonDrag();
    if (game_.state.Held != NoStone)
        command([&] { game_.boardPressed(MouseButton::Right); });
    finishAnimation();
    // Putting the stone back ran as a command and may have opened a box or queued an error, so the
    // conditions are tested a second time.
    if (openBox_ || !canOpenReview())
        return;
    hideKeyRing();
    review_ = std::move(session);
    pressedReview_.reset();
    showReviewStep();
}

void BoardModel::closeReview()
{
    if (!review_)
        return;
    // Emptied before the redraw, so that the board and its lines are those of the game again.
    review_.reset();
    pressedReview_.reset();
    redraw();
    reviewChanged();
}

void BoardModel::reviewCommand(ReviewCommand command)
{
    if (!review_)
        return;
    if (command == ReviewCommand::Close) {
        closeReview();
        return;
    }
    // When the session reports no step taken, the board is left as it is and nobody is told.
    if (review_->go(command))
        showReviewStep();
}

bool BoardModel::acceptReview(PuzzleReview review)
{
    // The result may come after the review was closed, or the session may decline it; both give
    // false. The position shown does not change, so the listener is told without a redraw.
    if (!review_ || !review_->accept(std::move(review)))
        return false;
    reviewChanged();
    return true;
}

void BoardModel::showReviewStep()
{
    // Works on a copy, so putting the game's values into it leaves the session's own position as
    // it was.
    reviewShown_ = review_->position();
    // The panels go on showing the game's points and lives.
    reviewShown_.Points = game_.state.Points;
    reviewShown_.Lives = game_.state.Lives;
    reviewShown_.Kind = game_.state.Kind;
    redraw();
    reviewChanged();
}

void BoardModel::reviewChanged()
{
    if (listener_)
        listener_->reviewChanged();
}

}  // namespace tiraluk
