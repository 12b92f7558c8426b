#include "desktop/BoardWindow.h"

#include "board/GameNumberDialog.h"
#include "board/MenuTable.h"
#include "board/PracticeHints.h"
#include "board/WindowTitle.h"
#include "desktop/BackgroundSolver.h"
#include "desktop/QtGeometry.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/InputBox.h"
#include "platform/Language.h"
#include "platform/Look.h"
#include "platform/MessageBoxes.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace tiraluk {

namespace {

// Frames from Qt's animation timer, which paces them with the screen where
// the platform can; it runs only while started, so an idle board costs no
// wake-up. The time is ms since the start.
class FrameClock final : public QAbstractAnimation {
public:
    FrameClock(std::function<void(int)> frame, QObject* parent) : QAbstractAnimation(parent), frame_(std::move(frame))
    {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override { frame_(ms); }

private:
    std::function<void(int)> frame_;
};

}  // namespace

namespace {

constexpr int BlinkIntervalMs = 500;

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

QString qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QRect elementRect(const char* name)
{
    return toQRect(elementTable()[static_cast<std::size_t>(elementIndex(name))].rect);
}

}  // namespace

BoardWindow::BoardWindow(HighscoreBook& highscore, Random& random, SoundOutput& soundOutput, QWidget* parent)
    : QMainWindow(parent), model_(highscore, random), soundOutput_(soundOutput), soundBank_(soundOutput)
{
    setWindowTitle(qs(ProgramTitle()));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(SansSerifFont(11, false));

    canvas_ = new BoardCanvas(model_, this);
    setCentralWidget(canvas_);
    // The board takes the keys; the menu keeps its accelerators, F1 and F2.
    canvas_->setFocusPolicy(Qt::StrongFocus);
    canvas_->installEventFilter(this);
    canvas_->setFocus();
    installBoardAccessibility();
    canvas_->setAccessSource(this);

    blinkTimer = new QTimer(this);
    blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
    blinkTimer->setInterval(BlinkIntervalMs);
    connect(blinkTimer, &QTimer::timeout, this, [this] { model_.blinkTick(); });
    animationFrames = new FrameClock([this](int ms) { Guarded([&] { model_.animationFrame(ms); }); }, this);
    animationFrames->setObjectName(QStringLiteral("animationFrames"));

    practiceSolver_ = new BackgroundSolver(this);
    connect(practiceSolver_, &BackgroundSolver::solved, this, [this](bool failed) {
        Guarded([this, failed] {
            practice_.solveEnded(failed);
            showTitle();
            if (practice_.answerCame())
                showHint();
        });
    });

    reviewSolver_ = new ReviewSolver(this);
    reviewSolver_->reviewed = [this](PuzzleReview review) { Guarded([&] { model_.acceptReview(std::move(review)); }); };

    buildMenu();
    model_.setListener(this);

    // At first the window takes exactly the size of the menu bar over the
    // board; the board's own size is also its smallest.
    adjustSize();
    KeepCentred(this);
}

BoardWindow::~BoardWindow()
{
    // An open box answers into the model, which goes before the window's
    // children do.
    model_.setListener(nullptr);
    delete box_.data();
}

void BoardWindow::buildMenu()
{
    menu = menuBar();
    menu->setObjectName(QStringLiteral("menu"));
    // The menu bar keeps the desktop's menu font rather than the window's.
    menu->setFont(QApplication::font(menu));

    levelGroup_ = new QActionGroup(this);
    levelGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    animationGroup_ = new QActionGroup(this);
    animationGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto* languages = new QActionGroup(this);
    languages->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    std::map<MenuCommand, QMenu*> menus;
    for (const MenuEntry& row : MenuEntriesFor(FrontEnd::Desktop)) {
        const QString name = QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size()));
        QMenu* parent = row.menu == MenuCommand::None ? nullptr : menus.at(row.menu);
        if (row.kind == MenuKind::Separator) {
            parent->addSeparator();
            continue;
        }
        if (row.kind == MenuKind::Submenu) {
            auto* submenu = new QMenu(parent ? static_cast<QWidget*>(parent) : this);
            submenu->setObjectName(name + QStringLiteral("Menu"));
            if (parent)
                parent->addMenu(submenu);
            else
                menu->addMenu(submenu);
            menus[row.command] = submenu;
            menuCaptions_.push_back({submenu->menuAction(), row.caption});
            continue;
        }
        if (row.command == MenuCommand::Language) {
            // Each language under its own name, whatever the language
            // shown; the choice is kept for the next start (desktop/Keeper.h).
            for (const QString& code : AvailableLanguages()) {
                QAction* action = parent->addAction(LanguageMenuName(code));
                action->setObjectName(code + QStringLiteral("LanguageAction"));
                action->setCheckable(true);
                action->setChecked(code == CurrentLanguage());
                action->setData(code);
                languages->addAction(action);
            }
            continue;
        }
        QAction* action = parent->addAction(QString());
        action->setObjectName(name + QStringLiteral("Action"));
        action->setCheckable(row.kind != MenuKind::Plain);
        auto sequence = [](std::string_view key) {
            return QKeySequence(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
        };
        if (!row.key.empty() && !row.alsoKey.empty())
            action->setShortcuts({sequence(row.key), sequence(row.alsoKey)});
        else if (!row.key.empty())
            action->setShortcut(sequence(row.key));
        menuCaptions_.push_back({action, row.caption});
        connectCommand(action, row);
    }
    gameMenu = menus.at(MenuCommand::GameMenu);
    // A record read at start (or any change no command told of) greys or
    // frees its items before the menu shows.
    connect(gameMenu, &QMenu::aboutToShow, this, [this] { showUndoState(); });
    optionsMenu = menus.at(MenuCommand::OptionsMenu);
    levelMenu = menus.at(MenuCommand::LevelMenu);
    languageMenu = menus.at(MenuCommand::LanguageMenu);
    helpMenu = menus.at(MenuCommand::HelpMenu);
    levelItem(model_.checkedLevel())->setChecked(true);
    connect(levelGroup_, &QActionGroup::triggered, this, &BoardWindow::levelItemTriggered);
    connect(languages, &QActionGroup::triggered, this, [](QAction* item) { UseLanguage(item->data().toString()); });

