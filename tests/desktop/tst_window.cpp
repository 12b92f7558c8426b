// The board window with real mouse events on the offscreen platform, the
// engine behind it, fakes for the highscore entry and the random source, and
// a recording sound output.
#include "board/MenuTable.h"
#include "desktop/BoardWindow.h"
#include "fakes/Fakes.h"
#include "platform/IoError.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <QPointingDevice>

#include <memory>

using namespace tiraluk;

namespace {

using test::PaintRecorder;

// Answers every box with one key, as a user would press it.
test::Answer byKey(int key)
{
    // The portable text is the same in every locale: Qt::Key_Return becomes "Return" and
    // Qt::Key_Escape becomes "Esc".
    return test::byKeys(QKeySequence(key).toString(QKeySequence::PortableText));
}

// Draws one element differently, as no game would: for the repaint tests.
template <typename Change>
void draw(BoardModel& model, const char* name, Change change)
{
    const int i = elementIndex(name);
    ElementState e = model.element(i);
    change(e);
    model.drawElement(i, e);
}

// Points on the board: b15 alone, the strip where b14 lies over b15, p21,
// the flush button, and open ground with no element (and clear of the
// board's own lines, whose controls take the pointer while no game runs).
const QPoint AtB15(290, 120);
const QPoint AtP21(505, 190);
const QPoint AtSwitch(513, 289);
const QPoint OpenGround(560, 380);

// Today's frames, the deal drawn from one seed; `startUp` as the program
// starts the window.
struct Rig : test::WindowRig<> {
    explicit Rig(bool startUp = true) : WindowRig({.framesOff = true, .startUp = startUp}, test::seededRandom(20240501))
    {}
};

}  // namespace

class TestBoardWindow : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void clientAreaIsTheBoard();
    void menuTexts_data();
    void menuTexts();
    void menuItems_data();
    void menuItems();
    void levelItems_data();
    void levelItems();
    void clickOnOverlapStrip_data();
    void clickOnOverlapStrip();
    void doubleClickOnSlotPicksOnce();
    void rightPressOnHeldStone_data();
    void rightPressOnHeldStone();
    void flushButtonMouse_data();
    void flushButtonMouse();
    void soundSwitch();
    void changeRepaintsOnlyItsElement_data();
    void changeRepaintsOnlyItsElement();
    void dropRepaintsOnlyWhatItTouched();
    void enablingRunningBlinkTimerKeepsItsInterval();
    void stoneOnSlotShowsBoardThroughCorners();
    void handCursor_data();
    void handCursor();
    void closeAsks_data();
    void closeAsks();
    void hooksRunGuarded();
    void dragByMouseAndTouch_data();
    void dragByMouseAndTouch();
    void animationsRunOnQtsFramesAndStop_data();
    void animationsRunOnQtsFramesAndStop();
    void undoAndRedoByKeys();
    void nameBoxKeepsItsOwnUndo();
};

void TestBoardWindow::startState()
{
    Rig rig(false);
    QVERIFY(rig.shown());
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("0"));
    QCOMPARE(rig.text("pleben"), QStringLiteral("0"));
    QCOMPARE(rig.text("Label3"), QStringLiteral("0"));
    QCOMPARE(rig.text("Label1"), QStringLiteral("Punkte:"));
    QCOMPARE(rig.text("Label2"), QStringLiteral("Leben:"));
    // Empty places are of two kinds: track stones and pool slots have no picture, while solved
    // colours are hidden.
    for (const ElementInfo& info : elementTable()) {
        const std::string name(info.name);
        if (info.kind == ElementKind::TrackStone || info.kind == ElementKind::PoolSlot)
            QVERIFY2(rig.form->canvas()->picture(elementIndex(name)) == BoardCanvas::NoPicture, name.c_str());
        if (info.kind == ElementKind::SolvedColour)
            QVERIFY2(!rig.form->model().isVisible(name), name.c_str());
    }
    QVERIFY(!rig.form->model().isVisible("switch"));
    // The elements up and down hold the button's two pictures. Tests compare the switch with them
    // instead of relying on fixed picture ids.
    QCOMPARE(rig.picture("switch"), rig.picture("up"));
    QVERIFY(rig.picture("up") != rig.picture("down"));
    QVERIFY(!rig.form->blinkTimer->isActive());
    QCOMPARE(rig.form->blinkTimer->interval(), 500);

    rig.form->model().initialValues();  // what start-up does
    QCOMPARE(rig.text("pleben"), QStringLiteral("5"));
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("0"));
}

