// One reduced decision process of a piece: its flush nodes first, then the
// classes of flush outcomes, each node with the best exit it reaches at once
// and its actions, each action a distribution over nodes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tiraluk::solver {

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

    // The expected value of action `a` under the node values `v`.
    double actionValue(std::uint32_t a, const std::vector<double>& v) const
    {
        double q = 0;
        for (std::uint32_t t = actionBegin[a]; t < actionBegin[a + 1]; ++t)
            q += targets[t].second * v[targets[t].first];
        return q;
    }
};

// Maximal end components (sets of nodes a player can stay in for ever):
// repeatedly split into strongly connected components and drop the actions
// that can leave their component. Returns the component of every node in an
// end component (-1 elsewhere) and marks the actions that stay inside.
std::vector<int> endComponents(const Process& pr, std::vector<char>& inside);

}  // namespace tiraluk::solver