    showMenuTexts();
}

void BoardWindow::connectCommand(QAction* action, const MenuEntry& row)
{
    commandActions_[row.command] = action;
    auto on = [this, action](auto handler) {
        connect(action, &QAction::triggered, this, [handler] { Guarded(handler); });
    };
    switch (row.command) {
    case MenuCommand::NewGame:
        newGameAction = action;
        on([this] { model_.newGame(); });
        return;
    case MenuCommand::ChooseGame:
        chooseGameAction = action;
        on([this] { askGameNumber(); });
        return;
    case MenuCommand::DailyGame:
        dailyGameAction = action;
        on([this] { runHook(hooks.startDailyGame); });
        return;
    case MenuCommand::Practice:
        practiceAction = action;
        on([this] { model_.startGame(GameStart{GameKind::Practice, 0, 0, false}); });
        return;
    case MenuCommand::Introduction:
        introductionAction = action;
        on([this] { model_.startGuide(); });
        return;
    case MenuCommand::Hint:
        hintAction = action;
        hintAction->setEnabled(false);
        on([this] { showHint(); });
        return;
    case MenuCommand::Highscores:
        highscoresAction = action;
        on([this] { runHook(hooks.showHighscores); });
        return;
    case MenuCommand::Statistics:
        statisticsAction = action;
        on([this] { runHook(hooks.showStatistics); });
        return;
    case MenuCommand::NewPuzzle:
        newPuzzleAction = action;
        on([this] { model_.giveUpPuzzle(); });
        return;
    case MenuCommand::Review:
        reviewAction = action;
        reviewAction->setEnabled(false);
        on([this] { model_.openReview(); });
        return;
    case MenuCommand::Undo:
        undoAction = action;
        undoAction->setEnabled(false);
        on([this] { model_.undo(); });
        return;
    case MenuCommand::Redo:
        redoAction = action;
        redoAction->setEnabled(false);
        on([this] { model_.redo(); });
        return;
    case MenuCommand::Quit:
        quitAction = action;
        on([this] { close(); });
        return;
    case MenuCommand::Level:
        (row.value == LevelEasy ? easyAction : row.value == LevelMedium ? mediumAction : hardAction) = action;
        action->setData(row.value);
        levelGroup_->addAction(action);
        return;
    // Checkable: Qt inverts the check when the item is chosen, and the model
    // follows it.
    case MenuCommand::Sound:
        soundAction = action;
        soundAction->setChecked(model_.soundOn());
        connect(soundAction, &QAction::toggled, this, [this](bool on) { model_.setSoundOn(on); });
        return;
    // The desktop knows no system setting that asks for reduced motion, so
    // it starts at the default without it; a kept setting is applied after
    // the menu is built.
    case MenuCommand::Animation:
        animationActions.at(static_cast<std::size_t>(row.value)) = action;
        action->setData(row.value);
        action->setChecked(static_cast<int>(model_.animationSpeed()) == row.value);
        animationGroup_->addAction(action);
        connect(action, &QAction::toggled, this, [this, action](bool on) {
            if (on)
                model_.setAnimationSpeed(static_cast<AnimationSpeed>(action->data().toInt()));
        });
        return;
    // Off until the player switches it on; a kept setting is applied after
    // the menu is built.
    case MenuCommand::Symbols:
        symbolsAction = action;
        symbolsAction->setChecked(model_.symbols());
        connect(symbolsAction, &QAction::toggled, this, [this](bool on) { model_.setSymbols(on); });
        return;
    // The check follows the window's state, whoever changes it (the window
    // manager too); choosing the item flips full screen alone, so leaving
    // it returns to a maximised window if that is what there was.
    case MenuCommand::FullScreen:
        fullScreenAction = action;
        connect(fullScreenAction, &QAction::triggered, this,
                [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
        return;
    case MenuCommand::Help:
        helpAction = action;
        on([this] { runHook(hooks.showHelp); });
        return;
    case MenuCommand::Info:
        infoAction = action;
        on([this] { runHook(hooks.showInfo); });
        return;
    default: return;
    }
}

void BoardWindow::showMenuTexts()
{
    for (const auto& [action, source] : menuCaptions_)
        action->setText(QCoreApplication::translate("Menu", source));
    for (QAction* item : languageMenu->actions())
        item->setChecked(item->data().toString() == CurrentLanguage());
}

void BoardWindow::askGameNumber()
{
    if (box_ || model_.openBox())
        return;
    const GameNumberDialog dialog = AskGameNumber();
    box_ =
        OpenInputBox(QString::fromStdString(dialog.caption), QString::fromStdString(dialog.prompt), QString(),
                     dialog.length, this, [this](const QString& text) {
                         box_ = nullptr;
                         if (text.trimmed().isEmpty())
                             return;  // cancelled
                         const GameNumberCheck check = CheckGameNumber(text.toStdString());
                         if (check.number) {
                             Guarded([&] { model_.startGame(GameStart{GameKind::Chosen, *check.number, 0, false}); });
                             return;
                         }
                         box_ =
                             OpenOk(MsgKind::Warning, QString::fromStdString(check.refusal), this, QString(), [this] {
                                 box_ = nullptr;
                                 askGameNumber();
                             });
                     });
}

void BoardWindow::runHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void BoardWindow::levelItemTriggered(QAction* item)
{
    // The group has already moved the check to the chosen item; the check
    // belongs to the model, which moves it only if the player agrees.
    if (QAction* previous = levelItem(model_.checkedLevel()))
        previous->setChecked(true);
    model_.chooseLevel(item->data().toInt());
}

QAction* BoardWindow::levelItem(int tag) const
{
    for (QAction* action : {easyAction, mediumAction, hardAction})
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

// --- What the model tells ------------------------------------------------------------

void BoardWindow::elementChanged(int element)
{
    canvas_->elementChanged(element);
}

void BoardWindow::boardTouched()
{
    reportAccessibleChanges();
}

void BoardWindow::guideChanged()
{
    canvas_->guideChanged();
    // A screen reader reads the callout as the board's description, and
    // again each time it is shown again.
    tellDescription(model_.guideRunning());
}

void BoardWindow::tellDescription(bool alert)
{
    if (!canvas_->accessibleInterfaceMade())
        return;
    QAccessibleEvent described(canvas_, QAccessible::DescriptionChanged);
    sendAccessibleEvent(&described);
    if (alert) {
        QAccessibleEvent alerted(canvas_, QAccessible::Alert);
        sendAccessibleEvent(&alerted);
    }
}

void BoardWindow::reviewChanged()
{
    canvas_->reviewChanged();
    showUndoState();
    if (model_.reviewOpen()) {
        if (!model_.review()->analysed())
            reviewSolver_->solve(model_.review()->record());
    } else {
        reviewSolver_->cancel();
    }
    runHook(hooks.reviewChanged);
    reportAccessibleChanges();
    // A screen reader reads each step as the board's description.
    tellDescription(model_.reviewOpen());
}

QString BoardWindow::accessibleDescription() const
{
    if (model_.reviewOpen())
        return qs(model_.review()->spokenStep());
    const auto callout = model_.guideCallout();
    return callout ? qs(callout->text + "\n" + callout->button) : QString();
}

void BoardWindow::keyRingChanged()
{
    canvas_->keyRingChanged();
    reportAccessibleChanges();
}

void BoardWindow::dragChanged()
{
    canvas_->dragChanged();
}

void BoardWindow::animationRunning(bool running)
{
    if (!running) {
        animationFrames->stop();
        return;
    }
    // Started once the command has returned: the clock's first frame comes
    // at once, and nothing may call into the model while it runs a command.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (model_.animating())
                animationFrames->start();
        },
        Qt::QueuedConnection);
}

void BoardWindow::animationChanged()
{
    canvas_->animationChanged();
}

void BoardWindow::setBlinkRunning(bool running)
{
    if (!running)
        blinkTimer->stop();
    else if (!blinkTimer->isActive())
        blinkTimer->start();
}

void BoardWindow::showBox(const Box& box)
{
    showUndoState();
    const Request& r = box.request;
    switch (r.kind) {
    case RequestKind::None: return;
    case RequestKind::Question:
        box_ = OpenYesNo(msgKind(r.box), qs(r.text), this, [this](bool yes) { model_.answer(yes); });
        return;
    case RequestKind::Message:
        box_ = OpenOk(msgKind(r.box), qs(r.text), this, box.errorReport ? ApplicationTitle() : QString(),
                      [this] { model_.acknowledge(); });
        return;
    case RequestKind::NameEntry:
        box_ = OpenInputBox(qs(r.caption), qs(r.text), qs(r.defaultText), r.maxLength, this,
                            [this](const QString& name) { model_.enterName(name.toStdString()); });
        return;
    }
}

void BoardWindow::playSound(const std::string& name)
{
    soundBank_.play(qs(name));
}

void BoardWindow::levelChecked(int tag)
{
    if (QAction* item = levelItem(tag))
        item->setChecked(true);
}

void BoardWindow::showUndoState()
{
    undoAction->setEnabled(model_.canUndo());
    redoAction->setEnabled(model_.canRedo());
    reviewAction->setEnabled(model_.canOpenReview());
}

void BoardWindow::commandDone()
{
    showUndoState();
    Guarded([this] { followPractice(); });
    Guarded([this] { runHook(hooks.commandDone); });
}

void BoardWindow::linesChanged()
{
    canvas_->linesChanged();
    reportAccessibleChanges();
}

void BoardWindow::offerChosen(MenuCommand command)
{
    // The control does what its menu item does, queued: the model is still
    // inside the command that chose it.
    const auto found = commandActions_.find(command);
    if (found != commandActions_.end())
        QMetaObject::invokeMethod(found->second, &QAction::trigger, Qt::QueuedConnection);
}

void BoardWindow::titleChanged()
{
    showTitle();
}

// --- Practice ------------------------------------------------------------------------

void BoardWindow::followPractice()
{
    switch (practice_.follow(model_.state(), model_.solverPosition())) {
    case SolverOrder::Solve: practiceSolver_->solve(model_.solverPosition()); break;
    case SolverOrder::Drop: practiceSolver_->stop(); break;
    case SolverOrder::Ask:  // the solver's tables answer at once
    case SolverOrder::None: break;
    }
    hintAction->setEnabled(practice_.practice());
    showTitle();
}

void BoardWindow::showHint()
{
    if (!practice_.askHint(!practiceSolver_->busy()))
        return;
    // At chance 0 the hint still names a move; the title says 0 %.
    const GameState& s = model_.state();
    if (const auto hint = practiceSolver_->hint(model_.solverPosition(), s.Held, s.HeldFromPool))
        model_.showHint(*hint);
}

// "Tiraluk V1.05", then the game's kind, then in a practice game its chance.
void BoardWindow::showTitle()
{
    const std::string chance = practice_.chanceTitle(practiceSolver_->chance(model_.solverPosition()));
    setWindowTitle(qs(WindowTitle(model_.gameTitle(), chance)));
}

// --- Keyboard play --------------------------------------------------------------------

bool BoardWindow::reviewKey(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Left: model_.reviewCommand(ReviewCommand::Back); return true;
    case Qt::Key_Right: model_.reviewCommand(ReviewCommand::Forward); return true;
    case Qt::Key_Home: model_.reviewCommand(ReviewCommand::First); return true;
    case Qt::Key_End: model_.reviewCommand(ReviewCommand::Last); return true;
    case Qt::Key_Escape: model_.reviewCommand(ReviewCommand::Close); return true;
    default: return false;
    }
}

