// The solver as its callers see it: positions from the game, what the rules
// can reach, and chances and hints read from the tables. How the solve works
// is told in solver/Solve.h.
#include "engine/Solver.h"

#include "engine/solver/Moves.h"
#include "engine/solver/Packing.h"
#include "engine/solver/Solve.h"
#include "engine/solver/Tables.h"

#include <algorithm>
#include <array>

namespace tiraluk {

using namespace solver;

// --- Positions from the outside -------------------------------------------------

Position Position::fromState(const GameState& state)
{
    // Lives, the held stone and the game number are left behind, so states that differ only in
    // these give the same position.
    Position p;
    p.longTrack = state.LongTrack;
    p.shortTrack = state.ShortTrack;
    p.pools = state.Pools;
    p.longTrackTop = state.LongTrackTop;
    p.shortTrackTop = state.ShortTrackTop;
    p.difficulty = state.Difficulty;
    p.switchVisible = state.FlushButtonShown;
    return p;
}

bool IsPlayable(const Position& position)
{
    const Position& p = position;
    if (p.difficulty < LevelHard || p.difficulty > LevelEasy)
        return false;
    if (p.longTrackTop < 0 || p.longTrackTop > LongTrackLength || p.shortTrackTop < 0 ||
        p.shortTrackTop > ShortTrackLength)
        return false;
    std::array<int, ColourCount + 1> count{};
    // A place above a track's top must be empty. One that should hold a stone needs a valid
    // colour, tested before it is used as an index into count.
    auto stone = [&](SymbolId c, bool present) {
        if (!present)
            return c == NoStone;
        if (c < 1 || c > ColourCount)
            return false;
        ++count[std::size_t(c)];
        return true;
    };
    for (int n = 1; n <= LongTrackLength; ++n)
        if (!stone(p.longTrack[n], n <= p.longTrackTop))
            return false;
    for (int n = 1; n <= ShortTrackLength; ++n)
        if (!stone(p.shortTrack[n], n <= p.shortTrackTop))
            return false;
    int full = 0;
    for (int i = 1; i <= PoolCount; ++i) {
        int stones = 0;
        for (int j = 1; j <= SlotCount; ++j) {
            const SymbolId c = p.pools[i][j];
            if (c != NoStone && !stone(c, true))
                return false;
            stones += c != NoStone;
        }
        if (stones == SlotCount) {
            ++full;
            // Three alike would have been cleared already, so a full pool must be mixed.
            if (p.pools[i][1] == p.pools[i][2] && p.pools[i][2] == p.pools[i][3])
                return false;
        }
    }
    int onBoard = 0;
    for (int c = 1; c <= ColourCount; ++c) {
        // The total can be judged only now, since the stones of a colour may be spread over both
        // tracks and the pools.
        if (count[std::size_t(c)] != 0 && count[std::size_t(c)] != StonesPerColour)
            return false;
        onBoard += count[std::size_t(c)];
    }
    // An empty board is refused too, so a cleared puzzle gets neither a chance nor a hint.
    if (onBoard == 0 || full >= p.difficulty)
        return false;
    return !p.switchVisible || p.shortTrackTop == 0;
}

namespace {

// The canonical board of a position and, for each canonical pool, the real
// pool (1..3) it stands for.
struct Canonical {
    Board board;
    std::array<int, PoolCount> realPool{};
};

// The order of the pools and of the stones within them does not affect the chance, so boards that
// differ only there are brought to one form and share a table entry. Each pool is sorted first,
// then the pools by falling code. Codes 5, 9, 9 give the order 1, 2, 0 and realPool 2, 3, 1; the
// stable sort leaves equal pools in their real order.
Canonical canonical(const Position& p)
{
    Canonical c;
    c.board.longTop = p.longTrackTop;
    c.board.shortLen = p.shortTrackTop;
    for (int n = 0; n < p.shortTrackTop; ++n)
        c.board.shortStones[std::size_t(n)] = std::uint8_t(p.shortTrack[n + 1]);
    std::array<Pool, PoolCount> pools{};
    for (int i = 0; i < PoolCount; ++i) {
        for (int j = 0; j < SlotCount; ++j) {
            const SymbolId s = p.pools[i + 1][j + 1];
            // The board writes an empty slot as 0, whatever value NoStone has.
            pools[std::size_t(i)][std::size_t(j)] = std::uint8_t(s == NoStone ? 0 : s);
        }
        sortPool(pools[std::size_t(i)]);
    }
    std::array<int, PoolCount> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return poolCode(pools[std::size_t(a)]) > poolCode(pools[std::size_t(b)]); });
    for (int k = 0; k < PoolCount; ++k) {
        c.board.pools[std::size_t(k)] = pools[std::size_t(order[std::size_t(k)])];
        c.realPool[std::size_t(k)] = order[std::size_t(k)] + 1;
    }
    return c;
}

}  // namespace

