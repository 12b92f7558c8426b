// The solver of a practice game, working in a thread of its own so that the
// board never waits for it.
//
// The board's thread says which puzzle is played and where (follow()). The
// first position of a puzzle starts a solve of everything play can reach
// from it on a worker thread, which owns the Solver while it runs; once it
// is done the Solver belongs to the board's thread again (solved()), which
// reads chances and hints from it as often as it likes. A position of
// another puzzle cancels a running solve and starts the next; so does the
// destructor, which waits for the worker: the solver looks at its flag
// every few hundred steps, so that wait is short.
#pragma once

#include "engine/Solver.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace tiraluk {

// Which puzzle a position belongs to: a game's deal on a level.
struct PuzzleKey {
    std::uint64_t game = 0;
    std::uint32_t puzzle = 0;
    std::int32_t difficulty = 0;
    bool operator==(const PuzzleKey&) const = default;
};

class BackgroundSolver : public QObject {
    Q_OBJECT

public:
    explicit BackgroundSolver(QObject* parent = nullptr);
    ~BackgroundSolver() override;

    // The position being played. Starts a solve unless its puzzle is solved
    // or being solved; a position the rules cannot reach is passed over.
    void follow(const PuzzleKey& puzzle, const Position& position);
    // No practice game any more: cancels a solve and frees the tables.
    void stop();

    // A solve runs; chances and hints wait for it.
    bool busy() const { return running_; }
    // Empty while a solve runs or when the position was never solved.
    std::optional<ChanceBounds> chance(const Position& position) const;
    std::optional<Hint> hint(const Position& position, std::int32_t held, bool heldFromPool) const;

signals:
    // A solve has ended; chance() and hint() may know more now.
    void solved();

private:
    void start(const PuzzleKey& puzzle, const Position& position);
    void cancel();
    void finished(std::uint64_t run);

    std::unique_ptr<Solver> solver_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    bool holding_ = false;   // the tables may hold something since the last stop()
    std::uint64_t run_ = 0;  // counts solves started; a late report of an old one is ignored
    PuzzleKey runningPuzzle_;
    std::optional<PuzzleKey> solvedPuzzle_;
};

}  // namespace tiraluk
