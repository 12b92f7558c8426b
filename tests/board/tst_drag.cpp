// Dragging stones through the board model, as the desktop's mouse and the
// page's fingers drive it: what lifts a stone and what keeps a press a
// click, which slots light up, the drop as a click's drop, and the silent
// return that changes nothing.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "support/BoardPoints.h"
#include "support/QuietFront.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace tiraluk;
using test::centre;
using test::rectOf;

namespace {

struct Front : test::QuietFront {
    std::vector<std::string> told;  // "sound X", "blink on", "blink off", "drag"
    void setBlinkRunning(bool running) override { told.push_back(running ? "blink on" : "blink off"); }
    void playSound(const std::string& name) override { told.push_back("sound " + name); }
    void dragChanged() override { told.push_back("drag"); }
    std::vector<std::string> sounds() const
    {
        std::vector<std::string> out;
        for (const std::string& t : told)
            if (t.rfind("sound ", 0) == 0)
                out.push_back(t);
        return out;
    }
};

Point shifted(Point p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

// A game dealt from a fixed number: the real streams, so two rigs started
// alike stay alike.
struct Rig {
    fakes::FakeHighscore book;
    StreamRandom random{7};
    BoardModel model{book, random};
    Front front;

    Rig()
    {
        model.setListener(&front);
        // Today's frames: the board shows each state as it comes.
        model.setAnimationSpeed(AnimationSpeed::Off);
        model.initialValues();
        model.newGame();
        front.told.clear();
    }
    GameState& game() { return model.game().state; }
    const GameState& state() const { return model.state(); }

    void click(const std::string& name)
    {
        model.press(RouterButton::Left, centre(name));
        model.release(RouterButton::Left, centre(name));
    }
    // A press on the centre of `from`, moved in a few steps to `to` and
    // released there.
    void pressMoveRelease(const std::string& from, Point to)
    {
        const Point start = centre(from);
        model.press(RouterButton::Left, start);
        for (int step = 1; step <= 4; ++step)
            model.move({start.x + (to.x - start.x) * step / 4, start.y + (to.y - start.y) * step / 4});
        model.release(RouterButton::Left, to);
    }
    // A mouse drag from `from` that first leaves it, then goes to `to`.
    void drag(const std::string& from, Point to)
    {
        const Point start = centre(from);
        model.press(RouterButton::Left, start);
        model.move(shifted(start, 15, 15));
        model.move(to);
        model.release(RouterButton::Left, to);
    }
    std::vector<std::string> lit() const
    {
        std::vector<std::string> out;
        for (int i : model.drag().targets())
            out.emplace_back(elementTable()[static_cast<std::size_t>(i)].name);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string stoneAt(const std::string& slot) const
    {
        const int tag = elementTable()[static_cast<std::size_t>(elementIndex(slot))].tag;
        return std::to_string(state().Pools[tag / 10][tag % 10]);
    }
};

const std::vector<std::string> AllSlots{"p11", "p12", "p13", "p21", "p22", "p23", "p31", "p32", "p33"};

}  // namespace

class DragTest : public QObject {
    Q_OBJECT

private slots:
    void movedPressLiftsTheTopStone();
    void letGoElsewhereChangesNothing_data();
    void letGoElsewhereChangesNothing();
    void pressesThatStayClicks_data();
    void pressesThatStayClicks();
    void poolStoneLightsOnlyEmptyPools();
    void fingerDragsAndTaps();
    void keyDropEndsTheDrag();
    void boxEndsTheDrag();
    void undoEndsTheDrag();
    void dropIsTheClicksDrop();
};

// The long track's top lifts once the pointer has passed the threshold,
// with "Aufnehmen"; its place shows empty, every empty slot lights, and a
// release over one is the drop, with "Ablegen" and the button's update.
void DragTest::movedPressLiftsTheTopStone()
{
    Rig rig;
    const SymbolId colour = rig.state().LongTrack[15];
    const Point start = centre("b15");
    rig.model.press(RouterButton::Left, start);
    rig.model.move(shifted(start, DragThreshold, -DragThreshold));
    QVERIFY(!rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, NoStone);

    rig.model.move(shifted(start, DragThreshold + 1, 0));
    QVERIFY(rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, 115);
    QCOMPARE(rig.front.sounds(), std::vector<std::string>{"sound Aufnehmen"});
    QVERIFY(!rig.model.isVisible("b15"));
    QCOMPARE(rig.lit(), AllSlots);
    QCOMPARE(rig.model.dragPicture(), rig.model.element(elementIndex("b15")).picture);
    // Drawn under the pointer where it was grabbed.
    const Rect stone = rig.model.drag().stoneRect();
    QVERIFY((Point{stone.x, stone.y} == Point{rectOf("b15").x + DragThreshold + 1, rectOf("b15").y}));

    // The blink keeps its own clock and never shows the lifted stone.
    rig.model.blinkTick();
    rig.model.blinkTick();
    QVERIFY(!rig.model.isVisible("b15"));
    QVERIFY(rig.model.blinkRunning());

    rig.model.move(centre("p21"));
    rig.model.release(RouterButton::Left, centre("p21"));
    QVERIFY(!rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, NoStone);
    QCOMPARE(rig.state().Pools[2][1], colour);
    QCOMPARE(rig.state().LongTrackTop, 14);
    QCOMPARE(rig.front.sounds(), (std::vector<std::string>{"sound Aufnehmen", "sound Ablegen"}));
    QVERIFY(!rig.model.blinkRunning());
    QVERIFY(rig.model.isVisible("p21"));
    QCOMPARE(rig.model.element(elementIndex("p21")).picture, SolvedName(colour));
}

void DragTest::letGoElsewhereChangesNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("over");
    // "off" is outside the board; the others are elements.
    QTest::newRow("track stone off the board") << "b15"
                                               << "off";
    QTest::newRow("track stone over its own place") << "b15"
                                                    << "b15";
    QTest::newRow("track stone over open wood") << "b15"
                                                << "Image1";
    QTest::newRow("track stone over a full slot") << "b15"
                                                  << "p12";
    QTest::newRow("short track stone over the long track") << "s6"
                                                           << "b14";
    QTest::newRow("pool stone over its own slot") << "p11"
                                                  << "p11";
    QTest::newRow("pool stone into a pool not empty") << "p11"
                                                      << "p13";
    QTest::newRow("pool stone over the flush button's place") << "p11"
                                                              << "switch";
}

// Let go where it may not go, the stone returns silently: the state is the
// one before the press, no sound after "Aufnehmen", the blink stops, the
// board shows what it showed.
void DragTest::letGoElsewhereChangesNothing()
{
    QFETCH(QString, from);
    QFETCH(QString, over);
    Rig rig;
    rig.game().Pools[1][2] = rig.game().LongTrack[1];  // p12 full; pool 1 not empty
    rig.game().LongTrack[1] = NoStone;
    rig.model.redraw();
    // HeldFromPool left over from an earlier pool move must survive too.
    rig.game().HeldFromPool = from != "p11";
    std::vector<BoardModel::ElementState> shown;
    for (int i = 0; i < static_cast<int>(elementTable().size()); ++i)
        shown.push_back(rig.model.element(i));
    if (from == "p11") {
        rig.game().Pools[1][1] = 4;
        rig.model.redraw();
    }
    const GameState start = rig.state();
    const Point to = over == "off" ? Point{-40, 600} : over == "Image1" ? Point{60, 480} : centre(over.toStdString());
    rig.drag(from.toStdString(), to);

    QVERIFY(!rig.model.drag().lifted());
    QCOMPARE(rig.front.sounds(), std::vector<std::string>{"sound Aufnehmen"});
    QVERIFY(rig.state() == start);
    QVERIFY(!rig.model.blinkRunning());
    if (from != "p11")
        for (int i = 0; i < static_cast<int>(elementTable().size()); ++i)
            QVERIFY2(rig.model.element(i) == shown[static_cast<std::size_t>(i)],
                     elementTable()[static_cast<std::size_t>(i)].name.data());
}

void DragTest::pressesThatStayClicks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("press and release in place") << "still";
    QTest::newRow("moved within the threshold") << "within";
    QTest::newRow("a stone that is not its track's top") << "not top";
    QTest::newRow("with a stone held") << "held";
    QTest::newRow("the right button") << "right";
}

