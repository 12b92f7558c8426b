/*
 * Board input, menu calls and answers to boxes are turned into steps of the game, and what the
 * rules do to the board is turned into listener calls. A mouse press goes through the router,
 * which calls back into pressed(), clicked() and released(); the element's handler then picks the
 * rule to run. command() runs that step under guarded(), and the rules write back through the view
 * methods, which update elements_ and report the change. openNextBox() ends commands and answers
 * alike, opening at most one box. Keyboard and hints share one cursor, which is checked again
 * whenever visibility or pictures are set.
 */
#include "board/BoardModel.h"

#include "board/GamePlaces.h"
#include "board/PracticeHints.h"
#include "platform/IoError.h"
#include "text/Texts.h"

#include <algorithm>

namespace tiraluk {

namespace {

const ElementInfo& info(int element)
{
    // The index is not checked: it must be a valid index of the element table.
    return elementTable()[static_cast<std::size_t>(element)];
}

MouseButton gameButton(RouterButton button)
{
    switch (button) {
    case RouterButton::Left: return MouseButton::Left;
    case RouterButton::Right: return MouseButton::Right;
    case RouterButton::Middle: return MouseButton::Middle;
    }
    return MouseButton::Left;
}

// Dividing a tag by this gives 1 for the tags 100 to 199: b7 has tag 107, and 107 / 100 is 1.
constexpr int LongTrackTagBase = 100;  // b<n> has tag 100 + n

// A caption ("Punkte:") is a text of the catalogue; the other labels and the
// panels hold numbers the rules write.
bool isCaption(const ElementInfo& e)
{
    return e.textStyle == TextStyle::Caption;
}

std::string captionText(const ElementInfo& e)
{
    // The table's initial text is the lookup key, so a caption can be translated again at any time
    // without regard to what it shows now.
    return translate("Board", std::string(e.initialText).c_str());
}

}  // namespace

// The router's test reads elements_ when it is called, not when it is built; the list is still
// empty here and is filled in the body.
BoardModel::BoardModel(HighscoreBook& highscore, Random& random)
    : router_([this](int i) { return elements_[static_cast<std::size_t>(i)].visible; }, *this),
      game_(*this, *this, highscore, random)
{
    for (const ElementInfo& e : elementTable()) {
        // Pushed in table order, so one index serves both elements_ and elementTable().
        elements_.push_back(
            {e.visible, std::string(e.picture), isCaption(e) ? captionText(e) : std::string(e.initialText)});
        if (e.kind == ElementKind::SolvedColour)
            stonePictures_.emplace_back(e.picture);
    }
}

void BoardModel::languageChanged()
{
    // Only captions are rewritten; numbers and other texts that the rules have set stay as they
    // are.
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i) {
        if (isCaption(info(i))) {
            elements_[static_cast<std::size_t>(i)].text = captionText(info(i));
            changed(i);
        }
    }
    touched();
}

// --- Guard and boxes ---------------------------------------------------------------

template <typename Step>
void BoardModel::guarded(Step step)
{
    // Taken before the step so that a changed title is noticed afterwards, even if the step threw
    // halfway.
    const std::string title = gameTitle();
    try {
        step();
    } catch (...) {
        // Only queued here; openNextBox() shows it once the step is over.
        errors_.push_back(CurrentErrorText());
    }
    if (listener_ && gameTitle() != title)
        listener_->titleChanged();
}

template <typename Step>
void BoardModel::command(Step step)
{
    // A command that arrives while a box is open is dropped, not kept for later.
    if (openBox_)
        return;
    // Any command that runs uses up a put-back hint. key() has read the flag into a local by then.
    putBackHint_ = false;
    guarded(step);
    openNextBox();
}

// Error reports go before the game's own request. If a step throws while the game also waits for
// an answer, the report opens first; acknowledging it comes back here with errors_ empty, and the
// game's box opens then.
void BoardModel::openNextBox()
{
    if (listener_)
        listener_->commandDone();
    if (openBox_)
        return;
    if (!errors_.empty()) {
        openBox_ = Box{Request{RequestKind::Message, BoxKind::Error, errors_.front(), {}, {}, 0}, true};
        errors_.pop_front();
    } else if (game_.waiting()) {
        openBox_ = Box{game_.request(), false};
    } else {
        return;
    }
    if (listener_)
        listener_->showBox(*openBox_);
}

void BoardModel::answer(bool yes)
{
    if (!openBox_ || openBox_->request.kind != RequestKind::Question)
        return;
    // Closed before the game runs on, because openNextBox() opens nothing while a box stands; a
    // follow-up question would otherwise not appear.
    openBox_.reset();
    guarded([&] { game_.answer(yes); });
    openNextBox();
}

void BoardModel::acknowledge()
{
    if (!openBox_ || openBox_->request.kind != RequestKind::Message)
        return;
    // Read before the reset destroys the box. The game did not ask for an error report, so it is
    // not told that one was acknowledged.
    const bool report = openBox_->errorReport;
    openBox_.reset();
    if (!report)
        guarded([&] { game_.acknowledge(); });
    openNextBox();
}

