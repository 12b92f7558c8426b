// The solver of a practice game, working in a thread of its own so that the
// board never waits for it.
//
// The board's thread says when to solve (PracticeFollower decides): a
// solve of everything play can reach from a position runs on a worker
// thread, which owns the Solver while it runs; once it is done the Solver
// belongs to the board's thread again (solved()), which reads chances and
// hints from it as often as it likes. A new solve cancels a running one; so
// does the destructor, which waits for the worker: the solver looks at its
// flag every few hundred steps, so that wait is short.
#pragma once

#include "board/PuzzleReview.h"
#include "engine/Solver.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tiraluk {

// One solve at a time on a worker thread of its own. The work gets the flag
// that cancels it; stop() raises the flag and waits for the work to see it.
// Each start is a run of its own number, so the board's thread knows a late
// report of a run since stopped (finish() is false for it).
class SolveThread {
public:
    SolveThread() = default;
    SolveThread(const SolveThread&) = delete;
    SolveThread& operator=(const SolveThread&) = delete;
    ~SolveThread() { stop(); }

    // Stops a running solve first; returns the new run's number.
    std::uint64_t start(std::function<void(const std::atomic<bool>* cancel, std::uint64_t run)> work);
    void stop();
    // The run's report reached the board's thread: whether it is the run
    // going on, which is then over.
    bool finish(std::uint64_t run);
    bool running() const { return running_; }
    std::uint64_t run() const { return run_; }

private:
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    std::uint64_t run_ = 0;  // counts runs started and stopped
};

class BackgroundSolver : public QObject {
    Q_OBJECT

public:
    explicit BackgroundSolver(QObject* parent = nullptr);
    ~BackgroundSolver() override;

    // Cancels a running solve and solves everything play can reach from
    // `position`; a position the rules cannot reach is passed over.
    void solve(const Position& position);
    // No practice game any more: cancels a solve and frees the tables.
    void stop();

    // A solve runs; chances and hints wait for it.
    bool busy() const { return thread_.running(); }
    // Empty while a solve runs or when the position was never solved.
    std::optional<ChanceBounds> chance(const Position& position) const;
    std::optional<Hint> hint(const Position& position, std::int32_t held, bool heldFromPool) const;

signals:
    // A solve has ended; chance() and hint() may know more now. failed:
    // it ran out of memory and left nothing.
    void solved(bool failed);

private:
    void cancel();
    void finished(std::uint64_t run, bool failed);

    std::unique_ptr<Solver> solver_;
    bool holding_ = false;  // the tables may hold something since the last stop()
    SolveThread thread_;    // last: it stops before the solver goes
};

// The review's solve of a finished puzzle (ReviewPuzzle) on a thread of its
// own, with a solver of its own, so the board steps through the record
// meanwhile and a practice game's tables stay as they are. The review comes
// back on the board's thread through `reviewed`; a new solve, cancel() and
// the destructor stop a running one and wait for it.
class ReviewSolver : public QObject {
    Q_OBJECT

public:
    explicit ReviewSolver(QObject* parent = nullptr);
    ~ReviewSolver() override;

    // Solves the record's review; one already solving is left to run, one
    // solved is handed back again.
    void solve(const PuzzleRecord& record);
    // Stops a running solve and frees its tables; a finished one is kept.
    void cancel();
    bool busy() const { return thread_.running(); }

    // On the board's thread, with the review of the record last asked for;
    // not called for a solve cancelled, or one that failed.
    std::function<void(PuzzleReview)> reviewed;

private:
    std::unique_ptr<Solver> solver_;
    std::optional<PuzzleRecord> record_;  // the record asked for last
    std::optional<PuzzleReview> done_;    // its review, once solved
    SolveThread thread_;                  // last: it stops before the solver goes
};

}  // namespace tiraluk
