#include "engine/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// How the solve works.
//
// A position without a held stone is packed into 44 bits: the long track's
// top (its stones are those of the deal), the short track's stones in order,
// and the three pools, each as the rank of a sorted multiset and the three
// sorted among themselves, since pools are interchangeable and slots within
// a pool alike.
// The solved colours are the colours no longer on the board.
//
// The long track's top never rises and a solved colour stays solved, so the
// positions fall into layers (long top, colours on the board) that play only
// ever leaves towards lower tops or more solved colours. Inside a layer the
// drops from the short track and the moves between pools never lead back (the
// short track shrinks, or a move into an empty pool adds one occupied pool),
// so every cycle passes through a flush, and a flush is pressed only over an
// empty short track. The layer's positions with an empty short track (the
// "flush nodes") are therefore the only unknowns that depend on each other:
// any other position's value is the best of the exits it can reach (values
// of other layers, a win, a loss) and of the flush nodes it can reach.
//
// A position that cannot flush (stones on the short track, or fewer than six
// in the pools) lies on no cycle of its own: it is solved by a depth-first
// walk straight from the values of its moves, solved before it. Most
// positions are of this kind. Only on meeting a position that can flush does
// the walk solve a piece of that layer, as follows.
//
// A piece is solved as a small decision process over its flush nodes. Each
// flush outcome is summed up by the best exit it reaches and the set of flush
// nodes it reaches; outcomes with the same summary merge into one class. On
// that process the chance is iterated from below (from 0) and from above.
// Iterating from above alone would not come down where a player can go on
// flushing forever, so the maximal end components (sets of nodes a player can
// stay in for ever) are merged first; without them the process has a single
// fixed point, and anything above that stays above under the iteration.
//
// The solved positions live in one hash table per layer, 8 bytes a slot:
// the 40 bits of the position below the layer's long top, the chosen move,
// and the number of the position's bounds among the few pairs of bounds a
// deal's positions have (almost all are exactly 0 or 1). The walk takes the
// best of its moves' bounds in that fixed point, where a maximum is exact.
//
// Layers are solved on demand, deepest first: a piece of a layer (the
// positions of that layer reachable from an entry and not yet solved) needs
// the values of the positions it leaves to, which lie in lower layers or in
// pieces solved before it, and whose bounds carry over. Each piece stops once
// its gap is no wider than the widest gap it inherited plus 1e-9, so the
// gap at any position stays far below 1e-6.
//
// The chosen move: among the moves within 1e-12 of the best lower bound, the
// one of least rank, where leaving the layer ranks 0 and a move or flush
// ranks one more than where it leads (for a flush, its best outcome class).
// A chosen flush therefore has, with positive probability, an outcome from
// which the chosen moves reach a lower rank. A position of the walk chooses
// among moves to positions solved before it. So the chosen moves only ever
// lead to positions solved earlier, or within one piece to a lower rank,
// and hints never circle.