void TestBoardWindow::clientAreaIsTheBoard()
{
    Rig rig;
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tiraluk V1.05"));
    // The height of the menu depends on style and font, so it is measured, and the expected window
    // size is built from it.
    const int menuHeight = form.menu->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(form.canvas()->geometry(), QRect(0, menuHeight, 700, 525));
    QCOMPARE(form.size(), QSize(700, menuHeight + 525));
    // The first size is also the smallest: asked for less, the window keeps the whole board.
    form.resize(300, 200);
    QTRY_COMPARE(form.size(), QSize(700, menuHeight + 525));
    QCOMPARE(form.canvas()->size(), QSize(700, 525));
}

void TestBoardWindow::menuTexts_data()
{
    // Each menu as the menu table gives it for the desktop (the table's own
    // test holds its captions and order), so what is checked here is the
    // window's building of it. The language menu lists the languages the
    // catalogue has, each under its own name.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");  // "-" is a separator
    const std::vector<MenuEntry> rows = MenuEntriesFor(FrontEnd::Desktop);
    for (const MenuEntry& menu : rows) {
        if (menu.kind != MenuKind::Submenu || menu.command == MenuCommand::LanguageMenu)
            continue;
        QStringList items;
        for (const MenuEntry& row : rows)
            if (row.menu == menu.command)
                items << (row.kind == MenuKind::Separator ? QStringLiteral("-") : QString::fromUtf8(row.caption));
        QTest::newRow(menu.caption) << QString::fromUtf8(menu.caption) << items;
    }
    QTest::newRow("Sprache") << "S&prache" << QStringList{"&Deutsch", "&English"};
}

void TestBoardWindow::menuTexts()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    Rig rig;
    QStringList bar;
    for (QAction* a : rig.form->menu->actions())
        bar << a->text();
    QCOMPARE(bar, (QStringList{"&Spiel", "&Optionen", "&Hilfe"}));

    QMenu* found = nullptr;
    // Searches all menus below the window, since the level and language menus are nested in
    // another menu and do not stand in the bar.
    for (QMenu* m : rig.form->findChildren<QMenu*>())
        if (m->title() == menu)
            found = m;
    QVERIFY(found);
    QStringList texts;
    for (QAction* a : found->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, items);
}

void TestBoardWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("newGameAction") << "newGameAction" << false << false << QKeySequence();
    QTest::newRow("practiceAction") << "practiceAction" << false << false << QKeySequence();
    QTest::newRow("hintAction") << "hintAction" << false << false << QKeySequence(Qt::Key_H);
    QTest::newRow("undoAction") << "undoAction" << false << false << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("redoAction") << "redoAction" << false << false << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("easyAction") << "easyAction" << true << true << QKeySequence();
    QTest::newRow("mediumAction") << "mediumAction" << true << false << QKeySequence();
    QTest::newRow("hardAction") << "hardAction" << true << false << QKeySequence();
    QTest::newRow("soundAction") << "soundAction" << true << true << QKeySequence();
    QTest::newRow("symbolsAction") << "symbolsAction" << true << false << QKeySequence();
    QTest::newRow("fullScreenAction") << "fullScreenAction" << true << false << QKeySequence(Qt::Key_F11);
    QTest::newRow("helpAction") << "helpAction" << false << false << QKeySequence(Qt::Key_F1);
    QTest::newRow("infoAction") << "infoAction" << false << false << QKeySequence(Qt::Key_F2);
}

void TestBoardWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(QKeySequence, shortcut);
    Rig rig;
    // Found by object name, so renaming the object breaks this lookup even if the member keeps its
    // name.
    auto* action = rig.form->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
    QCOMPARE(action->shortcut(), shortcut);
}

// The three level items form one exclusive group whose check the game
// moves: a question answered No leaves the old check.
void TestBoardWindow::levelItems_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");  // key for the question, 0 = no question expected
    QTest::addColumn<QString>("checkedAfter");
    // The level counts the circles to be filled, as in the menu texts: easy is 3, medium 2, hard
    // 1. Easy is where a new window starts, hence easyAction and 3 after a No.
    QTest::addColumn<int>("difficultyAfter");
    QTest::newRow("no game: set at once") << false << "mediumAction" << 0 << "mediumAction" << 2;
    QTest::newRow("game, No keeps the old item") << true << "hardAction" << int(Qt::Key_Escape) << "easyAction" << 3;
    QTest::newRow("game, Yes moves the check") << true << "hardAction" << int(Qt::Key_Return) << "hardAction" << 1;
}

