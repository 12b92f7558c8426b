#include "desktop/BackgroundSolver.h"

#include <QMetaObject>

namespace tiraluk {

BackgroundSolver::BackgroundSolver(QObject* parent) : QObject(parent), solver_(std::make_unique<Solver>())
{}

BackgroundSolver::~BackgroundSolver()
{
    cancel();
}

void BackgroundSolver::stop()
{
    if (!holding_)
        return;
    cancel();
    solver_->clear();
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

void BackgroundSolver::solve(const Position& position)
{
    if (!IsPlayable(position))
        return;
    cancel();
    cancel_.store(false);
    running_ = true;
    holding_ = true;
    const std::uint64_t run = ++run_;
    Solver* solver = solver_.get();
    worker_ = std::thread([this, solver, position, run] {
        bool failed = false;
        try {
            solver->solve(position, &cancel_);
        } catch (...) {
            // Out of memory: the puzzle stays without a chance; the game goes on.
            failed = true;
        }
        // Queued to the board's thread. The destructor joins this thread
        // first, so `this` is alive here; a report still queued when the
        // object goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, run, failed] { finished(run, failed); }, Qt::QueuedConnection);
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

void BackgroundSolver::finished(std::uint64_t run, bool failed)
{
    if (run != run_ || !running_)
        return;
    worker_.join();
    running_ = false;
    emit solved(failed);
}

ReviewSolver::ReviewSolver(QObject* parent) : QObject(parent), solver_(std::make_unique<Solver>())
{}

ReviewSolver::~ReviewSolver()
{
    stopWorker();
}

void ReviewSolver::solve(const PuzzleRecord& record)
{
    if (record_ && *record_ == record) {
        // Solved before: the review comes again, as from a solve.
        if (!running_ && done_)
            QMetaObject::invokeMethod(
                this,
                [this, run = run_] {
                    if (run == run_ && done_ && reviewed)
                        reviewed(*done_);
                },
                Qt::QueuedConnection);
        return;
    }
    stopWorker();
    solver_->clear();
    done_.reset();
    record_ = record;
    cancel_.store(false);
    running_ = true;
    const std::uint64_t run = ++run_;
    Solver* solver = solver_.get();
    worker_ = std::thread([this, solver, record, run] {
        std::optional<PuzzleReview> review;
        try {
            review = ReviewPuzzle(record, *solver, &cancel_);
        } catch (...) {
            // Out of memory: the strip stays unknown; the review goes on.
        }
        // As BackgroundSolver: the destructor joins first, so `this` lives.
        QMetaObject::invokeMethod(
            this,
            [this, run, review = std::move(review)]() mutable {
                if (run != run_ || !running_)
                    return;
                worker_.join();
                running_ = false;
                done_ = review;
                if (!review)
                    record_.reset();
                if (review && reviewed)
                    reviewed(std::move(*review));
            },
            Qt::QueuedConnection);
    });
}

void ReviewSolver::cancel()
{
    if (!running_)
        return;
    stopWorker();
    record_.reset();
    solver_->clear();
}

void ReviewSolver::stopWorker()
{
    if (!running_)
        return;
    cancel_.store(true);
    worker_.join();
    running_ = false;
    ++run_;
}

}  // namespace tiraluk
