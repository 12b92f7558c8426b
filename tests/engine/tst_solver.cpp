// The solver on small positions whose chances are known by hand or by
// enumerating the flush through the game's own rules, its hints, and its
// guards (positions the rules cannot reach, cancelling).
#include "EngineTestSupport.h"

#include "engine/Solver.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace tiraluk;
using namespace tiraluk::testing;

namespace {

// Tracks as digits from place 1 up to the top; pools as fillPools takes
// them (nine characters, '.' empty). The flush button shows over an empty
// short track, as in play.
Position makePosition(const std::string& longTrack, const std::string& shortTrack, const std::string& pools,
                      int difficulty)
{
    Position p;
    for (int n = 1; n <= LongTrackLength; ++n)
        p.longTrack[n] = n <= int(longTrack.size()) ? SymbolId(longTrack[std::size_t(n - 1)] - '0') : NoStone;
    for (int n = 1; n <= ShortTrackLength; ++n)
        p.shortTrack[n] = n <= int(shortTrack.size()) ? SymbolId(shortTrack[std::size_t(n - 1)] - '0') : NoStone;
    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            const char c = pools.at(std::size_t(3 * (i - 1) + (j - 1)));
            p.pools[i][j] = c == '.' ? NoStone : SymbolId(c - '0');
        }
    }
    p.longTrackTop = int(longTrack.size());
    p.shortTrackTop = int(shortTrack.size());
    p.difficulty = difficulty;
    p.switchVisible = shortTrack.empty();
    return p;
}

// The game at `p`, nothing held, the flush button as in `p`.
void setUp(GameRig& rig, const Position& p)
{
    rig.game.initialValues();
    GameState& s = rig.state();
    s.Running = true;
    s.Difficulty = p.difficulty;
    s.LongTrack = p.longTrack;
    s.ShortTrack = p.shortTrack;
    s.Pools = p.pools;
    s.LongTrackTop = p.longTrackTop;
    s.ShortTrackTop = p.shortTrackTop;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        s.ColourSolved[k] = true;
    auto onBoard = [&](SymbolId c) {
        if (c != NoStone)
            s.ColourSolved[c] = false;
    };
    for (int n = 1; n <= LongTrackLength; ++n)
        onBoard(s.LongTrack[n]);
    for (int n = 1; n <= ShortTrackLength; ++n)
        onBoard(s.ShortTrack[n]);
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            onBoard(s.Pools[i][j]);
    rig.state().FlushButtonShown = p.switchVisible;
    rig.clearRecords();
}

// Pools 12 | 34 | 12 on the hard level with 1 2 3 3 4 4 on the long track:
// the long top fills a pool without a triple and no pool is empty, so the
// flush is the only way on. After it the player can always drop the six
// back and flush again, so the chance is 1 although single orders lose.
const Position FlushOnly = makePosition("123344", "", "12.34.12.", LevelHard);
// One outcome of its flush: the six pool stones on the short track.
const Position AfterFlush = makePosition("123344", "121234", ".........", LevelHard);

}  // namespace

Q_DECLARE_METATYPE(tiraluk::Position)
Q_DECLARE_METATYPE(tiraluk::HintKind)

class SolverTest : public QObject {
    Q_OBJECT

private slots:
    void handSolvedChance_data();
    void handSolvedChance();
    void flushChanceMatchesTheRulesFlush_data();
    void flushChanceMatchesTheRulesFlush();
    void hint_data();
    void hint();
    void followingHintsEndsEveryPlayout();
    void solveOrderDoesNotMatter_data();
    void solveOrderDoesNotMatter();
    void solvedOnAWorkerThreadReadFromTwo();
    void unplayablePositionsAreRefused_data();
    void unplayablePositionsAreRefused();
    void cancelledSolveResumes();
};

void SolverTest::handSolvedChance_data()
{
    QTest::addColumn<Position>("position");
    QTest::addColumn<double>("expected");

    // The last colour: two in a pool, the third on the long track.
    QTest::newRow("one drop from clearing") << makePosition("1", "", "11.......", LevelHard) << 1.0;
    // Pools of two on the hard level, a 7 on top of both tracks: any drop
    // fills a pool without a triple, and no pool is free for a pool move.
    QTest::newRow("every move loses") << makePosition("1122334455667", "77", "12.34.56.", LevelHard) << 0.0;
    // Three stones of one colour in three pools: a pool stone goes only
    // into an empty pool, so they never meet; five stones cannot flush.
    QTest::newRow("stuck apart") << makePosition("", "", "1..1..1..", LevelEasy) << 0.0;
    QTest::newRow("stuck after a split") << makePosition("", "", "11.1.....", LevelEasy) << 0.0;
    // Two pools of 1 and 2 on the easy level, and the third 1 and 2 on the
    // short track: whatever the order, each goes into its own pool.
    QTest::newRow("two triples to finish") << makePosition("", "12", "11.22....", LevelEasy) << 1.0;
}