void TestBoardWindow::levelItems()
{
    QFETCH(bool, running);
    QFETCH(QString, item);
    QFETCH(int, answer);
    QFETCH(QString, checkedAfter);
    QFETCH(int, difficultyAfter);
    Rig rig;
    QVERIFY(rig.shown());
    if (running)
        rig.form->newGameAction->trigger();
    QCOMPARE(rig.state().Running, running);

    // Without an expected question, a box would be answered with Escape and
    // counted.
    test::BoxAnswerer boxes(byKey(answer != 0 ? answer : int(Qt::Key_Escape)));
    // Qt checks a checkable action before it reports the trigger, so hardAction already has the
    // mark when the question appears. After a No the game has to move it back to easyAction.
    rig.form->findChild<QAction*>(item)->trigger();
    QVERIFY(test::waitUntilNoBox());
    const QStringList asked = boxes.texts();
    QCOMPARE(asked.size(), answer != 0 ? 1 : 0);

    QCOMPARE(rig.state().Difficulty, difficultyAfter);
    // Collects every checked item, so two marks at once fail as well as a mark on the wrong item.
    QStringList checkedItems;
    for (QAction* a : {rig.form->easyAction, rig.form->mediumAction, rig.form->hardAction})
        if (a->isChecked())
            checkedItems << a->objectName();
    QCOMPARE(checkedItems, QStringList{checkedAfter});
    QCOMPARE(rig.form->easyAction->actionGroup(), rig.form->hardAction->actionGroup());
}

// After a deal b15 is the top: a click where b14 lies over b15 reaches the
// game with b14's tag and is refused; a pixel further right picks b15.
void TestBoardWindow::clickOnOverlapStrip_data()
{
    // The rows sit on both sides of the edge of b14: x = 273 and y = 121 still belong to it, x =
    // 274 or y = 122 already reaches b15. A held stone of the long track is numbered 100 plus its
    // place, so b15 is 115.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<int>("held");
    QTest::newRow("strip top left") << QPoint(272, 100) << QStringList{"FEHLER"} << int(NoStone);
    QTest::newRow("strip bottom right") << QPoint(273, 121) << QStringList{"FEHLER"} << int(NoStone);
    QTest::newRow("b15 beside the strip") << QPoint(274, 110) << QStringList{"AUFNEHMEN"} << 115;
    QTest::newRow("b15 below the strip") << QPoint(272, 122) << QStringList{"AUFNEHMEN"} << 115;
}

void TestBoardWindow::clickOnOverlapStrip()
{
    QFETCH(QPoint, point);
    QFETCH(QStringList, sounds);
    QFETCH(int, held);
    Rig rig;
    QVERIFY(rig.shown());
    rig.form->newGameAction->trigger();
    // Leaves only the sounds of the click to compare.
    rig.sound.played.clear();
    rig.click(point);
    QCOMPARE(rig.sound.played, sounds);
    QCOMPARE(rig.state().Held, held);
}

void TestBoardWindow::doubleClickOnSlotPicksOnce()
{
    Rig rig;
    QVERIFY(rig.shown());
    rig.form->newGameAction->trigger();
    QCOMPARE(rig.picture("p21"), BoardCanvas::NoPicture);  // the empty picture still takes clicks
    rig.click(AtB15);
    rig.click(AtP21);
    // The colour depends on the deal, so the test reads it from the pool and expects the picture
    // of the matching z element.
    QVERIFY(rig.state().Pools[2][1] != NoStone);
    QCOMPARE(rig.picture("p21"), rig.picture(("z" + std::to_string(rig.state().Pools[2][1])).c_str()));
    rig.sound.played.clear();

    // Sends a complete click and then the double click. The second press must not act on the stone
    // just picked, which a further sound or a changed Held would show. Slot p21 is held as 21, ten
    // times the pool plus the place.
    QTest::mouseDClick(rig.window(), Qt::LeftButton, {}, rig.at(AtP21));
    QCOMPARE(rig.sound.played, QStringList{"AUFNEHMEN"});
    QCOMPARE(rig.state().Held, 21);
}