bool BoardWindow::boardKey(const QKeyEvent& key)
{
    if (model_.reviewOpen() && reviewKey(key))
        return true;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const int k = key.key();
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
    else if (k == Qt::Key_Space)
        action = BoardKey::Click;
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        action = BoardKey::Confirm;
    else if (k == Qt::Key_Escape && model_.endGuide())
        return true;
    else if (k == Qt::Key_Escape || k == Qt::Key_Backspace)
        action = BoardKey::PutBack;
    else
        return false;
    model_.key(*action, key.isAutoRepeat());
    return true;
}

// --- What a screen reader finds ---------------------------------------------------

int BoardWindow::accessibleCount() const
{
    return BoardEntryCount;
}

QString BoardWindow::accessibleValue(int child) const
{
    return qs(model_.entryValue(child));
}

QString BoardWindow::accessibleName(int child) const
{
    return qs(model_.entryName(child));
}

QRect BoardWindow::accessibleRect(int child) const
{
    switch (child) {
    case CounterEntry: return elementRect("Label3");
    case PointsEntry: return elementRect("ppunkte");
    case LivesEntry: return elementRect("pleben");
    case StateEntry:
    case InvitationEntry: return toQRect(model_.lineEntryRect(child));
    default:
        if (child >= FirstOfferEntry)
            return toQRect(model_.lineEntryRect(child));
        return child >= 0 && child < KeyPlaceCount
                   ? toQRect(placeRect(static_cast<KeyPlace>(child), model_.placeView()))
                   : QRect();
    }
}