void SolverTest::handSolvedChance()
{
    QFETCH(Position, position);
    QFETCH(double, expected);
    Solver solver;
    QCOMPARE(solver.solve(position), Solver::Outcome::Solved);
    const auto bounds = solver.chance(position);
    QVERIFY(bounds.has_value());
    QVERIFY2(bounds->lower <= expected + 1e-9 && expected - 1e-9 <= bounds->upper,
             qPrintable(QStringLiteral("%1 .. %2").arg(bounds->lower, 0, 'g', 12).arg(bounds->upper, 0, 'g', 12)));
    QVERIFY(bounds->upper - bounds->lower <= 1e-6);
}

// The chance of a position whose only way on is a flush must be the
// average, over every order in which the rules' flush can draw six of the
// pool slots (all equally likely), of the chances after it. With more than
// six stones, different sets of slots leave the same pools and take the same
// colours; each such outcome must weigh as often as the rules draw it.
void SolverTest::flushChanceMatchesTheRulesFlush_data()
{
    QTest::addColumn<Position>("position");
    QTest::addColumn<int>("orders");
    QTest::addColumn<double>("lowest");  // the range the chance lies in
    QTest::addColumn<double>("highest");
    QTest::newRow("six stones, chance 1") << FlushOnly << 720 << 1.0 << 1.0;
    // Two full pools and 1 3 in the third on the easy level, a 3 on the long
    // track: dropping it fills the third pool without a triple and loses,
    // so the flush is the only move. Its 20160 orders come from 28 sets of
    // slots, several of which leave the same pools and take the same
    // colours; the chance is 1 only if their outcomes weigh in full.
    QTest::newRow("eight stones, sets alike") << makePosition("3", "", "11222313.", LevelEasy) << 20160 << 1.0 << 1.0;
}

void SolverTest::flushChanceMatchesTheRulesFlush()
{
    QFETCH(Position, position);
    QFETCH(int, orders);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    Solver solver;
    QCOMPARE(solver.solve(position), Solver::Outcome::Solved);
    const ChanceBounds before = *solver.chance(position);

    std::vector<int> occupied;  // occupied slots as (pool - 1) * 3 + (slot - 1)
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            if (position.pools[i][j] != NoStone)
                occupied.push_back(3 * (i - 1) + (j - 1));
    // Every ordered choice of six slots: the first six of each permutation,
    // once per order of the slots left over.
    std::sort(occupied.begin(), occupied.end());
    GameRig rig;
    rig.quiet();
    double sumLower = 0, sumUpper = 0;
    int drawn = 0;
    do {
        if (!std::is_sorted(occupied.begin() + ShortTrackLength, occupied.end()))
            continue;
        setUp(rig, position);
        for (int k = 0; k < ShortTrackLength; ++k)
            rig.random.script({occupied[std::size_t(k)] / 3, occupied[std::size_t(k)] % 3});
        rig.game.flushPressed();
        QVERIFY(rig.random.scripted.empty());
        const Position after = Position::fromState(rig.state());
        const auto c = solver.chance(after);
        QVERIFY2(c.has_value(), "every outcome of a flush is solved with the position before it");
        sumLower += c->lower;
        sumUpper += c->upper;
        ++drawn;
    } while (std::next_permutation(occupied.begin(), occupied.end()));
    QCOMPARE(drawn, orders);
    const double lower = sumLower / drawn;
    const double upper = sumUpper / drawn;
    QVERIFY2(before.lower >= lowest - 1e-6 && before.upper <= highest + 1e-6,
             qPrintable(QStringLiteral("chance %1").arg(before.lower, 0, 'g', 12)));
    QVERIFY2(std::abs(before.lower - lower) <= 1e-6 && std::abs(before.upper - upper) <= 1e-6,
             qPrintable(QStringLiteral("solver %1, rules %2").arg(before.lower, 0, 'g', 12).arg(lower, 0, 'g', 12)));
}