// A right press on the held stone's own element: while the blink shows it
// the element takes the press; while hidden the background does and cancels.
void TestBoardWindow::rightPressOnHeldStone_data()
{
    // The pick hides the stone and each tick turns it over: hidden at 0, shown at 1, hidden again
    // at 2.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("cancels");
    QTest::newRow("hidden at the pick") << 0 << true;
    QTest::newRow("shown after one tick") << 1 << false;
    QTest::newRow("hidden after two ticks") << 2 << true;
}

void TestBoardWindow::rightPressOnHeldStone()
{
    QFETCH(int, ticks);
    QFETCH(bool, cancels);
    Rig rig;
    QVERIFY(rig.shown());
    rig.form->newGameAction->trigger();
    rig.click(AtB15);
    QCOMPARE(rig.state().Held, 115);
    // Ticks are given by hand, so the row decides the phase of the blink and not the time that has
    // passed.
    for (int i = 0; i < ticks; ++i)
        rig.form->model().blinkTick();
    rig.sound.played.clear();

    rig.click(AtB15, Qt::RightButton);
    QCOMPARE(rig.sound.played, cancels ? QStringList{"UNDO"} : QStringList{});
    QCOMPARE(rig.state().Held, cancels ? int(NoStone) : 115);
    // Cancelling also has to stop the blink and leave the stone visible, even though it was hidden
    // when the press came.
    QCOMPARE(rig.form->blinkTimer->isActive(), !cancels);
    if (cancels)
        QVERIFY(rig.form->model().isVisible("b15"));
}

// With six stones in the pools a click on the button would flush.
void TestBoardWindow::flushButtonMouse_data()
{
    // All three mouse buttons push the switch down, but only a left release over it flushes. A
    // left release elsewhere still lets it spring up, while a right release elsewhere leaves it
    // down.
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QString>("pictureAfter");
    QTest::addColumn<bool>("flushes");
    QTest::newRow("left click") << int(Qt::LeftButton) << AtSwitch << "up" << true;
    QTest::newRow("left released away") << int(Qt::LeftButton) << OpenGround << "up" << false;
    // Ten pixels above the canvas: the release must still reach the switch, because the press was
    // made there.
    QTest::newRow("left released off the board") << int(Qt::LeftButton) << QPoint(690, -10) << "up" << false;
    QTest::newRow("right released over it") << int(Qt::RightButton) << AtSwitch << "up" << false;
    QTest::newRow("right released away") << int(Qt::RightButton) << OpenGround << "down" << false;
    QTest::newRow("middle released over it") << int(Qt::MiddleButton) << AtSwitch << "up" << false;
}

void TestBoardWindow::flushButtonMouse()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(QString, pictureAfter);
    QFETCH(bool, flushes);
    Rig rig;
    QVERIFY(rig.shown());
    for (int j = 1; j <= 3; ++j) {
        rig.state().Pools[1][j] = 1;
        rig.state().Pools[2][j] = 2;
        rig.state().Pools[3][j] = NoStone;
    }
    // The button shows only over an empty short track.
    for (int n = 1; n <= ShortTrackLength; ++n)
        rig.state().ShortTrack[n] = NoStone;
    rig.state().FlushButtonShown = true;
    rig.form->model().redraw();
    const auto b = Qt::MouseButton(button);

    rig.press(AtSwitch, b);
    QCOMPARE(rig.picture("switch"), rig.picture("down"));
    rig.release(releaseAt, b);
    QCOMPARE(rig.picture("switch"), rig.picture(pictureAfter.toLatin1().constData()));
    QCOMPARE(rig.sound.played, flushes ? QStringList{"FLUSH"} : QStringList{});
    QCOMPARE(rig.form->model().isVisible("switch"), !flushes);
    QCOMPARE(rig.form->game().stonesInPools(), flushes ? 0 : 6);
}

void TestBoardWindow::soundSwitch()
{
    Rig rig;
    QVERIFY(rig.shown());
    rig.form->newGameAction->trigger();
    // Inside the strip where b14 covers b15, so this click is refused and would play FEHLER with
    // the sound on.
    const QPoint b14(272, 110);

    rig.form->soundAction->trigger();
    QVERIFY(!rig.form->soundAction->isChecked());
    rig.click(b14);
    rig.click(AtB15);
    QCOMPARE(rig.state().Held, 115);  // the game goes on without sound
    // The list was not cleared after the new game, so the deal must be silent too, as well as the
    // refused click and the pick.
    QCOMPARE(rig.sound.played, QStringList{});

    rig.form->soundAction->trigger();
    QVERIFY(rig.form->soundAction->isChecked());
    // The first click after switching on must be heard, and the clicks made in silence must not be
    // played late.
    rig.click(b14);
    QCOMPARE(rig.sound.played, QStringList{"FEHLER"});
}

