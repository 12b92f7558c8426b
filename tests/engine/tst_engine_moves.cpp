// Picking, dropping, cancelling, the blink and the flush button.
#include "EngineTestSupport.h"

#include <QTest>

using namespace tiraluk;
using namespace tiraluk::testing;

namespace {

std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

void clickAll(GameRig& rig, const QList<int>& tags)
{
    for (int tag : tags)
        clicks(rig, {tag});
}

// Pools as a nine-character pattern, as fillPools takes it.
std::string poolPattern(const GameState& s)
{
    std::string out;
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            out += s.Pools[i][j] == NoStone ? '.' : char('0' + s.Pools[i][j]);
    return out;
}

}  // namespace

class EngineMovesTest : public QObject {
    Q_OBJECT

private slots:
    void pick_data();
    void pick();
    void drop_data();
    void drop();
    void droppedTrackElementEndsHidden_data();
    void droppedTrackElementEndsHidden();
    void completingDropDoesNotLose_data();
    void completingDropDoesNotLose();
    void lostRoundByDrop();
    void cancel_data();
    void cancel();
    void blinkPhases_data();
    void blinkPhases();
    void blinkWithoutName();
    void switchAppearsAndFlushes();
    void flushRefused_data();
    void flushRefused();
    void gameEndsWithSwitchVisible();
    void nothingMovesWithoutGame();
};

void EngineMovesTest::pick_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("held");
    QTest::addColumn<QStringList>("log");

    const QStringList refused{"sound Fehler"};
    QTest::newRow("b15 after the deal") << QList<int>{} << 115 << 115
                                        << QStringList{"hide b15", "blink on", "sound Aufnehmen"};
    QTest::newRow("b14 after the deal") << QList<int>{} << 114 << NoStone << refused;
    QTest::newRow("s6 after the deal") << QList<int>{} << 206 << 206
                                       << QStringList{"hide s6", "blink on", "sound Aufnehmen"};
    QTest::newRow("s5 after the deal") << QList<int>{} << 205 << NoStone << refused;
    QTest::newRow("b14 once b15 is gone")
        << QList<int>{115, 21} << 114 << 114 << QStringList{"hide b14", "blink on", "sound Aufnehmen"};
    QTest::newRow("second track pick") << QList<int>{115} << 206 << 115 << refused;
    QTest::newRow("track pick holding a pool stone") << QList<int>{115, 21, 21} << 114 << 21 << refused;
    QTest::newRow("occupied pool slot") << QList<int>{115, 21} << 21 << 21
                                        << QStringList{"blink on", "sound Aufnehmen", "text Label3 0"};
    QTest::newRow("empty pool slot") << QList<int>{115, 21} << 22 << NoStone << QStringList{"text Label3 0"};
}

void EngineMovesTest::pick()
{
    QFETCH(QList<int>, before);
    QFETCH(int, tag);
    QFETCH(int, held);
    QFETCH(QStringList, log);

    GameRig rig;
    startGame(rig, SortedDeal);
    clickAll(rig, before);
    const bool fromPoolBefore = rig.state().HeldFromPool;
    rig.clearRecords();

    clicks(rig, {tag});

    const GameState& s = rig.state();
    QCOMPARE(rig.log.entries, toStd(log));
    QCOMPARE(s.Held, held);
    QCOMPARE(s.LongTrackTop, before.contains(21) ? 14 : 15);
    if (held == tag) {
        const std::string name = tag > 200   ? ShortTrackName(tag - 200)
                                 : tag > 100 ? LongTrackName(tag - 100)
                                             : "p" + std::to_string(tag);
        QCOMPARE(s.HeldName, name);
        QCOMPARE(s.HeldFromPool, tag < 100);
        // A pool stone stays visible until the first tick.
        QCOMPARE(rig.view.isVisible(name), tag < 100);
        QVERIFY(rig.view.blink);
    } else if (held != NoStone) {
        QCOMPARE(s.HeldFromPool, fromPoolBefore);
    }
}