// A press that lifts nothing is the router's as before: a click where the
// release is over its element, nothing lit, nothing drawn lifted.
void DragTest::pressesThatStayClicks()
{
    QFETCH(QString, kind);
    Rig rig;
    if (kind == "still") {
        rig.pressMoveRelease("b15", centre("b15"));
        QCOMPARE(rig.state().Held, 115);  // picked by the click
    } else if (kind == "within") {
        rig.pressMoveRelease("b15", shifted(centre("b15"), DragThreshold, DragThreshold));
        QCOMPARE(rig.state().Held, 115);
    } else if (kind == "not top") {
        rig.pressMoveRelease("b13", centre("p11"));
        QCOMPARE(rig.state().Held, NoStone);
        QVERIFY(rig.front.sounds().empty());  // released elsewhere: no click at all
    } else if (kind == "held") {
        rig.click("b15");
        rig.front.told.clear();
        // A press on the short track's top with b15 held refuses, as a click.
        rig.pressMoveRelease("s6", centre("s6"));
        QCOMPARE(rig.front.sounds(), std::vector<std::string>{"sound Fehler"});
        // A moved press on a slot drops where it is released, as a click there.
        rig.front.told.clear();
        rig.pressMoveRelease("p11", shifted(centre("p11"), DragThreshold + 2, 0));
        QCOMPARE(rig.state().Held, NoStone);
        QCOMPARE(rig.front.sounds(), std::vector<std::string>{"sound Ablegen"});
    } else {
        rig.model.press(RouterButton::Right, centre("b15"));
        rig.model.move(centre("p11"));
        rig.model.release(RouterButton::Right, centre("p11"));
        QCOMPARE(rig.state().Held, NoStone);
    }
    QVERIFY(!rig.model.drag().lifted());
    QVERIFY(rig.model.drag().targets().empty());
    QVERIFY(std::find(rig.front.told.begin(), rig.front.told.end(), "drag") == rig.front.told.end());
}