void BoardModel::enterName(const std::string& nameUtf8)
{
    if (!openBox_ || openBox_->request.kind != RequestKind::NameEntry)
        return;
    openBox_.reset();
    guarded([&] { game_.enterName(nameUtf8); });
    openNextBox();
}

// --- Display state -------------------------------------------------------------------

BoardModel::ElementState* BoardModel::find(const std::string& name)
{
    // Gives null for an unknown name. The pointer stays good because elements_ does not grow after
    // construction.
    const int i = elementIndex(name);
    return i < 0 ? nullptr : &elements_[static_cast<std::size_t>(i)];
}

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
    const int i = elementIndex(name);
    return i >= 0 && element(i).visible;
}

bool BoardModel::showsStone(int i) const
{
    const std::string& picture = element(i).picture;
    // Compared by picture, not by element, so a stone copied onto another element counts too.
    return std::find(stonePictures_.begin(), stonePictures_.end(), picture) != stonePictures_.end();
}

std::string BoardModel::drawnPicture(int i) const
{
    return symbols_ && showsStone(i) ? element(i).picture + "sym" : element(i).picture;
}

void BoardModel::setSymbols(bool on)
{
    if (symbols_ == on)
        return;
    // Set before the notifications, so drawnPicture() already gives the new look when they go out.
    symbols_ = on;
    // Only the elements that show a stone look different.
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i)
        if (showsStone(i))
            changed(i);
}

void BoardModel::setVisible(const std::string& name, bool visible)
{
    ElementState* e = find(name);
    if (!e)
        return;
    if (e->visible != visible) {
        e->visible = visible;
        changed(elementIndex(name));
    }
    // Done even if this element did not change, since the available places also depend on the
    // game's state. Hiding the switch can move the cursor.
    syncKeyCursor();
    touched();
}

void BoardModel::showColour(const std::string& name, SymbolId colour)
{
    // Only a deal gives the long track its stones: nothing else ever puts a
    // stone back there, so this is where a deal puts the cursor on its top.
    if (const int i = elementIndex(name); i >= 0 && info(i).tag / LongTrackTagBase == 1)
        keyPlace_ = KeyPlace::LongTrack;
    // The copy ends in syncKeyCursor(), which checks the place set above and reports the ring if
    // it moved.
    copyPicture(SolvedName(colour), name);
}

void BoardModel::showEmpty(const std::string& name)
{
    copyPicture("ileer", name);
}

void BoardModel::copyPicture(const std::string& fromName, const std::string& toName)
{
    const ElementState* from = find(fromName);
    ElementState* to = find(toName);
    // With either name unknown nothing happens, not even a touched().
    if (!from || !to)
        return;
    if (to->picture != from->picture) {
        to->picture = from->picture;
        changed(elementIndex(toName));
    }
    syncKeyCursor();
    touched();
}

void BoardModel::setText(const std::string& name, const std::string& text)
{
    const int i = elementIndex(name);
    // An element without a text style takes no text.
    if (i < 0 || info(i).textStyle == TextStyle::None)
        return;
    ElementState& e = elements_[static_cast<std::size_t>(i)];
    if (e.text != text) {
        e.text = text;
        changed(i);
    }
    touched();
}

void BoardModel::setBlink(bool enabled)
{
    // A repeated call stops here, so a blink interval already running is not started afresh.
    if (enabled == blinkRunning_)
        return;
    blinkRunning_ = enabled;
    if (listener_)
        listener_->setBlinkRunning(enabled);
}

void BoardModel::setSwitchPicture(bool raised)
{
    // The two pictures are read from the elements named up and down.
    copyPicture(raised ? "up" : "down", "switch");
}

void BoardModel::checkLevelItem(int tag)
{
    checkedLevel_ = tag;
    if (listener_)
        listener_->levelChecked(tag);
}

void BoardModel::play(Sound sound)
{
    if (soundOn_ && listener_)
        listener_->playSound(SoundName(sound));
}

void BoardModel::initialValues()
{
    game_.initialValues();
}

void BoardModel::continueGame(const GameState& kept)
{
    if (openBox_)
        return;
    // Uses guarded() rather than command(), so a put-back hint is left alone.
    guarded([&] { game_.continueGame(kept); });
    openNextBox();
}

// --- Mouse ---------------------------------------------------------------------------

void BoardModel::press(RouterButton button, Point point, bool doubleClickSecondPress)
{
    hideKeyRing();
    // Dropped for every press, including one that starts no command.
    putBackHint_ = false;
    router_.press(button, point, doubleClickSecondPress);
}

void BoardModel::release(RouterButton button, Point point)
{
    router_.release(button, point);
}

