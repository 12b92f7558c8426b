// Completed pools, solved puzzles, lost rounds, giving up and the level.
#include "EngineTestSupport.h"

#include <QTest>

#include <stdexcept>

using namespace tiraluk;
using namespace tiraluk::testing;

namespace {

const std::string GiveUpQuestion = "Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.\nFortfahren?";
const std::string LevelQuestion =
    "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues "
    "begonnen.\nFortfahren?";
const std::string NewGameQuestion = "Möchten Sie das aktuelle Spiel wirklich abbrechen?";

std::string roundLostText(int lives)
{
    return "Leider haben Sie diese Runde verloren. Aber Sie haben noch " + std::to_string(lives) + " Versuche.";
}

std::string gameLostText(int points)
{
    return "Leider haben Sie das Spiel verloren. Sie haben insgesamt " + std::to_string(points) + " Punkte erspielt.";
}

std::vector<std::string> sequence(std::initializer_list<std::string> entries)
{
    return entries;
}

}  // namespace

class EngineRoundsTest : public QObject {
    Q_OBJECT

private slots:
    void completedPool_data();
    void completedPool();
    void seventhColour_data();
    void seventhColour();
    void twoPoolsInOneCheck_data();
    void twoPoolsInOneCheck();
    void lostRound_data();
    void lostRound();
    void lastLifeLost_data();
    void lastLifeLost();
    void giveUp_data();
    void giveUp();
    void giveUpTwice();
    void giveUpWithoutGame();
    void levelChange_data();
    void levelChange();
    void noLeavesEverythingUnchanged_data();
    void noLeavesEverythingUnchanged();
    void highscoreFailureStillEndsGame_data();
    void highscoreFailureStillEndsGame();
};

void EngineRoundsTest::completedPool_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<std::string>("pools");
    QTest::addColumn<int>("pool");  // 0: none complete
    QTest::addColumn<int>("colour");
    QTest::newRow("easy, colour 4 in pool 1") << LevelEasy << std::string("44412....") << 1 << 4;
    QTest::newRow("medium, colour 1 in pool 2") << LevelMedium << std::string("23.1115.6") << 2 << 1;
    QTest::newRow("hard, colour 7 in pool 3") << LevelHard << std::string("...3.3777") << 3 << 7;
    QTest::newRow("no triple") << LevelEasy << std::string("4455.5.44") << 0 << 0;
}

void EngineRoundsTest::completedPool()
{
    QFETCH(int, difficulty);
    QFETCH(std::string, pools);
    QFETCH(int, pool);
    QFETCH(int, colour);

    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    rig.state().Points = 300;
    fillPools(rig, pools);
    const GameState before = rig.state();
    const auto viewBefore = rig.view.elements;

    rig.game.checkPools();
    rig.draw();

    const GameState& s = rig.state();
    QVERIFY(rig.sounds.played.empty());
    QVERIFY(rig.dialogs.boxes.empty());
    if (pool == 0) {
        QVERIFY(s == before);
        QVERIFY(rig.view.elements == viewBefore);
        QVERIFY(rig.log.entries.empty());
        return;
    }
    const std::string p = std::to_string(pool);
    QCOMPARE(rig.log.entries, sequence({"solved " + p + " " + std::to_string(colour)}));
    QCOMPARE(s.Points, 400);
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        QCOMPARE(s.ColourSolved[k], k == colour);
        QCOMPARE(rig.view.isVisible(SolvedName(k)), k == colour);
    }
    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            const SymbolId expected = i == pool ? NoStone : before.Pools[i][j];
            QCOMPARE(s.Pools[i][j], expected);
            QCOMPARE(rig.view.picture(SlotName(i, j)), expected == NoStone ? fakes::EmptyPicture : expected);
        }
    }
    QCOMPARE(s.LongTrack, before.LongTrack);
    QCOMPARE(s.Lives, 5);
}

void EngineRoundsTest::seventhColour_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<int>("bonus");
    QTest::newRow("easy") << LevelEasy << 1175;
    QTest::newRow("medium") << LevelMedium << 3350;
    QTest::newRow("hard") << LevelHard << 5700;
}

