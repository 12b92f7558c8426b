// The review of a finished puzzle over real deals and the solver: a lost
// puzzle's turning point and the move that would have kept it open, a deal
// that could not be cleared, and a cleared puzzle with no mistake in it.
#include "board/PuzzleReview.h"
#include "text/Texts.h"

#include "fakes/Fakes.h"
#include "support/RecordedGame.h"

#include <QTest>

using namespace tiraluk;

namespace {

struct Played : test::RecordedGame {
    Solver solver;

    Played(std::uint64_t number, int difficulty)
    {
        game.state.Difficulty = difficulty;
        game.state.GameNumber = number;
        game.state.Lives = 5;
        game.state.Running = true;
        game.state.Held = NoStone;
        game.deal();
    }
    bool over() const { return recorder.last().has_value(); }
    // Every stone of the long track into the first free slot, circle by
    // circle: no thought at all.
    void playCarelessly()
    {
        for (int n = 0; n < 100 && !over(); ++n) {
            int to = 0;
            for (int p = 1; p <= PoolCount && !to; ++p)
                for (int q = 1; q <= SlotCount && !to; ++q)
                    if (game.state.Pools[p][q] == NoStone)
                        to = 10 * p + q;
            game.trackStoneClicked(100 + game.state.LongTrackTop);
            game.poolSlotClicked(to);
            recorder.settle(game.state);
        }
    }
    // The solver's every hint, click by click.
    void playBest()
    {
        QCOMPARE(solver.solve(Position::fromState(game.state)), Solver::Outcome::Solved);
        for (int n = 0; n < 1000 && !over(); ++n) {
            const auto hint = solver.hint(Position::fromState(game.state), game.state.Held, game.state.HeldFromPool);
            QVERIFY(hint.has_value());
            switch (hint->kind) {
            case HintKind::PickStone: game.trackStoneClicked(hint->tag); break;
            case HintKind::ClickSlot: game.poolSlotClicked(hint->tag); break;
            case HintKind::Flush: game.flushPressed(); break;
            case HintKind::PutBack: game.boardPressed(MouseButton::Right); break;
            case HintKind::None: QFAIL("no move left"); break;
            }
            recorder.settle(game.state);
        }
        QVERIFY(over());
    }
};

// The chance after one move from `at`, played by the rules.
double chanceAfter(const Solver& solver, const GameState& at, int from, int to)
{
    fakes::FakeSounds sounds;
    fakes::FakeHighscore highscore;
    StreamRandom random;
    Game game(sounds, highscore, random);
    game.state = at;
    if (from > 100)
        game.trackStoneClicked(from);
    else
        game.poolSlotClicked(from);
    game.poolSlotClicked(to);
    if (FullPools(game.state) >= game.state.Difficulty)
        return 0;
    return solver.chance(Position::fromState(game.state))->lower;
}

bool startsWith(const std::string& s, const std::string& start)
{
    return s.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

class TestPuzzleReview : public QObject {
    Q_OBJECT

private slots:
    // A deal that can be cleared, played without thought on Leicht until
    // the round is lost: the move that lost it is named, and the solver's
    // move in its place would have kept the chance.
    void lostPuzzleNamesItsTurningPoint()
    {
        Played p(321, LevelEasy);
        p.playCarelessly();
        QCOMPARE(p.recorder.last()->end, PuzzleEnd::Lost);
        const auto review = ReviewPuzzle(*p.recorder.last(), p.solver);
        QVERIFY(review.has_value());
        QCOMPARE(review->moves.size(), p.recorder.last()->steps.size());
        QVERIFY(review->dealChance > 0.99);
        QVERIFY(review->turningPoint.has_value());
        const std::size_t at = *review->turningPoint;
        const ReviewedMove& m = review->moves[at];
        QVERIFY(m.cost() > ReviewEpsilon);
        for (const ReviewedMove& other : review->moves)
            QVERIFY(other.cost() <= m.cost());
        // Each move starts where the one before it left the chance.
        for (std::size_t i = 1; i < review->moves.size(); ++i)
            QCOMPARE(review->moves[i].before, review->moves[i - 1].after);
        QCOMPARE(review->moves.back().after, 0.0);
        QVERIFY(review->better.has_value());
        QVERIFY(!review->better->flush);
        QVERIFY(chanceAfter(p.solver, review->positions[at], review->better->from, review->better->to) >
                m.chosen + ReviewEpsilon);
        const std::string sentence = ReviewSentence(*review);
        QVERIFY2(startsWith(sentence, "Zug " + std::to_string(at + 1) + ": der oberste Stein der langen Bahn ("),
                 sentence.c_str());
        QVERIFY2(endsWith(sentence, " hätte es offen gehalten."), sentence.c_str());
    }

    // A deal on Schwer that no play could clear: no move is blamed.
    void unclearableDealSaysSo()
    {
        Played p(321, LevelHard);
        p.playCarelessly();
        const auto review = ReviewPuzzle(*p.recorder.last(), p.solver);
        QVERIFY(review.has_value());
        QCOMPARE(review->dealChance, 0.0);
        QVERIFY(!review->turningPoint.has_value());
        QCOMPARE(ReviewSentence(*review),
                 std::string("Dieses Rätsel war von seinem Anfang an nicht zu lösen: kein Zug war falsch."));
    }

    // The solver's own play clears the deal: no move costs anything.
    void clearedPuzzleHasNoMistake()
    {
        Played p(321, LevelEasy);
        p.playBest();
        QCOMPARE(p.recorder.last()->end, PuzzleEnd::Cleared);
        const auto review = ReviewPuzzle(*p.recorder.last(), p.solver);
        QVERIFY(review.has_value());
        QVERIFY(!review->turningPoint.has_value());
        for (const ReviewedMove& m : review->moves)
            QVERIFY(m.cost() <= ReviewEpsilon);
        QCOMPARE(review->moves.back().after, 1.0);
        QVERIFY(startsWith(ReviewSentence(*review), "Gelöst"));
    }
};

QTEST_GUILESS_MAIN(TestPuzzleReview)
#include "tst_puzzlereview.moc"
