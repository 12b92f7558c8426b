// The keep session both front ends use: the day's game and its replay
// rule, and which kept parts differ from what the store holds.
#include "keep/KeepSession.h"

#include <QTest>

#include <functional>
#include <vector>

using namespace tiraluk;
using namespace tiraluk::keep;

// Drives a KeepSession in memory, with no folder behind it, and compares its answers with tables
// of expected values. The daily table primes a session with days read from stored results and days
// played since, then asks which start it offers for a date. The changes table runs one step on a
// session whose parts have all been taken, and compares the bit mask of parts that now differ. The
// last test follows a game from being read, through begin, to its end. Steps and date lists travel
// as test data columns, hence the metatype declarations.
Q_DECLARE_METATYPE(tiraluk::Date)
Q_DECLARE_METATYPE(std::vector<tiraluk::Date>)
Q_DECLARE_METATYPE(tiraluk::keep::DailyOutcome)
Q_DECLARE_METATYPE(std::function<void(tiraluk::keep::KeepSession&, tiraluk::GameState&)>)

namespace {

using Step = std::function<void(KeepSession&, GameState&)>;

// Passed to dailyGame as an argument, so the expected outcomes do not depend on the clock of the
// machine running the tests.
constexpr Date Today{2027, 1, 3};
constexpr Date Yesterday{2027, 1, 2};

// A day's game as the board model runs it.
GameState dailyRunning(Date day, bool replay)
{
    GameState s;
    s.Running = true;
    s.Kind = GameKind::Daily;
    s.DailyDate = DateKey(day);
    // The session goes by this flag when the state reaches commandDone: with false the day counts
    // as started, with true it stays unused.
    s.Replay = replay;
    s.Difficulty = LevelMedium;
    return s;
}

// The level matters to the rows of changes_data: a puzzle solved at LevelEasy also alters the kept
// game, while a round lost at LevelHard alters the statistics alone.
GameState running()
{
    GameState s;
    s.Running = true;
    s.Difficulty = LevelEasy;
    s.Points = 120;
    return s;
}

// Takes every part the session finds changed, as a front end writes them.
void writeChanges(KeepSession& session, const GameState& state)
{
    // The mask is asked for afresh for each part, and taking a part clears its bit, so one pass is
    // enough to bring changes() to zero.
    for (const KeptPart part : KeptParts)
        if (session.changes(state) & PartBit(part))
            session.take(part, state);
}

}  // namespace

class TestKeepSession : public QObject {
    Q_OBJECT
private slots:
    // The replay column counts only in rows whose outcome is Start; in the Future and NoGame rows
    // its false is a filler that is never compared.
    void dailyGame_data()
    {
        QTest::addColumn<Date>("day");
        QTest::addColumn<bool>("keeping");
        QTest::addColumn<std::vector<Date>>("startedBefore");
        // Days whose game ran in this session before the question, as
        // first starts (false) or replays (true) by the game's own flag.
        QTest::addColumn<std::vector<Date>>("playedFirst");
        QTest::addColumn<std::vector<Date>>("playedAsReplay");
        QTest::addColumn<DailyOutcome>("outcome");
        QTest::addColumn<bool>("replay");

        const std::vector<Date> none;
        QTest::newRow("today, first start") << Today << true << none << none << none << DailyOutcome::Start << false;
        QTest::newRow("today, started on an earlier visit")
            << Today << true << std::vector{Today} << none << none << DailyOutcome::Start << true;
        QTest::newRow("today, started earlier in this session")
            << Today << true << none << std::vector{Today} << none << DailyOutcome::Start << true;
        QTest::newRow("a replay played uses up no day")
            << Today << true << none << none << std::vector{Today} << DailyOutcome::Start << false;
        QTest::newRow("another day started leaves today's first")
            << Today << true << std::vector{Yesterday} << std::vector{Yesterday} << none << DailyOutcome::Start
            << false;
        QTest::newRow("an earlier day, first start")
            << Yesterday << true << none << none << none << DailyOutcome::Start << false;
        QTest::newRow("an earlier day started before")
            << Yesterday << true << std::vector{Yesterday} << none << none << DailyOutcome::Start << true;
        QTest::newRow("keeping nothing: always a replay")
            << Today << false << none << none << none << DailyOutcome::Start << true;
        QTest::newRow("keeping nothing: a first start played counts for nothing")
            << Yesterday << false << none << std::vector{Today} << none << DailyOutcome::Start << true;
        QTest::newRow("a day after today")
            << Date{2027, 1, 4} << true << none << none << none << DailyOutcome::Future << false;
        // Keeping is off here, yet the outcome is Future and not a replay: the date limits hold
        // whether or not the session keeps.
        QTest::newRow("next year") << Date{2028, 1, 1} << false << none << none << none << DailyOutcome::Future
                                   << false;
        // This row and the next sit on either side of the lower limit: 31 December 1969 has no
        // game, 1 January 1970 has one.
        QTest::newRow("before the first day's game")
            << Date{1969, 12, 31} << true << none << none << none << DailyOutcome::NoGame << false;
        QTest::newRow("the first day's game")
            << Date{1970, 1, 1} << true << none << none << none << DailyOutcome::Start << false;
    }