void SolverTest::hint_data()
{
    QTest::addColumn<Position>("position");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("heldFromPool");
    QTest::addColumn<HintKind>("kind");
    QTest::addColumn<int>("tag");

    const Position lastDrop = makePosition("1", "", "...11....", LevelEasy);
    // The last 1 goes into pool 2, slot 3; into an empty pool it would part
    // the 1s for ever.
    QTest::newRow("pick the winning stone") << lastDrop << int(NoStone) << false << HintKind::PickStone << 101;
    QTest::newRow("drop it into the right pool") << lastDrop << 101 << false << HintKind::ClickSlot << 23;
    QTest::newRow("a pool stone held for nothing goes back") << lastDrop << 21 << true << HintKind::PutBack << 0;
    // Pools are alike and so are slots: the same position with the pair in
    // another pool or other slots is one solved position, and the hint must
    // name the free slot of the pool that holds the pair on this board.
    QTest::newRow("pair in pool 1") << makePosition("1", "", "11.......", LevelEasy) << 101 << false
                                    << HintKind::ClickSlot << 13;
    QTest::newRow("pair in pool 3, slots 1 and 3")
        << makePosition("1", "", "......1.1", LevelEasy) << 101 << false << HintKind::ClickSlot << 32;
    QTest::newRow("pair in pool 2, slots 2 and 3")
        << makePosition("1", "", "....11...", LevelEasy) << 101 << false << HintKind::ClickSlot << 21;
    // The flush is the only way on: press it, or first put back what is held.
    QTest::newRow("flush") << FlushOnly << int(NoStone) << false << HintKind::Flush << 0;
    QTest::newRow("put back before the flush") << FlushOnly << 112 << false << HintKind::PutBack << 0;
    Position hidden = FlushOnly;
    hidden.switchVisible = false;
    // A refused drop attempt shows the button: a pool stone onto its own slot.
    QTest::newRow("button hidden: pick a pool stone") << hidden << int(NoStone) << false << HintKind::ClickSlot << 11;
    QTest::newRow("button hidden: its own slot") << hidden << 21 << true << HintKind::ClickSlot << 21;
    QTest::newRow("button hidden: a track stone onto a taken slot")
        << hidden << 106 << false << HintKind::ClickSlot << 11;
    // Every move loses: the hint still names one.
    QTest::newRow("at 0 % a move all the same") << makePosition("1122334455667", "77", "12.34.56.", LevelHard)
                                                << int(NoStone) << false << HintKind::PickStone << 113;
    QTest::newRow("stuck: nothing to do")
        << makePosition("", "", "1..1..1..", LevelEasy) << int(NoStone) << false << HintKind::None << 0;
}

void SolverTest::hint()
{
    QFETCH(Position, position);
    QFETCH(int, held);
    QFETCH(bool, heldFromPool);
    QFETCH(HintKind, kind);
    QFETCH(int, tag);
    Solver solver;
    QVERIFY(!solver.hint(position, held, heldFromPool).has_value());
    QCOMPARE(solver.solve(position), Solver::Outcome::Solved);
    const auto h = solver.hint(position, held, heldFromPool);
    QVERIFY(h.has_value());
    QCOMPARE(int(h->kind), int(kind));
    QCOMPARE(h->tag, tag);
}

// Hints followed click by click through the rules, with random flushes:
// every playout ends (cleared or lost) instead of circling, and the
// position after every click is one the solver has solved.
void SolverTest::followingHintsEndsEveryPlayout()
{
    Solver solver;
    QCOMPARE(solver.solve(FlushOnly), Solver::Outcome::Solved);
    int cleared = 0;
    for (int run = 0; run < 40; ++run) {
        GameRig rig;
        rig.quiet();
        setUp(rig, FlushOnly);
        rig.random.seed(std::uint32_t(run));
        rig.random.scripted.clear();
        const std::uint32_t puzzle = rig.state().PuzzleIndex;
        int clicks = 0;
        while (!rig.game.waiting() && rig.state().PuzzleIndex == puzzle) {
            QVERIFY2(++clicks < 500, "following the hints circles");
            const Position p = Position::fromState(rig.state());
            const auto h = solver.hint(p, rig.state().Held, rig.state().HeldFromPool);
            QVERIFY(h.has_value());
            switch (h->kind) {
            case HintKind::PickStone: rig.game.trackStoneClicked(h->tag); break;
            case HintKind::ClickSlot: rig.game.poolSlotClicked(h->tag); break;
            case HintKind::Flush: rig.game.flushPressed(); break;
            case HintKind::PutBack: rig.game.boardPressed(MouseButton::Right); break;
            case HintKind::None: QFAIL("a move is always left here");
            }
        }
        // A cleared puzzle deals the next one (its deal draws from the
        // seeded generator too); a lost round waits for its message.
        cleared += !rig.game.waiting();
    }
    QCOMPARE(cleared, 40);
}

// Cycles through flushes: a position after a flush, solved first, meets the
// flush that leads back to it while its own solve is still under way. Either
// order, and a solver that solved a position of the same layer before, must
// give every position the same bounds.
void SolverTest::solveOrderDoesNotMatter_data()
{
    QTest::addColumn<Position>("first");
    QTest::addColumn<Position>("second");
    // Whether play from the one reaches the other: then solving the other
    // as well adds no position.
    QTest::addColumn<bool>("firstReachesSecond");
    QTest::addColumn<bool>("secondReachesFirst");
    const Position deal = makePosition("123456712345671", "234567", ".........", LevelHard);
    const Position later = makePosition("123456712345", "2345", "67.67.1..", LevelHard);
    QTest::newRow("flush, then what it deals") << FlushOnly << AfterFlush << true << true;
    QTest::newRow("what a flush deals, then the flush") << AfterFlush << FlushOnly << true << true;
    QTest::newRow("deal, then a later position") << deal << later << true << false;
    QTest::newRow("a later position, then the deal") << later << deal << false << true;
}