// --- Solver ------------------------------------------------------------------------

Solver::Solver() : tables_(std::make_unique<Tables>())
{}
// Defined here, where Tables is a complete type, because unique_ptr needs that to delete it. A
// moved-from Solver holds no tables and must be assigned new ones before it is asked anything.
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

void Solver::clear()
{
    tables_->reset();
}

// Keeps the tables when the position fits the deal and level they hold, extends them when it has
// more of the long track, and otherwise starts afresh. Only then is the canonical board looked up
// and, if it is not there, solved.
Solver::Outcome Solver::solve(const Position& position, const std::atomic<bool>* cancel)
{
    if (!IsPlayable(position))
        return Outcome::NotPlayable;
    Tables& t = *tables_;
    // The tables hold one deal's long track and one level; places the
    // tables knew and the position still has must agree.
    bool same = t.knownLongTop >= 0 && t.rules.difficulty == position.difficulty;
    // Only places known to both sides can be compared: tables that know 12 stones and a position
    // with 15 agree if the first 12 do. So a solve begun late in a puzzle still serves an earlier
    // position of it.
    for (int n = 1; same && n <= std::min(t.knownLongTop, position.longTrackTop); ++n)
        same = t.rules.longStones[std::size_t(n)] == position.longTrack[n];
    if (!same) {
        t.reset();
        t.rules.difficulty = position.difficulty;
    }
    if (position.longTrackTop > t.knownLongTop) {
        for (int n = 1; n <= position.longTrackTop; ++n)
            t.rules.longStones[std::size_t(n)] = std::uint8_t(position.longTrack[n]);
        // longMask[n] collects the colours of places 1..n, with bit c - 1 for colour c: stones 3,
        // 1, 3 give 4, 5, 5 when longMask[0] is 0. Each entry builds on the one before, so the
        // loop must run upwards; places above the top add nothing.
        for (int n = 1; n <= LongTrackLength; ++n)
            t.rules.longMask[std::size_t(n)] =
                std::uint8_t(t.rules.longMask[std::size_t(n - 1)] |
                             (n <= position.longTrackTop ? 1u << (t.rules.longStones[std::size_t(n)] - 1) : 0u));
        t.knownLongTop = position.longTrackTop;
    }
    const Board root = canonical(position).board;
    const std::uint32_t layer = t.rules.layer(root);
    if (t.index.contains(layer, pack(root)))
        return Outcome::Solved;
    // The flag belongs to the caller, so the pointer is kept only for this solve and taken out
    // again whether it finishes or is cancelled. A pointer left behind could outlive the flag.
    t.cancel = cancel;
    try {
        t.solveNode(pack(root), layer);
    } catch (const Cancelled&) {
        t.cancel = nullptr;
        return Outcome::Cancelled;
    }
    t.cancel = nullptr;
    return Outcome::Solved;
}

namespace {

SolvedTable::Found lookUp(const Solver::Tables& t, const Position& p, const Canonical& c)
{
    // Tests deal and level as solve() does but changes nothing. A foreign position, or one with
    // more long track than the tables know, gives an empty result, which chance() and hint() turn
    // into nullopt.
    if (!IsPlayable(p) || t.knownLongTop < 0 || p.difficulty != t.rules.difficulty || p.longTrackTop > t.knownLongTop)
        return {};
    for (int n = 1; n <= p.longTrackTop; ++n)
        if (t.rules.longStones[std::size_t(n)] != p.longTrack[n])
            return {};
    return t.index.find(t.rules.layer(c.board), pack(c.board));
}

}  // namespace

std::optional<ChanceBounds> Solver::chance(const Position& position) const
{
    const Canonical c = canonical(position);
    const auto g = lookUp(*tables_, position, c);
    if (!g)
        return std::nullopt;
    // An entry holds the lower bound in fixed point and a gap; the upper bound is worked out from
    // the two.
    return ChanceBounds{fromFixed(g.lower()), upperOf(g.lower(), g.gap())};
}