    void dailyGame()
    {
        QFETCH(Date, day);
        QFETCH(bool, keeping);
        QFETCH(std::vector<Date>, startedBefore);
        QFETCH(std::vector<Date>, playedFirst);
        QFETCH(std::vector<Date>, playedAsReplay);
        QFETCH(DailyOutcome, outcome);
        QFETCH(bool, replay);

        KeepSession session;
        GameResults read;
        for (const Date d : startedBefore)
            read.markDailyStarted(DateKey(d));
        session.resultsRead(read);
        if (keeping)
            session.begin();
        for (const Date d : playedFirst)
            session.commandDone(dailyRunning(d, false), {});
        for (const Date d : playedAsReplay)
            session.commandDone(dailyRunning(d, true), {});

        const DailyChoice choice = session.dailyGame(day, Today);
        QCOMPARE(choice.outcome, outcome);
        // Leaving here also protects the comparison below, which dereferences DailyGameNumber(day)
        // and so needs a day that has a game.
        if (outcome != DailyOutcome::Start)
            return;
        QCOMPARE(choice.start, (GameStart{GameKind::Daily, *DailyGameNumber(day), DateKey(day), replay}));
    }

    void changes_data()
    {
        QTest::addColumn<Step>("before");  // what happened since the store took everything
        QTest::addColumn<bool>("runningAfter");
        QTest::addColumn<unsigned>("changed");

        const unsigned game = PartBit(KeptPart::Game);
        const unsigned statistics = PartBit(KeptPart::Statistics);
        const unsigned results = PartBit(KeptPart::Results);
        QTest::newRow("nothing happened") << Step([](KeepSession&, GameState&) {}) << true << 0u;
        QTest::newRow("a move") << Step([](KeepSession&, GameState& s) { s.Points += 10; }) << true << game;
        // The step does nothing; the false in runningAfter makes changes() clear Running
        // afterwards, so the store's running game is out of date.
        QTest::newRow("the game ended") << Step([](KeepSession&, GameState&) {}) << false << game;
        // Play time by itself marks nothing as changed, so a ticking clock causes no writes.
        QTest::newRow("time played alone")
            << Step([](KeepSession& k, GameState&) { k.tally.addPlayTime(LevelEasy, 60000); }) << true << 0u;
        QTest::newRow("a puzzle solved: the game's run and the count")
            << Step([](KeepSession& k, GameState&) { k.tally.puzzleSolved(LevelEasy); }) << true << (game | statistics);
        QTest::newRow("a round lost at another level")
            << Step([](KeepSession& k, GameState&) { k.tally.roundLost(LevelHard); }) << true << statistics;
        QTest::newRow("a day's first start") << Step([](KeepSession& k, GameState& s) {
            s = dailyRunning(Today, false);
            k.commandDone(s, {});
        }) << true << (game | results);
        // Replacing the state changes the game, but a replay marks no day as started, so the
        // results bit stays clear, unlike in the row above.
        QTest::newRow("a day's replay") << Step([](KeepSession& k, GameState& s) {
            s = dailyRunning(Today, true);
            k.commandDone(s, {});
        }) << true << game;
        const unsigned review = PartBit(KeptPart::Review);
        QTest::newRow("a puzzle finished: its record") << Step([](KeepSession& k, GameState& s) {
            PuzzleRecord record;
            record.end = PuzzleEnd::GivenUp;
            k.commandDone(s, record);
        }) << true << review;
        // The first record is taken in the middle of the step, so the second, equal one is
        // compared with what the store already holds and leaves no bit set.
        QTest::newRow("the same record again") << Step([](KeepSession& k, GameState& s) {
            k.commandDone(s, PuzzleRecord{});
            k.take(KeptPart::Review, s);
            k.commandDone(s, PuzzleRecord{});
        }) << true << 0u;
    }

    void changes()
    {
        QFETCH(Step, before);
        QFETCH(bool, runningAfter);
        QFETCH(unsigned, changed);

        KeepSession session;
        GameState state = running();
        session.begin();
        // A session that has just begun may have parts the store lacks; taking them first ensures
        // that the mask checked later comes from the step alone.
        writeChanges(session, state);
        QCOMPARE(session.changes(state), 0u);

        before(session, state);
        // Set after the step, because a step may replace the whole state, as the daily rows do.
        state.Running = runningAfter;
        QCOMPARE(session.changes(state), changed);
        writeChanges(session, state);
        QCOMPARE(session.changes(state), 0u);
    }

    // Nothing is written before the session keeps, nor the game a store
    // already holds; a game no longer running is taken as no bytes.
    void whatTheStoreHolds()
    {
        KeepSession session;
        const GameState state = running();
        // Leaves a counted puzzle pending, so the zero that follows shows that changes() stays
        // silent until begin().
        session.tally.puzzleSolved(LevelEasy);
        QCOMPARE(session.changes(state), 0u);

        // The run read with the game, 4, replaces the one the solved puzzle had started.
        session.gameRead(KeptGame{AsKept(state), 4, {}});
        QCOMPARE(session.tally.currentRun, 4u);
        // Handing the session's own counts back as if read from the store makes the two agree;
        // otherwise the puzzle solved above would show up as changed statistics after begin().
        Statistics counted = session.tally.statistics;
        session.statisticsRead(counted);
        session.begin();
        QCOMPARE(session.changes(state), 0u);

        // A part can be taken even when it is not reported as changed; the bytes carry the run of
        // 4 from the tally along with the state.
        QCOMPARE(session.take(KeptPart::Game, state), EncodeKeptGame(KeptGame{AsKept(state), 4, {}}));

        // Running is the only difference from the stored game. The empty bytes that result make
        // KeepFolder::write remove the file, and once taken they count as held, so the mask
        // returns to zero.
        GameState ended = state;
        ended.Running = false;
        QCOMPARE(session.changes(ended), PartBit(KeptPart::Game));
        QVERIFY(session.take(KeptPart::Game, ended).empty());
        QCOMPARE(session.changes(ended), 0u);
    }
};

QTEST_APPLESS_MAIN(TestKeepSession)
#include "tst_keepsession.moc"
