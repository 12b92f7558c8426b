// Which puzzle a practice game's solver follows: when a solve starts, runs
// on or is dropped, when "Tipp" waits for it, and what the title says.
// Each case is a run of steps as a front end takes them.
#include "board/BoardModel.h"
#include "board/PracticeFollower.h"
#include "fakes/Fakes.h"

#include <QTest>

#include <vector>

using namespace tiraluk;

namespace {

enum class Op {
    Plain,     // a command in a plain game
    Puzzle,    // a command in a practice game, on puzzle `arg`
    Between,   // a command in a practice game between puzzles
    Solved,    // the solve ended; arg 1: it failed
    Hint,      // "Tipp"; arg 1: the answer for the position is at hand
    Answered,  // the answer for the position came
};

constexpr int Any = -1;
const char* const Working = "Chance wird berechnet ...";

struct Step {
    Op op;
    int arg = 0;
    int expect = Any;             // the SolverOrder of a command; 1/0 for Hint and Answered
    const char* title = nullptr;  // the title's chance part afterwards, when given
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const int None = int(SolverOrder::None), Ask = int(SolverOrder::Ask), Solve = int(SolverOrder::Solve),
          Drop = int(SolverOrder::Drop);

const std::vector<Case> Cases{
    {"a puzzle is solved once for all its positions",
     {{Op::Puzzle, 1, Solve, Working},
      {Op::Puzzle, 1, Ask, Working},
      {Op::Solved, 0, Any, ""},
      {Op::Puzzle, 1, Ask, ""}}},
    {"another puzzle starts its own solve",
     {{Op::Puzzle, 1, Solve}, {Op::Puzzle, 2, Solve, Working}, {Op::Solved, 0}, {Op::Puzzle, 3, Solve, Working}}},
    {"the practice game's end drops the solver's tables once",
     {{Op::Puzzle, 1, Solve}, {Op::Plain, 0, Drop, ""}, {Op::Plain, 0, None, ""}, {Op::Puzzle, 1, Solve, Working}}},
    {"a plain game alone asks nothing of the solver", {{Op::Plain, 0, None, ""}, {Op::Hint, 1, 0}}},
    {"between puzzles the solve runs on, no chance shows and no hint waits",
     {{Op::Puzzle, 1, Solve},
      {Op::Hint, 0, 0},
      {Op::Between, 0, None, ""},
      {Op::Solved, 0},
      {Op::Answered, 0, 0},
      {Op::Puzzle, 1, Ask, ""}}},
    {"Tipp during the solve waits for it, once",
     {{Op::Puzzle, 1, Solve},
      {Op::Hint, 0, 0},
      {Op::Answered, 0, 0},
      {Op::Solved, 0},
      {Op::Answered, 0, 1},
      {Op::Answered, 0, 0}}},
    {"Tipp with the answer at hand shows it at once",
     {{Op::Puzzle, 1, Solve}, {Op::Solved, 0}, {Op::Hint, 1, 1}, {Op::Answered, 0, 0}}},
    {"Tipp without the position's answer waits for it",
     {{Op::Puzzle, 1, Solve}, {Op::Solved, 0}, {Op::Hint, 0, 0}, {Op::Answered, 0, 1}}},
    {"a failed puzzle is not tried again and its Tipp does not wait",
     {{Op::Puzzle, 1, Solve},
      {Op::Hint, 0, 0},
      {Op::Solved, 1, Any, ""},
      {Op::Answered, 0, 0},
      {Op::Puzzle, 1, None, ""},
      {Op::Hint, 0, 0},
      {Op::Answered, 0, 0},
      {Op::Puzzle, 2, Solve, Working}}},
};

struct Rig {
    fakes::FakeHighscore book;
    fakes::FixedRandom random;
    BoardModel model{book, random};

    Rig()
    {
        random.seed(5);
        model.initialValues();
        model.startGame(GameStart{GameKind::Practice, 77, 0, false});
    }
};

}  // namespace

class TestPracticeFollower : public QObject {
    Q_OBJECT
private slots:
    void steps()
    {
        Rig rig;
        const Position playable = rig.model.solverPosition();
        QVERIFY(IsPlayable(playable));
        Position between = playable;
        between.difficulty = 0;
        QVERIFY(!IsPlayable(between));

        for (const Case& c : Cases) {
            PracticeFollower follower;
            int index = 0;
            for (const Step& step : c.steps) {
                const QByteArray where = QByteArray(c.name) + ", step " + QByteArray::number(++index);
                GameState state = rig.model.state();
                state.Kind = step.op == Op::Plain ? GameKind::Plain : GameKind::Practice;
                state.PuzzleIndex = std::uint32_t(step.arg);
                int got = Any;
                switch (step.op) {
                case Op::Plain:
                case Op::Puzzle: got = int(follower.follow(state, playable)); break;
                case Op::Between: got = int(follower.follow(state, between)); break;
                case Op::Solved: follower.solveEnded(step.arg == 1); break;
                case Op::Hint: got = follower.askHint(step.arg == 1) ? 1 : 0; break;
                case Op::Answered: got = follower.answerCame() ? 1 : 0; break;
                }
                if (step.expect != Any)
                    QVERIFY2(got == step.expect, where + ": got " + QByteArray::number(got));
                if (step.title)
                    QVERIFY2(follower.chanceTitle(std::nullopt) == step.title,
                             where + ": title \"" + follower.chanceTitle(std::nullopt).c_str() + '"');
            }
        }
    }

    // The answer at hand is the chance; while its puzzle is solved, that it
    // is being worked out instead.
    void titleShowsTheAnswerAtHand()
    {
        Rig rig;
        PracticeFollower follower;
        const ChanceBounds half{0.5, 0.5};
        QCOMPARE(follower.chanceTitle(half), std::string());  // nothing followed yet
        QCOMPARE(follower.follow(rig.model.state(), rig.model.solverPosition()), SolverOrder::Solve);
        QCOMPARE(follower.chanceTitle(half), std::string(Working));
        follower.solveEnded(false);
        QCOMPARE(follower.chanceTitle(half), std::string("Chance 50 %"));
    }
};

QTEST_MAIN(TestPracticeFollower)
#include "tst_practicefollower.moc"
