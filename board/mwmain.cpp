/*
 * Joins the Qt window to the game in both directions. Input from the canvas, the menu and the
 * blink timer is turned into calls on game_, and the game answers through view methods that
 * address board elements by name; these are resolved to indices and passed to the canvas. A change
 * of picture or visibility also runs syncKeyCursor, which corrects the keyboard cursor, moves its
 * ring and then lets reportAccessibleChanges compare the board with what a screen reader last
 * heard. Keys and a screen reader's presses end in the same Delivery object as the mouse, so all
 * three reach the same handlers.
 */
#include "board/mwmain.h"

#include "board/QtGeometry.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/Look.h"
#include "platform/MessageBoxes.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <optional>

namespace tiraluk {

namespace {

constexpr int BlinkIntervalMs = 500;

// The switch has no default label, so a compiler can point out an enumerator that lacks a case.
// The last return is reached just for a value outside the enum and falls back to Information.
MsgKind msgKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return MsgKind::Warning;
    case BoxKind::Error: return MsgKind::Error;
    case BoxKind::Information: return MsgKind::Information;
    case BoxKind::Confirmation: return MsgKind::Confirmation;
    }
    return MsgKind::Information;
}

// Built like msgKind: a value outside the enum counts as the left button.
MouseButton gameButton(RouterButton button)
{
    switch (button) {
    case RouterButton::Left: return MouseButton::Left;
    case RouterButton::Right: return MouseButton::Right;
    case RouterButton::Middle: return MouseButton::Middle;
    }
    return MouseButton::Left;
}

QString qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

// Turns what the router delivers into the window's and the game's handlers,
// by the handler column of the element table.
class TForm1::Delivery : public MouseTarget {
public:
    // Stores the reference and nothing more, because the form is still being constructed at this
    // point and its game_ member does not exist yet.
    explicit Delivery(TForm1& form) : form_(form) {}

    // The button matters to Image1 alone; the switch goes down whichever button is reported.
    // Handlers that act on a click are ignored here and served by clicked().
    void pressed(int element, RouterButton button) override
    {
        switch (info(element).handler) {
        case ElementHandler::Image1MouseDown: Guarded([&] { form_.game_.Image1MouseDown(gameButton(button)); }); return;
        case ElementHandler::Switch: Guarded([&] { form_.switchMouseDown(); }); return;
        default: return;
        }
    }

    // Elements of one kind share a handler, so the tag from the table tells the game which of them
    // was clicked.
    void clicked(int element) override
    {
        const ElementInfo& s = info(element);
        switch (s.handler) {
        case ElementHandler::b15Click: Guarded([&] { form_.game_.b15Click(s.tag); }); return;
        case ElementHandler::p13Click: Guarded([&] { form_.game_.p13Click(s.tag); }); return;
        case ElementHandler::Switch: Guarded([&] { form_.game_.switchClick(); }); return;
        default: return;
        }
    }

    void released(int element, RouterButton) override
    {
        if (info(element).handler == ElementHandler::Switch)
            Guarded([&] { form_.switchMouseUp(); });
    }

private:
    // The index is used without a range check, so callers must pass a valid position in the
    // element table; a negative one would become a huge unsigned value.
    static const ElementInfo& info(int element) { return elementTable()[static_cast<std::size_t>(element)]; }

    TForm1& form_;
};

