#include "desktop/BackgroundSolver.h"

#include <QMetaObject>

namespace tiraluk {

BackgroundSolver::BackgroundSolver(QObject* parent) : QObject(parent), solver_(std::make_unique<Solver>())
{}

BackgroundSolver::~BackgroundSolver()
{
    cancel();
}

void BackgroundSolver::follow(const PuzzleKey& puzzle, const Position& position)
{
    if (!IsPlayable(position))
        return;
    if (running_) {
        // One solve covers every position its puzzle's play can reach.
        if (puzzle == runningPuzzle_)
            return;
        cancel();
    }
    if (solvedPuzzle_ == puzzle && solver_->chance(position))
        return;
    start(puzzle, position);
}

void BackgroundSolver::stop()
{
    if (!holding_)
        return;
    cancel();
    solver_->clear();
    solvedPuzzle_.reset();
    holding_ = false;
}

std::optional<ChanceBounds> BackgroundSolver::chance(const Position& position) const
{
    if (running_)
        return std::nullopt;
    return solver_->chance(position);
}

std::optional<Hint> BackgroundSolver::hint(const Position& position, std::int32_t held, bool heldFromPool) const
{
    if (running_)
        return std::nullopt;
    return solver_->hint(position, held, heldFromPool);
}

void BackgroundSolver::start(const PuzzleKey& puzzle, const Position& position)
{
    cancel_.store(false);
    running_ = true;
    holding_ = true;
    runningPuzzle_ = puzzle;
    solvedPuzzle_.reset();
    const std::uint64_t run = ++run_;
    Solver* solver = solver_.get();
    worker_ = std::thread([this, solver, position, run] {
        try {
            solver->solve(position, &cancel_);
        } catch (...) {
            // Out of memory: the puzzle stays without a chance; the game goes on.
        }
        // Queued to the board's thread. The destructor joins this thread
        // first, so `this` is alive here; a report still queued when the
        // object goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, run] { finished(run); }, Qt::QueuedConnection);
    });
}

void BackgroundSolver::cancel()
{
    if (!running_)
        return;
    cancel_.store(true);
    worker_.join();
    running_ = false;
    ++run_;
}

void BackgroundSolver::finished(std::uint64_t run)
{
    if (run != run_ || !running_)
        return;
    worker_.join();
    running_ = false;
    solvedPuzzle_ = runningPuzzle_;
    emit solved();
}

}  // namespace tiraluk