void EngineMovesTest::drop_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("held");
    QTest::addColumn<std::string>("pools");
    QTest::addColumn<int>("longTop");
    QTest::addColumn<int>("shortTop");

    const QStringList checks{"switch raised", "hide switch", "text Label3 0"};
    QTest::newRow("b15 to an empty slot")
        << QList<int>{115} << 21
        << QStringList{"copy b15 p21", "empty b15", "blink off", "sound Ablegen", "hide b15"} + checks << NoStone
        << std::string("...3.....") << 14 << 6;
    QTest::newRow("s6 to an empty slot") << QList<int>{206} << 33
                                         << QStringList{"copy s6 p33", "empty s6", "blink off", "sound Ablegen",
                                                        "hide s6"} +
                                                checks
                                         << NoStone << std::string("........1") << 15 << 5;
    QTest::newRow("track to an occupied slot") << QList<int>{115, 11, 114} << 11 << QStringList{"sound Fehler"} + checks
                                               << 114 << std::string("3........") << 14 << 6;
    QTest::newRow("pool to the same pool") << QList<int>{115, 11, 11} << 12 << QStringList{"sound Fehler"} + checks
                                           << 11 << std::string("3........") << 14 << 6;
    QTest::newRow("pool onto itself") << QList<int>{115, 11, 11} << 11 << QStringList{"sound Fehler"} + checks << 11
                                      << std::string("3........") << 14 << 6;
    QTest::newRow("pool to a pool with one stone")
        << QList<int>{115, 11, 114, 23, 11} << 22 << QStringList{"sound Fehler"} + checks << 11
        << std::string("3....3...") << 13 << 6;
    QTest::newRow("pool to an empty pool")
        << QList<int>{115, 11, 11} << 32
        << QStringList{"copy p11 p32", "empty p11", "blink off", "sound Ablegen", "show p11"} + checks << NoStone
        << std::string(".......3.") << 14 << 6;
}

void EngineMovesTest::drop()
{
    QFETCH(QList<int>, before);
    QFETCH(int, tag);
    QFETCH(QStringList, log);
    QFETCH(int, held);
    QFETCH(std::string, pools);
    QFETCH(int, longTop);
    QFETCH(int, shortTop);

    GameRig rig;
    startGame(rig, SortedDeal);
    clickAll(rig, before);
    rig.view.switchRaised = false;
    rig.view.at("switch").visible = true;
    rig.clearRecords();

    rig.poolSlot(tag);

    const GameState& s = rig.state();
    QCOMPARE(rig.log.entries, toStd(log));
    QCOMPARE(s.Held, held);
    QCOMPARE(poolPattern(s), pools);
    QCOMPARE(s.LongTrackTop, longTop);
    QCOMPARE(s.ShortTrackTop, shortTop);
    for (int n = longTop + 1; n <= LongTrackLength; ++n)
        QCOMPARE(s.LongTrack[n], NoStone);
    for (int n = shortTop + 1; n <= ShortTrackLength; ++n)
        QCOMPARE(s.ShortTrack[n], NoStone);
    // Slot pictures follow the pools.
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            QCOMPARE(rig.view.picture(SlotName(i, j)), s.Pools[i][j] == NoStone ? fakes::EmptyPicture : s.Pools[i][j]);
    QVERIFY(rig.view.switchRaised);
    QVERIFY(!rig.view.isVisible("switch"));
    QCOMPARE(rig.view.blink, held != NoStone);
    if (held == NoStone && tag != 32) {
        const std::string track = shortTop < 6 ? "s6" : "b15";
        QVERIFY(!rig.view.isVisible(track));
        QCOMPARE(rig.view.picture(track), fakes::EmptyPicture);
    }
    if (tag == 32)
        QVERIFY(rig.view.isVisible("p11"));
    QCOMPARE(s.Lives, 5);
}

void EngineMovesTest::droppedTrackElementEndsHidden_data()
{
    QTest::addColumn<int>("ticks");
    for (int ticks = 0; ticks <= 3; ++ticks)
        QTest::addRow("%d ticks", ticks) << ticks;
}