// The window passes itself to the game as its view, its dialogs and its sounds. game_ is declared
// last in the class, so the other members are initialised before it and it is destroyed first.
// canvas_ and the menu items are still null while the game is constructed, so the game's
// constructor must not call back into methods that use them.
TForm1::TForm1(HighscoreEntry& highscore, Random& random, SoundOutput& soundOutput, QWidget* parent)
    : QMainWindow(parent), delivery_(std::make_unique<Delivery>(*this)), soundOutput_(soundOutput),
      soundBank_(soundOutput), game_(*this, *this, *this, highscore, random)
{
    setWindowTitle(WindowTitle());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(SansSerifFont(11, false));

    // Needs delivery_, which the initialiser list has already created. The parent argument makes
    // Qt delete the canvas with the window.
    canvas_ = new BoardCanvas(*delivery_, this);
    setCentralWidget(canvas_);
    // The board takes the keys; the menu keeps its accelerators, F1 and F2.
    canvas_->setFocusPolicy(Qt::StrongFocus);
    canvas_->installEventFilter(this);
    canvas_->setFocus();
    // Gives the ring its first rectangle, taken from the state the game was constructed with.
    syncKeyCursor();
    // Done before the window is shown, so that the factory is in place when Qt first looks for the
    // canvas's interface; Qt keeps the interface it finds first.
    installBoardAccessibility();
    canvas_->setAccessSource(this);

    // The timer is set up but not started; SetBlink decides when it runs.
    Blinker = new QTimer(this);
    Blinker->setObjectName(QStringLiteral("Blinker"));
    Blinker->setInterval(BlinkIntervalMs);
    connect(Blinker, &QTimer::timeout, this, [this] { Guarded([this] { game_.BlinkerTimer(); }); });

    // Has to follow the creation of the canvas, because the colour symbol item is connected to it.
    buildMenu();

    // The window takes exactly the size of the menu bar over the board.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Settles the size now instead of at the first show, before KeepCentred is given the window.
    adjustSize();
    KeepCentred(this);
}

// Defined here and not in the header because unique_ptr needs the complete Delivery class to
// delete it, and that class is visible in this file alone.
TForm1::~TForm1() = default;

// Must run before the game plays a sound or checks a level, since playwave and levelItem
// dereference the actions created here. The object names let the items be found with findChild,
// independently of their visible texts.
void TForm1::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar keeps the desktop's menu font rather than the window's.
    MainMenu1->setFont(QApplication::font(MainMenu1));

    // The name is read as Latin-1, so object names passed here have to stay within that character
    // set.
    auto addItem = [this](QMenu* menu, const QString& text, const char* name, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        // The handler is copied into the connection because the parameter is gone when the item is
        // chosen. With the window as context, the connection ends when the window does.
        connect(action, &QAction::triggered, this, [handler] { Guarded(handler); });
        return action;
    };

    QMenu* spiel = MainMenu1->addMenu(QStringLiteral("&Spiel"));
    spiel->setObjectName(QStringLiteral("Spiel1"));
    Neu1 = addItem(spiel, QStringLiteral("&Neu"), "Neu1", [this] { game_.Neu1Click(); });
    // The lambda captures the window, not the hook, and so reads the hook at the moment of the
    // click. The shell can therefore fill in hooks after the constructor has returned.
    Highscoreanzeigen1 = addItem(spiel, QStringLiteral("&Highscore anzeigen"), "Highscoreanzeigen1",
                                 [this] { runHook(hooks.Highscoreanzeigen1Click); });
    NeuesRtsel1 = addItem(spiel, QStringLiteral("Neues &Rätsel"), "NeuesRtsel1", [this] { game_.NeuesRtsel1Click(); });
    spiel->addSeparator();
    Beenden1 = addItem(spiel, QStringLiteral("&Beenden"), "Beenden1", [this] { Beenden1Click(); });

    QMenu* optionen = MainMenu1->addMenu(QStringLiteral("&Optionen"));
    optionen->setObjectName(QStringLiteral("Optionen1"));
    Schwierigkeitsgrad1 = optionen->addMenu(QStringLiteral("Schwierigkeits&grad"));
    Schwierigkeitsgrad1->setObjectName(QStringLiteral("Schwierigkeitsgrad1"));
    levelGroup_ = new QActionGroup(this);
    levelGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The tag stored as the action's data is the link between menu and game: levelItemTriggered
    // reads it to name the chosen level, and levelItem searches by it. These items get no handler
    // of their own, as the group reports the choice for all three.
    auto addLevel = [this](const QString& text, const char* name, int tag) {
        QAction* action = Schwierigkeitsgrad1->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setData(tag);
        levelGroup_->addAction(action);
        return action;
    };
    Leicht1 = addLevel(QStringLiteral("&Leicht (3 Kreise voll)"), "Leicht1", LevelEasy);
    Mittel1 = addLevel(QStringLiteral("&Mittel (2 Kreise voll)"), "Mittel1", LevelMedium);
    Schwer1 = addLevel(QStringLiteral("&Schwer (1 Kreis voll)"), "Schwer1", LevelHard);
    // Has to agree with the initial value of checkedLevel_, which is LevelEasy. setChecked does
    // not emit triggered, so the game is not asked about this check.
    Leicht1->setChecked(true);
    connect(levelGroup_, &QActionGroup::triggered, this, &TForm1::levelItemTriggered);
    optionen->addSeparator();
    // Checkable: Qt inverts the check when the item is chosen, which is all
    // the sound switch does; playwave reads it.
    Soundeffekte1 = optionen->addAction(QStringLiteral("&Soundeffekte"));
    Soundeffekte1->setObjectName(QStringLiteral("Soundeffekte1"));
    Soundeffekte1->setCheckable(true);
    Soundeffekte1->setChecked(true);
    optionen->addSeparator();
    // Off at every start, like the level and the sound.
    Farbsymbole1 = optionen->addAction(QStringLiteral("&Farbsymbole"));
    Farbsymbole1->setObjectName(QStringLiteral("Farbsymbole1"));
    Farbsymbole1->setCheckable(true);
    // toggled also fires when the check is changed from code, so the canvas follows the item
    // however it changes.
    connect(Farbsymbole1, &QAction::toggled, canvas_, &BoardCanvas::setSymbols);

    QMenu* hilfe = MainMenu1->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    Hilfe2 = addItem(hilfe, QStringLiteral("&Hilfe"), "Hilfe2", [this] { runHook(hooks.Hilfe2Click); });
    Hilfe2->setShortcut(QKeySequence(Qt::Key_F1));
    hilfe->addSeparator();
    Programminfo1 =
        addItem(hilfe, QStringLiteral("&Programminfo"), "Programminfo1", [this] { runHook(hooks.Programminfo1Click); });
    Programminfo1->setShortcut(QKeySequence(Qt::Key_F2));
}