// The change selects a branch of the test; the element is the only one whose rectangle may be
// painted as a result.
void TestBoardWindow::changeRepaintsOnlyItsElement_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("element");
    QTest::newRow("blink tick") << "tick"
                                << "b15";
    QTest::newRow("panel text") << "text"
                                << "ppunkte";
    QTest::newRow("counter text") << "counter"
                                  << "Label3";
    QTest::newRow("stone on slot") << "colour"
                                   << "p21";
    QTest::newRow("solved colour shown") << "show"
                                         << "z3";
}

void TestBoardWindow::changeRepaintsOnlyItsElement()
{
    QFETCH(QString, change);
    QFETCH(QString, element);
    Rig rig;
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    if (change == QLatin1String("tick")) {
        form.newGameAction->trigger();
        rig.click(AtB15);
        QVERIFY(!form.model().isVisible("b15"));
    }
    QCoreApplication::processEvents();
    QTest::qWait(50);

    PaintRecorder recorder;
    form.canvas()->installEventFilter(&recorder);
    if (change == QLatin1String("tick"))
        QTRY_VERIFY_WITH_TIMEOUT(form.model().isVisible("b15"), 2000);  // the real 500 ms timer
    else if (change == QLatin1String("text"))
        draw(form.model(), "ppunkte", [](ElementState& e) { e.text = "1175"; });
    else if (change == QLatin1String("counter"))
        draw(form.model(), "Label3", [](ElementState& e) { e.text = "7"; });
    else if (change == QLatin1String("colour"))
        draw(form.model(), "p21", [](ElementState& e) { e.picture = "z4"; });
    else if (change == QLatin1String("show"))
        draw(form.model(), "z3", [](ElementState& e) { e.visible = true; });
    QTRY_VERIFY(recorder.events > 0);
    QTest::qWait(50);
    QCOMPARE(recorder.painted, QRegion(test::elementRect(element.toLatin1().constData())));
}

void TestBoardWindow::dropRepaintsOnlyWhatItTouched()
{
    Rig rig;
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    form.newGameAction->trigger();
    rig.click(AtB15);
    QCoreApplication::processEvents();
    QTest::qWait(50);

    PaintRecorder recorder;
    form.canvas()->installEventFilter(&recorder);
    rig.click(AtP21);
    QTRY_VERIFY(recorder.events > 0);
    QTest::qWait(50);
    // The stone lands on p21 and b15 (hidden by the pick, emptied) stays
    // hidden; the drop's checks may rewrite the centre counter and set the
    // flush button. Nothing else of the board is painted again.
    const QRegion landed(test::elementRect("p21"));
    const QRegion touched =
        landed + test::elementRect("b15") + test::elementRect("Label3") + test::elementRect("switch");
    QCOMPARE(recorder.painted.intersected(landed), landed);
    QCOMPARE(recorder.painted.subtracted(touched), QRegion());
}

void TestBoardWindow::enablingRunningBlinkTimerKeepsItsInterval()
{
    Rig rig;
    QTimer& blinker = *rig.form->blinkTimer;
    // A long, precise interval keeps the test independent of the machine's
    // load and of the slack of coarse timers.
    blinker.setInterval(5000);
    blinker.setTimerType(Qt::PreciseTimer);
    QVERIFY(rig.shown());
    rig.form->newGameAction->trigger();
    rig.click(AtB15);
    QVERIFY(blinker.isActive());
    QTest::qWait(800);
    rig.click(QPoint(259, 107));  // b14, refused while b15 is held: the blink runs on
    QVERIFY(blinker.isActive());
    QVERIFY2(blinker.remainingTime() < 4500, "the running interval was restarted");
    rig.press(OpenGround, Qt::RightButton);  // puts b15 back
    rig.release(OpenGround, Qt::RightButton);
    QVERIFY(!blinker.isActive());
    rig.click(AtB15);
    QVERIFY(blinker.isActive());
    QVERIFY(blinker.remainingTime() > 4500);  // a fresh interval
}

