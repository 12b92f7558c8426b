// The depth-first walk over positions that cannot flush: each is solved
// straight from its moves' values, solved before it.
#include "engine/solver/Solve.h"

#include <algorithm>
#include <array>

namespace tiraluk {

using namespace solver;

namespace {

constexpr std::uint32_t Unsolved = ~std::uint32_t(0);

struct Best {
    std::uint32_t lo = 0;
    std::uint64_t hi = 0;
    std::uint8_t move = NoMove;
};

// The best of the moves, in the fixed point of the bounds: the maximum of
// bounds is exact there, so nothing is rounded twice. `codes`: the palette
// number of each move's position (moves to a win or a loss have none).
Best bestOf(const Step* steps, const std::uint32_t* codes, std::size_t count, const BoundsPalette& palette)
{
    Best best;
    int moveRank = NoRank;
    for (std::size_t k = 0; k < count; ++k) {
        const Step& s = steps[k];
        std::uint32_t l = 0;
        std::uint64_t h = 0;
        int rank = 0;
        if (s.result == Result::Win) {
            l = FixedOne;
            h = FixedOne;
        } else if (s.result == Result::Loss) {
            rank = LossRank;
        } else {
            l = palette.lower(codes[k]);
            h = palette.upper(codes[k]);
        }
        // Candidates come in a fixed order; a later one wins only by a
        // better lower bound, or by an equal one and a better rank.
        if (best.move == NoMove || l > best.lo || (l == best.lo && rank < moveRank)) {
            best.move = s.move;
            moveRank = rank;
        }
        best.lo = std::max(best.lo, l);
        best.hi = std::max(best.hi, h);
    }
    return best;
}

}  // namespace

SolvedTable::Found Solver::Tables::solveNode(Key key, std::uint32_t layer)
{
    if (const auto found = index.find(layer, key))
        return found;
    checkCancel();
    const Board b = unpack(key);
    if (canFlush(b)) {
        solvePiece(key);
        return index.find(layer, key);
    }
    // Every move leads to a position solved before this one, so any choice
    // among equally good moves makes progress in that order.
    // The moves are gathered first so that the look-ups of all their
    // positions are under way at once.
    std::array<Step, MaxSteps> steps;
    std::size_t stepCount = 0;
    rules.forEachStep(b, [&](const Step& s) {
        steps[stepCount++] = s;
        if (s.result == Result::Position)
            index.prefetch(s.layer, s.key);
    });
    // First every move's position that is solved already, while all the
    // look-ups are under way; then the others, depth first. Bounds are kept
    // as palette numbers: a slot's place moves when its table grows.
    std::array<std::uint32_t, MaxSteps> codes;
    for (std::size_t k = 0; k < stepCount; ++k) {
        const Step& s = steps[k];
        codes[k] = Unsolved;
        if (s.result == Result::Position)
            if (const auto found = index.find(s.layer, s.key))
                codes[k] = found.code();
    }
    const std::size_t piecesBefore = piecesSolved;
    for (std::size_t k = 0; k < stepCount; ++k)
        if (steps[k].result == Result::Position && codes[k] == Unsolved)
            codes[k] = solveNode(steps[k].key, steps[k].layer).code();

    const Best best = bestOf(steps.data(), codes.data(), stepCount, index.palette());
    // A piece entered below may have taken this position in: it reached it
    // back through a flush of this layer.
    if (piecesSolved != piecesBefore)
        if (const auto found = index.find(layer, key))
            return found;
    const std::uint64_t gap = best.hi - std::min<std::uint64_t>(best.hi, best.lo);
    return index.insert(layer, key, best.move, best.lo, gap >= GapUnknown ? GapUnknown : std::uint16_t(gap));
}

}  // namespace tiraluk