// Calling an empty std::function throws bad_function_call, hence the test. Errors from the hook
// itself pass through to the Guarded call that surrounds each use.
void TForm1::runHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Example: Leicht1 is checked and the player picks Schwer1. Qt checks Schwer1, the code below
// checks Leicht1 again, which unchecks Schwer1 through the exclusive group, and the game then
// receives LevelHard. If it declines, the menu already shows the right level.
void TForm1::levelItemTriggered(QAction* item)
{
    // The group has already moved the check to the chosen item; the check
    // belongs to the game, which moves it through CheckLevelItem only if the
    // player agrees.
    if (QAction* previous = levelItem(checkedLevel_))
        previous->setChecked(true);
    const int tag = item->data().toInt();
    Guarded([this, tag] { game_.Leicht1Click(tag); });
}

// Gives null for a tag that no level item carries; both callers test for it.
QAction* TForm1::levelItem(int tag) const
{
    for (QAction* action : {Leicht1, Mittel1, Schwer1})
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

// --- BoardView ----------------------------------------------------------------

void TForm1::SetVisible(const std::string& name, bool visible)
{
    // A name without an element gives a negative index and is passed over silently. The cursor is
    // brought up to date because hiding the switch can take away the place it stands on.
    if (const int e = elementIndex(name); e >= 0) {
        canvas_->setElementVisible(e, visible);
        syncKeyCursor();
    }
}

// A name that is not in the element table counts as hidden.
bool TForm1::IsVisible(const std::string& name) const
{
    const int e = elementIndex(name);
    return e >= 0 && canvas_->isElementVisible(e);
}

// The integer division picks the tags 100 to 199: 115 / 100 is 1, while 215 / 100 is 2. The
// cursor's place is set before the picture is copied, so that the sync inside CopyPicture already
// works with the new place.
void TForm1::ShowColour(const std::string& name, SymbolId colour)
{
    // Only a deal gives the long track its stones: nothing else ever puts a
    // stone back there.
    if (const int e = elementIndex(name); e >= 0 && elementTable()[static_cast<std::size_t>(e)].tag / 100 == 1)
        keyPlace_ = KeyPlace::LongTrack;
    CopyPicture(SolvedName(colour), name);
}

void TForm1::ShowEmpty(const std::string& name)
{
    CopyPicture("ileer", name);
}

// Pictures are not loaded here: the target takes over whatever the source element holds, which is
// how colours, empty places and the switch are all drawn. Both names must resolve, or nothing
// happens. The cursor depends on the game's state and not on the picture, but a copy marks a
// moment at which that state may have changed.
void TForm1::CopyPicture(const std::string& fromName, const std::string& toName)
{
    const int from = elementIndex(fromName);
    const int to = elementIndex(toName);
    if (from >= 0 && to >= 0) {
        canvas_->setPicture(to, canvas_->picture(from));
        syncKeyCursor();
    }
}

// Elements whose text style is None are left alone. Text moves no place, so the cursor needs no
// sync, but the spoken names are built from the panel texts and have to be compared again.
void TForm1::SetText(const std::string& name, const std::string& text)
{
    const int e = elementIndex(name);
    if (e >= 0 && elementTable()[static_cast<std::size_t>(e)].textStyle != TextStyle::None) {
        canvas_->setText(e, qs(text));
        reportAccessibleChanges();
    }
}

// start() on a running timer would begin its interval anew. If the game enabled blinking every 300
// ms, the 500 ms would then never run out, so an active timer is left as it is.
void TForm1::SetBlink(bool enabled)
{
    if (!enabled)
        Blinker->stop();
    else if (!Blinker->isActive())
        Blinker->start();
}

void TForm1::SetSwitchPicture(bool raised)
{
    CopyPicture(raised ? "up" : "down", "switch");
}

// The one place where checkedLevel_ is assigned, so it holds the level the game accepted and not
// the one last clicked. setChecked emits no triggered signal and thus does not lead back into
// levelItemTriggered.
void TForm1::CheckLevelItem(int tag)
{
    if (QAction* item = levelItem(tag)) {
        item->setChecked(true);
        checkedLevel_ = tag;
    }
}

// --- Dialogs and sound -----------------------------------------------------------

bool TForm1::AskYesNo(BoxKind kind, const std::string& text)
{
    // The namespace has to be written out: inside the class the plain name finds the member
    // function, which hides the free one. The same holds for ShowOk below.
    return tiraluk::AskYesNo(msgKind(kind), qs(text), this);
}

void TForm1::ShowOk(BoxKind kind, const std::string& text)
{
    tiraluk::ShowOk(msgKind(kind), qs(text), this);
}

void TForm1::playwave(const std::string& name)
{
    // The menu item itself is the setting, so a change takes effect with the next sound.
    if (Soundeffekte1->isChecked())
        soundBank_.play(qs(name));
}

// --- Handlers of the window --------------------------------------------------------

void TForm1::switchMouseDown()
{
    SetSwitchPicture(false);
}

void TForm1::switchMouseUp()
{
    SetSwitchPicture(true);
}

// Goes through closeEvent like any other way of closing, so the player is asked there and not
// here.
void TForm1::Beenden1Click()
{
    close();
}

// --- Keyboard play --------------------------------------------------------------------

PlaceView TForm1::placeView() const
{
    // A snapshot for one operation; it has to be taken again once the game may have changed.
    return PlaceViewOf(game_.state, IsVisible("switch"));
}

// The cursor follows what the game changes: a track's place moves with its
// top, and the hidden flush button hands its place on.
void TForm1::syncKeyCursor()
{
    // First the place is replaced if it is no longer available, then the rectangle is worked out
    // for the resulting place from the same view. The report comes last because it reads
    // keyPlace_.
    const PlaceView view = placeView();
    keyPlace_ = availablePlace(keyPlace_, view);
    canvas_->setKeyRing(toQRect(placeRect(keyPlace_, view)));
    reportAccessibleChanges();
}

// An unavailable place is acceptable here, since syncKeyCursor exchanges it for an available one.
void TForm1::moveKeyCursor(KeyPlace place)
{
    keyPlace_ = place;
    syncKeyCursor();
}

// Translates the key into a BoardKey, moves the cursor and then, if a game runs, acts on the place
// reached. False means the key is not one of the board's and goes on to the canvas.
bool TForm1::boardKey(const QKeyEvent& key)
{
    // Qt marks keypad keys with a modifier of their own; without removing it, keypad digits and
    // Enter would not count as plain.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const int k = key.key();
    // Shift+Tab may arrive as Backtab or as Tab with Shift, so both are accepted before other
    // modified keys are turned away. Digits map by their distance from 1: for key 3, k - Key_1 is
    // 2, which gives Pool1 + 2. The two enumerators after Pool1 must therefore stay in digit
    // order.
    std::optional<BoardKey> action;
    if (k == Qt::Key_Tab && plain)
        action = BoardKey::Next;
    else if ((k == Qt::Key_Backtab && (plain || mods == Qt::ShiftModifier)) ||
             (k == Qt::Key_Tab && mods == Qt::ShiftModifier))
        action = BoardKey::Previous;
    else if (!plain)
        return false;
    else if (k == Qt::Key_Left)
        action = BoardKey::Left;
    else if (k == Qt::Key_Right)
        action = BoardKey::Right;
    else if (k == Qt::Key_Up)
        action = BoardKey::Up;
    else if (k == Qt::Key_Down)
        action = BoardKey::Down;
    else if (k >= Qt::Key_1 && k <= Qt::Key_3)
        action = static_cast<BoardKey>(static_cast<int>(BoardKey::Pool1) + (k - Qt::Key_1));
    else if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)
        action = BoardKey::Click;
    else if (k == Qt::Key_Escape || k == Qt::Key_Backspace)
        action = BoardKey::PutBack;
    else
        return false;

    // Moved before it shows, so a ring that appears elsewhere never paints
    // where it was hidden.
    const PlaceView view = placeView();
    // The target is computed from the old place and stored by moveKeyCursor, so the keyPlace_
    // handed to actOnKey below is the new one.
    moveKeyCursor(placeAfterKey(*action, keyPlace_, view));
    canvas_->setKeyRingShown(true);
    // A second report is needed although moveKeyCursor has made one: while the ring was hidden,
    // accessibleFocus gave -1, so the first key's focus becomes visible to a screen reader only
    // now.
    reportAccessibleChanges();
    // A held-down key is one press, as a held-down button is one click.
    if (!key.isAutoRepeat() && game_.state.Running)
        actOnKey(*action, keyPlace_, view, *delivery_);
    // Also true for a repeated key or without a running game, so the canvas does not handle a
    // board key a second time.
    return true;
}