// Stone pictures are keyed on their black bottom-left pixel: on a slot the
// board shows through the corners, the ball itself covers it.
void TestBoardWindow::stoneOnSlotShowsBoardThroughCorners()
{
    Rig rig;
    QVERIFY(rig.shown());
    const QRect slot = test::elementRect("p21");
    QVERIFY2(!rig.form->canvas()->pixmapFor(elementIndex("z1")).isNull(), "the stone pictures are not built in");
    const QImage before = rig.form->canvas()->grab(slot).toImage();
    draw(rig.form->model(), "p21", [](ElementState& e) { e.picture = "z1"; });
    const QImage after = rig.form->canvas()->grab(slot).toImage();
    QCOMPARE(after.pixel(0, 0), before.pixel(0, 0));
    QCOMPARE(after.pixel(0, 29), before.pixel(0, 29));
    QVERIFY(after.pixel(15, 15) != before.pixel(15, 15));
}

// The hand marks pool slots and the switch while it is shown. A hidden switch counts as open
// ground, and a track stone keeps the arrow.
void TestBoardWindow::handCursor_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("switchShown");
    QTest::addColumn<int>("shape");
    QTest::newRow("pool slot") << AtP21 << false << int(Qt::PointingHandCursor);
    QTest::newRow("track stone") << AtB15 << false << int(Qt::ArrowCursor);
    QTest::newRow("hidden switch") << AtSwitch << false << int(Qt::ArrowCursor);
    QTest::newRow("shown switch") << AtSwitch << true << int(Qt::PointingHandCursor);
    QTest::newRow("open ground") << OpenGround << true << int(Qt::ArrowCursor);
}

void TestBoardWindow::handCursor()
{
    QFETCH(QPoint, point);
    QFETCH(bool, switchShown);
    QFETCH(int, shape);
    Rig rig;
    QVERIFY(rig.shown());
    rig.state().FlushButtonShown = switchShown;
    rig.form->model().redraw();
    // Qt drops a move to the point where the pointer already is.
    QTest::mouseMove(rig.window(), rig.at(QPoint(1, 1)));
    QTest::mouseMove(rig.window(), rig.at(point));
    QCOMPARE(int(rig.form->canvas()->cursor().shape()), shape);
}

void TestBoardWindow::closeAsks_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter answers Yes") << int(Qt::Key_Return) << true;
}

void TestBoardWindow::closeAsks()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    Rig rig;
    QVERIFY(rig.shown());
    int helpQuits = 0;
    rig.form->hooks.helpQuit = [&] { ++helpQuits; };
    // A running game with a stone held gives the question something to disturb: neither answer may
    // change the state.
    rig.form->newGameAction->trigger();
    rig.click(AtB15);
    // A copy, since state() refers to the live game and would be compared with itself.
    const std::int32_t points = rig.state().Points;

    test::BoxAnswerer boxes(byKey(key));
    rig.form->quitAction->trigger();
    QVERIFY(test::waitUntilNoBox());
    const QStringList asked = boxes.texts();
    QCOMPARE(asked, QStringList{"Programm beenden?"});
    QTRY_COMPARE(rig.form->isVisible(), !closes);
    QCOMPARE(helpQuits, closes ? 1 : 0);
    // Can still be read after a Yes, because the window is only hidden by closing and the Rig
    // keeps it alive.
    QCOMPARE(rig.state().Held, 115);
    QCOMPARE(rig.state().Points, points);
    QCOMPARE(rig.state().Running, true);
}

// An input/output error in a shell hook is reported in a box and the window
// goes on; activations call formActivate.
void TestBoardWindow::hooksRunGuarded()
{
    Rig rig;
    QVERIFY(rig.shown());
    int calls = 0;
    rig.form->hooks.showHighscores = [&] {
        // Counted before the throw, so the test can tell a hook that failed from one that was
        // never called.
        ++calls;
        // The error has to be caught before control returns to Qt, whose event handling does not
        // support exceptions passing through it.
        throw IoError(5);
    };
    test::BoxAnswerer boxes(test::byKeys(QStringLiteral("Return")));
    rig.form->highscoresAction->trigger();
    const QStringList reported = boxes.texts();
    QCOMPARE(calls, 1);
    QCOMPARE(reported.size(), 1);
    // Only the form of the message is fixed: it must end with a full stop, and its wording is left
    // open.
    QVERIFY(reported.front().endsWith(u'.'));

    int activations = 0;
    // Set after the window is shown, so activations from showing it are not counted. sendEvent()
    // delivers at once, and the count can be compared without waiting.
    rig.form->hooks.activated = [&] { ++activations; };
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(rig.form.get(), &activate);
    QCOMPARE(activations, 1);

    int helps = 0;
    rig.form->hooks.showHelp = [&] { ++helps; };
    rig.form->helpAction->trigger();
    QCOMPARE(helps, 1);
}