namespace tiraluk {

namespace {

using Key = std::uint64_t;
constexpr double Tolerance = 1e-12;   // moves this close to the best count as equally good
constexpr double GapPerPiece = 1e-9;  // what one piece may add to the gap it inherits
constexpr double FixedScale = 4294967295.0;
constexpr int NoRank = 1 << 28;
constexpr int LossRank = 1 << 20;  // a losing move comes last among moves of chance 0
constexpr long MaxSweeps = 2'000'000;

// --- Packed positions ------------------------------------------------------------

using Pool = std::array<std::uint8_t, SlotCount>;  // colours in descending order, 0 = empty slot

struct Board {
    int longTop = 0;
    int shortLen = 0;
    std::array<std::uint8_t, ShortTrackLength> shortStones{};  // [0] is place 1; [shortLen - 1] the top
    std::array<Pool, PoolCount> pools{};                       // in descending order of poolCode
};

int poolCode(const Pool& p)
{
    return p[0] << 6 | p[1] << 3 | p[2];
}

int poolSize(const Pool& p)
{
    return (p[0] != 0) + (p[1] != 0) + (p[2] != 0);
}

void sortPool(Pool& p)
{
    if (p[0] < p[1])
        std::swap(p[0], p[1]);
    if (p[1] < p[2])
        std::swap(p[1], p[2]);
    if (p[0] < p[1])
        std::swap(p[0], p[1]);
}

void sortPools(Board& b)
{
    auto order = [&](int x, int y) {
        if (poolCode(b.pools[std::size_t(x)]) < poolCode(b.pools[std::size_t(y)]))
            std::swap(b.pools[std::size_t(x)], b.pools[std::size_t(y)]);
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
}

// A packed position: the short track in bits 0..18 (3 bits a stone from
// place 1 up, then a 1 above the top, so it is never 0 and its length is
// where that 1 stands), the pools in bits 19..39 (7 bits each: the rank of
// the pool among the 120 sorted multisets of at most three colours), and the
// long track's top in bits 40..43. The table of a layer knows the long top,
// so it keeps only the 40 bits below it.
constexpr int ShortBits = 3 * ShortTrackLength + 1;
constexpr int PoolRankBits = 7;
constexpr int NarrowBits = ShortBits + PoolCount * PoolRankBits;
constexpr Key ShortMask = (Key(1) << ShortBits) - 1;
constexpr Key NarrowMask = (Key(1) << NarrowBits) - 1;
constexpr Key EmptyShortTrack = 1;
static_assert(NarrowBits + 4 <= 64 && LongTrackLength < 16);

// The rank of a sorted pool's code and back; ranks follow the codes' order,
// so pools sorted by rank are sorted by code.
struct PoolRanks {
    std::array<std::uint8_t, 512> rank{};
    std::array<std::uint16_t, 128> code{};
    constexpr PoolRanks()
    {
        int r = 0;
        for (int c = 0; c < 512; ++c) {
            if ((c >> 6) >= (c >> 3 & 7) && (c >> 3 & 7) >= (c & 7)) {
                rank[std::size_t(c)] = std::uint8_t(r);
                code[std::size_t(r++)] = std::uint16_t(c);
            }
        }
    }
};
constexpr PoolRanks Ranks;
static_assert(Ranks.code[119] == 511 && Ranks.code[120] == 0, "120 sorted pools fit in 7 bits");

int shortLength(Key k)
{
    return (std::bit_width(k & ShortMask) - 1) / 3;
}

Key pack(const Board& b)
{
    Key k = Key(b.longTop) << NarrowBits | Key(1) << (3 * b.shortLen);
    for (int i = 0; i < b.shortLen; ++i)
        k |= Key(b.shortStones[i]) << (3 * i);
    for (int i = 0; i < PoolCount; ++i)
        k |= Key(Ranks.rank[std::size_t(poolCode(b.pools[i]))]) << (ShortBits + PoolRankBits * i);
    return k;
}

Board unpack(Key k)
{
    Board b;
    b.longTop = int(k >> NarrowBits & 15);
    b.shortLen = shortLength(k);
    for (int i = 0; i < b.shortLen; ++i)
        b.shortStones[i] = std::uint8_t(k >> (3 * i) & 7);
    for (int i = 0; i < PoolCount; ++i) {
        const int code = Ranks.code[std::size_t(k >> (ShortBits + PoolRankBits * i) & 127)];
        b.pools[i] = {std::uint8_t(code >> 6), std::uint8_t(code >> 3 & 7), std::uint8_t(code & 7)};
    }
    return b;
}

int occupiedPools(const Board& b)
{
    int n = 0;
    for (const Pool& p : b.pools)
        n += p[0] != 0;
    return n;
}

int stonesInPools(const Board& b)
{
    int n = 0;
    for (const Pool& p : b.pools)
        n += poolSize(p);
    return n;
}

// --- Moves -----------------------------------------------------------------------

// A move in 5 bits: 0..2 a drop from the long track into canonical pool 0..2
// (in the order of Board::pools), 3..5 one from the short track, 6..14 the
// stone of canonical pool p, slot s (6 + 3p + s) into an empty pool, 15 the
// flush; 31 no move at all.
enum MoveKind : std::uint8_t { LongDrop, ShortDrop, PoolMove, FlushMove };
constexpr std::uint8_t NoMove = 31;
constexpr int MoveBits = 5;

constexpr std::uint8_t encodeMove(MoveKind kind, int pool, int slot)
{
    switch (kind) {
    case LongDrop: return std::uint8_t(pool);
    case ShortDrop: return std::uint8_t(PoolCount + pool);
    case PoolMove: return std::uint8_t(2 * PoolCount + SlotCount * pool + slot);
    case FlushMove: break;
    }
    return 2 * PoolCount + PoolCount * SlotCount;
}
constexpr MoveKind moveKind(std::uint8_t m)
{
    return m < PoolCount                               ? LongDrop
           : m < 2 * PoolCount                         ? ShortDrop
           : m < 2 * PoolCount + PoolCount * SlotCount ? PoolMove
                                                       : FlushMove;
}
constexpr int movePool(std::uint8_t m)
{
    return m < 2 * PoolCount ? m % PoolCount : (m - 2 * PoolCount) / SlotCount;
}
constexpr int moveSlot(std::uint8_t m)
{
    return (m - 2 * PoolCount) % SlotCount;
}
static_assert(encodeMove(FlushMove, 0, 0) < NoMove && NoMove < (1 << MoveBits));
static_assert(moveKind(encodeMove(PoolMove, 2, 2)) == PoolMove && movePool(encodeMove(PoolMove, 2, 1)) == 2 &&
              moveSlot(encodeMove(PoolMove, 2, 1)) == 1 && movePool(encodeMove(ShortDrop, 1, 0)) == 1);

enum class Result : std::uint8_t { Position, Win, Loss };

struct Step {
    std::uint8_t move;
    Result result;
    Key key;              // Result::Position only
    std::uint32_t layer;  // Result::Position only
};

// A layer as a number below LayerCount: the long track's top and the colours
// on the board, one bit each.
static_assert(ColourCount <= 7);
constexpr std::uint32_t LayerCount = (LongTrackLength + 1) << 7;

struct Rules {
    std::array<std::uint8_t, LongTrackLength + 1> longStones{};  // [1..15], the deal's long track
    std::array<std::uint8_t, LongTrackLength + 1> longMask{};    // colours on long places 1..n, one bit each
    int difficulty = LevelEasy;

    std::uint8_t coloursOnBoard(const Board& b) const
    {
        std::uint8_t mask = longMask[std::size_t(b.longTop)];
        for (int i = 0; i < b.shortLen; ++i)
            mask |= std::uint8_t(1u << (b.shortStones[i] - 1));
        for (const Pool& p : b.pools)
            for (std::uint8_t c : p)
                if (c != 0)
                    mask |= std::uint8_t(1u << (c - 1));
        return mask;
    }
    std::uint32_t layer(const Board& b) const { return std::uint32_t(b.longTop) << 7 | coloursOnBoard(b); }

    // What follows any drop attempt: triples leave, then the win and the loss.
    // `mask`: the colours on the board before the triples leave.
    Step finish(std::uint8_t move, Board& b, std::uint32_t mask) const
    {
        for (Pool& p : b.pools) {
            if (p[0] != 0 && p[0] == p[1] && p[1] == p[2]) {
                mask &= ~(1u << (p[0] - 1));
                p = {};
            }
        }
        bool empty = b.longTop == 0 && b.shortLen == 0;
        int full = 0;
        for (const Pool& p : b.pools) {
            empty = empty && p[0] == 0;
            full += p[2] != 0;
        }
        if (empty)
            return {move, Result::Win, 0, 0};
        if (full >= difficulty)
            return {move, Result::Loss, 0, 0};
        sortPools(b);
        return {move, Result::Position, pack(b), std::uint32_t(b.longTop) << 7 | mask};
    }

    // Every move from `b` with nothing held except the flush, once per
    // class of equal moves (pools with the same stones are alike).
    template <typename F>
    void forEachStep(const Board& b, F&& f) const
    {
        const std::uint32_t mask = coloursOnBoard(b);
        for (int track = 0; track < 2; ++track) {
            const bool longTrack = track == 0;
            if ((longTrack ? b.longTop : b.shortLen) == 0)
                continue;
            const std::uint8_t colour = longTrack ? longStones[std::size_t(b.longTop)] : b.shortStones[b.shortLen - 1];
            for (int i = 0; i < PoolCount; ++i) {
                if (b.pools[i][2] != 0 || (i > 0 && b.pools[i] == b.pools[i - 1]))
                    continue;
                Board n = b;
                if (longTrack)
                    n.longTop -= 1;
                else
                    n.shortStones[--n.shortLen] = 0;
                n.pools[i][2] = colour;
                sortPool(n.pools[i]);
                f(finish(encodeMove(longTrack ? LongDrop : ShortDrop, i, 0), n, mask));
            }
        }
        // A pool stone goes only into an empty pool; from a pool of one stone
        // that changes nothing.
        if (b.pools[PoolCount - 1][0] != 0)
            return;
        for (int i = 0; i < PoolCount; ++i) {
            if (poolSize(b.pools[i]) < 2 || (i > 0 && b.pools[i] == b.pools[i - 1]))
                continue;
            for (int s = 0; s < SlotCount; ++s) {
                const std::uint8_t colour = b.pools[i][s];
                if (colour == 0 || (s > 0 && colour == b.pools[i][s - 1]))
                    continue;
                Board n = b;
                n.pools[i][s] = 0;
                sortPool(n.pools[i]);
                n.pools[PoolCount - 1] = {colour, 0, 0};
                f(finish(encodeMove(PoolMove, i, s), n, mask));
            }
        }
    }
};

// The flush is pressed only over an empty short track (the button is shown
// exactly then) and needs six pool stones.
bool canFlush(const Board& b)
{
    return b.shortLen == 0 && stonesInPools(b) >= ShortTrackLength;
}

// The flush's outcomes with their probabilities, each position once. Each
// draw is uniform over the occupied slots (a draw of an empty slot is
// repeated), so the six slots taken are a uniform set and their order a
// uniform permutation; place 1 gets the first stone drawn, and place 6, the
// new top, the last. Sets of slots that leave the same pools and take the
// same colours give the same outcomes, so they are merged before their
// orders are spelled out; different sets then never give one position.
void flushOutcomes(const Board& b, std::vector<std::pair<Key, double>>& out)
{
    out.clear();
    std::array<std::pair<int, int>, PoolCount * SlotCount> slots{};
    int n = 0;
    for (int i = 0; i < PoolCount; ++i)
        for (int s = 0; s < SlotCount; ++s)
            if (b.pools[i][s] != 0)
                slots[std::size_t(n++)] = {i, s};
    struct Group {
        // The pools left, with an empty short track, and the colours taken
        // in ascending order.
        Key rest;
        std::array<std::uint8_t, ShortTrackLength> colours;
        int sets;
    };
    static_assert(PoolCount * SlotCount == 9 && ShortTrackLength == 6, "84 sets of slots, 720 orders");
    std::array<Group, 84> groups;  // at most C(9, 6) sets of slots
    int groupCount = 0;
    int subsets = 0;
    for (unsigned taken = 0; taken < (1u << n); ++taken) {
        if (std::popcount(taken) != ShortTrackLength)
            continue;
        ++subsets;
        Board rest = b;
        std::array<std::uint8_t, ShortTrackLength> colours{};
        int c = 0;
        for (int k = 0; k < n; ++k) {
            if (taken >> k & 1u) {
                auto [i, s] = slots[std::size_t(k)];
                colours[std::size_t(c++)] = b.pools[i][s];
                rest.pools[i][s] = 0;
            }
        }
        for (Pool& p : rest.pools)
            sortPool(p);
        sortPools(rest);
        rest.shortLen = 0;
        std::sort(colours.begin(), colours.end());
        const Key key = pack(rest);
        int g = 0;
        while (g < groupCount && (groups[std::size_t(g)].rest != key || groups[std::size_t(g)].colours != colours))
            ++g;
        if (g == groupCount)
            groups[std::size_t(groupCount++)] = {key, colours, 0};
        ++groups[std::size_t(g)].sets;
    }
    for (int g = 0; g < groupCount; ++g) {
        std::array<std::uint8_t, ShortTrackLength> colours = groups[std::size_t(g)].colours;
        // Distinct orders: 6! over the orders within each run of one colour.
        int orders = 720;
        for (int k = 0, run = 1; k < ShortTrackLength; ++k) {
            run = k > 0 && colours[std::size_t(k)] == colours[std::size_t(k - 1)] ? run + 1 : 1;
            orders /= run;
        }
        const double p = double(groups[std::size_t(g)].sets) / (double(subsets) * double(orders));
        const Key pools = groups[std::size_t(g)].rest & ~ShortMask;
        do {
            Key k = pools | Key(1) << (3 * ShortTrackLength);
            for (int i = 0; i < ShortTrackLength; ++i)
                k |= Key(colours[std::size_t(i)]) << (3 * i);
            out.emplace_back(k, p);
        } while (std::next_permutation(colours.begin(), colours.end()));
    }
}

// --- Hash index ----------------------------------------------------------------------

// Open addressing from a packed position to a dense number.
class KeyIndex {
public:
    static constexpr std::uint32_t None = 0xffffffffu;

    std::uint32_t find(Key k) const
    {
        if (keys_.empty())
            return None;
        for (std::size_t i = hash(k) & mask_;; i = (i + 1) & mask_) {
            if (keys_[i] == k)
                return values_[i];
            if (keys_[i] == 0)
                return None;
        }
    }
    // Inserts k with the next dense number unless present; returns its number.
    std::uint32_t insert(Key k)
    {
        if (4 * (count_ + 1) > 3 * keys_.size())
            grow();
        std::size_t i = hash(k) & mask_;
        for (; keys_[i] != 0; i = (i + 1) & mask_)
            if (keys_[i] == k)
                return values_[i];
        keys_[i] = k;
        values_[i] = std::uint32_t(count_);
        return std::uint32_t(count_++);
    }
    std::size_t size() const { return count_; }
    std::size_t bytes() const { return keys_.capacity() * sizeof(Key) + values_.capacity() * sizeof(std::uint32_t); }
    void clear()
    {
        keys_ = {};
        values_ = {};
        count_ = 0;
        mask_ = 0;
    }

private:
    static std::size_t hash(Key k)
    {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ULL;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dULL;
        k ^= k >> 33;
        return std::size_t(k);
    }
    void grow()
    {
        std::vector<Key> oldKeys = std::move(keys_);
        std::vector<std::uint32_t> oldValues = std::move(values_);
        const std::size_t size = oldKeys.empty() ? 64 : 2 * oldKeys.size();
        keys_.assign(size, 0);
        values_.assign(size, 0);
        mask_ = size - 1;
        for (std::size_t j = 0; j < oldKeys.size(); ++j) {
            if (oldKeys[j] == 0)
                continue;
            std::size_t i = hash(oldKeys[j]) & mask_;
            while (keys_[i] != 0)
                i = (i + 1) & mask_;
            keys_[i] = oldKeys[j];
            values_[i] = oldValues[j];
        }
    }

    std::vector<Key> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
};

constexpr std::uint32_t FixedOne = 0xffffffffu;  // 1 in the fixed point of the bounds
constexpr std::uint16_t GapUnknown = 0xffff;     // the upper bound is only known to be 1

// The bounds solved positions carry, each pair stored once: a deal's
// positions share very few of them (almost all are exactly 0 or 1), so a
// slot holds a short number for its pair instead of the pair.
class BoundsPalette {
public:
    static constexpr int Bits = 64 - NarrowBits - MoveBits;
    static constexpr std::uint32_t Zero = 0, One = 1, Unknown = 2;  // [0, 0], [1, 1], [0, 1]

    BoundsPalette() { clear(); }

    // The number of a pair that encloses [lower, lower + gap]: the pair
    // itself, or, should the palette ever be full, the narrowest that
    // encloses it, so the bounds stay proven.
    std::uint32_t code(std::uint32_t lower, std::uint16_t gap)
    {
        if (gap == 0 && (lower == 0 || lower == FixedOne))
            return lower == 0 ? Zero : One;
        const std::uint64_t pair = std::uint64_t(lower) << 16 | gap;
        if (const auto it = codes_.find(pair); it != codes_.end())
            return it->second;
        if (entries_.size() < (std::size_t(1) << Bits)) {
            const auto c = std::uint32_t(entries_.size());
            entries_.push_back({lower, gap});
            codes_.emplace(pair, c);
            return c;
        }
        std::uint32_t best = Unknown;
        for (std::uint32_t c = 0; c < entries_.size(); ++c) {
            const Entry& e = entries_[c];
            if (e.lower <= lower && upperUnits(e.lower, e.gap) >= upperUnits(lower, gap) &&
                upperUnits(e.lower, e.gap) - e.lower <
                    upperUnits(entries_[best].lower, entries_[best].gap) - entries_[best].lower)
                best = c;
        }
        return best;
    }
    std::uint32_t lower(std::uint32_t code) const { return entries_[code].lower; }
    std::uint16_t gap(std::uint32_t code) const { return entries_[code].gap; }
    // The upper bound in units of the fixed point, at most FixedOne.
    std::uint64_t upper(std::uint32_t code) const { return upperUnits(entries_[code].lower, entries_[code].gap); }
    std::size_t bytes() const { return entries_.capacity() * sizeof(Entry) + codes_.size() * 32; }
    void clear()
    {
        entries_ = {{0, 0}, {FixedOne, 0}, {0, GapUnknown}};
        codes_.clear();
    }

    static std::uint64_t upperUnits(std::uint32_t lower, std::uint16_t gap)
    {
        return gap == GapUnknown ? FixedOne : std::min<std::uint64_t>(FixedOne, std::uint64_t(lower) + gap);
    }

private:
    struct Entry {
        std::uint32_t lower;
        std::uint16_t gap;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::uint32_t> codes_;
};

// The solved positions of one layer: open addressing over 8-byte slots, each
// the position's 40 bits below the long top, its chosen move in the next 5
// and the number of its bounds in the palette in the top 19, so one look-up
// touches one cache line. At most 80 % of the slots are used. The slots come
// zeroed from calloc: a fresh table's pages cost nothing until written.
class StateTable {
public:
    static constexpr std::size_t None = ~std::size_t(0);

    std::size_t find(Key k) const
    {
        k &= NarrowMask;
        if (size_ == 0)
            return None;
        for (std::size_t i = slot(k);; i = i + 1 == size_ ? 0 : i + 1) {
            const std::uint64_t s = slots_[i];
            if ((s & NarrowMask) == k)
                return i;
            if (s == 0)
                return None;
        }
    }
    // Brings the first slot `k` would probe into the cache.
    void prefetch(Key k) const
    {
        if (size_ != 0)
            __builtin_prefetch(&slots_[slot(k & NarrowMask)]);
    }
    // `k` must not be in the table yet.
    std::size_t insert(Key k, std::uint8_t move, std::uint32_t code)
    {
        if (10 * (count_ + 1) > 8 * size_)
            grow();
        k &= NarrowMask;
        std::size_t i = slot(k);
        while (slots_[i] != 0)
            i = i + 1 == size_ ? 0 : i + 1;
        slots_[i] = k | std::uint64_t(move) << NarrowBits | std::uint64_t(code) << (NarrowBits + MoveBits);
        ++count_;
        return i;
    }
    std::uint8_t move(std::size_t i) const { return std::uint8_t(slots_[i] >> NarrowBits & ((1u << MoveBits) - 1)); }
    std::uint32_t code(std::size_t i) const { return std::uint32_t(slots_[i] >> (NarrowBits + MoveBits)); }
    std::size_t size() const { return count_; }
    std::size_t slots() const { return size_; }
    bool used(std::size_t i) const { return slots_[i] != 0; }
    std::size_t bytes() const { return size_ * sizeof(std::uint64_t); }

private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };

    std::size_t slot(Key k) const
    {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ULL;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dULL;
        k ^= k >> 33;
        return std::size_t(((k >> 32) * size_) >> 32);  // fewer than 2^32 slots
    }
    void grow()
    {
        const std::size_t oldSize = size_;
        const std::size_t newSize = oldSize == 0 ? 16 : oldSize + oldSize / 2;
        std::unique_ptr<std::uint64_t[], Free> fresh(
            static_cast<std::uint64_t*>(std::calloc(newSize, sizeof(std::uint64_t))));
        if (!fresh)
            throw std::bad_alloc();  // the table stays as it was
        std::unique_ptr<std::uint64_t[], Free> old = std::exchange(slots_, std::move(fresh));
        size_ = newSize;
        for (std::size_t j = 0; j < oldSize; ++j) {
            const std::uint64_t s = old[j];
            if (s == 0)
                continue;
            std::size_t i = slot(s & NarrowMask);
            while (slots_[i] != 0)
                i = i + 1 == size_ ? 0 : i + 1;
            slots_[i] = s;
        }
    }

    std::unique_ptr<std::uint64_t[], Free> slots_;
    std::size_t size_ = 0;
    std::size_t count_ = 0;
};

// The solved positions, one table per layer: a layer's table stays small
// enough to sit in the caches while the layer above it looks its positions
// up, and growing one table never holds a second copy of all the others.
class SolvedTable {
public:
    struct Found {
        const StateTable* table = nullptr;
        std::size_t slot = StateTable::None;
        const BoundsPalette* palette = nullptr;
        explicit operator bool() const { return table != nullptr; }
        std::uint8_t move() const { return table->move(slot); }
        std::uint32_t code() const { return table->code(slot); }
        std::uint32_t lower() const { return palette->lower(table->code(slot)); }
        std::uint16_t gap() const { return palette->gap(table->code(slot)); }
    };

    SolvedTable() : layers_(LayerCount) {}

    Found find(std::uint32_t layer, Key k) const
    {
        const StateTable& t = layers_[layer];
        const std::size_t slot = t.find(k);
        return slot == StateTable::None ? Found{} : Found{&t, slot, &palette_};
    }
    bool contains(std::uint32_t layer, Key k) const { return layers_[layer].find(k) != StateTable::None; }
    void prefetch(std::uint32_t layer, Key k) const { layers_[layer].prefetch(k); }
    // `k` must not be in the table yet.
    Found insert(std::uint32_t layer, Key k, std::uint8_t move, std::uint32_t lower, std::uint16_t gap)
    {
        StateTable& t = layers_[layer];
        const std::size_t slot = t.insert(k, move, palette_.code(lower, gap));
        ++count_;
        return Found{&t, slot, &palette_};
    }
    const BoundsPalette& palette() const { return palette_; }
    std::size_t size() const { return count_; }
    std::size_t bytes() const
    {
        std::size_t n = layers_.capacity() * sizeof(StateTable) + palette_.bytes();
        for (const StateTable& t : layers_)
            n += t.bytes();
        return n;
    }
    template <typename F>
    void forEach(F&& f) const
    {
        for (const StateTable& t : layers_)
            for (std::size_t i = 0; i < t.slots(); ++i)
                if (t.used(i))
                    f(Found{&t, i, &palette_});
    }
    void clear() { *this = SolvedTable(); }

private:
    std::vector<StateTable> layers_;
    BoundsPalette palette_;
    std::size_t count_ = 0;
};

struct Cancelled {};

// Bounds kept in 32-bit fixed point, rounded outwards so they stay bounds.
std::uint32_t fixedDown(double v)
{
    return std::uint32_t(std::floor(std::clamp(v, 0.0, 1.0) * FixedScale));
}
double fromFixed(std::uint32_t v)
{
    return double(v) / FixedScale;
}
std::uint16_t gapUnits(std::uint32_t lower, double upper)
{
    const double units = std::ceil(std::clamp(upper, 0.0, 1.0) * FixedScale) - double(lower);
    return units >= double(GapUnknown) ? GapUnknown : std::uint16_t(std::max(0.0, units));
}
double upperOf(std::uint32_t lower, std::uint16_t gap)
{
    return gap == GapUnknown ? 1.0 : std::min(1.0, (double(lower) + double(gap)) / FixedScale);
}

// Sets of flush nodes, each stored once.
class SetStore {
public:
    explicit SetStore(std::size_t bits) : words_((bits + 63) / 64) { intern(std::vector<std::uint64_t>(words_, 0)); }
    std::size_t words() const { return words_; }
    const std::uint64_t* at(std::uint32_t id) const { return data_.data() + std::size_t(id) * words_; }
    std::uint32_t intern(const std::vector<std::uint64_t>& set)
    {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (std::uint64_t w : set)
            h = (h ^ w) * 0x100000001b3ULL + (h >> 29);
        auto [first, last] = ids_.equal_range(h);
        for (auto it = first; it != last; ++it)
            if (std::equal(set.begin(), set.end(), at(it->second)))
                return it->second;
        const auto id = std::uint32_t(data_.size() / std::max<std::size_t>(words_, 1));
        data_.insert(data_.end(), set.begin(), set.end());
        if (words_ == 0)
            return 0;
        ids_.emplace(h, id);
        return id;
    }

private:
    std::size_t words_;
    std::vector<std::uint64_t> data_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> ids_;
};

struct SignatureHash {
    std::size_t operator()(const std::tuple<double, double, std::uint32_t>& s) const
    {
        const auto a = std::bit_cast<std::uint64_t>(std::get<0>(s));
        const auto b = std::bit_cast<std::uint64_t>(std::get<1>(s));
        return std::size_t((a * 0x9e3779b97f4a7c15ULL) ^ (b * 0xc2b2ae3d27d4eb4fULL) ^ std::get<2>(s));
    }
};

}  // namespace

// --- The tables ------------------------------------------------------------------

struct Solver::Tables {
    Rules rules;
    int knownLongTop = -1;  // long places 1..knownLongTop of rules.longStones are known
    SolvedTable index;
    std::size_t flushPositions = 0;
    std::size_t piecesSolved = 0;  // pieces begun; a walk that saw none may skip a second look-up
    const std::atomic<bool>* cancel = nullptr;
    std::size_t work = 0;

