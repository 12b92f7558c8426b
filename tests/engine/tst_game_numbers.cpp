// Numbered games: the number spaces, the day's numbers, what a player may
// type, and how a chosen, daily or practice game starts and ends.
#include "engine/Game.h"
#include "engine/GameNumbers.h"
#include "fakes/Fakes.h"

#include <QTest>

using namespace tiraluk;

namespace {

// A game on the game's own random source.
struct NumberRig {
    // Members are initialised in the order they are declared, so the fakes and the random source
    // must stand before game, which is constructed from them.
    fakes::FakeSounds sounds;
    fakes::FakeHighscore highscore;
    // A fixed seed makes the drawn game numbers the same in every run.
    StreamRandom random{7};
    Game game{sounds, highscore, random};
    NumberRig() { game.initialValues(); }

    // Skips items[0], because the stones of a deal are counted from 1.
    std::vector<SymbolId> deal() const { return {game.state.Deal.items.begin() + 1, game.state.Deal.items.end()}; }
    // Loses every life: each lost round's message read, then the game's.
    void loseAllLives()
    {
        // Both conditions are needed. A game whose score is offered to the table is still Running
        // while it waits for the name, so there the loop ends on Lives; the other kinds stop
        // Running.
        while (game.state.Running && game.state.Lives > 0) {
            game.loseRound();
            game.acknowledge();
        }
    }
};

}  // namespace