void TestBoardWindow::dragByMouseAndTouch_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("outcome");  // "drop", "back" or "click"
    for (const bool touch : {false, true}) {
        const char* by = touch ? "touch: " : "mouse: ";
        QTest::newRow(QByteArray(by).append("into p21").constData()) << touch << AtP21 << "drop";
        QTest::newRow(QByteArray(by).append("off the board").constData()) << touch << QPoint(716, 540) << "back";
        QTest::newRow(QByteArray(by).append("over its own place").constData()) << touch << AtB15 << "back";
        QTest::newRow(QByteArray(by).append("without moving").constData()) << touch << AtB15 << "click";
    }
}

// Real mouse and touch events on the window: the top stone of the long
// track lifts under the pointer with "Aufnehmen" and nine lit slots, lands
// in p21 with "Ablegen", goes back silently anywhere else, and a press
// without movement stays a click. Qt turns the touch into mouse events.
void TestBoardWindow::dragByMouseAndTouch()
{
    QFETCH(bool, touch);
    QFETCH(QPoint, to);
    QFETCH(QString, outcome);
    Rig rig;
    QVERIFY(rig.shown());
    // As the player meets it: the stone glides the last bit of its way.
    rig.form->animationActions[static_cast<std::size_t>(AnimationSpeed::Normal)]->trigger();
    rig.form->newGameAction->trigger();
    const SymbolId colour = rig.state().LongTrack[15];
    const GameState before = rig.state();
    rig.sound.played.clear();
    BoardCanvas& canvas = *rig.form->canvas();
    // The test owns the device; it leaves the registry when it goes.
    const std::unique_ptr<QPointingDevice> device(touch ? QTest::createTouchDevice() : nullptr);
    QPointingDevice* finger = device.get();

    const QPoint away = AtB15 + QPoint(40, 60);
    const QList<QPoint> path = outcome == "click" ? QList<QPoint>{} : QList<QPoint>{AtB15 + QPoint(3, 4), away, to};
    if (touch) {
        QTest::touchEvent(rig.window(), finger).press(0, rig.at(AtB15));
        for (const QPoint& p : path)
            QTest::touchEvent(rig.window(), finger).move(0, rig.at(p));
    } else {
        rig.press(AtB15, Qt::LeftButton);
        for (const QPoint& p : path)
            QTest::mouseMove(rig.window(), rig.at(p));
    }
    QCoreApplication::processEvents();
    if (outcome != "click") {
        QVERIFY(!canvas.liftedStone().isNull());
        QCOMPARE(canvas.litSlots().size(), std::size_t(9));
        QCOMPARE(rig.state().Held, 115);
        QVERIFY(!canvas.isElementVisible(elementIndex("b15")));
        QCOMPARE(rig.sound.played, QStringList{"AUFNEHMEN"});
    }
    if (touch)
        QTest::touchEvent(rig.window(), finger).release(0, rig.at(outcome == "click" ? AtB15 : to));
    else
        rig.release(outcome == "click" ? AtB15 : to, Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(canvas.liftedStone().isNull());
    QVERIFY(canvas.litSlots().empty());
    if (outcome == "drop") {
        QCOMPARE(rig.state().Pools[2][1], colour);
        QTRY_VERIFY(rig.picture("p21") != BoardCanvas::NoPicture);
        QCOMPARE(rig.state().Held, NoStone);
        QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "ABLEGEN"}));
    } else if (outcome == "back") {
        QVERIFY(rig.state() == before);
        QCOMPARE(rig.sound.played, QStringList{"AUFNEHMEN"});
        QVERIFY(!rig.form->blinkTimer->isActive());
        QTRY_VERIFY(canvas.isElementVisible(elementIndex("b15")));
    } else {
        QCOMPARE(rig.state().Held, 115);
        QCOMPARE(rig.sound.played, QStringList{"AUFNEHMEN"});
        QVERIFY(rig.form->blinkTimer->isActive());
    }
}

void TestBoardWindow::animationsRunOnQtsFramesAndStop_data()
{
    QTest::addColumn<int>("speed");
    QTest::newRow("Normal") << int(AnimationSpeed::Normal);
    QTest::newRow("Schnell") << int(AnimationSpeed::Fast);
    QTest::newRow("Aus") << int(AnimationSpeed::Off);
}