void EngineMovesTest::droppedTrackElementEndsHidden()
{
    QFETCH(int, ticks);
    GameRig rig;
    startGame(rig, SortedDeal);
    rig.trackStone(115);
    for (int t = 0; t < ticks; ++t)
        rig.game.blinkTick();
    rig.poolSlot(22);
    QVERIFY(!rig.view.isVisible("b15"));
    QCOMPARE(rig.view.picture("b15"), fakes::EmptyPicture);
    QCOMPARE(rig.view.picture("p22"), 3);
    // b14 is the next stone that can be picked.
    rig.trackStone(114);
    QCOMPARE(rig.state().Held, 114);
}

void EngineMovesTest::completingDropDoesNotLose_data()
{
    QTest::addColumn<int>("difficulty");
    QTest::newRow("easy") << LevelEasy;
    QTest::newRow("medium") << LevelMedium;
    QTest::newRow("hard") << LevelHard;
}

void EngineMovesTest::completingDropDoesNotLose()
{
    QFETCH(int, difficulty);
    GameRig rig;
    startGame(rig, SortedDeal, difficulty);
    clicks(rig, {115, 11, 114, 12});
    rig.clearRecords();
    clicks(rig, {113, 13});

    const GameState& s = rig.state();
    QCOMPARE(s.Points, 100);
    QCOMPARE(s.Lives, 5);
    QVERIFY(s.ColourSolved[3]);
    QVERIFY(rig.view.isVisible("z3"));
    QCOMPARE(rig.game.stonesInPools(), 0);
    QCOMPARE(rig.view.text("Label3"), std::string("1"));
    QVERIFY(rig.log.indexOf("sound Verloren") < 0);
    QCOMPARE(rig.log.entries.back(), std::string("text Label3 1"));
}

void EngineMovesTest::lostRoundByDrop()
{
    GameRig rig;
    startGame(rig, MixedShortDeal, LevelHard);
    clicks(rig, {115, 11, 114, 12, 113});
    rig.clearRecords();
    fakes::scriptDeal(rig.random, SortedDeal);

    rig.poolSlot(13);  // 6, 6, 5: a full pool without a triple

    const auto& log = rig.log.entries;
    const int drop = rig.log.indexOf("hide b13");
    QVERIFY(drop >= 0);
    QCOMPARE(std::vector<std::string>(log.begin() + drop + 1, log.begin() + drop + 6),
             (std::vector<std::string>{"sound Verloren", "text ppunkte 0", "text pleben 4",
                                       "ok Information Leider haben Sie diese Runde verloren. Aber Sie haben "
                                       "noch 4 Versuche.",
                                       "hide switch"}));
    QVERIFY(rig.log.only({"switch"}).empty());
    QCOMPARE(log.back(), std::string("text Label3 0"));
    QCOMPARE(rig.state().Lives, 4);
    QCOMPARE(rig.game.stonesInPools(), 0);
    QCOMPARE(rig.state().LongTrack[15], 3);  // the new deal
}

void EngineMovesTest::cancel_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("shown");  // empty: nothing happens

    const int right = int(MouseButton::Right);
    QTest::newRow("right, track stone") << QList<int>{115} << 0 << right << true << "b15";
    QTest::newRow("right, track stone shown by the blink") << QList<int>{115} << 1 << right << true << "b15";
    QTest::newRow("right, pool stone hidden by the blink") << QList<int>{115, 11, 11} << 1 << right << true << "p11";
    QTest::newRow("left") << QList<int>{115} << 0 << int(MouseButton::Left) << true << "";
    QTest::newRow("middle") << QList<int>{115} << 0 << int(MouseButton::Middle) << true << "";
    QTest::newRow("right, nothing held") << QList<int>{115, 11} << 0 << right << true << "";
    QTest::newRow("right, no game") << QList<int>{115} << 0 << right << false << "";
}

