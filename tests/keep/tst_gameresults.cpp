// The results of chosen and daily games: what is recorded, what the
// statistics window lists, the line a player shares, and bytes that must be
// refused.
#include "keep/GameResults.h"

#include <QTest>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

GameResult daily(Date day, std::int32_t points, std::uint32_t puzzles = 1, bool replay = false)
{
    return {GameKind::Daily, *DailyGameNumber(day), DateKey(day), LevelMedium, points, puzzles, replay};
}

GameResult chosen(std::uint64_t number, std::int32_t points, std::uint32_t puzzles = 1)
{
    return {GameKind::Chosen, number, 0, LevelEasy, points, puzzles, false};
}

GameResults sample()
{
    GameResults r;
    r.markDailyStarted(20261214);
    r.markDailyStarted(20261215);
    r.add(daily({2026, 12, 14}, 900, 2));
    r.add(chosen(123456, 2100, 5));
    r.add(daily({2026, 12, 15}, 1840, 4));
    r.add(daily({2026, 12, 15}, 300, 0, true));
    return r;
}

// The bytes with one field changed and the checksum made right again, so
// the check behind it is what refuses them.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes.resize(bytes.size() - 4);
    bytes[at] = value;
    const std::uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    return bytes;
}

}  // namespace

class TestGameResults : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        const GameResults r = sample();
        const GameResultsRead read = DecodeGameResults(EncodeGameResults(r));
        QCOMPARE(read.fault, ReadFault::None);
        QVERIFY(read.results == r);
    }

    // Header: "TLRS", u16 version, u32 days, 2 x i32 days, u32 count; the
    // first result's kind byte follows at 18.
    void refusedBytes_data()
    {
        const std::string good = EncodeGameResults(sample());
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        auto row = [](const char* name, const std::string& b, ReadFault f) {
            QTest::newRow(name) << QByteArray::fromStdString(b) << int(f);
        };
        row("empty", "", ReadFault::Damaged);
        row("cut short", good.substr(0, good.size() - 9), ReadFault::Damaged);
        row("checksum wrong", good.substr(0, good.size() - 1) + '\x01', ReadFault::Damaged);
        row("another file's mark", withByte(good, 0, 'X'), ReadFault::Damaged);
        row("newer version", withByte(good, 4, '\x09'), ReadFault::Newer);
        row("days out of order", withByte(good, 10, '\x7f'), ReadFault::Damaged);
        row("plain game among results", withByte(good, 22, '\x00'), ReadFault::Damaged);
        row("practice game among results", withByte(good, 22, '\x03'), ReadFault::Damaged);
    }
    void refusedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QCOMPARE(int(DecodeGameResults(bytes.toStdString()).fault), fault);
    }

    // A day's number that is not its date's is damage, not a result.
    void dailyNumberMustBeItsDays()
    {
        GameResults r;
        GameResult wrong = daily({2026, 12, 15}, 10);
        wrong.number += 1;
        r.results.push_back(wrong);
        QCOMPARE(DecodeGameResults(EncodeGameResults(r)).fault, ReadFault::Damaged);
    }

    void onlyNumberedGamesAreRecorded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("plain") << int(GameKind::Plain) << false;
        QTest::newRow("chosen") << int(GameKind::Chosen) << true;
        QTest::newRow("daily") << int(GameKind::Daily) << true;
        QTest::newRow("practice") << int(GameKind::Practice) << false;
    }
    void onlyNumberedGamesAreRecorded()
    {
        QFETCH(int, kind);
        QFETCH(bool, recorded);
        GameState s;
        s.Kind = static_cast<GameKind>(kind);
        s.GameNumber = s.Kind == GameKind::Daily ? *DailyGameNumber({2026, 12, 15}) : 77;
        s.DailyDate = s.Kind == GameKind::Daily ? 20261215 : 0;
        s.Difficulty = LevelMedium;
        s.Points = 1200;
        s.PuzzlesSolved = 3;
        GameResults r;
        r.addEnded(s);
        QCOMPARE(r.results.size(), std::size_t(recorded ? 1 : 0));
        if (recorded) {
            QCOMPARE(r.results[0].points, 1200);
            QCOMPARE(r.results[0].puzzles, 3u);
            QCOMPARE(DecodeGameResults(EncodeGameResults(r)).fault, ReadFault::None);
        }
    }

    // Thirty days up to today, newest first; days after today (a clock set
    // back) and before the window are left out.
    void recentDailyWindow()
    {
        GameResults r;
        for (const Date d : {Date{2026, 11, 15}, Date{2026, 11, 16}, Date{2026, 12, 15}, Date{2026, 12, 16}})
            r.add(daily(d, 100));
        const auto recent = r.recentDaily({2026, 12, 15});
        QCOMPARE(recent.size(), std::size_t(2));
        QCOMPARE(recent[0].date, 20261215);
        QCOMPARE(recent[1].date, 20261116);
    }

    void bestChosenFirstAndTrimmed()
    {
        GameResults r;
        std::vector<GameResult> all;
        for (std::uint64_t n = 1; n <= MaxChosenResults + 20; ++n) {
            all.push_back(chosen(n, std::int32_t(n % 37) * 100, std::uint32_t(n % 5)));
            r.add(all.back());
        }
        QCOMPARE(r.results.size(), MaxChosenResults);
        const auto best = r.bestChosen(3);
        QCOMPARE(best.size(), std::size_t(3));
        QCOMPARE(best[0].points, 3600);
        QVERIFY(best[0].points >= best[1].points && best[1].points >= best[2].points);
        // Nothing trimmed away beats anything kept.
        std::int32_t weakestKept = 1 << 30;
        for (const GameResult& kept : r.results)
            weakestKept = std::min(weakestKept, kept.points);
        for (const GameResult& any : all)
            if (std::find(r.results.begin(), r.results.end(), any) == r.results.end())
                QVERIFY(any.points <= weakestKept);
    }

    void startedDaysMarkReplays()
    {
        GameResults r;
        QVERIFY(!r.dailyStarted(20261215));
        r.markDailyStarted(20261215);
        r.markDailyStarted(20261215);
        r.markDailyStarted(20261201);
        QVERIFY(r.dailyStarted(20261215));
        QCOMPARE(r.startedDays, (std::vector<std::int32_t>{20261201, 20261215}));
        QCOMPARE(r.dailyResult(20261215), nullptr);
        const GameResults s = sample();
        QVERIFY(s.dailyResult(20261215));
        QCOMPARE(s.dailyResult(20261215)->points, 1840);  // the day's first, not its replay
    }

    void shareLineSpoilsNothing()
    {
        QCOMPARE(ShareLine(daily({2026, 12, 15}, 1840, 4)),
                 std::string("Tiraluk Tagesspiel 2026-12-15 - Mittel - 1840 Punkte - 4 Rätsel"));
    }
};

QTEST_GUILESS_MAIN(TestGameResults)
#include "tst_gameresults.moc"