    void reset()
    {
        index.clear();
        flushPositions = 0;
        knownLongTop = -1;
    }

    void checkCancel()
    {
        if (cancel && (++work & 255) == 0 && cancel->load(std::memory_order_relaxed))
            throw Cancelled{};
    }

    // Solves `key` of `layer` and what it reaches. A position that cannot
    // flush lies on no cycle, so it is solved from its moves' values at once;
    // one that can starts a piece.
    SolvedTable::Found solveNode(Key key, std::uint32_t layer);
    void solvePiece(Key entry);
};

namespace {

// One reduced decision process of a piece: flush nodes first, then the
// classes of flush outcomes.
struct Process {
    struct Node {
        double exitLo = -1;  // best exit reachable at once; -1: none
        double exitHi = -1;
        std::uint32_t actionBegin = 0;
        std::uint32_t actionEnd = 0;
    };
    std::vector<Node> nodes;
    std::vector<std::uint32_t> actionBegin;  // per action: range in `targets`; one more entry at the end
    std::vector<std::pair<std::uint32_t, double>> targets;

    std::size_t actions() const { return actionBegin.size() - 1; }

    void addAction(const std::vector<std::pair<std::uint32_t, double>>& to)
    {
        targets.insert(targets.end(), to.begin(), to.end());
        actionBegin.push_back(std::uint32_t(targets.size()));
    }
};

// Maximal end components: repeatedly split into strongly connected
// components and drop the actions that can leave their component. Returns
// the component of every node in an end component (-1 elsewhere) and marks
// the actions that stay inside.
std::vector<int> endComponents(const Process& pr, std::vector<char>& inside)
{
    const std::size_t n = pr.nodes.size();
    inside.assign(pr.actions(), 1);
    std::vector<int> comp(n, -1);
    for (bool changed = true; changed;) {
        // Tarjan's algorithm, iterative.
        std::vector<int> order(n, -1), low(n, 0);
        std::vector<char> onStack(n, 0);
        std::vector<std::uint32_t> stack;
        int counter = 0;
        int comps = 0;
        struct Frame {
            std::uint32_t node;
            std::uint32_t action;
            std::uint32_t target;
        };
        std::vector<Frame> frames;
        for (std::uint32_t root = 0; root < n; ++root) {
            if (order[root] >= 0)
                continue;
            frames.push_back({root, pr.nodes[root].actionBegin, 0});
            order[root] = low[root] = counter++;
            stack.push_back(root);
            onStack[root] = 1;
            while (!frames.empty()) {
                Frame& fr = frames.back();
                const Process::Node& node = pr.nodes[fr.node];
                bool descended = false;
                while (fr.action < node.actionEnd) {
                    if (!inside[fr.action]) {
                        ++fr.action;
                        fr.target = 0;
                        continue;
                    }
                    const std::uint32_t begin = pr.actionBegin[fr.action];
                    const std::uint32_t end = pr.actionBegin[fr.action + 1];
                    if (begin + fr.target >= end) {
                        ++fr.action;
                        fr.target = 0;
                        continue;
                    }
                    const std::uint32_t w = pr.targets[begin + fr.target].first;
                    ++fr.target;
                    if (order[w] < 0) {
                        order[w] = low[w] = counter++;
                        stack.push_back(w);
                        onStack[w] = 1;
                        frames.push_back({w, pr.nodes[w].actionBegin, 0});
                        descended = true;
                        break;
                    }
                    if (onStack[w])
                        low[fr.node] = std::min(low[fr.node], order[w]);
                }
                if (descended)
                    continue;
                const std::uint32_t v = fr.node;
                if (low[v] == order[v]) {
                    std::uint32_t w = 0;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[w] = 0;
                        comp[w] = comps;
                    } while (w != v);
                    ++comps;
                }
                frames.pop_back();
                if (!frames.empty())
                    low[frames.back().node] = std::min(low[frames.back().node], low[v]);
            }
        }
        changed = false;
        for (std::uint32_t v = 0; v < n; ++v) {
            for (std::uint32_t a = pr.nodes[v].actionBegin; a < pr.nodes[v].actionEnd; ++a) {
                if (!inside[a])
                    continue;
                for (std::uint32_t t = pr.actionBegin[a]; t < pr.actionBegin[a + 1]; ++t) {
                    if (comp[pr.targets[t].first] != comp[v]) {
                        inside[a] = 0;
                        changed = true;
                        break;
                    }
                }
            }
        }
    }
    // A node belongs to an end component if it kept an action.
    std::vector<int> result(n, -1);
    for (std::uint32_t v = 0; v < n; ++v)
        for (std::uint32_t a = pr.nodes[v].actionBegin; a < pr.nodes[v].actionEnd; ++a)
            if (inside[a])
                result[v] = comp[v];
    return result;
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
    std::array<Step, 2 * PoolCount + PoolCount * SlotCount> steps;
    std::size_t stepCount = 0;
    rules.forEachStep(b, [&](const Step& s) {
        steps[stepCount++] = s;
        if (s.result == Result::Position)
            index.prefetch(s.layer, s.key);
    });
    // First every move's position that is solved already, while all the
    // look-ups are under way; then the others, depth first. Bounds are kept
    // as palette numbers: a slot's place moves when its table grows.
    constexpr std::uint32_t Unsolved = ~std::uint32_t(0);
    std::array<std::uint32_t, 2 * PoolCount + PoolCount * SlotCount> codes;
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

