// Start-up values, the deal, the counters and the new-game command.
#include "EngineTestSupport.h"

#include <QTest>

#include <algorithm>

using namespace tiraluk;
using namespace tiraluk::testing;

// Drives the engine through a GameRig, which joins the game to a scripted random source, a view
// that is queried by element name, and fakes that record dialogs, sounds and highscore calls. Each
// test builds its own rig, so no position passes from one test to the next. The usual path is to
// set up a position, clear the records, call one engine command, then compare state, view and log.
// Slots ending in _data supply the rows that Qt Test feeds to the slot of the same name.
class EngineSetupTest : public QObject {
    Q_OBJECT

private slots:
    void initialValues();
    void dealRepeatsRejectedDraws();
    void dealPlacesEachColourThrice_data();
    void dealPlacesEachColourThrice();
    void setPuzzleResetsBoardOnly();
    void inPool_data();
    void inPool();
    void gameLost_data();
    void gameLost();
    void countSolved_data();
    void countSolved();
    void newGame_data();
    void newGame();
    void newGameShowsHiddenHeldPoolStone();
};

void EngineSetupTest::initialValues()
{
    GameRig rig;
    rig.game.initialValues();
    const GameState& s = rig.game.state;
    QCOMPARE(s.Held, NoStone);
    QVERIFY(s.ShowInfoOnActivate);
    QCOMPARE(s.Points, 0);
    QCOMPARE(s.Lives, 5);
    QCOMPARE(s.Difficulty, LevelEasy);
    QVERIFY(!s.Running);
    QVERIFY(!s.FlushButtonShown);
    // Setting the start values reports nothing, so the log is still empty here.
    QVERIFY(rig.log.entries.empty());
}

// Each colour in turn draws until it has three free entries, and a draw that hits a taken entry is
// repeated. The script holds 25 draws for 21 stones, so four are rejected. Colour 1 draws 20, 20,
// 0, 10: the second 20 finds entry 21 taken, which leaves the colour in entries 21, 1 and 11.
void EngineSetupTest::dealRepeatsRejectedDraws()
{
    GameRig rig;
    rig.game.initialValues();
    // Draws (r, Deal entry r + 1); the marked ones hit a taken entry.
    rig.random.script({20,
                       20 /*taken*/,
                       0,
                       10,  // colour 1: 21, 1, 11
                       0 /*taken*/,
                       1,
                       20 /*taken*/,
                       2,
                       19,  // colour 2: 2, 3, 20
                       3,
                       4,
                       5,  // colour 3
                       6,
                       7,
                       8,  // colour 4
                       9,
                       10 /*taken*/,
                       11,
                       12,  // colour 5: 10, 12, 13
                       13,
                       14,
                       15,  // colour 6
                       16,
                       17,
                       18});  // colour 7
    rig.game.deal();
    rig.draw();

    // Nothing may be left of the script, and a repeated draw asks for the full range of 21 again:
    // the range does not shrink as entries fill up.
    QVERIFY(rig.random.scripted.empty());
    QCOMPARE(rig.random.ns, std::vector<int>(25, 21));
    const std::vector<SymbolId> deal{1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 1, 5, 5, 6, 6, 6, 7, 7, 7, 2, 1};
    // Deal counts from 1 and the vector from 0, hence d - 1.
    for (int d = 1; d <= DealSize; ++d)
        QCOMPARE(rig.state().Deal[d], deal[d - 1]);
    for (int n = 1; n <= LongTrackLength; ++n) {
        QCOMPARE(rig.state().LongTrack[n], deal[n - 1]);
        QCOMPARE(rig.view.picture(LongTrackName(n)), deal[n - 1]);
    }
    // The short track continues where the long one ends: entries 16 to 21 of the deal, so
    // ShortTrack[1] is deal[15], a stone of colour 6.
    for (int n = 1; n <= ShortTrackLength; ++n) {
        QCOMPARE(rig.state().ShortTrack[n], deal[15 + n - 1]);
        QCOMPARE(rig.view.picture(ShortTrackName(n)), deal[15 + n - 1]);
    }
}

void EngineSetupTest::dealPlacesEachColourThrice_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 7u, 2024u, 99991u})
        QTest::addRow("seed %u", seed) << seed;
}

void EngineSetupTest::dealPlacesEachColourThrice()
{
    QFETCH(unsigned, seed);
    GameRig rig;
    rig.random.seed(seed);
    rig.game.initialValues();
    rig.game.deal();
    // Index 0 collects entries that were left without a colour, and at() throws on a value above
    // ColourCount instead of writing past the array.
    std::array<int, ColourCount + 1> count{};
    for (int n = 1; n <= LongTrackLength; ++n)
        ++count.at(static_cast<std::size_t>(rig.state().LongTrack[n]));
    for (int n = 1; n <= ShortTrackLength; ++n)
        ++count.at(static_cast<std::size_t>(rig.state().ShortTrack[n]));
    QCOMPARE(count[0], 0);
    for (int k = 1; k <= ColourCount; ++k)
        QCOMPARE(count[static_cast<std::size_t>(k)], 3);
    // Colour by colour: the first accepted draws are colour 1's.
    QCOMPARE(rig.state().Deal[rig.random.results.front() + 1], 1);
}