bool BoardWindow::accessibleShown(int child) const
{
    if (child >= ReviewControlEntry)
        return !model_.entryName(child).empty();
    if (child == InvitationEntry)
        return model_.invitation().shown;
    if (child >= FirstOfferEntry)
        return model_.offerOfEntry(child) >= 0;
    return child != static_cast<int>(KeyPlace::Switch) || model_.isVisible("switch");
}

// The invitation's controls are buttons as the places are.
bool BoardWindow::accessibleIsPlace(int child) const
{
    return (child >= 0 && child < KeyPlaceCount) || (child >= FirstOfferEntry && child <= ReviewControlEntry) ||
           (child >= FirstReviewButtonEntry && child < BoardEntryCount);
}

int BoardWindow::accessibleFocus() const
{
    return model_.keyRingShown() ? static_cast<int>(model_.keyPlace()) : -1;
}

void BoardWindow::accessiblePress(int child)
{
    if (child == ReviewControlEntry)
        model_.openReview();
    else if (child >= FirstReviewButtonEntry)
        model_.reviewCommand(static_cast<ReviewCommand>(child - FirstReviewButtonEntry));
    else if (child >= ReviewStepEntry)
        return;
    else if (child >= FirstOfferEntry)
        model_.chooseOffer(model_.offerOfEntry(child));
    else if (accessibleIsPlace(child))
        model_.pressPlace(static_cast<KeyPlace>(child));
}

