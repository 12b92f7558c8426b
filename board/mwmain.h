// The board window TForm1: the board canvas, the menu, the blink timer, and
// the window side of the game (BoardView, the message boxes, playwave).
//
// How events reach the game:
// - Mouse: the canvas hands every press, release and double-click to its
//   MouseRouter, which decides over the element table which element receives
//   a press, a click and a release (topmost visible element, capture on a
//   left press, click on release before the release and only over the
//   element, none for a double-click's second press or the right and middle
//   buttons). TForm1 then looks up the element's handler in the table:
//   clicks on b1..b15 and s1..s6 go to Game::b15Click(tag), clicks on
//   p11..p33 to Game::p13Click(tag); a press on Image1 goes to
//   Game::Image1MouseDown; the flush button takes a press (switchMouseDown),
//   a click (Game::switchClick) and a release (switchMouseUp). Elements
//   without a handler (z1..z7, the labels, the panels) swallow what they get.
// - Menu commands and the Blinker tick call the game's handlers or the
//   shell's hooks; closing asks "Programm beenden?" first (FormClose), and
//   every activation of the window calls the shell's formActivate hook.
// - Keys on the board (the canvas has the focus) go through the same
//   Delivery as the mouse: Space and Return click the keyboard cursor's
//   place (press, click, release, as the router would deliver them), Escape
//   and Backspace press the right button on Image1. Tab, Shift+Tab, the
//   arrows and 1..3 only move the cursor; see KeyboardPlaces.h. Without a
//   running game, keys only move the cursor. The cursor's ring shows from
//   the first game key and hides at a mouse press on the board; a deal puts
//   the cursor on the long track's top.
// - Accessibility: the canvas's accessible children are the keyboard places,
//   the counter and the panels (BoardAccessible.h); TForm1 supplies their
//   texts, makes the cursor's place the accessible focus and reports every
//   change of a name or a value.
// Every handler runs through Guarded, so an input/output error is reported
// in a box and the program goes on.
#pragma once

#include "board/BoardAccessible.h"
#include "board/BoardCanvas.h"
#include "board/BoardNames.h"
#include "board/GamePlaces.h"
#include "board/KeyboardPlaces.h"
#include "engine/Game.h"
#include "platform/sound/SoundBank.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QActionGroup;
class QMenu;
class QMenuBar;
class QTimer;

namespace tiraluk {

// What the program shell supplies. An empty hook does nothing.
struct ShellHooks {
    std::function<void()> formActivate;  // every activation of the window
    std::function<void()> Highscoreanzeigen1Click;
    std::function<void()> Hilfe2Click;
    std::function<void()> Programminfo1Click;
    std::function<void()> helpQuit;  // the help file is no longer needed
};

class TForm1 : public QMainWindow, public BoardView, public Dialogs, public Sounds, public BoardAccessSource {
    Q_OBJECT

public:
    // The window keeps references to all three; they must outlive it.
    TForm1(HighscoreEntry& highscore, Random& random, SoundOutput& soundOutput = SystemSoundOutput(),
           QWidget* parent = nullptr);
    ~TForm1() override;

    Game& game() { return game_; }
    KeyPlace keyPlace() const { return keyPlace_; }
    BoardCanvas* canvas() const { return canvas_; }
    ShellHooks hooks;

    // BoardView.
    void SetVisible(const std::string& name, bool visible) override;
    bool IsVisible(const std::string& name) const override;
    void ShowColour(const std::string& name, SymbolId colour) override;
    void ShowEmpty(const std::string& name) override;
    void CopyPicture(const std::string& fromName, const std::string& toName) override;
    void SetText(const std::string& name, const std::string& text) override;
    void SetBlink(bool enabled) override;
    void SetSwitchPicture(bool raised) override;
    void CheckLevelItem(int tag) override;

    // Dialogs.
    bool AskYesNo(BoxKind kind, const std::string& text) override;
    void ShowOk(BoxKind kind, const std::string& text) override;

    // Sounds: plays only while Soundeffekte1 is checked.
    void playwave(const std::string& name) override;

    // BoardAccessSource: children 0..11 are the keyboard places in Tab
    // order, then the counter, the points and the lives.
    int accessibleCount() const override;
    QString accessibleName(int child) const override;
    QString accessibleValue(int child) const override;
    QRect accessibleRect(int child) const override;
    bool accessibleShown(int child) const override;
    bool accessibleIsPlace(int child) const override;
    int accessibleFocus() const override;
    void accessiblePress(int child) override;

    // Handlers of this window.
    void switchMouseDown();
    void switchMouseUp();
    void Beenden1Click();

    QMenuBar* MainMenu1 = nullptr;
    QTimer* Blinker = nullptr;
    QAction* Neu1 = nullptr;
    QAction* Highscoreanzeigen1 = nullptr;
    QAction* NeuesRtsel1 = nullptr;
    QAction* Beenden1 = nullptr;
    QMenu* Schwierigkeitsgrad1 = nullptr;
    QAction* Leicht1 = nullptr;
    QAction* Mittel1 = nullptr;
    QAction* Schwer1 = nullptr;
    QAction* Soundeffekte1 = nullptr;
    QAction* Farbsymbole1 = nullptr;
    QAction* Hilfe2 = nullptr;
    QAction* Programminfo1 = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    class Delivery;

    void buildMenu();
    void runHook(const std::function<void()>& hook);
    void levelItemTriggered(QAction* item);
    QAction* levelItem(int tag) const;
    PlaceView placeView() const;
    bool boardKey(const QKeyEvent& key);
    void moveKeyCursor(KeyPlace place);
    void syncKeyCursor();
    void reportAccessibleChanges();
    PanelTexts panelTexts() const;

    std::unique_ptr<Delivery> delivery_;
    BoardCanvas* canvas_ = nullptr;
    SoundOutput& soundOutput_;
    SoundBank soundBank_;
    QActionGroup* levelGroup_ = nullptr;
    int checkedLevel_ = LevelEasy;  // the level item the game last checked
    KeyPlace keyPlace_ = KeyPlace::LongTrack;
    // What a screen reader was last told, per child: name and shown.
    QStringList spokenNames_;
    std::vector<bool> spokenShown_;
    int spokenFocus_ = -1;
    Game game_;
};

}  // namespace tiraluk