// --- What a screen reader finds ---------------------------------------------------

PanelTexts TForm1::panelTexts() const
{
    // Reads the texts back from the canvas, so what is spoken matches what is displayed.
    return {canvas_->text(elementIndex("Label3")).toStdString(), canvas_->text(elementIndex("ppunkte")).toStdString(),
            canvas_->text(elementIndex("pleben")).toStdString()};
}

int TForm1::accessibleCount() const
{
    return BoardEntryCount;
}

QString TForm1::accessibleValue(int child) const
{
    return qs(EntryValue(game_.state, panelTexts(), child));
}

QString TForm1::accessibleName(int child) const
{
    return qs(EntryName(game_.state, panelTexts(), child));
}

// The counter and the panels have fixed rectangles in the table, whereas a place is computed from
// the current view because it can move. Any other index yields an empty rectangle.
QRect TForm1::accessibleRect(int child) const
{
    switch (child) {
    case CounterEntry: return toQRect(elementTable()[static_cast<std::size_t>(elementIndex("Label3"))].rect);
    case PointsEntry: return toQRect(elementTable()[static_cast<std::size_t>(elementIndex("ppunkte"))].rect);
    case LivesEntry: return toQRect(elementTable()[static_cast<std::size_t>(elementIndex("pleben"))].rect);
    default:
        return child >= 0 && child < KeyPlaceCount ? toQRect(placeRect(static_cast<KeyPlace>(child), placeView()))
                                                   : QRect();
    }
}

