// Picking, dropping, cancelling, the blink and the flush button: the state,
// the moves the rules report and the sounds they play.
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
    void blinkWithNothingHeld();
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
    QTest::newRow("b15 after the deal") << QList<int>{} << 115 << 115 << QStringList{"pick 115 3", "sound Aufnehmen"};
    QTest::newRow("b14 after the deal") << QList<int>{} << 114 << NoStone << refused;
    QTest::newRow("s6 after the deal") << QList<int>{} << 206 << 206 << QStringList{"pick 206 1", "sound Aufnehmen"};
    QTest::newRow("s5 after the deal") << QList<int>{} << 205 << NoStone << refused;
    QTest::newRow("b14 once b15 is gone")
        << QList<int>{115, 21} << 114 << 114 << QStringList{"pick 114 3", "sound Aufnehmen"};
    QTest::newRow("second track pick") << QList<int>{115} << 206 << 115 << refused;
    QTest::newRow("track pick holding a pool stone") << QList<int>{115, 21, 21} << 114 << 21 << refused;
    QTest::newRow("occupied pool slot") << QList<int>{115, 21} << 21 << 21
                                        << QStringList{"pick 21 3", "sound Aufnehmen"};
    QTest::newRow("empty pool slot") << QList<int>{115, 21} << 22 << NoStone << QStringList{};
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

    const QStringList refused{"sound Fehler"};
    QTest::newRow("b15 to an empty slot") << QList<int>{115} << 21 << QStringList{"drop 115 21 3", "sound Ablegen"}
                                          << NoStone << std::string("...3.....") << 14 << 6;
    QTest::newRow("s6 to an empty slot") << QList<int>{206} << 33 << QStringList{"drop 206 33 1", "sound Ablegen"}
                                         << NoStone << std::string("........1") << 15 << 5;
    QTest::newRow("track to an occupied slot")
        << QList<int>{115, 11, 114} << 11 << refused << 114 << std::string("3........") << 14 << 6;
    QTest::newRow("pool to the same pool")
        << QList<int>{115, 11, 11} << 12 << refused << 11 << std::string("3........") << 14 << 6;
    QTest::newRow("pool onto itself") << QList<int>{115, 11, 11} << 11 << refused << 11 << std::string("3........")
                                      << 14 << 6;
    QTest::newRow("pool to a pool with one stone")
        << QList<int>{115, 11, 114, 23, 11} << 22 << refused << 11 << std::string("3....3...") << 13 << 6;
    QTest::newRow("pool to an empty pool")
        << QList<int>{115, 11, 11} << 32 << QStringList{"drop 11 32 3", "sound Ablegen"} << NoStone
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
    // Every drop attempt sets the button anew.
    rig.state().FlushButtonShown = true;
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
    QVERIFY(!s.FlushButtonShown);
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
        rig.blinkTick();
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
    QCOMPARE(rig.log.only({"drop", "solved", "sound"}),
             (std::vector<std::string>{"sound Aufnehmen", "drop 113 13 3", "sound Ablegen", "solved 1 3"}));
    QCOMPARE(rig.game.solvedCount(), 1);
}

void EngineMovesTest::lostRoundByDrop()
{
    GameRig rig;
    startGame(rig, MixedShortDeal, LevelHard);
    clicks(rig, {115, 11, 114, 12, 113});
    rig.clearRecords();
    fakes::scriptDeal(rig.random, SortedDeal);

    rig.state().FlushButtonShown = true;
    rig.poolSlot(13);  // 6, 6, 5: a full pool without a triple

    // The loss, its message, and only then the next deal.
    QCOMPARE(rig.log.only({"drop", "sound", "ok", "dealt"}),
             (std::vector<std::string>{"drop 113 13 5", "sound Ablegen", "sound Verloren",
                                       "ok Information Leider haben Sie diese Runde verloren. Aber Sie haben "
                                       "noch 4 Versuche.",
                                       "dealt"}));
    QVERIFY(!rig.state().FlushButtonShown);  // hidden by the deal
    QCOMPARE(rig.game.solvedCount(), 0);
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
        rig.blinkTick();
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
    QCOMPARE(rig.log.entries, (std::vector<std::string>{"put back " + std::to_string(before.back()), "sound Undo"}));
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
            rig.blinkTick();
        QCOMPARE(rig.view.isVisible(element), visible[t]);
    }
    auto othersAfter = rig.view.elements;
    othersAfter[element] = othersBefore.at(element);
    QVERIFY(othersAfter == othersBefore);
}