    // The best of the moves, in the fixed point of the bounds: the maximum
    // of bounds is exact there, so nothing is rounded twice.
    const BoundsPalette& palette = index.palette();
    std::uint32_t lo = 0;
    std::uint64_t hi = 0;
    std::uint8_t move = NoMove;
    int moveRank = NoRank;
    for (std::size_t k = 0; k < stepCount; ++k) {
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
        if (move == NoMove || l > lo || (l == lo && rank < moveRank)) {
            move = s.move;
            moveRank = rank;
        }
        lo = std::max(lo, l);
        hi = std::max(hi, h);
    }
    // A piece entered below may have taken this position in: it reached it
    // back through a flush of this layer.
    if (piecesSolved != piecesBefore)
        if (const auto found = index.find(layer, key))
            return found;
    const std::uint64_t gap = hi - std::min<std::uint64_t>(hi, lo);
    return index.insert(layer, key, move, lo, gap >= GapUnknown ? GapUnknown : std::uint16_t(gap));
}

void Solver::Tables::solvePiece(Key entry)
{
    // 1. The piece: every unsolved position of the entry's layer reachable
    // from it. Positions of other layers are solved first, by recursion.
    const std::uint32_t layer = rules.layer(unpack(entry));
    ++piecesSolved;
    std::vector<Key> keys{entry};
    KeyIndex local;
    local.insert(entry);
    std::vector<std::pair<Key, double>> outcomes;
    auto consider = [&](Key k, std::uint32_t kLayer) {
        if (kLayer == layer) {
            if (local.find(k) != KeyIndex::None || index.contains(layer, k))
                return;
            local.insert(k);
            keys.push_back(k);
        } else {
            solveNode(k, kLayer);
        }
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        checkCancel();
        const Board b = unpack(keys[i]);
        rules.forEachStep(b, [&](const Step& s) {
            if (s.result == Result::Position)
                consider(s.key, s.layer);
        });
        if (canFlush(b)) {
            flushOutcomes(b, outcomes);
            for (const auto& o : outcomes)
                consider(o.first, layer);
        }
    }

    // 2. Flush nodes and the order of the others: shorter short track first,
    // and more occupied pools first (moves between pools add one).
    const std::size_t count = keys.size();
    std::vector<int> flushNode(count, -1);
    std::vector<std::uint32_t> flushKeys;  // local number of each flush node
    std::vector<std::uint32_t> others;
    for (std::uint32_t i = 0; i < count; ++i) {
        if ((keys[i] & ShortMask) == EmptyShortTrack) {
            flushNode[i] = int(flushKeys.size());
            flushKeys.push_back(i);
        } else {
            others.push_back(i);
        }
    }
    std::vector<std::pair<int, std::uint32_t>> order;
    order.reserve(others.size());
    for (std::uint32_t i : others) {
        const Board b = unpack(keys[i]);
        order.emplace_back(b.shortLen * 4 - occupiedPools(b), i);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k)
        others[k] = order[k].second;
    const std::size_t nF = flushKeys.size();

    double inherited = 0;
    auto exitValue = [&](const Step& s) -> std::pair<double, double> {
        if (s.result == Result::Win)
            return {1, 1};
        if (s.result == Result::Loss)
            return {0, 0};
        const auto g = index.find(s.layer, s.key);
        const double lo = fromFixed(g.lower());
        const double hi = upperOf(g.lower(), g.gap());
        inherited = std::max(inherited, hi - lo);
        return {lo, hi};
    };

    // 3. For each other position: the best exit it reaches and the flush
    // nodes it reaches, without pressing a flush.
    SetStore sets(nF);
    std::vector<double> eLo(count, -1), eHi(count, -1);
    std::vector<std::uint32_t> reach(count, 0);
    std::vector<std::uint64_t> scratch(sets.words());
    for (std::uint32_t i : others) {
        checkCancel();
        std::fill(scratch.begin(), scratch.end(), 0);
        rules.forEachStep(unpack(keys[i]), [&](const Step& s) {
            const std::uint32_t j = s.result == Result::Position ? local.find(s.key) : KeyIndex::None;
            if (j == KeyIndex::None) {
                const auto [lo, hi] = exitValue(s);
                eLo[i] = std::max(eLo[i], lo);
                eHi[i] = std::max(eHi[i], hi);
            } else if (flushNode[j] >= 0) {
                scratch[std::size_t(flushNode[j]) / 64] |= std::uint64_t(1) << (flushNode[j] % 64);
            } else {
                eLo[i] = std::max(eLo[i], eLo[j]);
                eHi[i] = std::max(eHi[i], eHi[j]);
                const std::uint64_t* r = sets.at(reach[j]);
                for (std::size_t w = 0; w < scratch.size(); ++w)
                    scratch[w] |= r[w];
            }
        });
        reach[i] = sets.intern(scratch);
    }

    // 4. The reduced process: flush nodes 0..nF-1, then outcome classes.
    Process pr;
    pr.nodes.resize(nF);
    pr.actionBegin.push_back(0);
    std::unordered_map<std::tuple<double, double, std::uint32_t>, std::uint32_t, SignatureHash> classOf;
    std::vector<std::tuple<double, double, std::uint32_t>> classes;
    std::vector<std::uint32_t> flushAction(nF, KeyIndex::None);
    std::vector<std::pair<std::uint32_t, double>> to;
    for (std::size_t f = 0; f < nF; ++f) {
        checkCancel();
        Process::Node& node = pr.nodes[f];
        node.actionBegin = std::uint32_t(pr.actions());
        const Board b = unpack(keys[flushKeys[f]]);
        rules.forEachStep(b, [&](const Step& s) {
            const std::uint32_t j = s.result == Result::Position ? local.find(s.key) : KeyIndex::None;
            if (j == KeyIndex::None) {
                const auto [lo, hi] = exitValue(s);
                pr.nodes[f].exitLo = std::max(pr.nodes[f].exitLo, lo);
                pr.nodes[f].exitHi = std::max(pr.nodes[f].exitHi, hi);
            } else {
                // From a flush node only moves between pools stay in the
                // layer, and they keep the short track empty.
                pr.addAction({{std::uint32_t(flushNode[j]), 1.0}});
            }
        });
        if (canFlush(b)) {
            flushOutcomes(b, outcomes);
            std::unordered_map<std::uint32_t, double> byClass;
            for (const auto& [k, p] : outcomes) {
                const std::uint32_t j = local.find(k);
                std::tuple<double, double, std::uint32_t> sig;
                if (j == KeyIndex::None) {
                    const auto [lo, hi] = exitValue(Step{0, Result::Position, k, layer});
                    sig = {lo, hi, 0};
                } else {
                    sig = {eLo[j], eHi[j], reach[j]};
                }
                auto [it, added] = classOf.emplace(sig, std::uint32_t(nF + classes.size()));
                if (added)
                    classes.push_back(sig);
                byClass[it->second] += p;
            }
            to.assign(byClass.begin(), byClass.end());
            std::sort(to.begin(), to.end());
            flushAction[f] = std::uint32_t(pr.actions());
            pr.addAction(to);
        }
        pr.nodes[f].actionEnd = std::uint32_t(pr.actions());
    }
    for (const auto& [lo, hi, set] : classes) {
        Process::Node node;
        node.exitLo = lo;
        node.exitHi = hi;
        node.actionBegin = std::uint32_t(pr.actions());
        const std::uint64_t* r = sets.at(set);
        for (std::size_t f = 0; f < nF; ++f)
            if (r[f / 64] >> (f % 64) & 1u)
                pr.addAction({{std::uint32_t(f), 1.0}});
        node.actionEnd = std::uint32_t(pr.actions());
        pr.nodes.push_back(node);
    }

    // 5. Iterate from below and from above until the gap is what the
    // piece inherited plus its own small share.
    const std::size_t n = pr.nodes.size();
    std::vector<char> inside;
    const std::vector<int> component = endComponents(pr, inside);
    int components = 0;
    for (int c : component)
        components = std::max(components, c + 1);
    double top = 0;
    for (const Process::Node& node : pr.nodes)
        top = std::max(top, node.exitHi);
    std::vector<double> lo(n, 0), hi(n, top);
    std::vector<double> groupHi(static_cast<std::size_t>(components));
    auto actionValue = [&](std::uint32_t a, const std::vector<double>& v) {
        double q = 0;
        for (std::uint32_t t = pr.actionBegin[a]; t < pr.actionBegin[a + 1]; ++t)
            q += pr.targets[t].second * v[pr.targets[t].first];
        return q;
    };
    for (long sweep = 0;; ++sweep) {
        if ((sweep & 63) == 0)
            checkCancel();
        double gap = 0;
        for (std::size_t v = 0; v < n; ++v)
            gap = std::max(gap, hi[v] - lo[v]);
        if (gap <= inherited + GapPerPiece || sweep >= MaxSweeps)
            break;
        // Classes first: flush nodes read them.
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr.nodes[k];
            double l = std::max(0.0, node.exitLo);
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a)
                l = std::max(l, actionValue(a, lo));
            lo[k] = std::max(lo[k], l);
        }
        std::fill(groupHi.begin(), groupHi.end(), 0.0);
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr.nodes[k];
            double h = std::max(0.0, node.exitHi);
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a)
                if (component[k] < 0 || !inside[a])
                    h = std::max(h, actionValue(a, hi));
            if (component[k] < 0)
                hi[k] = std::min(hi[k], h);
            else
                groupHi[std::size_t(component[k])] = std::max(groupHi[std::size_t(component[k])], h);
        }
        for (std::size_t k = 0; k < n; ++k)
            if (component[k] >= 0)
                hi[k] = std::min(hi[k], groupHi[std::size_t(component[k])]);
    }
    for (std::size_t k = 0; k < n; ++k)
        hi[k] = std::max(hi[k], lo[k]);

    // 6. Ranks: how far each node is from leaving the layer along equally
    // good choices.
    std::vector<int> rank(n, NoRank);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr.nodes[k];
            const double want = lo[k] - Tolerance;
            int r = node.exitLo >= 0 && node.exitLo >= want ? 0 : NoRank;
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a) {
                if (actionValue(a, lo) < want)
                    continue;
                for (std::uint32_t t = pr.actionBegin[a]; t < pr.actionBegin[a + 1]; ++t)
                    r = std::min(r, rank[pr.targets[t].first] + 1);
            }
            if (r < rank[k]) {
                rank[k] = r;
                changed = true;
            }
        }
    }

    // 7. Every position's bounds and chosen move.
    std::vector<double> vLo(count, 0), vHi(count, 0);
    std::vector<int> vRank(count, NoRank);
    std::vector<std::uint8_t> chosen(count, NoMove);
    for (std::size_t f = 0; f < nF; ++f) {
        vLo[flushKeys[f]] = lo[f];
        vHi[flushKeys[f]] = hi[f];
        vRank[flushKeys[f]] = rank[f];
    }
    struct Candidate {
        std::uint8_t move;
        double lo, hi;
        int rank;
    };
    std::vector<Candidate> candidates;
    auto choose = [&](std::uint32_t i, bool flushNodeValues) {
        const Board b = unpack(keys[i]);
        candidates.clear();
        rules.forEachStep(b, [&](const Step& s) {
            const std::uint32_t j = s.result == Result::Position ? local.find(s.key) : KeyIndex::None;
            if (j == KeyIndex::None) {
                const auto [l, h] = exitValue(s);
                candidates.push_back({s.move, l, h, s.result == Result::Loss ? LossRank : 0});
            } else {
                candidates.push_back({s.move, vLo[j], vHi[j], vRank[j] + 1});
            }
        });
        if (flushNodeValues && flushAction[std::size_t(flushNode[i])] != KeyIndex::None) {
            const std::uint32_t a = flushAction[std::size_t(flushNode[i])];
            int r = NoRank;
            for (std::uint32_t t = pr.actionBegin[a]; t < pr.actionBegin[a + 1]; ++t)
                r = std::min(r, rank[pr.targets[t].first] + 1);
            candidates.push_back({encodeMove(FlushMove, 0, 0), actionValue(a, lo), actionValue(a, hi), r});
        }
        if (!flushNodeValues) {
            double l = 0, h = 0;
            for (const Candidate& c : candidates) {
                l = std::max(l, c.lo);
                h = std::max(h, c.hi);
            }
            vLo[i] = l;
            vHi[i] = h;
        }
        const double want = vLo[i] - Tolerance;
        // Equally good moves first, of them the least rank; otherwise the best.
        const Candidate* best = nullptr;
        for (const Candidate& c : candidates) {
            if (best == nullptr) {
                best = &c;
                continue;
            }
            const bool good = c.lo >= want;
            const bool bestGood = best->lo >= want;
            if (good != bestGood) {
                if (good)
                    best = &c;
            } else if (good ? (c.rank < best->rank || (c.rank == best->rank && c.lo > best->lo)) : c.lo > best->lo) {
                best = &c;
            }
        }
        if (best != nullptr) {
            chosen[i] = best->move;
            if (!flushNodeValues)
                vRank[i] = std::min(best->rank, NoRank);
        }
    };
    for (std::size_t f = 0; f < nF; ++f)
        choose(flushKeys[f], true);
    for (std::uint32_t i : others)
        choose(i, false);

    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t low = fixedDown(vLo[i]);
        index.insert(layer, keys[i], chosen[i], low, gapUnits(low, std::max(vHi[i], vLo[i])));
    }
    for (std::size_t f = 0; f < nF; ++f)
        flushPositions += canFlush(unpack(keys[flushKeys[f]]));
}