void EngineMovesTest::cancel()
{
    QFETCH(QList<int>, before);
    QFETCH(int, ticks);
    QFETCH(int, button);
    QFETCH(bool, running);
    QFETCH(QString, shown);

    GameRig rig;
    startGame(rig, SortedDeal);
    clickAll(rig, before);
    for (int t = 0; t < ticks; ++t)
        rig.game.blinkTick();
    rig.state().Running = running;
    rig.clearRecords();
    const GameState before_ = rig.state();

    rig.boardPress(MouseButton(button));

    if (shown.isEmpty()) {
        QVERIFY(rig.log.entries.empty());
        QVERIFY(rig.state() == before_);
        return;
    }
    const std::string name = shown.toStdString();
    QCOMPARE(rig.log.entries, (std::vector<std::string>{"blink off", "sound Undo", "show " + name}));
    QCOMPARE(rig.state().Held, NoStone);
    QVERIFY(rig.view.isVisible(name));
    QCOMPARE(rig.state().LongTrackTop, before_.LongTrackTop);
    QCOMPARE(rig.state().Pools, before_.Pools);
    // The same stone can be picked again.
    clicks(rig, {before.back()});
    QCOMPARE(rig.state().Held, before.back());
}

void EngineMovesTest::blinkPhases_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<bool>>("visible");  // after the pick, then after each tick
    QTest::newRow("track stone") << QList<int>{115} << "b15" << QList<bool>{false, true, false, true};
    QTest::newRow("pool stone") << QList<int>{115, 11, 11} << "p11" << QList<bool>{true, false, true, false};
}

void EngineMovesTest::blinkPhases()
{
    QFETCH(QList<int>, before);
    QFETCH(QString, name);
    QFETCH(QList<bool>, visible);

    GameRig rig;
    startGame(rig, SortedDeal);
    clickAll(rig, before);
    const std::string element = name.toStdString();
    const auto othersBefore = rig.view.elements;
    for (int t = 0; t < visible.size(); ++t) {
        if (t > 0)
            rig.game.blinkTick();
        QCOMPARE(rig.view.isVisible(element), visible[t]);
    }
    auto othersAfter = rig.view.elements;
    othersAfter[element] = othersBefore.at(element);
    QVERIFY(othersAfter == othersBefore);
}

void EngineMovesTest::blinkWithoutName()
{
    GameRig rig;
    rig.game.initialValues();
    const auto before = rig.view.elements;
    rig.game.blinkTick();
    rig.state().HeldName = "nothing";
    rig.game.blinkTick();
    QVERIFY(rig.view.elements == before);
}

void EngineMovesTest::switchAppearsAndFlushes()
{
    GameRig rig;
    startGame(rig, MixedShortDeal);
    // s6..s1 hold 6, 5, 4, 3, 2, 1: two full pools, no triple, not lost on easy.
    clicks(rig, {206, 11, 205, 12, 204, 13, 203, 21, 202, 22});
    QVERIFY(!rig.view.isVisible("switch"));
    rig.view.switchRaised = false;
    clicks(rig, {201, 23});
    QVERIFY(rig.view.isVisible("switch"));
    QVERIFY(rig.view.switchRaised);
    QCOMPARE(rig.state().ShortTrackTop, 0);

    // Picks, cancels and track clicks leave the button alone.
    rig.clearRecords();
    rig.trackStone(115);
    rig.trackStone(114);
    rig.boardPress(MouseButton::Right);
    clicks(rig, {115, 31});  // b15 holds colour 6
    QVERIFY(rig.log.only({"switch", "hide switch", "show switch"}).size() == 2);
    QVERIFY(rig.view.isVisible("switch"));
    QCOMPARE(poolPattern(rig.state()), std::string("6543216.."));

    rig.clearRecords();
    // Pool first, then slot; draws on empty slots are repeated.
    rig.random.script({0, 0,          // s1 <- p11: 6
                       0, 0, 0, 1,    // s2 <- p11 now empty, p12: 5
                       1, 1,          // s3 <- p22: 2
                       2, 2, 2, 0,    // s4 <- p33 empty, p31: 6
                       0, 2,          // s5 <- p13: 4
                       2, 1, 1, 0});  // s6 <- p32 empty, p21: 3
    rig.flush();

    const GameState& s = rig.state();
    QVERIFY(rig.random.scripted.empty());
    QCOMPARE(rig.random.ns, std::vector<int>(18, 3));
    // Moved: p11 6, p12 5, p22 2, p31 6, p13 4, p21 3. Left: p23 1.
    const std::vector<SymbolId> shortTrack{6, 5, 2, 6, 4, 3};
    for (int n = 1; n <= ShortTrackLength; ++n)
        QCOMPARE(s.ShortTrack[n], shortTrack[std::size_t(n - 1)]);
    QCOMPARE(poolPattern(s), std::string(".....1..."));
    QCOMPARE(s.ShortTrackTop, 6);
    QCOMPARE(rig.log.only({"sound", "show", "hide", "colour", "empty", "text", "switch"}),
             (std::vector<std::string>{"sound Flush", "show s1",     "colour s1 6", "empty p11",   "show s2",
                                       "colour s2 5", "empty p12",   "show s3",     "colour s3 2", "empty p22",
                                       "show s4",     "colour s4 6", "empty p31",   "show s5",     "colour s5 4",
                                       "empty p13",   "show s6",     "colour s6 3", "empty p21",   "hide switch"}));
    QVERIFY(!rig.view.isVisible("switch"));
    QCOMPARE(rig.view.picture("s4"), 6);

    // The refilled short track plays on: s6 is its top again.
    rig.clearRecords();
    rig.trackStone(206);
    QCOMPARE(rig.state().Held, 206);
}