// Tells a screen reader what changed since it was last told: names (which
// carry the values), the flush button's visibility, and the place the
// keyboard cursor moved to. Nothing is computed until something has asked
// for the board's interface.
void BoardWindow::reportAccessibleChanges()
{
    if (!canvas_->accessibleInterfaceMade())
        return;
    const bool first = spokenNames_.isEmpty();
    for (int i = 0; i < BoardEntryCount; ++i) {
        const QString name = accessibleName(i);
        const bool shown = accessibleShown(i);
        if (first) {
            spokenNames_ << name;
            spokenShown_.push_back(shown);
            continue;
        }
        QAccessibleInterface* child = boardAccessibleChild(canvas_, i);
        if (!child)
            return;
        if (name != spokenNames_[i]) {
            spokenNames_[i] = name;
            QAccessibleEvent nameChanged(child, QAccessible::NameChanged);
            sendAccessibleEvent(&nameChanged);
            QAccessibleValueChangeEvent valueChanged(child, accessibleValue(i));
            sendAccessibleEvent(&valueChanged);
        }
        if (shown != spokenShown_[static_cast<std::size_t>(i)]) {
            spokenShown_[static_cast<std::size_t>(i)] = shown;
            QAccessible::State changed;
            changed.invisible = true;
            QAccessibleStateChangeEvent stateChanged(child, changed);
            sendAccessibleEvent(&stateChanged);
        }
    }
    const int focus = accessibleFocus();
    if (focus != spokenFocus_) {
        spokenFocus_ = focus;
        if (focus >= 0 && canvas_->hasFocus()) {
            if (QAccessibleInterface* child = boardAccessibleChild(canvas_, focus)) {
                QAccessibleEvent focused(child, QAccessible::Focus);
                sendAccessibleEvent(&focused);
            }
        }
    }
}

