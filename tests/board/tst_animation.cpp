// Stones that travel between two states of the board, through the board
// model as both front ends drive it: what flies where and for how long, what
// shows empty until it lands, a cleared puzzle's moment, input that finishes
// an animation and is taken, the frames told to stop once nothing moves,
// and rules that never wait: play with animations and without ends alike.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "support/BoardPoints.h"
#include "support/QuietFront.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

using namespace tiraluk;
using test::centre;
using test::rectOf;

namespace {

struct Front : test::QuietFront {
    std::vector<std::string> told;  // "frames on", "frames off", "sound X"
    void playSound(const std::string& name) override { told.push_back("sound " + name); }
    void animationRunning(bool running) override { told.push_back(running ? "frames on" : "frames off"); }
    int count(const std::string& what) const { return static_cast<int>(std::count(told.begin(), told.end(), what)); }
};

struct Rig {
    fakes::FakeHighscore book;
    StreamRandom random{3};
    BoardModel model{book, random};
    Front front;

    explicit Rig(AnimationSpeed speed = AnimationSpeed::Normal)
    {
        model.setListener(&front);
        model.setAnimationSpeed(speed);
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
    const ElementState& shown(const std::string& name) const { return model.element(elementIndex(name)); }
};

const std::vector<std::string> Slots{"p11", "p12", "p13", "p21", "p22", "p23", "p31", "p32", "p33"};

}  // namespace

class AnimationTest : public QObject {
    Q_OBJECT

private slots:
    void dropGlidesWithinItsSpeed_data();
    void dropGlidesWithinItsSpeed();
    void inputFinishesAndIsTaken();
    void flushCarriesSixStones();
    void tripleRisesIntoTheRingAfterTheDrop();
    void clearedPuzzleHasItsMoment();
    void draggedStoneFliesFromThePointer();
    void fadesInsteadOfFlights();
    void offShowsEachStateAsItComes();
    void playEndsAliveWithAndWithout();
};

void AnimationTest::dropGlidesWithinItsSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("longest");
    QTest::newRow("Normal") << int(AnimationSpeed::Normal) << 150;
    QTest::newRow("Schnell") << int(AnimationSpeed::Fast) << 60;
}

// The rules have dropped the stone (sound and state at once); the picture
// carries it from b15 to p21, which shows empty until it is there, and the
// frames are told to stop as soon as it has landed.
void AnimationTest::dropGlidesWithinItsSpeed()
{
    QFETCH(int, speed);
    QFETCH(int, longest);
    Rig rig(static_cast<AnimationSpeed>(speed));
    const SymbolId colour = rig.state().LongTrack[15];
    rig.click("b15");
    rig.click("p21");
    QCOMPARE(rig.state().Pools[2][1], colour);
    QCOMPARE(rig.front.count("sound Ablegen"), 1);
    QVERIFY(rig.model.animating());
    QCOMPARE(rig.front.count("frames on"), 1);
    QCOMPARE(rig.shown("p21").picture, std::string());

    rig.model.animationFrame(1000);
    auto stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(1));
    QCOMPARE(stones[0].x, double(rectOf("b15").x));
    QCOMPARE(stones[0].picture, SolvedName(colour));
    rig.model.animationFrame(1000 + longest / 2.0);
    stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(1));
    QVERIFY(stones[0].x > rectOf("b15").x && stones[0].x < rectOf("p21").x);
    rig.model.animationFrame(1000 + longest);
    QVERIFY(!rig.model.animating());
    QCOMPARE(rig.front.count("frames off"), 1);
    QCOMPARE(rig.shown("p21").picture, SolvedName(colour));
    // Idle: later frames change nothing and tell nothing.
    rig.model.animationFrame(5000);
    QCOMPARE(rig.front.count("frames on"), 1);
}

// A click during a flight sets the stone down at once and is taken: the
// next stone is picked up with its own sound.
void AnimationTest::inputFinishesAndIsTaken()
{
    Rig rig;
    rig.click("b15");
    rig.click("p21");
    rig.model.animationFrame(0);
    rig.model.animationFrame(40);
    rig.click("b14");
    QCOMPARE(rig.state().Held, 114);
    QCOMPARE(rig.front.count("sound Aufnehmen"), 2);
    QVERIFY(!rig.model.animating());
    QVERIFY(!rig.shown("p21").picture.empty());
    // So does a key and a menu command.
    rig.click("p22");
    QVERIFY(rig.model.animating());
    rig.model.key(BoardKey::Next);
    QVERIFY(!rig.model.animating());
    rig.click("b13");
    rig.click("p23");
    QVERIFY(rig.model.animating());
    rig.model.giveUpPuzzle();
    QVERIFY(!rig.model.animating());
    QVERIFY(rig.model.openBox().has_value());
}