// deal() resets what belongs to the puzzle (tracks, pools, solved colours, flush button) and keeps
// what belongs to the game. Each field starts away from its reset value, since a field already at
// that value would pass without being touched.
void EngineSetupTest::setPuzzleResetsBoardOnly()
{
    GameRig rig;
    rig.game.initialValues();
    rig.clearRecords();
    // A reference, so the checks after deal() read the new values.
    GameState& s = rig.state();
    // A position in the middle of a game, with every field away from its
    // start value.
    s.Running = true;
    s.Points = 1234;
    s.Lives = 2;
    s.Difficulty = LevelMedium;
    s.Held = 23;
    s.HeldFromPool = true;
    s.FlushButtonShown = true;
    s.LongTrackTop = 3;
    s.ShortTrackTop = 0;
    // Three characters stand for one pool and a dot for an empty slot: pool 1 holds 1, 2 and a
    // gap, pool 2 a single 4, pool 3 three 7s.
    fillPools(rig, "12.4..777");
    setSolved(s, "256");
    // Cleared again after the position is set, so the log holds what deal() reports and nothing
    // from the set-up.
    rig.clearRecords();

    fakes::scriptDeal(rig.random, SortedDeal);
    rig.game.deal();

    QCOMPARE(s.LongTrackTop, 15);
    QCOMPARE(s.ShortTrackTop, 6);
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            QCOMPARE(s.Pools[i][j], NoStone);
    for (SymbolId k = 1; k <= ColourCount; ++k)
        QVERIFY(!s.ColourSolved[k]);
    for (int n = 1; n <= LongTrackLength; ++n)
        QCOMPARE(s.LongTrack[n], SortedDeal[std::size_t(n - 1)]);
    for (int n = 1; n <= ShortTrackLength; ++n)
        QCOMPARE(s.ShortTrack[n], SortedDeal[std::size_t(LongTrackLength + n - 1)]);
    QVERIFY(!s.FlushButtonShown);

    // Left alone: the caller decides about these.
    QVERIFY(s.Running);
    QCOMPARE(s.Points, 1234);
    QCOMPARE(s.Lives, 2);
    QCOMPARE(s.Difficulty, LevelMedium);
    // The held stone survives a deal. Dropping it is up to newGame(), whose test expects NoStone.
    QCOMPARE(s.Held, 23);
    QVERIFY(s.HeldFromPool);
    QVERIFY(rig.log.only({"sound", "ask", "ok"}).empty());
    // The draws, then the deal is told.
    QCOMPARE(rig.log.entries.back(), std::string("dealt"));
    // This script has no rejected draw, so there is exactly one draw for each of the 21 stones.
    QCOMPARE(rig.log.only({"random"}).size(), std::size_t(21));
}

void EngineSetupTest::inPool_data()
{
    QTest::addColumn<std::string>("pools");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << std::string(".........") << 0;
    QTest::newRow("one") << std::string("....3....") << 1;
    QTest::newRow("five spread") << std::string("1.2.3.4.5") << 5;
    QTest::newRow("full") << std::string("123456712") << 9;
}

void EngineSetupTest::inPool()
{
    QFETCH(std::string, pools);
    QFETCH(int, expected);
    GameRig rig;
    fillPools(rig, pools);
    // Occupied slots are counted, not different colours: 123456712 holds 1 and 2 twice and still
    // gives 9.
    QCOMPARE(rig.game.stonesInPools(), expected);
}

void EngineSetupTest::gameLost_data()
{
    QTest::addColumn<std::string>("pools");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<bool>("lost");
    struct Row {
        const char* name;
        const char* pools;
        bool easy, medium, hard;
    };
    const Row rows[] = {
        {"no pool full", "12.34.5.6", false, false, false},
        {"empty pools", ".........", false, false, false},
        {"pool 3 full", "1.2.3.456", false, false, true},
        {"pool 1 full", "123......", false, false, true},
        {"two full, one with a gap", "123456.71", false, true, true},
        {"all full", "123456712", true, true, true},
    };
    for (const Row& r : rows) {
        QTest::addRow("%s, easy", r.name) << std::string(r.pools) << LevelEasy << r.easy;
        QTest::addRow("%s, medium", r.name) << std::string(r.pools) << LevelMedium << r.medium;
        QTest::addRow("%s, hard", r.name) << std::string(r.pools) << LevelHard << r.hard;
    }
}

