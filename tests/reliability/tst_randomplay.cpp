// Whatever the player clicks, the game keeps its rules: a million random
// events against the engine with every invariant checked after each one.
//
// Environment:
//   TIRALUK_RANDOMPLAY_SEED=<n>     repeat a run (the seed is always printed)
//   TIRALUK_RANDOMPLAY_EVENTS=<n>   events per run (default 1000000)
//   TIRALUK_RANDOMPLAY_REPLAY='...' play exactly this event list (as printed
//                                   by a failing run) instead of random play
#include "reliability/RandomPlay.h"

#include <QTest>

#include <chrono>
#include <cstdlib>
#include <random>

using namespace tiraluk;
using namespace tiraluk::reliability;

namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::string> env(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::uint32_t runSeed()
{
    if (auto s = env("TIRALUK_RANDOMPLAY_SEED"))
        return static_cast<std::uint32_t>(std::stoul(*s));
    std::random_device device;
    return device() ^ static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

// A failure message that carries its own reproduction.
QByteArray report(std::uint32_t seed, const Failure& failure, const std::vector<Event>& shrunk,
                  const ViewFactory& makeView)
{
    const std::optional<Failure> again = play(shrunk, makeView);
    std::string text = "seed " + std::to_string(seed) + ": after event " + std::to_string(failure.index + 1) + ": " +
                       failure.kind + ": " + failure.detail + "\nshrunk to " + std::to_string(shrunk.size()) +
                       " events";
    if (again)
        text += ", failing after event " + std::to_string(again->index + 1) + ": " + again->kind + ": " + again->detail;
    text += "\nreproduce: TIRALUK_RANDOMPLAY_REPLAY='" + describe(shrunk) + "' ./tst_randomplay";
    return QByteArray::fromStdString(text);
}

// Board views with one fault each: the checks must catch every one of them.
class FaultyView : public fakes::FakeBoardView {
public:
    explicit FaultyView(QString fault) : fault_(std::move(fault)) {}

    void setVisible(const std::string& name, bool visible) override
    {
        if (fault_ == "b14 never hides" && name == "b14" && !visible)
            return;
        FakeBoardView::setVisible(name, visible);
    }
    void showEmpty(const std::string& name) override
    {
        if (fault_ == "p22 keeps its picture" && name == "p22")
            return;
        FakeBoardView::showEmpty(name);
    }
    void setBlink(bool enabled) override
    {
        if (fault_ == "blink never stops" && !enabled)
            return;
        FakeBoardView::setBlink(enabled);
    }
    void setText(const std::string& name, const std::string& text) override
    {
        if (fault_ == "lives panel stuck at 5" && name == "pleben" && elements.at(name).text == "5")
            return;
        FakeBoardView::setText(name, text);
    }

private:
    QString fault_;
};

}  // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void randomPlay();
    void catchesFaults_data();
    void catchesFaults();
};

void TestRandomPlay::randomPlay()
{
    if (auto replay = env("TIRALUK_RANDOMPLAY_REPLAY")) {
        const auto events = parseEvents(*replay);
        QVERIFY2(events, "TIRALUK_RANDOMPLAY_REPLAY holds a token that is not an event");
        const auto failure = play(*events);
        if (failure)
            QFAIL(qPrintable(QString::fromStdString("after event " + std::to_string(failure->index + 1) + " (" +
                                                    (*events)[failure->index].text() + "): " + failure->kind + ": " +
                                                    failure->detail)));
        return;
    }

    const std::uint32_t seed = runSeed();
    const long count = env("TIRALUK_RANDOMPLAY_EVENTS") ? std::stol(*env("TIRALUK_RANDOMPLAY_EVENTS")) : 1000000;
    qInfo("random play: seed %u (TIRALUK_RANDOMPLAY_SEED=%u repeats this run), %ld events", seed, seed, count);

    std::vector<Event> played;
    played.reserve(static_cast<std::size_t>(count));
    Coverage coverage;
    const auto start = Clock::now();
    const std::optional<Failure> failure = playRandom(seed, count, played, {}, &coverage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    if (failure) {
        const auto shrunk = shrink(played, *failure, {}, std::chrono::seconds(60));
        QFAIL(report(seed, *failure, shrunk, {}).constData());
    }

    qInfo("%ld events in %.2f s: %.0f events/s", coverage.events, seconds, double(coverage.events) / seconds);
    qInfo("picks %ld, drops %ld, triples %ld, puzzles solved %ld, rounds lost %ld, games ended %ld "
          "(highscore entry failing in %ld), flushes %ld (%ld after the end of a game)",
          coverage.picks, coverage.drops, coverage.triples, coverage.puzzlesSolved, coverage.roundsLost,
          coverage.gamesEnded, coverage.highscoreErrors, coverage.flushes, coverage.flushesAfterEnd);

    // A run that never reached these places would prove little about them.
    if (count >= 200000) {
        QVERIFY2(coverage.puzzlesSolved > 0, "no puzzle was solved");
        QVERIFY2(coverage.roundsLost > 0, "no round was lost");
        QVERIFY2(coverage.gamesEnded > 0, "no game ended");
        QVERIFY2(coverage.highscoreErrors > 0, "no highscore entry failed");
        QVERIFY2(coverage.flushes > 0, "the flush button was never used");
        QVERIFY2(coverage.flushesAfterEnd > 0, "no flush after the end of a game");
    }
}

void TestRandomPlay::catchesFaults_data()
{
    QTest::addColumn<QString>("fault");

    QTest::newRow("picked track stone stays visible") << "b14 never hides";
    QTest::newRow("emptied slot keeps its stone's picture") << "p22 keeps its picture";
    QTest::newRow("blink timer left running after a drop") << "blink never stops";
    QTest::newRow("lives panel not updated") << "lives panel stuck at 5";
}

// The checks notice a board that disagrees with the game, and the shrinker
// turns the long run into a reproduction short enough to read.
void TestRandomPlay::catchesFaults()
{
    QFETCH(QString, fault);
    const ViewFactory faulty = [fault] { return std::make_unique<FaultyView>(fault); };

    std::vector<Event> played;
    const std::optional<Failure> failure = playRandom(20240601, 200000, played, faulty);
    QVERIFY2(failure, "the fault went unnoticed");

    const std::vector<Event> shrunk = shrink(played, *failure, faulty, std::chrono::seconds(30));
    const QByteArray message = report(20240601, *failure, shrunk, faulty);
    qInfo("%s", message.constData());
    // The longest of these needs a lost round on the easy level: a new game,
    // nine picks and nine drops.
    QVERIFY2(shrunk.size() <= 20, message.constData());

    // The printed reproduction replays to the same failure, and only the
    // faulty board fails it.
    const auto parsed = parseEvents(describe(shrunk));
    QVERIFY(parsed);
    QCOMPARE(describe(*parsed), describe(shrunk));
    const std::optional<Failure> again = play(*parsed, faulty);
    QVERIFY2(again && again->kind == failure->kind, message.constData());
    QVERIFY(!play(*parsed));
}

QTEST_GUILESS_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