// --- Positions from the outside -------------------------------------------------

Position Position::fromState(const GameState& state)
{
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
            if (p.pools[i][1] == p.pools[i][2] && p.pools[i][2] == p.pools[i][3])
                return false;
        }
    }
    int onBoard = 0;
    for (int c = 1; c <= ColourCount; ++c) {
        if (count[std::size_t(c)] != 0 && count[std::size_t(c)] != StonesPerColour)
            return false;
        onBoard += count[std::size_t(c)];
    }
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
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

void Solver::clear()
{
    tables_->reset();
}

Solver::Outcome Solver::solve(const Position& position, const std::atomic<bool>* cancel)
{
    if (!IsPlayable(position))
        return Outcome::NotPlayable;
    Tables& t = *tables_;
    // The tables hold one deal's long track and one level; places the
    // tables knew and the position still has must agree.
    bool same = t.knownLongTop >= 0 && t.rules.difficulty == position.difficulty;
    for (int n = 1; same && n <= std::min(t.knownLongTop, position.longTrackTop); ++n)
        same = t.rules.longStones[std::size_t(n)] == position.longTrack[n];
    if (!same) {
        t.reset();
        t.rules.difficulty = position.difficulty;
    }
    if (position.longTrackTop > t.knownLongTop) {
        for (int n = 1; n <= position.longTrackTop; ++n)
            t.rules.longStones[std::size_t(n)] = std::uint8_t(position.longTrack[n]);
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
    return ChanceBounds{fromFixed(g.lower()), upperOf(g.lower(), g.gap())};
}

std::optional<Hint> Solver::hint(const Position& position, std::int32_t held, bool heldFromPool) const
{
    const Canonical c = canonical(position);
    const auto g = lookUp(*tables_, position, c);
    if (!g)
        return std::nullopt;
    Hint h;
    h.chance = {fromFixed(g.lower()), upperOf(g.lower(), g.gap())};
    const std::uint8_t m = g.move();
    const bool holding = held != NoStone;
    auto result = [&](HintKind kind, int tag = 0) {
        h.kind = kind;
        h.tag = tag;
        return h;
    };
    if (m == NoMove)
        return holding ? result(HintKind::PutBack) : result(HintKind::None);
    const Position& p = position;
    auto firstSlot = [&](int pool, bool occupied) {
        for (int j = 1; j <= SlotCount; ++j)
            if ((p.pools[pool][j] != NoStone) == occupied)
                return 10 * pool + j;
        return 0;
    };
    auto anyOccupiedSlot = [&]() {
        for (int i = 1; i <= PoolCount; ++i)
            if (const int tag = firstSlot(i, true))
                return tag;
        return 0;
    };

    if (moveKind(m) == FlushMove) {
        if (p.switchVisible)
            return holding ? result(HintKind::PutBack) : result(HintKind::Flush);
        // The button shows after the next drop attempt: a refused one (a
        // pool stone onto its own pool, a track stone onto a taken slot)
        // shows it and changes nothing else; then the stone goes back.
        if (!holding)
            return result(HintKind::ClickSlot, anyOccupiedSlot());
        return result(HintKind::ClickSlot, heldFromPool ? held : anyOccupiedSlot());
    }

    const int pool = c.realPool[std::size_t(movePool(m))];
    if (moveKind(m) == PoolMove) {
        const int colour = c.board.pools[std::size_t(movePool(m))][std::size_t(moveSlot(m))];
        int target = 0;
        for (int k = PoolCount; k-- > 0 && target == 0;)
            if (c.board.pools[std::size_t(k)][0] == 0)
                target = 10 * c.realPool[std::size_t(k)] + 1;
        if (!holding) {
            for (int j = 1; j <= SlotCount; ++j)
                if (p.pools[pool][j] == colour)
                    return result(HintKind::ClickSlot, 10 * pool + j);
        }
        // A held pool stone of that colour from a pool alike does as well.
        if (heldFromPool) {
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
                return result(HintKind::ClickSlot, target);
        }
        return result(HintKind::PutBack);
    }
    const int stoneTag = moveKind(m) == LongDrop ? 100 + p.longTrackTop : 200 + p.shortTrackTop;
    if (!holding)
        return result(HintKind::PickStone, stoneTag);
    if (!heldFromPool && held == stoneTag)
        return result(HintKind::ClickSlot, firstSlot(pool, false));
    return result(HintKind::PutBack);
}

SolverStats Solver::stats() const
{
    const Tables& t = *tables_;
    SolverStats s;
    s.positions = t.index.size();
    s.flushPositions = t.flushPositions;
    s.tableBytes = t.index.bytes();
    t.index.forEach([&](const SolvedTable::Found& g) {
        s.worstGap = std::max(s.worstGap, upperOf(g.lower(), g.gap()) - fromFixed(g.lower()));
    });
    return s;
}

}  // namespace tiraluk