namespace {

struct Click {
    HintKind kind;
    int tag = 0;
};

// The first slot of `pool` (1..3) that is occupied, or empty; 0 if none.
int firstSlot(const Position& p, int pool, bool occupied)
{
    // With stones in slots 1 and 3 of pool 2, the first occupied slot is 21 and the first empty
    // one 22.
    for (int j = 1; j <= SlotCount; ++j)
        if ((p.pools[pool][j] != NoStone) == occupied)
            return 10 * pool + j;
    return 0;
}

int anyOccupiedSlot(const Position& p)
{
    for (int i = 1; i <= PoolCount; ++i)
        if (const int tag = firstSlot(p, i, true))
            return tag;
    return 0;
}

Click flushClick(const Position& p, std::int32_t held, bool heldFromPool)
{
    const bool holding = held != NoStone;
    if (p.switchVisible)
        return {holding ? HintKind::PutBack : HintKind::Flush};
    // The button shows after the next drop attempt: a refused one (a
    // pool stone onto its own pool, a track stone onto a taken slot)
    // shows it and changes nothing else; then the stone goes back.
    if (!holding)
        return {HintKind::ClickSlot, anyOccupiedSlot(p)};
    // A held pool stone is clicked onto its own slot, which is the refused drop. Starting with an
    // empty hand and a stone in 21, the hints run: click 21, click 21 again, put back, flush.
    return {HintKind::ClickSlot, heldFromPool ? held : anyOccupiedSlot(p)};
}

// The pool stone of move `m` into an empty pool.
Click poolMoveClick(const Position& p, const Canonical& c, std::uint8_t m, std::int32_t held, bool heldFromPool)
{
    // The move names a canonical pool and a sorted slot. realPool gives back the real pool, but
    // the real slot was lost in sorting, so the stone is found again by its colour.
    const int pool = c.realPool[std::size_t(movePool(m))];
    const int colour = c.board.pools[std::size_t(movePool(m))][std::size_t(moveSlot(m))];
    int target = 0;
    // Relies on sortPool putting stones before empty slots: an empty first slot then means that
    // the whole pool is empty.
    for (int k = PoolCount; k-- > 0 && target == 0;)
        if (c.board.pools[std::size_t(k)][0] == 0)
            target = 10 * c.realPool[std::size_t(k)] + 1;
    if (held == NoStone) {
        for (int j = 1; j <= SlotCount; ++j)
            if (p.pools[pool][j] == colour)
                return {HintKind::ClickSlot, 10 * pool + j};
    }
    // A held pool stone of that colour from a pool alike does as well.
    if (heldFromPool) {
        // Pools with the same stones look the same to the tables, so a move named for one may
        // start from the other. If the move means pool 3 and the player holds 12, that will do
        // when pools 1 and 3 match and 12 has the right colour.
        const int fromPool = held / 10;
        const int fromSlot = held % 10;
        Pool a{}, b{};
        for (int j = 1; j <= SlotCount; ++j) {
            a[std::size_t(j - 1)] = std::uint8_t(std::max(0, p.pools[fromPool][j]));
            b[std::size_t(j - 1)] = std::uint8_t(std::max(0, p.pools[pool][j]));
        }
        sortPool(a);
        sortPool(b);
        if (a == b && p.pools[fromPool][fromSlot] == colour)
            return {HintKind::ClickSlot, target};
    }
    return {HintKind::PutBack};
}

Click nextClick(const Position& p, const Canonical& c, std::uint8_t m, std::int32_t held, bool heldFromPool)
{
    const bool holding = held != NoStone;
    if (m == NoMove)
        return {holding ? HintKind::PutBack : HintKind::None};
    if (moveKind(m) == FlushMove)
        return flushClick(p, held, heldFromPool);
    if (moveKind(m) == PoolMove)
        return poolMoveClick(p, c, m, held, heldFromPool);
    // A drop from a track takes two clicks, and the position stays the same in between, so the
    // same move is found twice and the held stone tells which click is due. With longTrackTop 12
    // the stone is 112: first pick it, then click the first empty slot of the pool. Another held
    // stone is put back first.
    const int pool = c.realPool[std::size_t(movePool(m))];
    const int stoneTag = moveKind(m) == LongDrop ? 100 + p.longTrackTop : 200 + p.shortTrackTop;
    if (!holding)
        return {HintKind::PickStone, stoneTag};
    if (!heldFromPool && held == stoneTag)
        return {HintKind::ClickSlot, firstSlot(p, pool, false)};
    return {HintKind::PutBack};
}

}  // namespace

std::optional<Hint> Solver::hint(const Position& position, std::int32_t held, bool heldFromPool) const
{
    const Canonical c = canonical(position);
    const auto g = lookUp(*tables_, position, c);
    if (!g)
        return std::nullopt;
    // The stored move speaks of canonical pools, so nextClick needs the same c that served as the
    // key of the lookup to name real ones.
    const Click click = nextClick(position, c, g.move(), held, heldFromPool);
    Hint h;
    h.kind = click.kind;
    h.tag = click.tag;
    h.chance = {fromFixed(g.lower()), upperOf(g.lower(), g.gap())};
    return h;
}

SolverStats Solver::stats() const
{
    const Tables& t = *tables_;
    SolverStats s;
    s.positions = t.index.size();
    s.flushPositions = t.flushPositions;
    s.tableBytes = t.index.bytes();
    // Visits every entry of the table, so the time taken grows with its size. With empty tables
    // worstGap stays 0.
    t.index.forEach([&](const SolvedTable::Found& g) {
        s.worstGap = std::max(s.worstGap, upperOf(g.lower(), g.gap()) - fromFixed(g.lower()));
    });
    return s;
}

}  // namespace tiraluk
