// The board window: the Qt front end of the board model. It draws the
// model's board on its canvas, hands the model mouse, key, timer, menu and
// answer events, shows the boxes the model asks for and plays its sounds.
// Every rule and every piece of board state lives in the model; the window
// holds only what is Qt's: widgets, the menu, the blink timer, the sound
// output and the accessibility glue.
//
// How events reach the game:
// - Mouse: the canvas hands presses, releases and double-clicks to the
//   model, whose router and dispatch decide what they mean.
// - Keys on the board (the canvas has the focus): the window tells the board
//   keys apart (Tab, Shift+Tab, the arrows, 1..3, Space and Return, Escape
//   and Backspace) and hands them to the model; see KeyboardPlaces.h.
// - Menu commands go to the model or to the shell's hooks; the blink timer's
//   ticks to the model.
// - Boxes: when the model waits for an answer the window opens the box
//   without waiting for it (application modal, so nothing else reaches the
//   board or the menu meanwhile) and hands the answer in once it closes.
// - Texts: the menu's captions are German as written and shown through the
//   catalogue (platform/Language.h); "S&prache" switches the language for
//   the session.
// - Size: the window grows from the board's own size to maximised or full
//   screen ("&Vollbild", F11); the canvas scales the board to fit.
// - Closing asks "Programm beenden?" the same way and closes once the
//   answer is Yes, except when the program is told to end (SIGTERM, the
//   session's end); every activation of the window calls the shell's hook.
// - Practice: in a practice game a solver works in the background
//   (BackgroundSolver.h), told by PracticeFollower.h when to solve, and the
//   title shows the chance to clear the puzzle
//   once it is known; "Ti&pp" (H) puts the keyboard ring where the best move
//   clicks next, or waits for the solver and does it then.
// - The review: "Rüc&kblick" opens it in the model; its chances are solved
//   on a ReviewSolver's thread and handed in; the canvas draws it over the
//   board; the arrows, Home, End and Escape step through it and close it.
// - Accessibility: the canvas's accessible children are the keyboard places,
//   the counter and the panels (BoardAccessible.h); the window reads their
//   texts from the model and reports every change of a name or a value.
// Handlers of the shell run through Guarded, so an input/output error is
// reported in a box and the program goes on.
#pragma once

#include "board/BoardModel.h"
#include "board/MenuTable.h"
#include "board/PracticeFollower.h"
#include "desktop/BoardAccessible.h"
#include "desktop/BoardCanvas.h"
#include "platform/sound/SoundBank.h"

#include <QDialog>
#include <QMainWindow>

#include <QPointer>
#include <QStringList>
#include <array>

#include <map>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QTimer;

class QAbstractAnimation;

namespace tiraluk {

class BackgroundSolver;
class ReviewSolver;

// What the program shell supplies. An empty hook does nothing.
struct ShellHooks {
    std::function<void()> activated;       // every activation of the window
    std::function<void()> showHighscores;  // "&Highscore anzeigen"
    std::function<void()> showStatistics;  // "&Statistik ..."
    std::function<void()> startDailyGame;  // "&Tagesspiel"
    std::function<void()> commandDone;     // a command of the model has run (BoardListener)
    std::function<void()> showHelp;        // "&Hilfe", F1
    std::function<void()> showInfo;        // "&Programminfo", F2
    std::function<void()> helpQuit;        // the help file is no longer needed
    std::function<void()> reviewChanged;   // the review opened, stepped or closed
};

class BoardWindow : public QMainWindow, private BoardListener, public BoardAccessSource {
    Q_OBJECT

public:
    // The window keeps references to all three; they must outlive it.
    BoardWindow(HighscoreBook& highscore, Random& random, SoundOutput& soundOutput = SystemSoundOutput(),
                QWidget* parent = nullptr);
    ~BoardWindow() override;

    BoardModel& model() { return model_; }
    Game& game() { return model_.game(); }
    BoardCanvas* canvas() const { return canvas_; }
    // The box the window shows for the model or for closing, if one is open.
    QDialog* openBox() const { return box_; }
    ShellHooks hooks;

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
    QString accessibleDescription() const override;

