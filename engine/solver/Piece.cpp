// A piece of a layer: the unsolved positions of the layer reachable from an
// entry, solved together as a small decision process over their flush nodes
// (see Solve.h), in seven steps.
#include "engine/solver/Process.h"
#include "engine/solver/Solve.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tiraluk {

using namespace solver;

namespace {

// Sets of flush nodes, each stored once.
class SetStore {
public:
    // The empty set is stored first, so id 0 stands for "reaches no flush node"; reach_ starts
    // from it and flush outcomes outside the piece use it. With no bits at all a set has no words,
    // and intern then answers 0 for everything.
    explicit SetStore(std::size_t bits) : words_((bits + 63) / 64) { intern(std::vector<std::uint64_t>(words_, 0)); }
    std::size_t words() const { return words_; }
    // Points into data_, which intern may reallocate: read the set before the next call of intern.
    const std::uint64_t* at(std::uint32_t id) const { return data_.data() + std::size_t(id) * words_; }
    std::uint32_t intern(const std::vector<std::uint64_t>& set)
    {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (std::uint64_t w : set)
            h = (h ^ w) * 0x100000001b3ULL + (h >> 29);
        auto [first, last] = ids_.equal_range(h);
        // The hash just narrows the search; the words decide. Equal sets therefore get equal ids,
        // which lets a Signature compare an id instead of a whole set.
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

// A class of flush outcomes: the best exit it reaches and the set of flush
// nodes it reaches.
using Signature = std::tuple<double, double, std::uint32_t>;

struct SignatureHash {
    std::size_t operator()(const Signature& s) const
    {
        const auto a = std::bit_cast<std::uint64_t>(std::get<0>(s));
        const auto b = std::bit_cast<std::uint64_t>(std::get<1>(s));
        return std::size_t((a * 0x9e3779b97f4a7c15ULL) ^ (b * 0xc2b2ae3d27d4eb4fULL) ^ std::get<2>(s));
    }
};

// The steps share their results through the members and must run in order. A position goes by its
// local number, its place in keys_, which is also what local_ finds and what indexes flushNode_,
// eLo_, reach_, vLo_ and the like; keys_ and local_ must therefore grow together. Numbers in pr_,
// lo_, hi_ and rank_ are process nodes instead: flush nodes first, then classes.
class Piece {
public:
    Piece(Solver::Tables& tables, Key entry) : t_(tables), layer_(tables.rules.layer(unpack(entry)))
    {
        keys_.push_back(entry);
        local_.insert(entry);
    }

    void gather();
    void orderNodes();
    void exitsAndReach();
    void buildProcess();
    void iterate();
    void rankNodes();
    void storeChoices();

private:
    // A move in the making of a choice: the bounds of its value and the steps to leaving the layer
    // after it, where fewer is better among equally good moves.
    struct Candidate {
        std::uint8_t move;
        double lo, hi;
        int rank;
    };

    void consider(Key k, std::uint32_t kLayer);
    std::pair<double, double> exitValue(const Step& s);
    void addFlushNode(std::size_t f, std::unordered_map<Signature, std::uint32_t, SignatureHash>& classOf,
                      std::vector<Signature>& classes);
    void choose(std::uint32_t i, bool flushNodeValues);
    static const Candidate* best(const std::vector<Candidate>& candidates, double want);

    Solver::Tables& t_;
    const std::uint32_t layer_;
    // 1.
    std::vector<Key> keys_;
    KeyIndex local_;
    std::vector<std::pair<Key, double>> outcomes_;
    // 2.
    std::vector<int> flushNode_;
    std::vector<std::uint32_t> flushKeys_;  // local number of each flush node
    std::vector<std::uint32_t> others_;
    std::size_t nF_ = 0;
    // Grows in exitValue, which steps 3 and 4 call for the exits, so it is complete before iterate
    // uses it as part of its stopping gap.
    double inherited_ = 0;
    // 3.
    std::optional<SetStore> sets_;
    std::vector<double> eLo_, eHi_;
    std::vector<std::uint32_t> reach_;
    // 4.
    Process pr_;
    std::vector<std::uint32_t> flushAction_;
    // 5.
    std::vector<char> inside_;
    std::vector<int> component_;
    std::vector<double> lo_, hi_;
    // 6.
    std::vector<int> rank_;
    // 7.
    std::vector<double> vLo_, vHi_;
    std::vector<int> vRank_;
    std::vector<std::uint8_t> chosen_;
    std::vector<Candidate> candidates_;
};

void Piece::consider(Key k, std::uint32_t kLayer)
{
    // A layer's number can only fall: a drop from the long track lowers the top and a triple
    // clears its colour's bit. From top 5 with colour bits 7, layer 647, such moves lead to 519 or
    // 646. The recursion therefore ends and never comes back to a layer whose piece is still being
    // gathered.
    if (kLayer == layer_) {
        // A position of this layer that an earlier piece solved stays out of this one; later steps
        // fail to find it in local_ and read its stored bounds as an exit.
        if (local_.find(k) != KeyIndex::None || t_.index.contains(layer_, k))
            return;
        local_.insert(k);
        keys_.push_back(k);
    } else {
        t_.solveNode(k, kLayer);
    }
}

// 1. The piece: every unsolved position of the entry's layer reachable
// from it. Positions of other layers are solved first, by recursion.
void Piece::gather()
{
    // keys_ is both the result and the queue: consider appends to it while the loop runs, so the
    // loop goes by index and works on an unpacked copy, not on a reference that growth could
    // invalidate.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        t_.checkCancel();
        const Board b = unpack(keys_[i]);
        t_.rules.forEachStep(b, [&](const Step& s) {
            if (s.result == Result::Position)
                consider(s.key, s.layer);
        });
        if (canFlush(b)) {
            flushOutcomes(b, outcomes_);
            // A flush moves pool stones to the short track and leaves the long top and the colours
            // as they are, so its outcomes belong to this layer.
            for (const auto& o : outcomes_)
                consider(o.first, layer_);
        }
    }
}

// 2. Flush nodes and the order of the others: shorter short track first,
// and more occupied pools first (moves between pools add one).
void Piece::orderNodes()
{
    const std::size_t count = keys_.size();
    flushNode_.assign(count, -1);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The marker bit alone in the short track's bits means no stones there. Such a position
        // counts as a flush node even when its pools hold fewer than six stones and it cannot
        // flush.
        if ((keys_[i] & ShortMask) == EmptyShortTrack) {
            flushNode_[i] = int(flushKeys_.size());
            flushKeys_.push_back(i);
        } else {
            others_.push_back(i);
        }
    }
    std::vector<std::pair<int, std::uint32_t>> order;
    order.reserve(others_.size());
    for (std::uint32_t i : others_) {
        const Board b = unpack(keys_[i]);
        // At most three pools are occupied, so a factor of 4 lets the short length decide first.
        // With two short stones and one occupied pool the value is 7; a drop into an empty pool
        // gives 4 - 2 = 2, a move between pools 8 - 2 = 6. Every such step that stays in the piece
        // lowers the value, so its target comes earlier in others_.
        order.emplace_back(b.shortLen * 4 - occupiedPools(b), i);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k)
        others_[k] = order[k].second;
    nF_ = flushKeys_.size();
}

// The bounds of a move that leaves the piece; the widest gap among them is
// what the piece inherits.
std::pair<double, double> Piece::exitValue(const Step& s)
{
    if (s.result == Result::Win)
        return {1, 1};
    if (s.result == Result::Loss)
        return {0, 0};
    // The position must be solved already. gather sees to that: it solved those of other layers
    // and left out those of this layer that were in the index.
    const auto g = t_.index.find(s.layer, s.key);
    const double lo = fromFixed(g.lower());
    const double hi = upperOf(g.lower(), g.gap());
    inherited_ = std::max(inherited_, hi - lo);
    return {lo, hi};
}

// 3. For each other position: the best exit it reaches and the flush
// nodes it reaches, without pressing a flush.
void Piece::exitsAndReach()
{
    const std::size_t count = keys_.size();
    SetStore& sets = sets_.emplace(nF_);
    // -1 means no exit found yet, which stays distinct from an exit worth 0, a loss.
    eLo_.assign(count, -1);
    eHi_.assign(count, -1);
    reach_.assign(count, 0);
    std::vector<std::uint64_t> scratch(sets.words());
    // Works in one pass because others_ puts successors first: eLo_, eHi_ and reach_ of `j` are
    // final when `i` reads them. In another order, exits and flush nodes would be missed. The
    // player chooses the way, so exits combine by maximum and sets by union, with no chances
    // involved.
    for (std::uint32_t i : others_) {
        t_.checkCancel();
        std::fill(scratch.begin(), scratch.end(), 0);
        t_.rules.forEachStep(unpack(keys_[i]), [&](const Step& s) {
            const std::uint32_t j = s.result == Result::Position ? local_.find(s.key) : KeyIndex::None;
            if (j == KeyIndex::None) {
                const auto [lo, hi] = exitValue(s);
                eLo_[i] = std::max(eLo_[i], lo);
                eHi_[i] = std::max(eHi_[i], hi);
            } else if (flushNode_[j] >= 0) {
                // Flush node 70, for example, is bit 6 of word 1.
                scratch[std::size_t(flushNode_[j]) / 64] |= std::uint64_t(1) << (flushNode_[j] % 64);
            } else {
                eLo_[i] = std::max(eLo_[i], eLo_[j]);
                eHi_[i] = std::max(eHi_[i], eHi_[j]);
                const std::uint64_t* r = sets.at(reach_[j]);
                for (std::size_t w = 0; w < scratch.size(); ++w)
                    scratch[w] |= r[w];
            }
        });
        reach_[i] = sets.intern(scratch);
    }
}

// Flush node `f` of the reduced process: its exits, its moves between pools
// and its flush, whose outcomes go to their classes.
void Piece::addFlushNode(std::size_t f, std::unordered_map<Signature, std::uint32_t, SignatureHash>& classOf,
                         std::vector<Signature>& classes)
{
    // A node's actions are one contiguous range in pr_, so nothing may add actions for another
    // node before actionEnd is set.
    pr_.nodes[f].actionBegin = std::uint32_t(pr_.actions());
    const Board b = unpack(keys_[flushKeys_[f]]);
    t_.rules.forEachStep(b, [&](const Step& s) {
        const std::uint32_t j = s.result == Result::Position ? local_.find(s.key) : KeyIndex::None;
        if (j == KeyIndex::None) {
            const auto [lo, hi] = exitValue(s);
            pr_.nodes[f].exitLo = std::max(pr_.nodes[f].exitLo, lo);
            pr_.nodes[f].exitHi = std::max(pr_.nodes[f].exitHi, hi);
        } else {
            // From a flush node only moves between pools stay in the
            // layer, and they keep the short track empty.
            pr_.addAction({{std::uint32_t(flushNode_[j]), 1.0}});
        }
    });
    if (canFlush(b)) {
        flushOutcomes(b, outcomes_);
        std::unordered_map<std::uint32_t, double> byClass;
        // Outcomes with the same signature offer the same choices, so they share a node and their
        // chances add up: two of 0.1 and 0.2 become one target of 0.3. This keeps the process
        // small, as a flush can have thousands of outcomes.
        for (const auto& [k, p] : outcomes_) {
            const std::uint32_t j = local_.find(k);
            Signature sig;
            if (j == KeyIndex::None) {
                const auto [lo, hi] = exitValue(Step{0, Result::Position, k, layer_});
                sig = {lo, hi, 0};
            } else {
                sig = {eLo_[j], eHi_[j], reach_[j]};
            }
            // Classes are numbered after the flush nodes in order of discovery, across all
            // flushes; buildProcess appends their nodes in that same order, which makes these
            // numbers valid targets.
            auto [it, added] = classOf.emplace(sig, std::uint32_t(nF_ + classes.size()));
            if (added)
                classes.push_back(sig);
            byClass[it->second] += p;
        }
        // Sorting makes the order of the targets, and so of the floating-point sums, independent
        // of the hash map's order.
        std::vector<std::pair<std::uint32_t, double>> to(byClass.begin(), byClass.end());
        std::sort(to.begin(), to.end());
        flushAction_[f] = std::uint32_t(pr_.actions());
        pr_.addAction(to);
    }
    pr_.nodes[f].actionEnd = std::uint32_t(pr_.actions());
}

// 4. The reduced process: flush nodes 0..nF-1, then outcome classes.
void Piece::buildProcess()
{
    pr_.nodes.resize(nF_);
    // The targets of action `a` lie between actionBegin[a] and actionBegin[a + 1], so the list
    // needs a leading 0.
    pr_.actionBegin.push_back(0);
    std::unordered_map<Signature, std::uint32_t, SignatureHash> classOf;
    std::vector<Signature> classes;
    flushAction_.assign(nF_, KeyIndex::None);
    for (std::size_t f = 0; f < nF_; ++f) {
        t_.checkCancel();
        addFlushNode(f, classOf, classes);
    }
    // A class offers its exit and, for each flush node in its set, a certain move there: the
    // player picks after seeing the outcome.
    for (const auto& [lo, hi, set] : classes) {
        Process::Node node;
        node.exitLo = lo;
        node.exitHi = hi;
        node.actionBegin = std::uint32_t(pr_.actions());
        const std::uint64_t* r = sets_->at(set);
        for (std::size_t f = 0; f < nF_; ++f)
            if (r[f / 64] >> (f % 64) & 1u)
                pr_.addAction({{std::uint32_t(f), 1.0}});
        node.actionEnd = std::uint32_t(pr_.actions());
        pr_.nodes.push_back(node);
    }
}

// 5. Iterate from below and from above until the gap is what the
// piece inherited plus its own small share.
void Piece::iterate()
{
    const Process& pr = pr_;
    const std::size_t n = pr.nodes.size();
    component_ = endComponents(pr, inside_);
    const std::vector<int>& component = component_;
    const std::vector<char>& inside = inside_;
    int components = 0;
    for (int c : component)
        components = std::max(components, c + 1);
    // Play ends in exits, so no node is worth more than the best of them; this is a tighter start
    // from above than 1.
    double top = 0;
    for (const Process::Node& node : pr.nodes)
        top = std::max(top, node.exitHi);
    std::vector<double>& lo = lo_;
    std::vector<double>& hi = hi_;
    lo.assign(n, 0);
    hi.assign(n, top);
    std::vector<double> groupHi(static_cast<std::size_t>(components));
    for (long sweep = 0;; ++sweep) {
        if ((sweep & 63) == 0)
            t_.checkCancel();
        double gap = 0;
        for (std::size_t v = 0; v < n; ++v)
            gap = std::max(gap, hi[v] - lo[v]);
        // The exits themselves are known no better than inherited_, so a smaller gap may be out of
        // reach. MaxSweeps ends the loop in any case.
        if (gap <= inherited_ + GapPerPiece || sweep >= MaxSweeps)
            break;
        // Classes first: flush nodes read them.
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr.nodes[k];
            double l = std::max(0.0, node.exitLo);
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a)
                l = std::max(l, pr.actionValue(a, lo));
            lo[k] = std::max(lo[k], l);
        }
        std::fill(groupHi.begin(), groupHi.end(), 0.0);
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr.nodes[k];
            double h = std::max(0.0, node.exitHi);
            // Within a component nodes could hold up each other's upper bound for ever. If two
            // nodes can move to each other, the best exit of both is 0.4 and `hi` starts at 0.9,
            // each would keep reading 0.9 from the other. Leaving out the inside actions and
            // giving the whole group its best way out brings both to 0.4.
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a)
                if (component[k] < 0 || !inside[a])
                    h = std::max(h, pr.actionValue(a, hi));
            if (component[k] < 0)
                hi[k] = std::min(hi[k], h);
            else
                groupHi[std::size_t(component[k])] = std::max(groupHi[std::size_t(component[k])], h);
        }
        // Applied after the sweep, when all members have contributed to the group's maximum; an
        // earlier member alone could give too low a bound.
        for (std::size_t k = 0; k < n; ++k)
            if (component[k] >= 0)
                hi[k] = std::min(hi[k], groupHi[std::size_t(component[k])]);
    }
    // The two bounds come from separate sums, so rounding could cross them; the gap must not be
    // negative.
    for (std::size_t k = 0; k < n; ++k)
        hi[k] = std::max(hi[k], lo[k]);
}