void EngineRoundsTest::seventhColour()
{
    QFETCH(int, difficulty);
    QFETCH(int, bonus);

    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    GameState& s = rig.state();
    s.Points = 600;
    s.Lives = 3;
    setSolved(s, "124567");
    fillPools(rig, "...33312.");
    fakes::scriptDeal(rig.random, MixedShortDeal);

    rig.state().FlushButtonShown = true;
    rig.game.checkPools();
    rig.draw();

    const int total = 600 + 100 + bonus;
    QCOMPARE(rig.log.only({"solved", "sound", "dealt"}), sequence({"solved 2 3", "sound Sieg", "dealt"}));
    QVERIFY(!s.FlushButtonShown);
    QCOMPARE(s.Points, total);
    QCOMPARE(s.Lives, 3);
    QVERIFY(s.Running);
    QVERIFY(rig.dialogs.boxes.empty());
    // A fresh deal: nothing solved, pools empty, the new stones in place.
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        QVERIFY(!s.ColourSolved[k]);
        QVERIFY(!rig.view.isVisible(SolvedName(k)));
    }
    QCOMPARE(rig.game.stonesInPools(), 0);
    QCOMPARE(s.ShortTrack[1], 1);
    QCOMPARE(s.LongTrackTop, 15);
}

void EngineRoundsTest::twoPoolsInOneCheck_data()
{
    QTest::addColumn<std::string>("solved");
    QTest::addColumn<std::string>("pools");
    QTest::addColumn<int>("gain");
    QTest::addColumn<bool>("dealt");
    QTest::newRow("two triples") << std::string("") << std::string("222...555") << 200 << false;
    // The first triple finishes the puzzle; the deal empties the other pool.
    QTest::newRow("first finishes the puzzle")
        << std::string("134567") << std::string("2221..555") << 100 + 1175 << true;
}

void EngineRoundsTest::twoPoolsInOneCheck()
{
    QFETCH(std::string, solved);
    QFETCH(std::string, pools);
    QFETCH(int, gain);
    QFETCH(bool, dealt);

    GameRig rig;
    startGame(rig, SortedDeal);
    setSolved(rig.state(), solved);
    fillPools(rig, pools);
    if (dealt)
        fakes::scriptDeal(rig.random, SortedDeal);

    rig.game.checkPools();

    QCOMPARE(rig.state().Points, gain);
    QCOMPARE(rig.game.stonesInPools(), 0);
    QCOMPARE(rig.sounds.played, dealt ? sequence({"Sieg"}) : sequence({}));
    QVERIFY(rig.random.scripted.empty());
    if (!dealt) {
        QCOMPARE(rig.log.only({"solved"}), sequence({"solved 1 2", "solved 3 5"}));
        QVERIFY(rig.state().ColourSolved[2] && rig.state().ColourSolved[5]);
    } else {
        QCOMPARE(rig.log.only({"solved", "dealt"}), sequence({"solved 1 2", "dealt"}));
        QVERIFY(!rig.state().ColourSolved[5]);
    }
}

void EngineRoundsTest::lostRound_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<std::string>("solved");
    QTest::addColumn<int>("lives");
    QTest::addColumn<int>("gain");
    QTest::newRow("medium, 3 solved, 3 lives") << LevelMedium << std::string("136") << 3 << 150;
    QTest::newRow("easy, none solved, 5 lives") << LevelEasy << std::string() << 5 << 0;
    QTest::newRow("easy, 2 solved, 4 lives") << LevelEasy << std::string("47") << 4 << 50;
    QTest::newRow("hard, 6 solved, 2 lives") << LevelHard << std::string("123457") << 2 << 600;
}

void EngineRoundsTest::lostRound()
{
    QFETCH(int, difficulty);
    QFETCH(std::string, solved);
    QFETCH(int, lives);
    QFETCH(int, gain);

    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    GameState& s = rig.state();
    s.Points = 1000;
    s.Lives = lives;
    setSolved(s, solved);
    fillPools(rig, "123456712");
    fakes::scriptDeal(rig.random, MixedShortDeal);

    rig.loseRound();

    QCOMPARE(rig.log.only({"sound", "ok", "dealt"}),
             sequence({"sound Verloren", "ok Information " + roundLostText(lives - 1), "dealt"}));
    QCOMPARE(s.Points, 1000 + gain);
    QCOMPARE(s.Lives, lives - 1);
    QVERIFY(s.Running);
    QVERIFY(rig.highscore.calls.empty());
    QVERIFY(rig.random.scripted.empty());
    QCOMPARE(s.ShortTrack[6], 6);
    QCOMPARE(rig.game.stonesInPools(), 0);
    QVERIFY(!s.ColourSolved[solved.empty() ? 1 : solved[0] - '0']);
}

void EngineRoundsTest::lastLifeLost_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<std::string>("solved");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("total");
    QTest::newRow("easy, 2 solved") << LevelEasy << std::string("35") << 800 << 850;
    QTest::newRow("medium, 4 solved") << LevelMedium << std::string("1267") << 1234 << 1434;
    QTest::newRow("hard, no points at all") << LevelHard << std::string() << 0 << 0;
}