void EngineMovesTest::flushRefused_data()
{
    QTest::addColumn<QList<int>>("moves");
    // Short track of MixedShortDeal into the pools, one stone fewer or with a
    // stone held.
    QTest::newRow("five stones") << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22};
    QTest::newRow("six stones, pool stone held")
        << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23, 23};
    QTest::newRow("six stones, track stone held")
        << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23, 115};
}

void EngineMovesTest::flushRefused()
{
    QFETCH(QList<int>, moves);
    GameRig rig;
    startGame(rig, MixedShortDeal);
    clickAll(rig, moves);
    rig.clearRecords();
    const GameState before = rig.state();

    rig.flush();  // no draw is scripted: a draw would throw

    QVERIFY(rig.log.entries.empty());
    QVERIFY(rig.state() == before);
}

void EngineMovesTest::gameEndsWithSwitchVisible()
{
    GameRig rig;
    startGame(rig, MixedShortDeal);
    rig.state().Lives = 1;
    clicks(rig, {206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23});
    QVERIFY(rig.view.isVisible("switch"));
    clicks(rig, {115, 31, 114, 32, 113});
    rig.clearRecords();

    rig.poolSlot(33);  // 6, 6, 5: the third full pool

    QVERIFY(!rig.state().Running);
    QCOMPARE(rig.highscore.calls, std::vector<std::int32_t>{0});
    QVERIFY(rig.log.only({"switch", "hide switch", "show switch"}).empty());
    QVERIFY(rig.view.isVisible("switch"));
    QCOMPARE(rig.game.stonesInPools(), 9);

    // Stones and slots are dead, but the button still flushes.
    rig.clearRecords();
    rig.trackStone(112);
    rig.poolSlot(11);
    QCOMPARE(rig.log.entries, std::vector<std::string>{"text Label3 0"});
    rig.clearRecords();
    rig.random.script({0, 0, 0, 1, 0, 2, 1, 0, 1, 1, 1, 2});
    rig.flush();
    QCOMPARE(rig.sounds.played, std::vector<std::string>{"Flush"});
    QCOMPARE(poolPattern(rig.state()), std::string("......665"));
    QVERIFY(!rig.view.isVisible("switch"));
    QCOMPARE(rig.state().ShortTrackTop, 6);
    rig.clearRecords();
    rig.trackStone(206);
    QVERIFY(rig.log.entries.empty());
}

void EngineMovesTest::nothingMovesWithoutGame()
{
    GameRig rig;
    rig.game.initialValues();
    fakes::scriptDeal(rig.random, SortedDeal);
    rig.game.deal();  // stones on the board, but no game running
    rig.clearRecords();
    const GameState before = rig.state();

    rig.trackStone(115);
    rig.boardPress(MouseButton::Right);
    QVERIFY(rig.log.entries.empty());
    rig.poolSlot(11);
    QCOMPARE(rig.log.entries, std::vector<std::string>{"text Label3 0"});
    QVERIFY(rig.state() == before);
}

QTEST_APPLESS_MAIN(EngineMovesTest)
#include "tst_engine_moves.moc"
