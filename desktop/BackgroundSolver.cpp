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

}  // namespace tiraluk