void EngineRoundsTest::lastLifeLost()
{
    QFETCH(int, difficulty);
    QFETCH(std::string, solved);
    QFETCH(int, points);
    QFETCH(int, total);

    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    GameState& s = rig.state();
    s.Points = points;
    s.Lives = 1;
    setSolved(s, solved);
    fillPools(rig, "123456712");
    const auto viewBefore = rig.view.elements;
    bool runningDuringEntry = false;
    rig.highscore.onEnter = [&](std::int32_t) { runningDuringEntry = rig.state().Running; };

    rig.loseRound();  // no random draw is scripted: a deal would throw

    QCOMPARE(rig.log.entries, sequence({"sound Verloren", "ok Information " + gameLostText(total),
                                        "highscore " + std::to_string(total)}));
    QVERIFY(runningDuringEntry);
    QVERIFY(!s.Running);
    QCOMPARE(s.Lives, 0);
    // The board keeps its last position.
    auto viewAfter = rig.view.elements;
    viewAfter["ppunkte"] = viewBefore.at("ppunkte");
    viewAfter["pleben"] = viewBefore.at("pleben");
    QVERIFY(viewAfter == viewBefore);

    // Stones and pool slots are dead until a new game.
    rig.clearRecords();
    const GameState ended = s;
    rig.trackStone(100 + s.LongTrackTop);
    rig.poolSlot(11);
    rig.boardPress(MouseButton::Right);
    rig.giveUpPuzzle();
    QVERIFY(s == ended);
    QVERIFY(rig.log.entries.empty());
}

void EngineRoundsTest::giveUp_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<std::string>("solved");
    QTest::addColumn<int>("lives");
    QTest::addColumn<bool>("holding");
    QTest::addColumn<int>("gain");
    QTest::newRow("easy, 2 solved") << LevelEasy << std::string("25") << 5 << false << 50;
    QTest::newRow("hard, 3 solved, holding") << LevelHard << std::string("123") << 3 << true << 300;
    QTest::newRow("medium, 1 solved, last life") << LevelMedium << std::string("4") << 1 << false << 50;
    QTest::newRow("easy, last life, holding") << LevelEasy << std::string() << 1 << true << 0;
}

void EngineRoundsTest::giveUp()
{
    QFETCH(int, difficulty);
    QFETCH(std::string, solved);
    QFETCH(int, lives);
    QFETCH(bool, holding);
    QFETCH(int, gain);

    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    GameState& s = rig.state();
    s.Points = 2000;
    s.Lives = lives;
    setSolved(s, solved);
    if (holding)
        rig.trackStone(115);
    rig.clearRecords();
    if (lives > 1)
        fakes::scriptDeal(rig.random, MixedShortDeal);

    rig.giveUpPuzzle();

    const std::string points = std::to_string(2000 + gain);
    // Ending the selection moves no stone and plays nothing.
    std::vector<std::string> expected{"ask Warning " + GiveUpQuestion};
    if (lives > 1) {
        expected.push_back("dealt");
    } else {
        expected.push_back("ok Information " + gameLostText(2000 + gain));
        expected.push_back("highscore " + points);
    }
    QCOMPARE(rig.log.only({"ask", "ok", "highscore", "sound", "dealt", "put back", "drop"}), expected);
    QCOMPARE(s.Held, NoStone);
    QVERIFY(rig.view.isVisible("b15"));
    QCOMPARE(s.Points, 2000 + gain);
    QCOMPARE(s.Lives, lives - 1);
    QCOMPARE(s.Running, lives > 1);
    QVERIFY(rig.random.scripted.empty());
    if (lives > 1) {
        // The next pick starts afresh in the new deal.
        rig.trackStone(115);
        QCOMPARE(s.Held, 115);
        QCOMPARE(rig.sounds.played, sequence({"Aufnehmen"}));
    }
}

void EngineRoundsTest::giveUpTwice()
{
    GameRig rig;
    startGame(rig, SortedDeal);
    setSolved(rig.state(), "25");
    rig.state().Points = 200;
    fakes::scriptDeal(rig.random, SortedDeal);
    fakes::scriptDeal(rig.random, SortedDeal);

    rig.giveUpPuzzle();
    QCOMPARE(rig.state().Points, 250);
    QCOMPARE(rig.view.text("Label3"), std::string("0"));
    rig.giveUpPuzzle();
    QCOMPARE(rig.state().Points, 250);
    QCOMPARE(rig.state().Lives, 3);
    QCOMPARE(rig.view.text("pleben"), std::string("3"));
}

void EngineRoundsTest::giveUpWithoutGame()
{
    GameRig rig;
    rig.game.initialValues();
    rig.clearRecords();
    rig.giveUpPuzzle();
    QVERIFY(rig.log.entries.empty());
    QCOMPARE(rig.state().Lives, 5);
}