bool TForm1::accessibleShown(int child) const
{
    return child != static_cast<int>(KeyPlace::Switch) || IsVisible("switch");
}

// Places come first among the children, so such an index is at the same time the KeyPlace value.
// The entries behind them can be read but not pressed.
bool TForm1::accessibleIsPlace(int child) const
{
    return child >= 0 && child < KeyPlaceCount;
}

// While the ring is hidden there is no focused entry, which -1 expresses.
int TForm1::accessibleFocus() const
{
    return canvas_->isKeyRingShown() ? static_cast<int>(keyPlace_) : -1;
}

// The range test must come first, as the cast to KeyPlace relies on it. A press moves the cursor
// too, but unlike a key it leaves the ring shown or hidden as it was.
void TForm1::accessiblePress(int child)
{
    if (!accessibleIsPlace(child) || !isPlaceAvailable(static_cast<KeyPlace>(child), placeView()))
        return;
    moveKeyCursor(static_cast<KeyPlace>(child));
    if (game_.state.Running)
        actOnKey(BoardKey::Click, keyPlace_, placeView(), *delivery_);
}

// Tells a screen reader what changed since it was last told: names (which
// carry the values), the flush button's visibility, and the place the
// keyboard cursor moved to. Nothing is computed until something has asked
// for the board's interface.
void TForm1::reportAccessibleChanges()
{
    if (!canvas_->accessibleInterfaceMade())
        return;
    // The first call after the interface exists just records the current names and visibility,
    // since nothing has been told that could differ. The flag is taken before the loop because the
    // list fills up during it.
    const bool first = spokenNames_.isEmpty();
    for (int i = 0; i < BoardEntryCount; ++i) {
        const QString name = accessibleName(i);
        const bool shown = accessibleShown(i);
        if (first) {
            spokenNames_ << name;
            spokenShown_.push_back(shown);
            continue;
        }
        // Leaving here keeps the stored values of this and the later entries, so their changes are
        // still found by the next call.
        QAccessibleInterface* child = boardAccessibleChild(canvas_, i);
        if (!child)
            return;
        if (name != spokenNames_[i]) {
            // Stored before the events go out, so a report entered again during delivery does not
            // announce the same name twice.
            spokenNames_[i] = name;
            QAccessibleEvent nameChanged(child, QAccessible::NameChanged);
            sendAccessibleEvent(&nameChanged);
            QAccessibleValueChangeEvent valueChanged(child, accessibleValue(i));
            sendAccessibleEvent(&valueChanged);
        }
        if (shown != spokenShown_[static_cast<std::size_t>(i)]) {
            spokenShown_[static_cast<std::size_t>(i)] = shown;
            // The state in this event names the flags that changed, not their new values.
            // invisible is therefore set both when the switch appears and when it disappears; the
            // listener reads the current state from the child.
            QAccessible::State changed;
            changed.invisible = true;
            QAccessibleStateChangeEvent stateChanged(child, changed);
            sendAccessibleEvent(&stateChanged);
        }
    }
    const int focus = accessibleFocus();
    if (focus != spokenFocus_) {
        // Recorded whether or not the canvas has the focus, so a move made without it is not
        // announced afterwards.
        spokenFocus_ = focus;
        if (focus >= 0 && canvas_->hasFocus()) {
            if (QAccessibleInterface* child = boardAccessibleChild(canvas_, focus)) {
                QAccessibleEvent focused(child, QAccessible::Focus);
                sendAccessibleEvent(&focused);
            }
        }
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Tab must be taken before the canvas hands it to focus navigation.
    if (watched == canvas_ && event->type() == QEvent::KeyPress) {
        // Returning true ends the event here, before the canvas sees it. Other events and
        // unclaimed keys take the normal way below.
        if (boardKey(*static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::event(QEvent* event)
{
    // The hook runs before Qt's own handling of the activation, which follows in either case.
    if (event->type() == QEvent::WindowActivate)
        Guarded([this] { runHook(hooks.formActivate); });
    return QMainWindow::event(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Stays false if asking fails inside Guarded, so the window remains open. Once the player has
    // agreed it is already true when helpQuit runs, so an error reported from that hook does not
    // prevent closing.
    bool quit = false;
    Guarded([this, &quit] {
        quit = tiraluk::AskYesNo(MsgKind::Confirmation, QStringLiteral("Programm beenden?"), this);
        if (quit)
            runHook(hooks.helpQuit);
    });
    if (quit)
        event->accept();
    else
        event->ignore();
}

}  // namespace tiraluk
