// Practice games in the board window: the chance in the title once the
// background solve is done, "Tipp" (H) and Space played for whole puzzles
// against what the solver predicts, the board going on while a solve runs,
// and a quit in the middle of a solve that does not hang. The real rules
// and their own random source; real key events on the offscreen platform.
#include "board/WindowTitle.h"
#include "desktop/BoardWindow.h"
#include "fakes/Fakes.h"
#include "platform/Look.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAction>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace tiraluk;

namespace {

const QRegularExpression KnownChance(QStringLiteral("^Tiraluk V[0-9.]+ - Übung - Chance (\\d+) %$"));

// The real rules' random source from one seed, the boxes answered OK (or
// Yes), the level chosen.
class Rig : public test::WindowRig<StreamRandom> {
public:
    Rig(int level, std::uint64_t seed)
        : WindowRig(
              {.answer = test::byClicking({QStringLiteral("okButton"), QStringLiteral("yesButton")}), .level = level},
              StreamRandom(seed))
    {}

    QString title() const { return form->windowTitle(); }

    // The chance of the position in play, once the title shows it.
    std::optional<int> chanceShown(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const auto match = KnownChance.match(title());
            if (match.hasMatch())
                return match.captured(1).toInt();
            QTest::qWait(5);
        }
        return std::nullopt;
    }
};

}  // namespace

class TestPractice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void practiceItemStartsAPracticeGame()
    {
        Rig rig(LevelHard, 3);
        QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
        QVERIFY(!rig.form->hintAction->isEnabled());
        rig.form->practiceAction->trigger();
        QCOMPARE(rig.state().Kind, GameKind::Practice);
        QVERIFY(rig.state().GameNumber > PracticeSpace);
        QVERIFY(rig.form->hintAction->isEnabled());
        QVERIFY2(rig.chanceShown(20000), qPrintable(rig.title()));
        // After a move the chance is that of the new position, still known.
        rig.key(Qt::Key_H);
        QVERIFY(rig.form->model().keyRingShown());
        rig.key(Qt::Key_Space);
        QVERIFY(rig.state().Held != NoStone);
        QVERIFY2(KnownChance.match(rig.title()).hasMatch(), qPrintable(rig.title()));
    }

    // Following nothing but the hints clears the puzzles the solver gives
    // a chance, as often as it says: puzzles of chance 100 % are all
    // cleared, those of 0 % all lost, and the count over all of them stays
    // within a few standard deviations of the sum of the chances.
    void hintsClearPuzzlesAtThePredictedRate()
    {
        Rig rig(LevelHard, 20);
        QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
        rig.form->practiceAction->trigger();
        double expected = 0;
        double variance = 0;
        int cleared = 0;
        int puzzles = 0;
        while (puzzles < 8) {
            if (!rig.state().Running)
                rig.form->practiceAction->trigger();
            const std::uint64_t game = rig.state().GameNumber;
            const std::uint32_t puzzle = rig.state().PuzzleIndex;
            const std::uint32_t solvedBefore = rig.state().PuzzlesSolved;
            const auto chance = rig.chanceShown(20000);
            QVERIFY2(chance, qPrintable(rig.title()));
            const double p = *chance / 100.0;
            int steps = 0;
            while (rig.state().Running && rig.state().GameNumber == game && rig.state().PuzzleIndex == puzzle) {
                QVERIFY2(++steps < 1000, qPrintable(QStringLiteral("game %1 puzzle %2 circles").arg(game).arg(puzzle)));
                const auto now = rig.chanceShown(20000);
                QVERIFY2(now, qPrintable(rig.title()));
                const GameState before = rig.state();
                rig.key(Qt::Key_H);
                rig.key(Qt::Key_Space);
                QVERIFY(test::waitUntilNoBox());
                // Every hint is a move; only a stuck position has none left,
                // and its chance is 0: the player can but give the puzzle up.
                if (rig.state() == before) {
                    QCOMPARE(*now, 0);
                    rig.form->newPuzzleAction->trigger();
                    QVERIFY(test::waitUntilNoBox());
                }
            }
            const bool won = rig.state().PuzzlesSolved > solvedBefore;
            const QString where = QStringLiteral("game %1 puzzle %2 at %3 %").arg(game).arg(puzzle).arg(*chance);
            if (*chance == 100)
                QVERIFY2(won, qPrintable(where + " lost"));
            if (*chance == 0)
                QVERIFY2(!won, qPrintable(where + " cleared"));
            cleared += won ? 1 : 0;
            expected += p;
            variance += p * (1 - p);
            ++puzzles;
        }
        qInfo("%d puzzles following hints: %d cleared, %.2f expected", puzzles, cleared, expected);
        QVERIFY2(std::abs(cleared - expected) <= 4 * std::sqrt(variance) + 0.5,
                 qPrintable(QStringLiteral("%1 cleared, %2 expected").arg(cleared).arg(expected)));
        QVERIFY(cleared > 0);
    }

    // A fresh deal on the easy level takes the solver seconds: meanwhile the
    // title says so, "Tipp" waits, the board plays on, and closing the
    // program cancels the solve instead of waiting for it.
    void boardPlaysOnWhileSolvingAndQuitCancels()
    {
        Rig rig(LevelEasy, 4);
        QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
        rig.form->practiceAction->trigger();
        QCOMPARE(rig.title(),
                 QString::fromStdString(ProgramTitle()) + QStringLiteral(" - Übung - Chance wird berechnet ..."));
        rig.key(Qt::Key_H);
        QVERIFY(!rig.form->model().keyRingShown());
        const std::int32_t top = rig.state().LongTrackTop;
        rig.key(Qt::Key_Space);
        QCOMPARE(rig.state().Held, 100 + top);
        QCOMPARE(rig.title(),
                 QString::fromStdString(ProgramTitle()) + QStringLiteral(" - Übung - Chance wird berechnet ..."));

        QElapsedTimer clock;
        clock.start();
        rig.form.reset();
        qInfo("closed during a solve in %lld ms", static_cast<long long>(clock.elapsed()));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    }

    // "Tipp" asked for during the solve shows its place once the solve is done.
    void hintAskedDuringTheSolveFollowsIt()
    {
        Rig rig(LevelMedium, 6);
        QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
        rig.form->practiceAction->trigger();
        rig.key(Qt::Key_H);
        QVERIFY(!rig.form->model().keyRingShown());
        QCOMPARE(rig.title(),
                 QString::fromStdString(ProgramTitle()) + QStringLiteral(" - Übung - Chance wird berechnet ..."));
        QVERIFY2(rig.chanceShown(60000), qPrintable(rig.title()));
        QTRY_VERIFY(rig.form->model().keyRingShown());
    }

    // Outside practice games H does nothing and the title shows no chance.
    void plainGamesHaveNoHints()
    {
        Rig rig(LevelHard, 8);
        QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
        rig.form->newGameAction->trigger();
        rig.key(Qt::Key_H);
        QTest::qWait(50);
        QVERIFY(!rig.form->model().keyRingShown());
        QCOMPARE(rig.title(), QString::fromStdString(ProgramTitle()));
        // Leaving a practice game for a plain one takes the chance away.
        rig.form->practiceAction->trigger();
        QVERIFY(test::waitUntilNoBox());
        QVERIFY2(rig.chanceShown(20000), qPrintable(rig.title()));
        rig.form->newGameAction->trigger();
        QVERIFY(test::waitUntilNoBox());
        QCOMPARE(rig.state().Kind, GameKind::Plain);
        QCOMPARE(rig.title(), QString::fromStdString(ProgramTitle()));
    }
};

QTEST_MAIN(TestPractice)
#include "tst_practice.moc"