void EngineRoundsTest::levelChange_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("tag");
    QTest::newRow("no game, hard") << false << LevelHard;
    QTest::newRow("no game, easy again") << false << LevelEasy;
    QTest::newRow("running, medium") << true << LevelMedium;
    QTest::newRow("running, the checked item") << true << LevelEasy;
}

void EngineRoundsTest::levelChange()
{
    QFETCH(bool, running);
    QFETCH(int, tag);

    GameRig rig;
    rig.game.initialValues();
    if (running) {
        fakes::scriptDeal(rig.random, SortedDeal);
        rig.newGame();
        rig.trackStone(115);
        rig.poolSlot(11);
        rig.state().Points = 100;
        rig.state().Lives = 2;
        fakes::scriptDeal(rig.random, MixedShortDeal);
    }
    rig.clearRecords();
    rig.dialogs.answers = {true};

    rig.chooseLevel(tag);

    const GameState& s = rig.state();
    QCOMPARE(s.Difficulty, tag);
    QCOMPARE(rig.view.checkedLevel, tag);
    QCOMPARE(s.Running, running);
    QVERIFY(rig.random.scripted.empty());
    if (!running) {
        QVERIFY(rig.log.entries.empty());
        return;
    }
    // One question only: the new game, finding no game running, asks nothing.
    QCOMPARE(rig.log.only({"ask", "ok", "dealt"}), sequence({"ask Warning " + LevelQuestion, "dealt"}));
    QCOMPARE(rig.dialogs.boxes.size(), std::size_t(1));
    QCOMPARE(s.Points, 0);
    QCOMPARE(s.Lives, 5);
    QCOMPARE(rig.game.stonesInPools(), 0);
    QCOMPARE(s.ShortTrack[1], 1);
}

void EngineRoundsTest::noLeavesEverythingUnchanged_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::string>("question");
    QTest::newRow("new game") << 0 << int(BoxKind::Confirmation) << NewGameQuestion;
    QTest::newRow("give up") << 1 << int(BoxKind::Warning) << GiveUpQuestion;
    QTest::newRow("level") << 2 << int(BoxKind::Warning) << LevelQuestion;
}

void EngineRoundsTest::noLeavesEverythingUnchanged()
{
    QFETCH(int, command);
    QFETCH(int, kind);
    QFETCH(std::string, question);

    GameRig rig;
    startGame(rig, SortedDeal, LevelMedium);
    clicks(rig, {115, 11, 114, 12, 113, 13});  // completes colour 3
    clicks(rig, {112, 21, 111});               // one stone in pool 2, b11 held
    rig.blinkTick();
    rig.state().Lives = 3;
    QCOMPARE(rig.state().Points, 100);
    rig.draw();
    rig.clearRecords();
    const GameState before = rig.state();
    const auto viewBefore = rig.view.elements;
    rig.dialogs.answers = {false};

    switch (command) {
    case 0: rig.newGame(); break;
    case 1: rig.giveUpPuzzle(); break;
    default: rig.chooseLevel(LevelHard); break;
    }

    QCOMPARE(rig.dialogs.boxes, (std::vector<fakes::RecordedBox>{{BoxKind(kind), question, true}}));
    QCOMPARE(rig.log.entries.size(), std::size_t(1));
    QVERIFY(rig.state() == before);
    QVERIFY(rig.view.elements == viewBefore);
    QVERIFY(rig.view.blink);
    QCOMPARE(rig.view.checkedLevel, LevelMedium);
}

void EngineRoundsTest::highscoreFailureStillEndsGame_data()
{
    QTest::addColumn<bool>("givingUp");
    QTest::newRow("lost round") << false;
    QTest::newRow("given up") << true;
}

void EngineRoundsTest::highscoreFailureStillEndsGame()
{
    QFETCH(bool, givingUp);

    GameRig rig;
    startGame(rig, SortedDeal);
    rig.state().Lives = 1;
    rig.state().Points = 420;
    rig.highscore.toThrow = std::make_exception_ptr(std::runtime_error("disk full"));

    bool propagated = false;
    try {
        if (givingUp)
            rig.giveUpPuzzle();
        else
            rig.loseRound();
    } catch (const std::runtime_error& e) {
        propagated = std::string(e.what()) == "disk full";
    }
    QVERIFY(propagated);
    QVERIFY(!rig.state().Running);
    QCOMPARE(rig.highscore.calls, std::vector<std::int32_t>{420});

    // The game is over: stones no longer react.
    rig.clearRecords();
    rig.trackStone(115);
    QVERIFY(rig.log.entries.empty());
}

QTEST_APPLESS_MAIN(EngineRoundsTest)
#include "tst_engine_rounds.moc"
