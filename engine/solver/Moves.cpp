#include "engine/solver/Moves.h"

#include <algorithm>
#include <array>

namespace tiraluk::solver {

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

}  // namespace tiraluk::solver