// 6. Ranks: how far each node is from leaving the layer along equally
// good choices.
void Piece::rankNodes()
{
    const std::size_t n = pr_.nodes.size();
    rank_.assign(n, NoRank);
    // Ranks start at NoRank and only fall, until a pass changes nothing. If A and B are both worth
    // 0.5 and B has an exit worth 0.5, B gets 0 and A, moving to B, gets 1. Values alone could not
    // tell A's move to B from B's move back, and following them might circle.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t k = n; k-- > 0;) {
            const Process::Node& node = pr_.nodes[k];
            const double want = lo_[k] - Tolerance;
            // An exitLo of -1 marks a node without an exit, which must not get rank 0.
            int r = node.exitLo >= 0 && node.exitLo >= want ? 0 : NoRank;
            for (std::uint32_t a = node.actionBegin; a < node.actionEnd; ++a) {
                if (pr_.actionValue(a, lo_) < want)
                    continue;
                // A flush counts by its nearest outcome, not by its average or farthest one.
                for (std::uint32_t t = pr_.actionBegin[a]; t < pr_.actionBegin[a + 1]; ++t)
                    r = std::min(r, rank_[pr_.targets[t].first] + 1);
            }
            if (r < rank_[k]) {
                rank_[k] = r;
                changed = true;
            }
        }
    }
}