// A pool stone may only go into an empty pool: only that pool's slots
// light, and it lands there as a move between pools.
void DragTest::poolStoneLightsOnlyEmptyPools()
{
    Rig rig;
    rig.game().Pools[1][1] = 5;
    rig.game().Pools[3][2] = 6;
    rig.model.redraw();
    rig.model.press(RouterButton::Left, centre("p11"));
    rig.model.move(centre("p21"));
    QVERIFY(rig.model.drag().lifted());
    QVERIFY(!rig.model.isVisible("p11"));
    QCOMPARE(rig.lit(), (std::vector<std::string>{"p21", "p22", "p23"}));
    rig.model.release(RouterButton::Left, centre("p22"));
    QCOMPARE(rig.stoneAt("p22"), std::string("5"));
    QCOMPARE(rig.stoneAt("p11"), std::to_string(NoStone));
    QCOMPARE(rig.front.sounds(), (std::vector<std::string>{"sound Aufnehmen", "sound Ablegen"}));
}

// By touch the page hands over a finger that moved past its slop: the stone
// the finger started on lifts at once and lands where the finger lifts; a
// finger that started on no stone it may take moves nothing.
void DragTest::fingerDragsAndTaps()
{
    Rig rig;
    const SymbolId colour = rig.state().ShortTrack[6];
    rig.model.touchDrag(centre("s6"), shifted(centre("s6"), 12, 0));
    QVERIFY(rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, 206);
    rig.model.move(centre("p33"));
    rig.model.touchLift(centre("p33"));
    QCOMPARE(rig.state().Pools[3][3], colour);
    QCOMPARE(rig.front.sounds(), (std::vector<std::string>{"sound Aufnehmen", "sound Ablegen"}));

    const GameState before = rig.state();
    rig.front.told.clear();
    rig.model.touchDrag(centre("b3"), centre("p11"));
    rig.model.touchLift(centre("p11"));
    rig.model.touchDrag(centre("Image1"), centre("p11"));
    rig.model.touchLift(centre("p11"));
    QVERIFY(rig.state() == before);
    QVERIFY(rig.front.told.empty());
}

// A key that drops the held stone while it is lifted ends the drag: the
// release then lands nothing and picks nothing up.
void DragTest::keyDropEndsTheDrag()
{
    Rig rig;
    rig.model.press(RouterButton::Left, centre("b15"));
    rig.model.move(centre("p11"));
    QVERIFY(rig.model.drag().lifted());
    rig.model.key(BoardKey::Pool2);
    rig.model.key(BoardKey::Click);
    QCOMPARE(rig.state().Held, NoStone);
    QVERIFY(!rig.model.drag().lifted());
    const GameState after = rig.state();
    rig.model.release(RouterButton::Left, centre("p12"));
    QVERIFY(rig.state() == after);
}

