// Figures of the review of a finished puzzle, per level: how long the
// deal's solve takes (the baseline, measured in the same run), how long the
// whole strip takes once that solve has ended (every move's chance before,
// chosen and after, the turning point and the better move: ReviewPuzzle over
// a solver that has solved the deal), and how long the review takes to show
// its first step (the record replayed, before any chance).
//
//   review_bench [--games N] [--levels 1,2,3] [--first GAME]
//
// Each game's first puzzle is played twice: carelessly (every stone of the
// long track into the first empty slot, until the round is lost) and by the
// solver's hints (to its end, or 400 clicks). Prints medians and the
// slowest; never fails on a time.
#include "board/PuzzleReview.h"
#include "board/ReviewSession.h"
#include "engine/Game.h"
#include "engine/Random.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tiraluk;
using Clock = std::chrono::steady_clock;

struct Quiet final : Sounds, HighscoreBook {
    void play(Sound) override {}
    bool qualifies(std::int32_t) override { return false; }
    std::string nameAsStored(const std::string& name) override { return name; }
    int enter(std::int32_t, const std::string&) override { return 0; }
};

struct Played final : MoveListener {
    Quiet quiet;
    StreamRandom random;
    Game game{quiet, quiet, random};
    PuzzleRecorder recorder;

    Played(std::uint64_t number, int level)
    {
        game.setMoves(this);
        game.state.Difficulty = level;
        game.state.GameNumber = number;
        game.state.Lives = 5;
        game.state.Running = true;
        game.state.Held = NoStone;
        game.state.PuzzleIndex = 1;
        game.deal();
    }
    void moved(const Move& move) override { recorder.moved(move, game.state); }
    void settle()
    {
        recorder.settle(game.state);
        if (game.waiting())
            game.acknowledge();
        recorder.settle(game.state);
    }
    void playCarelessly()
    {
        for (int n = 0; n < 40 && !recorder.last(); ++n) {
            int to = 0;
            for (int p = 1; p <= PoolCount && !to; ++p)
                for (int q = 1; q <= SlotCount && !to; ++q)
                    if (game.state.Pools[p][q] == NoStone)
                        to = 10 * p + q;
            if (!to || game.state.LongTrackTop == 0)
                return;
            game.trackStoneClicked(100 + game.state.LongTrackTop);
            game.poolSlotClicked(to);
            settle();
        }
    }
    void playByHints(const Solver& solver)
    {
        for (int n = 0; n < 400 && !recorder.last(); ++n) {
            const auto hint = solver.hint(Position::fromState(game.state), game.state.Held, game.state.HeldFromPool);
            if (!hint)
                return;
            switch (hint->kind) {
            case HintKind::PickStone: game.trackStoneClicked(hint->tag); break;
            case HintKind::ClickSlot: game.poolSlotClicked(hint->tag); break;
            case HintKind::Flush: game.flushPressed(); break;
            case HintKind::PutBack: game.boardPressed(MouseButton::Right); break;
            case HintKind::None: return;
            }
            settle();
        }
    }
};

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double slowest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

const char* levelName(int level)
{
    return level == LevelEasy ? "Leicht" : level == LevelMedium ? "Mittel" : "Schwer";
}

}  // namespace

int main(int argc, char** argv)
{
    int games = 10;
    std::uint64_t first = 1;
    std::vector<int> levels{LevelEasy, LevelMedium, LevelHard};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--games"))
            games = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--first"))
            first = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--levels")) {
            levels.clear();
            for (const char* p = argv[i + 1]; *p; ++p)
                if (*p >= '1' && *p <= '3')
                    levels.push_back(*p - '0');
        }
    }
    std::printf("review: the strip after the deal's solve (target <= 100 ms), the first step before it\n");
    std::printf("%-7s %6s %6s | %9s %9s | %9s %9s %7s | %9s %9s\n", "level", "games", "moves", "solve med", "max",
                "strip med", "max", "/solve", "first med", "max");
    for (const int level : levels) {
        std::vector<double> solve, strip, shown, ratio;
        std::vector<double> moves;
        for (int g = 0; g < games; ++g) {
            const std::uint64_t number = first + static_cast<std::uint64_t>(g);
            for (const bool careless : {true, false}) {
                Played played(number, level);
                Solver solver;
                const Position deal = Position::fromState(played.game.state);
                // The deal's solve, as the review's thread starts it.
                const auto t0 = Clock::now();
                if (solver.solve(deal) != Solver::Outcome::Solved)
                    continue;
                const auto t1 = Clock::now();
                if (careless)
                    played.playCarelessly();
                else
                    played.playByHints(solver);
                if (!played.recorder.last())
                    continue;
                const PuzzleRecord& record = *played.recorder.last();
                const auto t2 = Clock::now();
                const auto review = ReviewPuzzle(record, solver);
                const auto t3 = Clock::now();
                const auto session = ReviewSession::Open(record);
                const auto t4 = Clock::now();
                if (!review || !session)
                    continue;
                solve.push_back(ms(t1 - t0));
                strip.push_back(ms(t3 - t2));
                shown.push_back(ms(t4 - t3));
                ratio.push_back(ms(t3 - t2) / std::max(ms(t1 - t0), 1e-3));
                moves.push_back(static_cast<double>(record.steps.size()));
            }
        }
        std::printf("%-7s %6zu %6.0f | %8.1f ms %6.1f ms | %6.2f ms %6.2f ms %7.3f | %6.3f ms %6.3f ms\n",
                    levelName(level), solve.size(), median(moves), median(solve), slowest(solve), median(strip),
                    slowest(strip), median(ratio), median(shown), slowest(shown));
    }
    return 0;
}