// Equally good moves first, of them the least rank; otherwise the best.
const Piece::Candidate* Piece::best(const std::vector<Candidate>& candidates, double want)
{
    // Null for an empty list. With `want` 0.5, a move worth 0.5 of rank 1 beats one worth 0.6 of
    // rank 3, as both are good enough; if none reaches `want`, the highest lower bound wins.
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
    return best;
}

// The chosen move of local position `i`. A flush node keeps the bounds and
// rank the process gave it; another position takes the best of its moves.
void Piece::choose(std::uint32_t i, bool flushNodeValues)
{
    const Board b = unpack(keys_[i]);
    candidates_.clear();
    t_.rules.forEachStep(b, [&](const Step& s) {
        const std::uint32_t j = s.result == Result::Position ? local_.find(s.key) : KeyIndex::None;
        if (j == KeyIndex::None) {
            const auto [l, h] = exitValue(s);
            // In a position worth 0 all moves are equally good; LossRank keeps a move that loses
            // at once from passing for the quickest good exit.
            candidates_.push_back({s.move, l, h, s.result == Result::Loss ? LossRank : 0});
        } else {
            candidates_.push_back({s.move, vLo_[j], vHi_[j], vRank_[j] + 1});
        }
    });
    // flushNode_ is -1 for the other positions, so flushNodeValues must be tested first.
    if (flushNodeValues && flushAction_[std::size_t(flushNode_[i])] != KeyIndex::None) {
        const std::uint32_t a = flushAction_[std::size_t(flushNode_[i])];
        int r = NoRank;
        for (std::uint32_t t = pr_.actionBegin[a]; t < pr_.actionBegin[a + 1]; ++t)
            r = std::min(r, rank_[pr_.targets[t].first] + 1);
        candidates_.push_back({encodeMove(FlushMove, 0, 0), pr_.actionValue(a, lo_), pr_.actionValue(a, hi_), r});
    }
    if (!flushNodeValues) {
        double l = 0, h = 0;
        for (const Candidate& c : candidates_) {
            l = std::max(l, c.lo);
            h = std::max(h, c.hi);
        }
        vLo_[i] = l;
        vHi_[i] = h;
    }
    // Without any move the position keeps NoMove, NoRank and, if it is no flush node, the value 0.
    if (const Candidate* c = best(candidates_, vLo_[i] - Tolerance)) {
        chosen_[i] = c->move;
        // A successor at NoRank gives NoRank + 1; the cap keeps such ranks from growing along a
        // chain of positions.
        if (!flushNodeValues)
            vRank_[i] = std::min(c->rank, NoRank);
    }
}