void SolverTest::solveOrderDoesNotMatter()
{
    QFETCH(Position, first);
    QFETCH(Position, second);
    QFETCH(bool, firstReachesSecond);
    QFETCH(bool, secondReachesFirst);
    QVERIFY(IsPlayable(first) && IsPlayable(second));
    Solver both;
    QCOMPARE(both.solve(first), Solver::Outcome::Solved);
    QCOMPARE(both.solve(second), Solver::Outcome::Solved);
    for (int k = 0; k < 2; ++k) {
        const Position& p = k == 0 ? first : second;
        Solver alone;
        QCOMPARE(alone.solve(p), Solver::Outcome::Solved);
        const ChanceBounds a = *alone.chance(p);
        const ChanceBounds b = *both.chance(p);
        QVERIFY2(std::abs(a.lower - b.lower) <= 1e-6 && std::abs(a.upper - b.upper) <= 1e-6,
                 qPrintable(QStringLiteral("alone %1, after another %2").arg(a.lower).arg(b.lower)));
        QVERIFY(a.upper - a.lower <= 1e-6 && b.upper - b.lower <= 1e-6);
        // No position is solved twice on the way.
        if (k == 0 ? firstReachesSecond : secondReachesFirst)
            QCOMPARE(alone.stats().positions, both.stats().positions);
    }
}

// The practice game solves on a worker thread and its board reads the
// finished solver: reads are const and may come from several threads.
void SolverTest::solvedOnAWorkerThreadReadFromTwo()
{
    const Position deal = makePosition("123456712345671", "234567", ".........", LevelHard);
    Solver solver;
    std::atomic<bool> cancel{false};
    Solver::Outcome outcome = Solver::Outcome::Cancelled;
    std::thread worker([&] { outcome = solver.solve(deal, &cancel); });
    worker.join();
    QCOMPARE(outcome, Solver::Outcome::Solved);
    const Solver& finished = solver;
    std::optional<Hint> fromOther;
    std::thread reader([&] { fromOther = finished.hint(deal, NoStone, false); });
    const auto here = finished.hint(deal, NoStone, false);
    reader.join();
    QVERIFY(here.has_value() && fromOther.has_value());
    QCOMPARE(int(here->kind), int(fromOther->kind));
    QCOMPARE(here->tag, fromOther->tag);
    QCOMPARE(here->chance.lower, finished.chance(deal)->lower);
}

void SolverTest::unplayablePositionsAreRefused_data()
{
    QTest::addColumn<Position>("position");
    QTest::newRow("two stones of a colour") << makePosition("1", "", "1........", LevelEasy);
    QTest::newRow("a triple at rest") << makePosition("", "", "111......", LevelEasy);
    QTest::newRow("a full pool on the hard level") << makePosition("", "1", "123123.23", LevelHard);
    Position shownOverStones = makePosition("11", "1", ".........", LevelEasy);
    shownOverStones.switchVisible = true;
    QTest::newRow("flush button over stones") << shownOverStones;
    Position gap = makePosition("111", "", ".........", LevelEasy);
    gap.longTrack[2] = NoStone;
    QTest::newRow("a gap below the top") << gap;
}

void SolverTest::unplayablePositionsAreRefused()
{
    QFETCH(Position, position);
    QVERIFY(!IsPlayable(position));
    Solver solver;
    QCOMPARE(solver.solve(position), Solver::Outcome::NotPlayable);
    QVERIFY(!solver.chance(position).has_value());
}

// A cancelled solve keeps only what it finished; solving again gives the
// same chance as an uncancelled solve.
void SolverTest::cancelledSolveResumes()
{
    const Position deal = makePosition("123456712345671", "234567", ".........", LevelHard);
    std::atomic<bool> cancel{true};
    Solver solver;
    QCOMPARE(solver.solve(deal, &cancel), Solver::Outcome::Cancelled);
    QVERIFY(!solver.chance(deal).has_value());
    QCOMPARE(solver.solve(deal), Solver::Outcome::Solved);
    Solver fresh;
    QCOMPARE(fresh.solve(deal), Solver::Outcome::Solved);
    QCOMPARE(solver.chance(deal)->lower, fresh.chance(deal)->lower);
    QCOMPARE(solver.stats().positions, fresh.stats().positions);
}

QTEST_GUILESS_MAIN(SolverTest)
#include "tst_solver.moc"
