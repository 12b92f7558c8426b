// The game's own random numbers: the generator against its published
// reference output, the first deals of a few game numbers held as fixed
// data (so a change of the generator, the seeding or the deal's draws shows
// at once: every game number would deal another game), and the streams
// that keep a puzzle and a flush independent of what was played before.
#include "engine/Game.h"
#include "fakes/Fakes.h"

#include <QTest>

#include <array>
#include <vector>

using namespace tiraluk;

namespace {

using Deal = std::array<SymbolId, DealSize>;

// A game on the game's own random source.
struct StreamRig {
    fakes::FakeSounds sounds;
    fakes::FakeHighscore highscore;
    StreamRandom random;
    Game game{sounds, highscore, random};

    // Game `number` with its first puzzle dealt.
    explicit StreamRig(std::uint64_t number)
    {
        game.initialValues();
        game.state.Running = true;
        game.state.GameNumber = number;
        game.state.PuzzleIndex = 0;
        game.deal();
    }
    Deal deal() const
    {
        Deal d{};
        for (int i = 1; i <= DealSize; ++i)
            d[static_cast<std::size_t>(i - 1)] = game.state.Deal[i];
        return d;
    }
    // Two full pools and one stone more, so a flush has its six stones.
    void fillPoolsForFlush()
    {
        const int colours[PoolCount][SlotCount] = {{1, 2, 3}, {4, 5, 6}, {7, NoStone, NoStone}};
        for (int i = 1; i <= PoolCount; ++i)
            for (int j = 1; j <= SlotCount; ++j)
                game.state.Pools[i][j] = colours[i - 1][j - 1];
    }
    std::vector<SymbolId> flush()
    {
        fillPoolsForFlush();
        game.flushPressed();
        std::vector<SymbolId> shortTrack;
        for (int n = 1; n <= ShortTrackLength; ++n)
            shortTrack.push_back(game.state.ShortTrack[n]);
        return shortTrack;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Deal)

class RandomTest : public QObject {
    Q_OBJECT

private slots:
    void referenceOutput();
    void drawsBelow_data();
    void drawsBelow();
    void firstDeals_data();
    void firstDeals();
    void puzzleDoesNotDependOnEarlierPlay();
    void flushDependsOnlyOnItsPlace();
    void newGameNumbers();
};

// The first outputs of pcg32 seeded with initstate 42, initseq 54, as the
// generator's authors publish them.
void RandomTest::referenceOutput()
{
    Pcg32 generator(42u, 54u);
    const std::vector<std::uint32_t> expected{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    std::vector<std::uint32_t> got;
    for (std::size_t i = 0; i < expected.size(); ++i)
        got.push_back(generator.next());
    QCOMPARE(got, expected);
}

void RandomTest::drawsBelow_data()
{
    QTest::addColumn<std::uint32_t>("n");
    for (std::uint32_t n : {1u, 2u, 3u, 21u, 1000u, 0x80000001u})
        QTest::addRow("%u", n) << n;
}

// Every value is drawn in range, and all small ranges are covered.
void RandomTest::drawsBelow()
{
    QFETCH(std::uint32_t, n);
    Pcg32 generator = GameStream(7, 1, 0);
    std::vector<bool> seen(std::min<std::uint32_t>(n, 64u), false);
    for (int i = 0; i < 4000; ++i) {
        const std::uint32_t r = generator.below(n);
        QVERIFY(r < n);
        if (r < seen.size())
            seen[r] = true;
    }
    if (n <= 64)
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
}

void RandomTest::firstDeals_data()
{
    QTest::addColumn<std::uint64_t>("number");
    QTest::addColumn<Deal>("first");
    QTest::addColumn<Deal>("second");
    QTest::newRow("1") << std::uint64_t(1) << Deal{6, 6, 3, 1, 3, 2, 2, 5, 5, 6, 1, 4, 5, 1, 7, 4, 4, 2, 3, 7, 7}
                       << Deal{1, 6, 6, 5, 7, 2, 5, 7, 3, 5, 1, 6, 1, 7, 4, 4, 2, 3, 2, 3, 4};
    QTest::newRow("2") << std::uint64_t(2) << Deal{3, 2, 7, 7, 4, 2, 1, 5, 1, 4, 7, 3, 5, 3, 6, 2, 5, 6, 6, 4, 1}
                       << Deal{6, 3, 5, 1, 5, 4, 7, 2, 7, 1, 4, 3, 3, 4, 2, 6, 6, 1, 7, 2, 5};
    QTest::newRow("123456") << std::uint64_t(123456)
                            << Deal{4, 4, 1, 3, 7, 6, 7, 7, 2, 4, 2, 1, 2, 6, 6, 3, 3, 5, 5, 1, 5}
                            << Deal{6, 5, 5, 5, 6, 7, 2, 4, 7, 1, 2, 1, 3, 7, 3, 6, 4, 3, 1, 2, 4};
    QTest::newRow("999999") << std::uint64_t(999999)
                            << Deal{2, 2, 7, 6, 3, 7, 2, 5, 1, 1, 6, 4, 3, 5, 7, 4, 6, 1, 3, 5, 4}
                            << Deal{1, 7, 3, 6, 4, 7, 6, 2, 2, 5, 6, 1, 3, 7, 5, 3, 4, 5, 1, 4, 2};
}

void RandomTest::firstDeals()
{
    QFETCH(std::uint64_t, number);
    QFETCH(Deal, first);
    QFETCH(Deal, second);
    StreamRig rig(number);
    QCOMPARE(rig.deal(), first);
    rig.game.deal();
    QCOMPARE(rig.deal(), second);
}

// The second puzzle of a game is the same whether the first was left at
// once or played with flushes in between.
void RandomTest::puzzleDoesNotDependOnEarlierPlay()
{
    StreamRig quick(4711);
    quick.game.deal();

    StreamRig played(4711);
    played.flush();
    played.flush();
    played.flush();
    played.game.deal();

    QCOMPARE(played.deal(), quick.deal());
    QCOMPARE(played.game.state.PuzzleIndex, 2u);
    QCOMPARE(played.game.state.FlushIndex, 0u);
}

// A flush draws from the stream of its puzzle and its place among that
// puzzle's flushes: the third flush is the same after two others as when
// the game is told two have happened; a new game number flushes otherwise.
void RandomTest::flushDependsOnlyOnItsPlace()
{
    StreamRig a(99);
    a.flush();
    a.flush();
    const std::vector<SymbolId> third = a.flush();

    StreamRig b(99);
    b.game.state.FlushIndex = 2;
    QCOMPARE(b.flush(), third);

    StreamRig other(100);
    other.game.state.FlushIndex = 2;
    QVERIFY(other.flush() != third);
}

// New games take their numbers from a generator seeded once: the same seed
// gives the same games, every number lies in 1 .. MaxGameNumber.
void RandomTest::newGameNumbers()
{
    StreamRandom first(7);
    StreamRandom second(7);
    StreamRandom other(8);
    std::vector<std::uint64_t> a;
    std::vector<std::uint64_t> b;
    std::vector<std::uint64_t> c;
    for (int i = 0; i < 200; ++i) {
        a.push_back(first.newGameNumber());
        b.push_back(second.newGameNumber());
        c.push_back(other.newGameNumber());
        QVERIFY(a.back() >= 1 && a.back() <= MaxGameNumber);
    }
    QCOMPARE(a, b);
    QVERIFY(a != c);
}

QTEST_APPLESS_MAIN(RandomTest)
#include "tst_random.moc"