    QMenuBar* menu = nullptr;
    QTimer* blinkTimer = nullptr;
    // Qt's animation timer, running only while a stone is in flight.
    QAbstractAnimation* animationFrames = nullptr;
    QAction* newGameAction = nullptr;
    QAction* chooseGameAction = nullptr;  // "Spiel &wählen ..."
    QAction* dailyGameAction = nullptr;   // "&Tagesspiel"
    QAction* practiceAction = nullptr;
    QAction* introductionAction = nullptr;
    QAction* hintAction = nullptr;  // enabled in a running practice game
    QAction* highscoresAction = nullptr;
    QAction* statisticsAction = nullptr;
    QAction* newPuzzleAction = nullptr;
    QAction* reviewAction = nullptr;  // enabled while a finished puzzle is kept and may be looked back on
    QAction* undoAction = nullptr;    // enabled while there is something to take back
    QAction* redoAction = nullptr;    // enabled while there is something to redo
    QAction* quitAction = nullptr;
    QMenu* levelMenu = nullptr;
    QAction* easyAction = nullptr;
    QAction* mediumAction = nullptr;
    QAction* hardAction = nullptr;
    QAction* soundAction = nullptr;
    QAction* symbolsAction = nullptr;
    // "Animationen": one item per AnimationSpeed, in its order.
    std::array<QAction*, AnimationSpeedCount> animationActions{};
    QAction* helpAction = nullptr;
    QAction* infoAction = nullptr;
    QMenu* gameMenu = nullptr;
    QMenu* optionsMenu = nullptr;
    QMenu* languageMenu = nullptr;        // one checkable item per language, its data the code
    QAction* fullScreenAction = nullptr;  // checked while the window fills the screen
    QMenu* helpMenu = nullptr;

    // The program ends now without "Programm beenden?" (SIGTERM): the help
    // viewer is let go and the event loop left, so whatever runs at the
    // application's end (the keeper's last save) runs next. A box still open
    // stays what the game waits for, and is kept as such.
    void endWithoutAsking();
    // The session is ending: a close from here on is not asked about, as the
    // session manager's quit that follows its save must not be refused.
    void closeWithoutAsking() { quitConfirmed_ = true; }

protected:
    bool event(QEvent* event) override;
    // A change of language: the menu, the board's captions and what a
    // screen reader hears follow it.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // BoardListener.
    void elementChanged(int element) override;
    void boardTouched() override;
    void keyRingChanged() override;
    void dragChanged() override;
    void animationRunning(bool running) override;
    void animationChanged() override;
    void setBlinkRunning(bool running) override;
    void showBox(const Box& box) override;
    void playSound(const std::string& name) override;
    void levelChecked(int tag) override;
    void commandDone() override;
    void titleChanged() override;
    void linesChanged() override;
    void offerChosen(MenuCommand command) override;
    void guideChanged() override;
    void reviewChanged() override;

    // "Spiel wählen": asks for the number; a wrong entry is told, then asked again.
    void askGameNumber();
    // Practice: the solver follows the game, the title its chance.
    void followPractice();
    void showHint();
    void showTitle();

    void buildMenu();
    void connectCommand(QAction* action, const MenuEntry& row);
    // Greys "Rückgängig" and "Wiederholen" when they have nothing to do.
    void showUndoState();
    void showMenuTexts();
    void runHook(const std::function<void()>& hook);
    void levelItemTriggered(QAction* item);
    QAction* levelItem(int tag) const;
    bool boardKey(const QKeyEvent& key);
    // The review's keys: left, right, Home, End and Escape.
    bool reviewKey(const QKeyEvent& key);
    void reportAccessibleChanges();
    // The board's description changed (the callout, the review's step);
    // alert: a screen reader should read it now.
    void tellDescription(bool alert);

    BoardModel model_;
    BoardCanvas* canvas_ = nullptr;
    SoundOutput& soundOutput_;
    SoundBank soundBank_;
    QActionGroup* levelGroup_ = nullptr;
    QActionGroup* animationGroup_ = nullptr;
    // Every item and menu title with its German caption, for a change of language.
    std::vector<std::pair<QAction*, const char*>> menuCaptions_;
    QPointer<QDialog> box_;
    bool quitConfirmed_ = false;
    BackgroundSolver* practiceSolver_ = nullptr;
    ReviewSolver* reviewSolver_ = nullptr;
    PracticeFollower practice_;
    // What a screen reader was last told, per child: name and shown.
    QStringList spokenNames_;
    std::vector<bool> spokenShown_;
    int spokenFocus_ = -1;
    // Every menu item by its command, for the invitation's controls.
    std::map<MenuCommand, QAction*> commandActions_;
};

}  // namespace tiraluk
