/*
 * Finds the groups of nodes of a Process in which play can be kept up for ever, from the shape of
 * the graph alone: the probabilities are not read. endComponents starts with every action marked
 * and alternates two steps: stronglyConnected labels the nodes along the marked actions, then
 * actions with a target under another label lose their mark. The marks carry one round's result
 * into the next, until a round removes none.
 */
#include "engine/solver/Process.h"

#include <algorithm>

namespace tiraluk::solver {

namespace {

// Tarjan's algorithm, iterative, over the actions still `inside`: writes
// every node's strongly connected component into `comp`.
void stronglyConnected(const Process& pr, const std::vector<char>& inside, std::vector<int>& comp)
{
    const std::size_t n = pr.nodes.size();
    std::vector<int> order(n, -1), low(n, 0);
    std::vector<char> onStack(n, 0);
    std::vector<std::uint32_t> stack;
    int counter = 0;
    int comps = 0;
    // A suspended visit: `action` indexes the whole process, `target` is an offset within that
    // action's range and so restarts at 0 whenever `action` advances.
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
                // Advanced before the push below, which may reallocate `frames` and leave `fr`
                // dangling.
                ++fr.target;
                if (order[w] < 0) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    frames.push_back({w, pr.nodes[w].actionBegin, 0});
                    descended = true;
                    break;
                }
                // A node off the stack already has its final component, so an edge to it must not
                // lower `low`.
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
}

}  // namespace

std::vector<int> endComponents(const Process& pr, std::vector<char>& inside)
{
    const std::size_t n = pr.nodes.size();
    inside.assign(pr.actions(), 1);
    std::vector<int> comp(n, -1);
    // Dropping an action can split a component it held together, so the labels are computed
    // afresh; each repeat follows the loss of at least one action, which bounds the rounds.
    for (bool changed = true; changed;) {
        stronglyConnected(pr, inside, comp);
        changed = false;
        for (std::uint32_t v = 0; v < n; ++v) {
            for (std::uint32_t a = pr.nodes[v].actionBegin; a < pr.nodes[v].actionEnd; ++a) {
                if (!inside[a])
                    continue;
                for (std::uint32_t t = pr.actionBegin[a]; t < pr.actionBegin[a + 1]; ++t) {
                    // One target outside is enough. If node 0's only action leads to 0 and 1, and
                    // node 1 has none, they get labels 1 and 0, the action goes, and both end at
                    // -1.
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
    // The last round dropped nothing, so `comp` fits the final marks. The numbers returned may
    // have gaps.
    for (std::uint32_t v = 0; v < n; ++v)
        for (std::uint32_t a = pr.nodes[v].actionBegin; a < pr.nodes[v].actionEnd; ++a)
            if (inside[a])
                result[v] = comp[v];
    return result;
}

}  // namespace tiraluk::solver