// The board acts on the press itself. The switch only goes down here; its flush waits for
// clicked(). With a box open, command() also keeps it from going down.
void BoardModel::pressed(int element, RouterButton button)
{
    switch (info(element).handler) {
    case ElementHandler::Board: command([&] { game_.boardPressed(gameButton(button)); }); return;
    case ElementHandler::Switch: command([&] { setSwitchPicture(false); }); return;
    default: return;
    }
}

void BoardModel::clicked(int element)
{
    const ElementInfo& e = info(element);
    switch (e.handler) {
    case ElementHandler::TrackStone: command([&] { game_.trackStoneClicked(e.tag); }); return;
    case ElementHandler::PoolSlot: command([&] { game_.poolSlotClicked(e.tag); }); return;
    case ElementHandler::Switch: command([&] { game_.flushPressed(); }); return;
    default: return;
    }
}

void BoardModel::released(int element, RouterButton)
{
    // The button comes up whatever happened meanwhile: a box opened by the
    // press must not leave it drawn pressed.
    if (info(element).handler == ElementHandler::Switch)
        setSwitchPicture(true);
}

// --- Keyboard --------------------------------------------------------------------------

PlaceView BoardModel::placeView() const
{
    return PlaceViewOf(game_.state, isVisible("switch"));
}

void BoardModel::syncKeyCursor()
{
    keyPlace_ = availablePlace(keyPlace_, placeView());
    const Rect ring = keyRingRect();
    // Reports only a ring that really moved, whether or not it is shown.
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
    if (openBox_)
        return;
    const PlaceView view = placeView();
    const KeyPlace before = keyPlace_;
    keyPlace_ = availablePlace(placeAfterKey(key, keyPlace_, view), view);
    // A click means put back only if the hint still stands and the key left the cursor where it
    // was. After such a hint, Click at once becomes PutBack; an arrow key first clears the hint,
    // and the next Click is a plain one.
    const bool putBack = putBackHint_ && key == BoardKey::Click && keyPlace_ == before;
    if (!autoRepeat)
        putBackHint_ = false;
    // Stored so that the next syncKeyCursor() does not report the same move again.
    lastRing_ = keyRingRect();
    ringShown_ = true;
    // Told even when the place stays: the ring may just have shown.
    if (listener_)
        listener_->keyRingChanged();
    // A held-down key is one press, as a held-down button is one click.
    if (!autoRepeat && game_.state.Running)
        actOnKey(putBack ? BoardKey::PutBack : key, keyPlace_, view, *this);
}

bool BoardModel::showHint(const Hint& hint)
{
    if (openBox_ || !game_.state.Running || game_.state.Kind != GameKind::Practice)
        return false;
    const auto target = PlaceOfHint(hint, game_.state.Held);
    const PlaceView view = placeView();
    // All the refusals come before the first assignment, so a hint that cannot be shown leaves
    // cursor, ring and flag untouched.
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
    if (openBox_ || !isPlaceAvailable(place, placeView()))
        return;
    // The cursor moves even when no game is running; only the click needs one. The ring is not
    // switched on, and the click is a plain Click even if a put-back hint stands.
    keyPlace_ = place;
    syncKeyCursor();
    if (game_.state.Running)
        actOnKey(BoardKey::Click, keyPlace_, placeView(), *this);
}

PanelTexts BoardModel::panelTexts() const
{
    // These names must be in the table: a missing one gives a negative index, and element()
    // throws.
    return {element(elementIndex("Label3")).text, element(elementIndex("ppunkte")).text,
            element(elementIndex("pleben")).text};
}

// --- Timer and menu ----------------------------------------------------------------------

void BoardModel::blinkTick()
{
    // Goes straight to the game, outside command(), so an open box does not hold it up and no box
    // is opened after it.
    game_.blinkTick();
}

void BoardModel::newGame()
{
    command([&] { game_.newGame(); });
}

void BoardModel::startGame(const GameStart& start)
{
    command([&] { game_.startGame(start); });
}

// guarded() compares this text before and after each step, so whatever alters it also triggers
// titleChanged().
std::string BoardModel::gameTitle() const
{
    const GameState& s = game_.state;
    switch (s.Kind) {
    case GameKind::Plain: return {};
    case GameKind::Chosen: return fill(translate("Title", "Spiel %1"), {std::to_string(s.GameNumber)});
    case GameKind::Daily: {
        const auto date = DateOfKey(s.DailyDate);
        // A key that gives no date leaves the day empty; the title is still built.
        const std::string day = date ? FormatDate(*date) : std::string();
        return s.Replay ? fill(translate("Title", "Tagesspiel %1 (Wiederholung)"), {day})
                        : fill(translate("Title", "Tagesspiel %1"), {day});
    }
    case GameKind::Practice: return translate("Title", "Übung");
    }
    return {};
}

void BoardModel::giveUpPuzzle()
{
    command([&] { game_.giveUpPuzzle(); });
}

void BoardModel::chooseLevel(int tag)
{
    // checkedLevel_ is not set here; it changes when the rules call checkLevelItem().
    command([&] { game_.chooseLevel(tag); });
}

}  // namespace tiraluk