// Tests the number and date functions on their own first, then games begun with startGame(). A
// GameStart gives the kind, the number, the date key and the replay flag. With no game running it
// takes effect at once; otherwise it waits until answer() accepts or drops it, so tests that start
// a second game must answer before they look at the result.
class TestGameNumbers : public QObject {
    Q_OBJECT
private slots:
    void dailyNumbers_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("day");
        QTest::newRow("first day") << "1970-01-01" << qint64(0);
        QTest::newRow("leap day") << "2000-02-29" << qint64(11016);
        QTest::newRow("a December day") << "2026-12-15" << qint64(20802);
        QTest::newRow("the day after") << "2026-12-16" << qint64(20803);
        QTest::newRow("last day") << "9999-12-31" << qint64(2932896);
    }
    void dailyNumbers()
    {
        QFETCH(QString, date);
        QFETCH(qint64, day);
        const auto parsed = ParseDate(date.toStdString());
        QVERIFY(parsed);
        QCOMPARE(DaysSinceEpoch(*parsed), day);
        QCOMPARE(FormatDate(*parsed), date.toStdString());
        // The day count is added to DailySpace, so 1970-01-01 gets DailySpace itself and each
        // later day the next number.
        QCOMPARE(DailyGameNumber(*parsed), std::optional<std::uint64_t>(DailySpace + std::uint64_t(day)));
        QCOMPARE(DateOfKey(DateKey(*parsed)), parsed);
    }

    void refusedDates_data()
    {
        QTest::addColumn<QString>("text");
        // The calendar is checked as well as the form: 1900 is divisible by 100 but not by 400, so
        // it has no 29 February. Months and days need two digits, and spaces around a date are
        // refused, unlike those around a game number.
        for (const char* t : {"2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-05",
                              " 2026-01-05", "2026-01-05 ", "20260105", "2026/01/05", "", "abcd-ef-gh"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void refusedDates()
    {
        QFETCH(QString, text);
        QVERIFY(!ParseDate(text.toStdString()));
    }

    // This date is day -1, which would give DailySpace - 1, a number outside the daily space, so
    // there is no result.
    void noDailyBeforeTheFirstDay() { QVERIFY(!DailyGameNumber(Date{1969, 12, 31})); }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // Zero can stand for refusal because it is not a valid game number itself.
        QTest::addColumn<qint64>("number");  // 0: refused
        QTest::newRow("smallest") << "1" << qint64(1);
        QTest::newRow("largest") << "999999" << qint64(999999);
        QTest::newRow("spaces around") << "  123456 " << qint64(123456);
        // The limit applies to the value, not to the length: seven digits are accepted here
        // because they make 42.
        QTest::newRow("leading zeros") << "0000042" << qint64(42);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("one too many") << "1000000" << qint64(0);
        // Too large for 64 bits, so it must be refused and not wrapped round into some smaller
        // number.
        QTest::newRow("huge") << "99999999999999999999" << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(0);
        QTest::newRow("plus sign") << "+5" << qint64(0);
        QTest::newRow("letters") << "12a" << qint64(0);
        QTest::newRow("inner space") << "12 34" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("exponent") << "1e5" << qint64(0);
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        const auto parsed = ParseGameNumber(text.toStdString());
        if (number == 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<std::uint64_t>(std::uint64_t(number)));
    }

    // No way of starting a game reaches another's numbers.
    void spacesDoNotOverlap()
    {
        QVERIFY(DailySpace > MaxGameNumber);
        // The spaces lie in the order typed, daily, practice. The last date that can be written
        // with a four-digit year gives the largest daily number, DailySpace + 2932896, and even
        // that stays below the first practice number.
        QVERIFY(*DailyGameNumber(Date{9999, 12, 31}) < PracticeGameNumber(1));
        QVERIFY(PracticeGameNumber(MaxGameNumber) > PracticeGameNumber(1));
    }

    // A chosen number deals the game a plain game of that number deals.
    void chosenGameIsItsNumber()
    {
        NumberRig plain;
        // Sets by hand what a start would set. The number and the puzzle index must be in place
        // before deal(), which picks its random stream by them.
        plain.game.state.Running = true;
        plain.game.state.GameNumber = 123456;
        plain.game.state.PuzzleIndex = 0;
        plain.game.deal();

        NumberRig chosen;
        chosen.game.startGame({GameKind::Chosen, 123456, 0, false});
        QCOMPARE(chosen.game.state.Kind, GameKind::Chosen);
        QCOMPARE(chosen.game.state.GameNumber, std::uint64_t(123456));
        QCOMPARE(chosen.deal(), plain.deal());
        QCOMPARE(chosen.game.state.Lives, 5);
        QCOMPARE(chosen.game.state.Points, 0);
    }

    void dailyGameIsPlayedOnMedium()
    {
        NumberRig rig;
        QCOMPARE(rig.game.state.Difficulty, LevelEasy);
        const Date day{2026, 12, 15};
        // The rig is on easy before the start, so medium can only come from the daily game itself.
        rig.game.startGame({GameKind::Daily, *DailyGameNumber(day), DateKey(day), true});
        QCOMPARE(rig.game.state.Difficulty, LevelMedium);
        QCOMPARE(rig.game.state.DailyDate, DateKey(day));
        QVERIFY(rig.game.state.Replay);
        QCOMPARE(rig.game.state.GameNumber, DailySpace + 20802);
    }

    // A running game asks first, as "Neu" does; No keeps it as it was.
    void runningGameAsksFirst()
    {
        NumberRig rig;
        rig.game.newGame();
        // Copied before the request, so a No must also clear the pending step and the pending
        // start for the states to be equal.
        const GameState before = rig.game.state;
        rig.game.startGame({GameKind::Chosen, 99, 0, false});
        QCOMPARE(rig.game.state.Pending, PendingStep::ConfirmNewGame);
        rig.game.answer(false);
        QCOMPARE(rig.game.state, before);
        rig.game.startGame({GameKind::Chosen, 99, 0, false});
        rig.game.answer(true);
        QCOMPARE(rig.game.state.Kind, GameKind::Chosen);
        QCOMPARE(rig.game.state.GameNumber, std::uint64_t(99));
        // The stored request has to be used up by the Yes, or it could leak into the next new
        // game.
        QCOMPARE(rig.game.state.PendingStart, GameStart{});
        // "Neu" afterwards is a plain game again, with a drawn number.
        rig.game.newGame();
        rig.game.answer(true);
        QCOMPARE(rig.game.state.Kind, GameKind::Plain);
        QVERIFY(rig.game.state.GameNumber >= 1 && rig.game.state.GameNumber <= MaxGameNumber);
    }

    // A practice game started without a number draws one of its own space,
    // however many it starts, and another level keeps it practice.
    void practiceDrawsFromItsSpace()
    {
        NumberRig rig;
        for (int n = 0; n < 20; ++n) {
            // Number 0 asks the game to draw one. The first start goes straight through, while the
            // later ones find a game running and need the answer below.
            rig.game.startGame({GameKind::Practice, 0, 0, false});
            if (rig.game.state.Pending == PendingStep::ConfirmNewGame)
                rig.game.answer(true);
            QCOMPARE(rig.game.state.Kind, GameKind::Practice);
            QVERIFY(rig.game.state.GameNumber >= PracticeGameNumber(1));
            QVERIFY(rig.game.state.GameNumber <= PracticeGameNumber(MaxGameNumber));
        }
        // Another level restarts it as practice.
        const std::uint64_t before = rig.game.state.GameNumber;
        // Choosing a level in a running game also asks first. The Yes keeps the kind but draws a
        // new number, so the last check expects a different one.
        rig.game.chooseLevel(LevelHard);
        rig.game.answer(true);
        QCOMPARE(rig.game.state.Difficulty, LevelHard);
        QCOMPARE(rig.game.state.Kind, GameKind::Practice);
        QVERIFY(rig.game.state.GameNumber >= PracticeGameNumber(1));
        QVERIFY(rig.game.state.GameNumber != before);
    }

    // Only a plain game's score is offered to the highscore table.
    void onlyPlainGamesEnterTheTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("plain") << int(GameKind::Plain) << true;
        QTest::newRow("chosen") << int(GameKind::Chosen) << false;
        QTest::newRow("daily") << int(GameKind::Daily) << false;
        QTest::newRow("practice") << int(GameKind::Practice) << false;
    }
    void onlyPlainGamesEnterTheTable()
    {
        QFETCH(int, kind);
        QFETCH(bool, offered);
        NumberRig rig;
        // Makes the score good enough for the table, so that the kind of game alone decides
        // whether it is offered.
        rig.highscore.qualify = true;
        const auto k = static_cast<GameKind>(kind);
        rig.game.startGame({k, k == GameKind::Plain ? 0 : std::uint64_t(5), 0, false});
        // Set after the start, which resets the points to 0.
        rig.game.state.Points = 500;
        rig.loseAllLives();
        QCOMPARE(!rig.highscore.calls.empty(), offered);
        QCOMPARE(rig.game.state.Pending, offered ? PendingStep::HighscoreName : PendingStep::None);
        // A plain game goes on running until the name is entered, while the others have already
        // ended with nothing pending.
        QCOMPARE(rig.game.state.Running, offered);
    }
};

QTEST_GUILESS_MAIN(TestGameNumbers)
#include "tst_game_numbers.moc"