// 7. Every position's bounds and chosen move, into the tables.
void Piece::storeChoices()
{
    const std::size_t count = keys_.size();
    vLo_.assign(count, 0);
    vHi_.assign(count, 0);
    vRank_.assign(count, NoRank);
    chosen_.assign(count, NoMove);
    // All flush nodes get their values before any move is chosen, since a move between pools reads
    // those of another flush node. The other positions follow in the order of others_, so that
    // their successors are done.
    for (std::size_t f = 0; f < nF_; ++f) {
        vLo_[flushKeys_[f]] = lo_[f];
        vHi_[flushKeys_[f]] = hi_[f];
        vRank_[flushKeys_[f]] = rank_[f];
    }
    for (std::size_t f = 0; f < nF_; ++f)
        choose(flushKeys_[f], true);
    for (std::uint32_t i : others_)
        choose(i, false);

    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t low = fixedDown(vLo_[i]);
        // The gap is measured from the converted `low`, not from vLo_, so it also covers what the
        // conversion changed. From here on other pieces meet these positions as exits.
        t_.index.insert(layer_, keys_[i], chosen_[i], low, gapUnits(low, std::max(vHi_[i], vLo_[i])));
    }
    for (std::size_t f = 0; f < nF_; ++f)
        t_.flushPositions += canFlush(unpack(keys_[flushKeys_[f]]));
}

}  // namespace

// `entry` must not be in the index yet, as the constructor takes it without looking. gather can
// lead back here for a lower layer; each call has its own Piece, and they share just the tables.
void Solver::Tables::solvePiece(Key entry)
{
    ++piecesSolved;
    Piece piece(*this, entry);
    piece.gather();
    piece.orderNodes();
    piece.exitsAndReach();
    piece.buildProcess();
    piece.iterate();
    piece.rankNodes();
    piece.storeChoices();
}

}  // namespace tiraluk