// A box that opens while a stone is lifted (a new game asked for from the
// menu) leaves it held as a click holds it; after No a click drops it.
void DragTest::boxEndsTheDrag()
{
    Rig rig;
    const SymbolId colour = rig.state().LongTrack[15];
    rig.model.press(RouterButton::Left, centre("b15"));
    rig.model.move(centre("p11"));
    QVERIFY(rig.model.drag().lifted());
    rig.model.newGame();
    QVERIFY(rig.model.openBox().has_value());
    QVERIFY(!rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, 115);
    QVERIFY(rig.model.blinkRunning());
    rig.model.answer(false);
    rig.model.press(RouterButton::Left, centre("p12"));
    rig.model.release(RouterButton::Left, centre("p12"));
    QCOMPARE(rig.state().Pools[1][2], colour);
}

// Ctrl+Z while a stone is lifted over the board: the drop before it is
// taken back and the stone is home; the release that follows finds no drag
// and drops nothing into the state undo restored.
void DragTest::undoEndsTheDrag()
{
    Rig rig;
    const GameState dealt = rig.state();
    rig.drag("b15", centre("p11"));
    QCOMPARE(rig.state().Held, NoStone);
    rig.model.press(RouterButton::Left, centre("b14"));
    rig.model.move(centre("p21"));
    QVERIFY(rig.model.drag().lifted());
    QVERIFY(rig.model.canUndo());
    rig.model.undo();
    QVERIFY(!rig.model.drag().lifted());
    QCOMPARE(rig.state().Held, NoStone);
    QCOMPARE(rig.state().LongTrackTop, dealt.LongTrackTop);
    QCOMPARE(rig.state().Pools[1][1], dealt.Pools[1][1]);
    rig.model.release(RouterButton::Left, centre("p21"));
    QCOMPARE(rig.state().Pools[2][1], NoStone);
    QCOMPARE(rig.state().Held, NoStone);
    QCOMPARE(rig.state().LongTrackTop, dealt.LongTrackTop);
}

// Random play, each step twice from the same state: the stone dragged onto
// a slot and the same stone clicked and its slot clicked end in the same
// state with the same sounds, triples, lost rounds and deals included.
void DragTest::dropIsTheClicksDrop()
{
    const unsigned seed = std::random_device{}();
    qInfo("seed %u", seed);
    std::mt19937 pick(seed);
    Rig dragged;
    Rig clicked;
    const auto table = elementTable();
    for (int step = 0; step < 3000; ++step) {
        if (dragged.model.openBox()) {
            dragged.model.acknowledge();
            clicked.model.acknowledge();
            if (dragged.model.openBox()) {
                dragged.model.enterName("x");
                clicked.model.enterName("x");
                dragged.model.answer(true);
                clicked.model.answer(true);
            }
            if (!dragged.state().Running) {
                dragged.model.newGame();
                clicked.model.newGame();
            }
            continue;
        }
        if (dragged.state().FlushButtonShown && pick() % 3 == 0) {
            dragged.click("switch");
            clicked.click("switch");
            QVERIFY(dragged.state() == clicked.state());
            continue;
        }
        std::vector<std::string> from;
        for (const ElementInfo& e : table)
            if ((e.kind == ElementKind::TrackStone || e.kind == ElementKind::PoolSlot) &&
                dragged.model.game().mayPick(e.tag))
                from.emplace_back(e.name);
        if (from.empty())
            break;
        const std::string stone = from[pick() % from.size()];
        const std::string slot = AllSlots[pick() % AllSlots.size()];
        dragged.front.told.clear();
        clicked.front.told.clear();
        dragged.model.press(RouterButton::Left, centre(stone));
        dragged.model.move(shifted(centre(stone), 10, 10));
        const std::vector<std::string> lit_ = dragged.lit();
        const bool lit = std::count(lit_.begin(), lit_.end(), slot) == 1;
        dragged.model.move(centre(slot));
        dragged.model.release(RouterButton::Left, centre(slot));
        if (lit) {
            clicked.click(stone);
            clicked.click(slot);
        }
        QVERIFY2(dragged.state() == clicked.state(), (stone + " to " + slot).c_str());
        if (lit)
            QCOMPARE(dragged.front.sounds(), clicked.front.sounds());
        QVERIFY(bool(dragged.model.openBox()) == bool(clicked.model.openBox()));
    }
}

QTEST_GUILESS_MAIN(DragTest)
#include "tst_drag.moc"