// A flush draws six stones from the pools onto the short track: six flights,
// each landing on its place, which shows empty until then.
void AnimationTest::flushCarriesSixStones()
{
    Rig rig(AnimationSpeed::Off);
    rig.game().Pools[1] = {{NoStone, 1, 2, 3}};
    rig.game().Pools[2] = {{NoStone, 4, 5, 6}};
    for (int n = 1; n <= ShortTrackLength; ++n)
        rig.game().ShortTrack[n] = NoStone;
    rig.game().ShortTrackTop = 0;
    rig.game().FlushButtonShown = true;
    rig.model.redraw();
    rig.model.setAnimationSpeed(AnimationSpeed::Normal);
    rig.click("switch");
    QCOMPARE(rig.state().ShortTrackTop, ShortTrackLength);
    rig.model.animationFrame(0);
    rig.model.animationFrame(75);
    QCOMPARE(rig.model.stonesInFlight().size(), std::size_t(6));
    for (int n = 1; n <= ShortTrackLength; ++n)
        QVERIFY(!rig.shown("s" + std::to_string(n)).visible);
    rig.model.animationFrame(150);
    for (int n = 1; n <= ShortTrackLength; ++n)
        QVERIFY(rig.shown("s" + std::to_string(n)).visible);
}

// The drop lands first, then the three stones of the triple rise together
// into their place in the large ring, which shows only once they are there.
void AnimationTest::tripleRisesIntoTheRingAfterTheDrop()
{
    Rig rig(AnimationSpeed::Off);
    const SymbolId colour = rig.state().LongTrack[15];
    rig.game().Pools[1] = {{NoStone, colour, colour, NoStone}};
    rig.model.redraw();
    rig.model.setAnimationSpeed(AnimationSpeed::Normal);
    rig.click("b15");
    rig.click("p13");
    QVERIFY(rig.state().ColourSolved[colour]);
    const std::string ring = SolvedName(colour);
    rig.model.animationFrame(0);
    rig.model.animationFrame(100);
    // The dropped stone on its way, the other two waiting in their slots.
    auto stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(3));
    QVERIFY(!rig.model.isVisible(ring));
    rig.model.animationFrame(225);
    stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(3));
    for (const StoneInFlight& s : stones)
        QVERIFY(s.x != rectOf("p13").x || s.y != rectOf("p13").y);
    QVERIFY(!rig.model.isVisible(ring));
    rig.model.animationFrame(300);
    QVERIFY(!rig.model.animating());
    QVERIFY(rig.model.isVisible(ring));
}

// The last triple of a puzzle: the board keeps the cleared puzzle (every
// colour in the ring, the tracks empty) and shows the bonus in the ring for
// a moment of its own; only then is the next deal drawn. The points and the
// deal were there from the start.
void AnimationTest::clearedPuzzleHasItsMoment()
{
    Rig rig(AnimationSpeed::Off);
    GameState& s = rig.game();
    const SymbolId last = s.LongTrack[15];
    for (SymbolId k = 1; k <= ColourCount; ++k)
        s.ColourSolved[k] = k != last;
    for (int n = 1; n <= LongTrackLength; ++n)
        s.LongTrack[n] = NoStone;
    for (int n = 1; n <= ShortTrackLength; ++n)
        s.ShortTrack[n] = NoStone;
    s.LongTrack[1] = last;
    s.LongTrackTop = 1;
    s.ShortTrackTop = 0;
    s.Pools[3] = {{NoStone, last, last, NoStone}};
    rig.model.redraw();
    rig.model.setAnimationSpeed(AnimationSpeed::Normal);
    const std::int32_t before = s.Points;
    rig.click("b1");
    rig.click("p33");
    QCOMPARE(rig.state().PuzzlesSolved, 1u);
    QCOMPARE(rig.state().LongTrackTop, LongTrackLength);  // dealt at once
    QVERIFY(rig.state().Points > before);
    const int bonus = Game::puzzleBonus(rig.state().Difficulty);
    rig.model.animationFrame(0);
    QVERIFY(!rig.model.isVisible("b15"));
    QCOMPARE(rig.shown("Label3").text, std::to_string(ColourCount));
    rig.model.animationFrame(2 * FlightMs(AnimationSpeed::Normal) + 10);
    QCOMPARE(rig.shown("Label3").text, "+" + std::to_string(bonus));
    for (SymbolId k = 1; k <= ColourCount; ++k)
        QVERIFY(rig.model.isVisible(SolvedName(k)));
    QVERIFY(!rig.model.isVisible("b15"));
    rig.model.animationFrame(2 * FlightMs(AnimationSpeed::Normal) + ClearedMs(AnimationSpeed::Normal));
    QVERIFY(!rig.model.animating());
    QVERIFY(rig.model.isVisible("b15"));
    QCOMPARE(rig.shown("Label3").text, std::string("0"));
}

// Let go by a drag, a stone flies from under the pointer: into its slot, or
// back to its own place, which shows empty until it is back.
void AnimationTest::draggedStoneFliesFromThePointer()
{
    Rig rig;
    const Point away{600, 420};
    rig.model.press(RouterButton::Left, centre("b15"));
    rig.model.move(away);
    const Rect lifted = rig.model.drag().stoneRect();
    rig.model.release(RouterButton::Left, away);
    QCOMPARE(rig.state().Held, NoStone);
    rig.model.animationFrame(0);
    auto stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(1));
    QCOMPARE(stones[0].x, double(lifted.x));
    QVERIFY(!rig.model.isVisible("b15"));
    rig.model.animationFrame(150);
    QVERIFY(rig.model.isVisible("b15"));
    QCOMPARE(rig.front.count("sound Undo"), 0);
}

