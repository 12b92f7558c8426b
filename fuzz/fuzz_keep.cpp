// libFuzzer target over the bytes of the kept game, the statistics and the
// results of numbered games.
// Every input is either refused or read into values that write back to
// exactly the same bytes; a kept game that is read can be continued and
// played on without harm. The input is tried as it is and once more with a
// right checksum appended, so the checks behind the checksum are reached.
// Crashes, hangs and leaks are left to the sanitizers and libFuzzer itself.
#include "engine/Game.h"
#include "keep/GameResults.h"
#include "keep/KeptGame.h"
#include "keep/Statistics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "keep fuzz: %s\n", what);
    std::abort();
}

struct NoView final : BoardView {
    void setVisible(const std::string&, bool) override {}
    bool isVisible(const std::string&) const override { return false; }
    void showColour(const std::string&, SymbolId colour) override
    {
        if (colour < 1 || colour > ColourCount)
            violated("a stone without a colour drawn");
    }
    void showEmpty(const std::string&) override {}
    void copyPicture(const std::string&, const std::string&) override {}
    void setText(const std::string&, const std::string&) override {}
    void setBlink(bool) override {}
    void setSwitchPicture(bool) override {}
    void checkLevelItem(int tag) override
    {
        if (tag < LevelHard || tag > LevelEasy)
            violated("no such level");
    }
};

struct Silent final : Sounds {
    void play(Sound) override {}
};

struct NoTable final : HighscoreBook {
    bool qualifies(std::int32_t) override { return true; }
    std::string nameAsStored(const std::string& name) override { return name; }
    void enter(std::int32_t, const std::string&) override {}
};

void tryBytes(const std::string& bytes)
{
    const KeptGameRead game = DecodeKeptGame(bytes);
    if (game.fault == ReadFault::None) {
        if (EncodeKeptGame(game.game) != bytes)
            violated("a kept game does not write back to its bytes");
        NoView view;
        Silent sounds;
        NoTable table;
        StreamRandom random(1);
        Game g(view, sounds, table, random);
        g.initialValues();
        g.continueGame(game.game.state);
        // Every kind of command once, then every answer.
        g.trackStoneClicked(100 + g.state.LongTrackTop);
        g.poolSlotClicked(11);
        g.trackStoneClicked(200 + g.state.ShortTrackTop);
        g.poolSlotClicked(22);
        g.flushPressed();
        g.giveUpPuzzle();
        for (int i = 0; i < 8 && g.waiting(); ++i) {
            g.answer(true);
            g.acknowledge();
            g.enterName("x");
        }
    }
    const StatisticsRead stats = DecodeStatistics(bytes);
    if (stats.fault == ReadFault::None && EncodeStatistics(stats.statistics) != bytes)
        violated("statistics do not write back to their bytes");
    const GameResultsRead results = DecodeGameResults(bytes);
    if (results.fault == ReadFault::None) {
        if (EncodeGameResults(results.results) != bytes)
            violated("results do not write back to their bytes");
        for (const GameResult& r : results.results.results)
            if (r.kind == GameKind::Daily)
                (void)ShareLine(r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryBytes(bytes);
    const std::uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    tryBytes(bytes);
    return 0;
}