// --- Window events ---------------------------------------------------------------------

bool BoardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Tab must be taken before the canvas hands it to focus navigation.
    if (watched == canvas_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (boardKey(*key))
            return true;
        // The shortcut reaches only an active window; right after a box has
        // closed the window may not be active yet while the canvas has the keys.
        if (key->key() == Qt::Key_H && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            hintAction->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void BoardWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        showMenuTexts();
        model_.languageChanged();
        showTitle();
    }
    if (event->type() == QEvent::WindowStateChange)
        fullScreenAction->setChecked(isFullScreen());
    QMainWindow::changeEvent(event);
}

bool BoardWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Guarded([this] { runHook(hooks.activated); });
    return QMainWindow::event(event);
}

void BoardWindow::endWithoutAsking()
{
    if (!quitConfirmed_)
        Guarded([this] { runHook(hooks.helpQuit); });
    quitConfirmed_ = true;
    // exit(), not quit(): Qt 6's quit() first asks every window to close,
    // and an open box may refuse.
    QCoreApplication::exit(0);
}

// The window closes only after a Yes to "Programm beenden?". The question is
// asked without waiting: this close is refused, and a Yes closes the window
// again, this time for good.
void BoardWindow::closeEvent(QCloseEvent* event)
{
    if (quitConfirmed_) {
        event->accept();
        return;
    }
    event->ignore();
    if (box_ && box_->isVisible())
        return;
    box_ =
        OpenYesNo(MsgKind::Confirmation, QCoreApplication::translate("Windows", QuitQuestion), this, [this](bool yes) {
            if (!yes)
                return;
            Guarded([this] { runHook(hooks.helpQuit); });
            quitConfirmed_ = true;
            // Once the box has gone, so that its own closing is not in the way.
            QTimer::singleShot(0, this, [this] { close(); });
        });
}

}  // namespace tiraluk
