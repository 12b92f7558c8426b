// Small helpers shared by the engine tests: known deals and a started game.
#pragma once

#include "fakes/Fakes.h"

#include <QTest>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)

// Readable failure output for the log and text comparisons.
namespace QTest {
template <>
inline char* toString(const std::string& s)
{
    return QTest::toString(QString::fromStdString(s));
}
template <>
inline char* toString(const std::vector<std::string>& v)
{
    QString out = QStringLiteral("[");
    for (const std::string& s : v)
        out += QStringLiteral("\n  \"") + QString::fromStdString(s) + QStringLiteral("\"");
    out += QStringLiteral("]");
    return QTest::toString(out);
}
}  // namespace QTest

namespace tiraluk::testing {

using fakes::DealLayout;
using fakes::GameRig;

// Long track bottom to top, then short track bottom to top. The tops are
// b15 and s6, so triples come off the long track three at a time.
inline const DealLayout SortedDeal{7, 7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
// Six different colours on the short track: emptying it into two pools
// fills them without a triple.
inline const DealLayout MixedShortDeal{7, 7, 7, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1, 2, 3, 4, 5, 6};

// Start-up values, the level, then "&Neu" with `layout` dealt; records are
// cleared so a test sees only what it does itself.
inline void startGame(GameRig& rig, const DealLayout& layout, int difficulty = LevelEasy)
{
    rig.game.initialValues();
    rig.state().Difficulty = difficulty;
    fakes::scriptDeal(rig.random, layout);
    rig.newGame();
    rig.clearRecords();
}

// Puts the colours of a pattern into the pools and draws the board.
// Pattern: nine characters, pool 1 slots 1..3, pool 2, pool 3; '.' is empty,
// a digit is a colour.
inline void fillPools(GameRig& rig, const std::string& pattern)
{
    for (int i = 1; i <= PoolCount; ++i) {
        for (int j = 1; j <= SlotCount; ++j) {
            const char c = pattern.at(static_cast<std::size_t>(3 * (i - 1) + (j - 1)));
            const SymbolId v = c == '.' ? NoStone : SymbolId(c - '0');
            rig.state().Pools[i][j] = v;
        }
    }
    rig.draw();
}

// Clicks on elements by tag: track stones (101..206) or pool slots (11..33).
inline void clicks(GameRig& rig, std::initializer_list<int> tags)
{
    for (int tag : tags) {
        if (tag > 100)
            rig.trackStone(tag);
        else
            rig.poolSlot(tag);
    }
}

inline void setSolved(GameState& state, const std::string& colours)
{
    for (SymbolId k = 1; k <= ColourCount; ++k)
        state.ColourSolved[k] = colours.find(char('0' + k)) != std::string::npos;
}

}  // namespace tiraluk::testing