void EngineSetupTest::gameLost()
{
    QFETCH(std::string, pools);
    QFETCH(int, difficulty);
    QFETCH(bool, lost);
    GameRig rig;
    rig.state().Difficulty = difficulty;
    fillPools(rig, pools);
    QCOMPARE(rig.game.roundIsLost(), lost);
}

void EngineSetupTest::countSolved_data()
{
    QTest::addColumn<std::string>("solved");
    QTest::addColumn<std::string>("text");
    QTest::newRow("none") << std::string() << std::string("0");
    // Each digit marks one colour as solved, so 25 means colours 2 and 5, not a count.
    QTest::newRow("2 and 5") << std::string("25") << std::string("2");
    QTest::newRow("all but 7") << std::string("123456") << std::string("6");
    QTest::newRow("all") << std::string("1234567") << std::string("7");
}

void EngineSetupTest::countSolved()
{
    QFETCH(std::string, solved);
    QFETCH(std::string, text);
    GameRig rig;
    setSolved(rig.state(), solved);
    QCOMPARE(std::to_string(rig.game.solvedCount()), text);
}

void EngineSetupTest::newGame_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("starts");
    // A question comes up just when a game is running, and a No to it is the one case that
    // prevents the start.
    QTest::newRow("no game") << false << false << false << true;
    QTest::newRow("running, Yes") << true << true << true << true;
    QTest::newRow("running, No") << true << false << true << false;
}

void EngineSetupTest::newGame()
{
    QFETCH(bool, running);
    QFETCH(bool, answer);
    QFETCH(bool, asks);
    QFETCH(bool, starts);

    GameRig rig;
    startGame(rig, SortedDeal);
    // A game in progress: points, one life lost, a pick made, a colour solved.
    GameState& s = rig.state();
    // Moves the top stone of the long track to pool 1, slot 1, then picks up the stone below it
    // and leaves it held.
    rig.trackStone(115);
    rig.poolSlot(11);
    rig.trackStone(114);
    s.Points = 760;
    s.Lives = 4;
    s.ColourSolved[6] = true;
    // Changes the flag alone, so the row without a game has the same leftover position and shows
    // that it is cleared without a question.
    s.Running = running;
    rig.draw();
    rig.clearRecords();
    const GameState before = s;
    const auto viewBefore = rig.view.elements;

    rig.dialogs.answers = {answer};
    fakes::scriptDeal(rig.random, MixedShortDeal);
    rig.newGame();

    const std::vector<fakes::RecordedBox> question{
        {BoxKind::Confirmation, "Möchten Sie das aktuelle Spiel wirklich abbrechen?", true}};
    QCOMPARE(rig.dialogs.boxes, asks ? question : std::vector<fakes::RecordedBox>{});
    QVERIFY(rig.highscore.calls.empty());
    QVERIFY(rig.sounds.played.empty());
    if (!starts) {
        // After a No the whole state and view are compared with the copies, and the held stone
        // goes on blinking.
        QVERIFY(s == before);
        QVERIFY(rig.view.elements == viewBefore);
        QVERIFY(rig.view.blink);
        return;
    }
    QVERIFY(s.Running);
    QCOMPARE(s.Points, 0);
    QCOMPARE(s.Lives, 5);
    QCOMPARE(s.Held, NoStone);
    QVERIFY(!rig.view.blink);
    // The stone that was held must be visible again, whatever phase its blinking had reached.
    QVERIFY(rig.view.isVisible("b14"));
    QCOMPARE(s.LongTrackTop, 15);
    QCOMPARE(s.ShortTrack[1], 1);  // the new deal
    QCOMPARE(rig.view.text("Label3"), std::string("0"));
    QVERIFY(!s.FlushButtonShown);
    // The held stone goes with the old board and is not returned first, so there is one "dealt"
    // and no "put back".
    QCOMPARE(rig.log.only({"put back", "dealt"}), std::vector<std::string>{"dealt"});
}

void EngineSetupTest::newGameShowsHiddenHeldPoolStone()
{
    GameRig rig;
    startGame(rig, SortedDeal);
    rig.trackStone(115);
    rig.poolSlot(22);
    rig.poolSlot(22);  // pick it up again
    // The tick hides the held stone in pool 2, slot 2. A new game that merely stopped the blinking
    // would leave that slot invisible.
    rig.blinkTick();
    QVERIFY(!rig.view.isVisible("p22"));

    fakes::scriptDeal(rig.random, SortedDeal);
    rig.newGame();
    QVERIFY(rig.view.isVisible("p22"));
    // The slot is shown but empty, because the deal has cleared the pools.
    QCOMPARE(rig.view.picture("p22"), fakes::EmptyPicture);
    QCOMPARE(rig.state().Held, NoStone);
    QVERIFY(!rig.view.blink);
}

QTEST_APPLESS_MAIN(EngineSetupTest)
#include "tst_engine_setup.moc"