void EngineMovesTest::blinkWithNothingHeld()
{
    GameRig rig;
    rig.game.initialValues();
    rig.draw();
    const auto before = rig.view.elements;
    rig.blinkTick();
    QVERIFY(rig.view.elements == before);
    // A stone held and dropped again leaves no element to the blink.
    startGame(rig, SortedDeal);
    clicks(rig, {115, 21});
    const auto dropped = rig.view.elements;
    rig.blinkTick();
    rig.blinkTick();
    QVERIFY(rig.view.elements == dropped);
}

void EngineMovesTest::switchAppearsAndFlushes()
{
    GameRig rig;
    startGame(rig, MixedShortDeal);
    // s6..s1 hold 6, 5, 4, 3, 2, 1: two full pools, no triple, not lost on easy.
    clicks(rig, {206, 11, 205, 12, 204, 13, 203, 21, 202, 22});
    QVERIFY(!rig.state().FlushButtonShown);
    clicks(rig, {201, 23});
    QVERIFY(rig.state().FlushButtonShown);
    QCOMPARE(rig.state().ShortTrackTop, 0);

    // Picks, cancels and track clicks leave the button alone, and so does a
    // drop attempt over the empty short track.
    rig.clearRecords();
    rig.trackStone(115);
    QVERIFY(rig.state().FlushButtonShown);
    rig.trackStone(114);
    rig.boardPress(MouseButton::Right);
    QVERIFY(rig.state().FlushButtonShown);
    clicks(rig, {115, 31});  // b15 holds colour 6
    QVERIFY(rig.state().FlushButtonShown);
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
    QCOMPARE(rig.log.only({"sound", "flushed", "dealt"}),
             (std::vector<std::string>{"sound Flush", "flushed 11 201 6", "flushed 12 202 5", "flushed 22 203 2",
                                       "flushed 31 204 6", "flushed 13 205 4", "flushed 21 206 3"}));
    QVERIFY(!rig.state().FlushButtonShown);

    // The refilled short track plays on: s6 is its top again.
    rig.clearRecords();
    rig.trackStone(206);
    QCOMPARE(rig.state().Held, 206);
}

void EngineMovesTest::flushRefused_data()
{
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("button");  // -1: as play left it; 0 hidden, 1 shown
    // Short track of MixedShortDeal into the pools, one stone fewer or with a
    // stone held.
    QTest::newRow("five stones") << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22} << -1;
    QTest::newRow("six stones, pool stone held")
        << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23, 23} << -1;
    QTest::newRow("six stones, track stone held")
        << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23, 115} << -1;
    // A caller that does not look at the board: a hidden button takes no
    // press, and stones on the short track would be overwritten.
    QTest::newRow("six stones, button hidden") << QList<int>{206, 11, 205, 12, 204, 13, 203, 21, 202, 22, 201, 23} << 0;
    QTest::newRow("six stones, three on the short track")
        << QList<int>{206, 11, 205, 12, 204, 13, 115, 21, 114, 22, 113, 23} << 1;
}

void EngineMovesTest::flushRefused()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, button);
    GameRig rig;
    startGame(rig, MixedShortDeal);
    clickAll(rig, moves);
    if (button >= 0)
        rig.state().FlushButtonShown = button == 1;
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
    QVERIFY(rig.state().FlushButtonShown);
    QCOMPARE(rig.game.stonesInPools(), 9);

    // Stones and slots are dead, but the button still flushes.
    rig.clearRecords();
    const GameState ended = rig.state();
    rig.trackStone(112);
    rig.poolSlot(11);
    QVERIFY(rig.log.entries.empty());
    QVERIFY(rig.state() == ended);
    rig.clearRecords();
    rig.random.script({0, 0, 0, 1, 0, 2, 1, 0, 1, 1, 1, 2});
    rig.flush();
    QCOMPARE(rig.sounds.played, std::vector<std::string>{"Flush"});
    QCOMPARE(poolPattern(rig.state()), std::string("......665"));
    QVERIFY(!rig.state().FlushButtonShown);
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
    QVERIFY(rig.log.entries.empty());
    QVERIFY(rig.state() == before);
}

QTEST_APPLESS_MAIN(EngineMovesTest)
#include "tst_engine_moves.moc"