// Where the system asks for reduced motion a stone comes up where it lands
// instead of crossing the board.
void AnimationTest::fadesInsteadOfFlights()
{
    Rig rig(DefaultAnimationSpeed(true));
    QCOMPARE(rig.model.animationSpeed(), AnimationSpeed::Fast);
    QCOMPARE(DefaultAnimationSpeed(false), AnimationSpeed::Normal);
    rig.model.setFades(true);
    rig.click("b15");
    rig.click("p21");
    rig.model.animationFrame(0);
    rig.model.animationFrame(30);
    const auto stones = rig.model.stonesInFlight();
    QCOMPARE(stones.size(), std::size_t(1));
    QCOMPARE(stones[0].x, double(rectOf("p21").x));
    QVERIFY(stones[0].opacity > 0 && stones[0].opacity < 1);
}

// "Aus": no frames are ever asked for and nothing is ever in flight; every
// element shows what the state says at every step.
void AnimationTest::offShowsEachStateAsItComes()
{
    Rig rig(AnimationSpeed::Off);
    std::mt19937 pick(5);
    for (int step = 0; step < 400; ++step) {
        if (rig.model.openBox()) {
            rig.model.acknowledge();
            rig.model.answer(true);
            rig.model.enterName("x");
            continue;
        }
        if (!rig.state().Running)
            rig.model.newGame();
        const auto table = elementTable();
        const ElementInfo& e = table[pick() % table.size()];
        rig.model.press(RouterButton::Left, centre(std::string(e.name)));
        rig.model.release(RouterButton::Left, centre(std::string(e.name)));
        QVERIFY(!rig.model.animating());
        QVERIFY(rig.model.stonesInFlight().empty());
        const std::vector<ElementState> expected = ProjectBoard(rig.state(), rig.model.display());
        for (int i = 0; i < static_cast<int>(table.size()); ++i)
            QVERIFY(rig.model.element(i) == expected[static_cast<std::size_t>(i)]);
    }
    QCOMPARE(rig.front.count("frames on"), 0);
}

// The same random play with animations Normal (frames at random moments,
// often none before the next input) and Aus ends in the same states with the
// same sounds, step by step.
void AnimationTest::playEndsAliveWithAndWithout()
{
    const unsigned seed = std::random_device{}();
    qInfo("seed %u", seed);
    std::mt19937 pick(seed);
    Rig normal(AnimationSpeed::Normal);
    Rig off(AnimationSpeed::Off);
    const auto table = elementTable();
    double clock = 0;
    for (int step = 0; step < 5000; ++step) {
        const int what = static_cast<int>(pick() % 20);
        auto both = [&](auto input) {
            input(normal);
            input(off);
        };
        if (normal.model.openBox()) {
            both([](Rig& r) {
                r.model.acknowledge();
                r.model.enterName("x");
                r.model.answer(true);
            });
        } else if (!normal.state().Running) {
            both([](Rig& r) { r.model.newGame(); });
        } else if (what == 0) {
            both([](Rig& r) {
                r.model.press(RouterButton::Right, {600, 420});
                r.model.release(RouterButton::Right, {600, 420});
            });
        } else if (what == 1) {
            const BoardKey key = static_cast<BoardKey>(pick() % BoardKeyCount);
            both([&](Rig& r) { r.model.key(key); });
        } else if (what < 5) {
            const std::string from(table[pick() % table.size()].name);
            const std::string to = Slots[pick() % Slots.size()];
            both([&](Rig& r) {
                r.model.press(RouterButton::Left, centre(from));
                r.model.move(centre(to));
                r.model.release(RouterButton::Left, centre(to));
            });
        } else {
            const std::string name(table[pick() % table.size()].name);
            both([&](Rig& r) { r.click(name); });
        }
        // Frames come or not before the next input.
        for (int frames = static_cast<int>(pick() % 4); frames > 0; --frames)
            normal.model.animationFrame(clock += 16.7 * (1 + pick() % 6));
        QVERIFY2(normal.state() == off.state(), qPrintable(QString("step %1").arg(step)));
        QVERIFY(normal.front.count("sound Ablegen") == off.front.count("sound Ablegen"));
        QVERIFY(normal.front.count("sound Sieg") == off.front.count("sound Sieg"));
        QVERIFY(bool(normal.model.openBox()) == bool(off.model.openBox()));
    }
    // Every run of frames was told to stop again, or still runs.
    QVERIFY(normal.front.count("frames on") - normal.front.count("frames off") == (normal.model.animating() ? 1 : 0));
    QVERIFY(normal.front.count("frames on") > 0);
}

QTEST_GUILESS_MAIN(AnimationTest)
#include "tst_animation.moc"
