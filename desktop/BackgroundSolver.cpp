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
    if (thread_.running())
        return std::nullopt;
    return solver_->chance(position);
}

std::optional<Hint> BackgroundSolver::hint(const Position& position, std::int32_t held, bool heldFromPool) const
{
    if (thread_.running())
        return std::nullopt;
    return solver_->hint(position, held, heldFromPool);
}

void BackgroundSolver::solve(const Position& position)
{
    if (!IsPlayable(position))
        return;
    holding_ = true;
    Solver* solver = solver_.get();
    thread_.start([this, solver, position](const std::atomic<bool>* cancel, std::uint64_t run) {
        bool failed = false;
        try {
            solver->solve(position, cancel);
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
    thread_.stop();
}

void BackgroundSolver::finished(std::uint64_t run, bool failed)
{
    if (thread_.finish(run))
        emit solved(failed);
}

std::uint64_t SolveThread::start(std::function<void(const std::atomic<bool>*, std::uint64_t)> work)
{
    stop();
    cancel_.store(false);
    running_ = true;
    const std::uint64_t run = ++run_;
    worker_ = std::thread([this, work = std::move(work), run] { work(&cancel_, run); });
    return run;
}

void SolveThread::stop()
{
    if (!running_)
        return;
    cancel_.store(true);
    worker_.join();
    running_ = false;
    ++run_;
}

bool SolveThread::finish(std::uint64_t run)
{
    if (run != run_ || !running_)
        return false;
    worker_.join();
    running_ = false;
    return true;
}

ReviewSolver::ReviewSolver(QObject* parent) : QObject(parent), solver_(std::make_unique<Solver>())
{}

ReviewSolver::~ReviewSolver()
{
    thread_.stop();
}

void ReviewSolver::solve(const PuzzleRecord& record)
{
    if (record_ && *record_ == record) {
        // Solved before: the review comes again, as from a solve.
        if (!thread_.running() && done_)
            QMetaObject::invokeMethod(
                this,
                [this, run = thread_.run()] {
                    if (run == thread_.run() && done_ && reviewed)
                        reviewed(*done_);
                },
                Qt::QueuedConnection);
        return;
    }
    thread_.stop();
    solver_->clear();
    done_.reset();
    record_ = record;
    Solver* solver = solver_.get();
    thread_.start([this, solver, record](const std::atomic<bool>* cancel, std::uint64_t run) {
        std::optional<PuzzleReview> review;
        try {
            review = ReviewPuzzle(record, *solver, cancel);
        } catch (...) {
            // Out of memory: the strip stays unknown; the review goes on.
        }
        // As BackgroundSolver's: the destructor joins first, so `this` lives.
        QMetaObject::invokeMethod(
            this,
            [this, run, review = std::move(review)]() mutable {
                if (!thread_.finish(run))
                    return;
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
    if (!thread_.running())
        return;
    thread_.stop();
    record_.reset();
    solver_->clear();
}

}  // namespace tiraluk
