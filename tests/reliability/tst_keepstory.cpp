// One story in the kept files: the desktop game, on a slow disk (every
// fsync delayed), is killed right after each change of a kept file in turn,
// the first, the second, ... until a run gets through. After every kill the
// next start's reconciliation runs, and the kept game, the statistics and
// the results must tell the same story: the lives the kept game has lost
// are the rounds the statistics count, its day's start is the one the
// results hold, and a game that is gone has either not begun or ended and
// been counted once.
#include "engine/Game.h"
#include "keep/GameResults.h"
#include "keep/KeepFolder.h"
#include "keep/KeptGame.h"
#include "keep/Statistics.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

constexpr std::int32_t DayKey = 20261215;

template <typename Read, typename Decode>
Read readFile(const KeepFolder& folder, const char* name, Decode decode)
{
    const auto bytes = folder.read(name);
    return bytes ? decode(*bytes) : Read{};
}

// Empty when the files agree, else what is wrong.
QString storyFault(const QString& dir)
{
    KeepFolder folder(dir.toStdString());
    if (!folder.takeOwnership())
        return QStringLiteral("the folder cannot be owned");
    if (folder.finishStep() != ReadFault::None)
        return QStringLiteral("the interrupted step cannot be finished");
    const auto gameBytes = folder.read(KeptGameFileName);
    const KeptGameRead game = gameBytes ? DecodeKeptGame(*gameBytes) : KeptGameRead{};
    const StatisticsRead statistics = readFile<StatisticsRead>(folder, StatisticsFileName, DecodeStatistics);
    const GameResultsRead results = readFile<GameResultsRead>(folder, ResultsFileName, DecodeGameResults);
    if (game.fault != ReadFault::None || statistics.fault != ReadFault::None || results.fault != ReadFault::None)
        return QStringLiteral("a file cannot be read");
    // A day's game plays at the level it was started at; counted over all.
    LevelStatistics counted;
    for (int level = LevelHard; level <= LevelEasy; ++level) {
        counted.roundsLost += statistics.statistics[level].roundsLost;
        counted.gamesPlayed += statistics.statistics[level].gamesPlayed;
    }
    const bool started = results.results.dailyStarted(DayKey);
    if (gameBytes) {
        const GameState& s = game.game.state;
        if (s.Kind != GameKind::Daily || s.DailyDate != DayKey)
            return QStringLiteral("the kept game is not the day's");
        // A game lost is kept until its last box has gone, with 0 lives: by
        // then it has ended and is counted, its result kept.
        const std::uint32_t lost = std::uint32_t(5 - s.Lives);
        const std::uint32_t ended = s.Lives == 0 ? 1 : 0;
        if (counted.roundsLost != lost || counted.gamesPlayed != ended || !started ||
            results.results.results.size() != ended)
            return QStringLiteral("the kept game has lost %1 lives; the statistics count %2 rounds and %3 games, "
                                  "the day's start is %4 and %5 results are kept")
                .arg(lost)
                .arg(counted.roundsLost)
                .arg(counted.gamesPlayed)
                .arg(started ? "kept" : "not kept")
                .arg(results.results.results.size());
        return {};
    }
    const bool untouched = counted.roundsLost == 0 && counted.gamesPlayed == 0 && !started;
    const bool ended =
        counted.roundsLost == 5 && counted.gamesPlayed == 1 && started && results.results.results.size() == 1;
    if (!untouched && !ended)
        return QStringLiteral("no kept game; the statistics count %1 rounds and %2 games, the day's start is %3 and "
                              "%4 results are kept")
            .arg(counted.roundsLost)
            .arg(counted.gamesPlayed)
            .arg(started ? "kept" : "not kept")
            .arg(results.results.results.size());
    return {};
}

}  // namespace

class TestKeepStory : public QObject {
    Q_OBJECT

private slots:
    void killBetweenAnyTwoWrites_data();
    void killBetweenAnyTwoWrites();
};

// A disk as fast as it comes, where the writer keeps up with some commands,
// and a slow one, where the commands queue up behind it.
void TestKeepStory::killBetweenAnyTwoWrites_data()
{
    QTest::addColumn<int>("fsyncMs");
    QTest::newRow("fast disk") << 0;
    QTest::newRow("slow disk") << 15;
}

void TestKeepStory::killBetweenAnyTwoWrites()
{
    QFETCH(int, fsyncMs);
    // Another build's player may stand in (TIRALUK_STORY_PLAYER), to try
    // the same kills on an older build.
    const QString program = qEnvironmentVariable("TIRALUK_STORY_PLAYER", QStringLiteral(STORY_PLAYER));
    bool gotThrough = false;
    QStringList faults;  // every kill that broke the story, not only the first
    for (int killAt = 1; killAt <= 200 && !gotThrough; ++killAt) {
        QTemporaryDir dir;
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_DISK));
        env.insert(QStringLiteral("TIRALUK_SLOW_FSYNC_MS"), QString::number(fsyncMs));
        env.insert(QStringLiteral("TIRALUK_KILL_AT"), QString::number(killAt));
        env.insert(QStringLiteral("TIRALUK_CHANGES_LOG"), dir.filePath(QStringLiteral("changes.log")));
        // The sanitizers' runtime wants to come first; the shim only wraps
        // five calls of the C library.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(program, {dir.path()});
        QVERIFY(player.waitForFinished(60000));
        gotThrough = player.exitStatus() == QProcess::NormalExit;
        if (gotThrough)
            QCOMPARE(player.exitCode(), 0);
        QFile log(dir.filePath(QStringLiteral("changes.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray changes = log.readAll();
        QVERIFY2(gotThrough || changes.count('\n') == killAt, qPrintable("killed elsewhere than asked: " + changes));
        const QString fault = storyFault(dir.path());
        if (!fault.isEmpty())
            faults << QStringLiteral("killed after change %1 (%2): %3")
                          .arg(killAt)
                          .arg(QString::fromUtf8(changes.split('\n').value(killAt - 1)).section(QLatin1Char('/'), -1),
                               fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(gotThrough, "the game never got through");
}

QTEST_GUILESS_MAIN(TestKeepStory)
#include "tst_keepstory.moc"