// A drop chosen from "Animationen": the stone is drawn on the frames of
// Qt's animation timer, which stops the moment it has landed, so the idle
// board runs no timer at all; with "Aus" no frame is ever asked for and the
// stone is there at once.
void TestBoardWindow::animationsRunOnQtsFramesAndStop()
{
    QFETCH(int, speed);
    Rig rig;
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    QAction* item = form.animationActions.at(static_cast<std::size_t>(speed));
    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(form.model().animationSpeed(), static_cast<AnimationSpeed>(speed));
    form.newGameAction->trigger();
    rig.click(AtB15);
    PaintRecorder recorder;
    form.canvas()->installEventFilter(&recorder);
    rig.click(AtP21);
    if (static_cast<AnimationSpeed>(speed) == AnimationSpeed::Off) {
        QVERIFY(rig.picture("p21") != BoardCanvas::NoPicture);
        QCoreApplication::processEvents();
        QCOMPARE(form.animationFrames->state(), QAbstractAnimation::Stopped);
        return;
    }
    QCOMPARE(rig.picture("p21"), int(BoardCanvas::NoPicture));
    QTRY_COMPARE(form.animationFrames->state(), QAbstractAnimation::Running);
    QTRY_COMPARE_WITH_TIMEOUT(form.animationFrames->state(), QAbstractAnimation::Stopped, 1000);
    QVERIFY2(recorder.events >= 2, "the flight was drawn on frames of its own");
    QVERIFY(rig.picture("p21") != BoardCanvas::NoPicture);
    QVERIFY(!form.blinkTimer->isActive());
    const int painted = recorder.events;
    QTest::qWait(300);
    QCOMPARE(recorder.events, painted);  // idle: nothing more is drawn
    QCOMPARE(form.animationFrames->state(), QAbstractAnimation::Stopped);
}

// Ctrl+Z takes a drop back in the window, Ctrl+Y and Ctrl+Shift+Z do it
// again; the items are greyed while they have nothing to do.
void TestBoardWindow::undoAndRedoByKeys()
{
    Rig rig;
    QVERIFY(rig.shown());
    QAction* undo = rig.form->findChild<QAction*>("undoAction");
    QAction* redo = rig.form->findChild<QAction*>("redoAction");
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    rig.form->newGameAction->trigger();
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    const int stone = rig.picture("b15");
    rig.click(AtB15);
    QVERIFY(undo->isEnabled());
    rig.click(AtP21);
    QCOMPARE(rig.picture("p21"), stone);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    rig.sound.played.clear();

    QTest::keyClick(rig.window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.picture("b15"), stone);
    QCOMPARE(rig.state().Pools[2][1], NoStone);
    QVERIFY(rig.picture("p21") != stone);
    QCOMPARE(rig.sound.played, QStringList{"UNDO"});
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    QVERIFY(rig.form->windowTitle().endsWith(QStringLiteral(" - 1 × rückgängig")));

    QTest::keyClick(rig.window(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.picture("p21"), stone);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    QTest::keyClick(rig.window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(rig.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rig.picture("p21"), stone);
    QCOMPARE(rig.state().UndoCount, 2u);
}

// In the name box Ctrl+Z is the text field's: it takes back typing and
// leaves the game alone.
void TestBoardWindow::nameBoxKeepsItsOwnUndo()
{
    Rig rig;
    QVERIFY(rig.shown());
    rig.highscore.qualify = true;
    rig.form->newGameAction->trigger();
    rig.click(AtB15);
    rig.click(AtP21);
    rig.state().Lives = 1;
    rig.state().Points = 800;
    // The give-up question, the game-over message, the name box typed in
    // and undone there, then the name confirmed.
    test::BoxAnswerer boxes({test::byKeys("Return"), test::byKeys("Return"), test::byKeys("A N N A Ctrl+Z B O Return"),
                             test::byKeys("Return")});
    rig.form->newPuzzleAction->trigger();
    QVERIFY(test::waitUntilNoBox());
    QCOMPARE(rig.highscore.entered.size(), std::size_t(1));
    QCOMPARE(rig.highscore.entered.front().second, std::string("bo"));
    QCOMPARE(rig.state().UndoCount, 0u);
}

QTEST_MAIN(TestBoardWindow)
#include "tst_window.moc"
