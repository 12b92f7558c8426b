// What the statistics window shows: each row's figure per level column, the
// time played, and the lists, whose emptiness shows "–" and whose copy is
// offered only where a day's first game has a line to share.
#include "keep/StatisticsView.h"

#include <QTest>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

const Date Today{2026, 12, 15};

GameResult daily(Date day, std::int32_t points, std::uint32_t puzzles, bool replay)
{
    return {GameKind::Daily, *DailyGameNumber(day), DateKey(day), LevelMedium, points, puzzles, replay};
}

GameResult chosen(std::uint64_t number, std::int32_t level, std::int32_t points, std::uint32_t puzzles)
{
    return {GameKind::Chosen, number, 0, level, points, puzzles, false};
}

QStringList texts(const std::vector<ResultLine>& lines)
{
    QStringList out;
    for (const ResultLine& line : lines)
        out << QString::fromStdString(line.text);
    return out;
}

QStringList shares(const std::vector<ResultLine>& lines)
{
    QStringList out;
    for (const ResultLine& line : lines)
        out << QString::fromStdString(line.share);
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(tiraluk::keep::GameResult)

class TestStatisticsView : public QObject {
    Q_OBJECT
private slots:
    // Columns Leicht, Mittel, Schwer; a level's figures stay in its column.
    void figuresStandInTheirLevelsColumn()
    {
        Statistics stats;
        stats[LevelMedium] = {3, 7, 11, 5200, 9001, 4, 3'725'000};
        stats[LevelHard] = {1, 0, 5, 0, 0, 0, 59'999};
        const StatisticsView view = MakeStatisticsView(stats, {}, Today);
        QCOMPARE(view.levels, (std::array<std::string, 3>{"Leicht", "Mittel", "Schwer"}));
        const std::array<std::pair<std::string, std::array<std::string, 3>>, StatisticsRowCount> expected{{
            {"Gespielte Spiele", {"0", "3", "1"}},
            {"Gelöste Rätsel", {"0", "7", "0"}},
            {"Verlorene Runden", {"0", "11", "5"}},
            {"Beste Punktzahl", {"0", "5200", "0"}},
            {"Durchschnitt", {"0", "3000", "0"}},
            {"Längste Serie", {"0", "4", "0"}},
            {"Spielzeit", {"0:00:00", "1:02:05", "0:00:59"}},
        }};
        for (std::size_t row = 0; row < expected.size(); ++row) {
            QCOMPARE(view.rows[row].name, expected[row].first);
            QCOMPARE(view.rows[row].figures, expected[row].second);
        }
    }

    void playTime_data()
    {
        QTest::addColumn<quint64>("ms");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << quint64(0) << "0:00:00";
        QTest::newRow("a second not full") << quint64(999) << "0:00:00";
        QTest::newRow("minutes and seconds padded") << quint64(65'000) << "0:01:05";
        QTest::newRow("an hour less a second") << quint64(3'599'999) << "0:59:59";
        QTest::newRow("hours beyond a day") << quint64(100ull * 3'600'000 + 61'000) << "100:01:01";
    }
    void playTime()
    {
        QFETCH(quint64, ms);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(PlayTime(ms)), shown);
    }

    void lists_data()
    {
        QTest::addColumn<std::vector<GameResult>>("results");
        QTest::addColumn<QStringList>("daily");
        QTest::addColumn<QStringList>("dailyShares");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("canCopy");
        const QString first = "Tiraluk Tagesspiel 2026-12-15 - Mittel - 1840 Punkte - 4 Rätsel";
        QTest::newRow("none at all") << std::vector<GameResult>{} << QStringList{"–"} << QStringList{""}
                                     << QStringList{"–"} << false;
        QTest::newRow("chosen games only")
            << std::vector<GameResult>{chosen(42, LevelHard, 700, 2), chosen(123456, LevelEasy, 2100, 5)}
            << QStringList{"–"} << QStringList{""}
            << QStringList{"Spiel 123456  Leicht  2100 Punkte, 5 Rätsel", "Spiel 42  Schwer  700 Punkte, 2 Rätsel"}
            << false;
        QTest::newRow("a replay alone has nothing to copy")
            << std::vector<GameResult>{daily(Today, 300, 0, true)}
            << QStringList{"2026-12-15  300 Punkte, 0 Rätsel (Wiederholung)"} << QStringList{""} << QStringList{"–"}
            << false;
        QTest::newRow("the day's first game is copied, its replay not")
            << std::vector<GameResult>{daily(Today, 1840, 4, false), daily(Today, 300, 0, true)}
            << QStringList{"2026-12-15  300 Punkte, 0 Rätsel (Wiederholung)", "2026-12-15  1840 Punkte, 4 Rätsel"}
            << QStringList{"", first} << QStringList{"–"} << true;
        QTest::newRow("a day beyond 30 days is not listed")
            << std::vector<GameResult>{daily({2026, 11, 1}, 500, 1, false)} << QStringList{"–"} << QStringList{""}
            << QStringList{"–"} << false;
    }
    void lists()
    {
        QFETCH(std::vector<GameResult>, results);
        QFETCH(QStringList, daily);
        QFETCH(QStringList, dailyShares);
        QFETCH(QStringList, chosen);
        QFETCH(bool, canCopy);
        GameResults r;
        for (const GameResult& each : results)
            r.add(each);
        const StatisticsView view = MakeStatisticsView({}, r, Today);
        QCOMPARE(texts(view.daily), daily);
        QCOMPARE(shares(view.daily), dailyShares);
        QCOMPARE(texts(view.chosen), chosen);
        QCOMPARE(view.canCopy(), canCopy);
        for (const auto* list : {&view.daily, &view.chosen})
            for (const ResultLine& line : *list)
                QCOMPARE(line.none, line.text == NoResults);
    }
};

QTEST_MAIN(TestStatisticsView)
#include "tst_statisticsview.moc"
