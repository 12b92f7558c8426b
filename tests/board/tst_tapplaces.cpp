// Where a finger's tap lands: the acting place it means, by the places'
// centres, over the real element table. The cases stand at each place's
// radius (half the distance to the nearest other acting place) and just
// beyond the reach from its rectangle, on positions where a track's top is
// not its last stone, where a track is empty, and with the flush button.
#include "board/KeyboardPlaces.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace tiraluk;

Q_DECLARE_METATYPE(tiraluk::PlaceView)
Q_DECLARE_METATYPE(std::optional<tiraluk::KeyPlace>)

namespace {

PlaceView deal(int longTop, int shortTop, bool switchShown)
{
    PlaceView v;
    v.longTop = longTop;
    v.shortTop = shortTop;
    v.switchShown = switchShown;
    return v;
}

Point centreOf(const char* name)
{
    const Rect r = elementTable()[static_cast<std::size_t>(elementIndex(name))].rect;
    return {r.x + r.w / 2, r.y + r.h / 2};
}

constexpr double NoReach = 0;

}  // namespace

class TestTapPlaces : public QObject {
    Q_OBJECT
private slots:
    void tapMeans_data();
    void tapMeans();
    void everyPlaceTakesTapsWithinItsRadius_data();
    void everyPlaceTakesTapsWithinItsRadius();
    void smallestRadius();
};

void TestTapPlaces::tapMeans_data()
{
    QTest::addColumn<PlaceView>("view");
    QTest::addColumn<Point>("at");
    QTest::addColumn<double>("reach");
    QTest::addColumn<std::optional<KeyPlace>>("meant");

    const PlaceView fresh = deal(15, 6, false);
    // b14 lies under b15, the long track's top: it is no place of its own.
    QTest::newRow("a stone under the top counts for the top")
        << fresh << centreOf("b14") << NoReach << std::optional(KeyPlace::LongTrack);
    QTest::newRow("the short track's top") << fresh << centreOf("s6") << NoReach << std::optional(KeyPlace::ShortTrack);
    // p23 lies over part of p22; a tap at p22's centre is p22's.
    QTest::newRow("an overlapped slot at its centre")
        << fresh << centreOf("p22") << NoReach << std::optional(KeyPlace::p22);
    QTest::newRow("far from every place, no reach") << fresh << Point{20, 20} << NoReach << std::optional<KeyPlace>();
    QTest::newRow("far from every place, within reach of b12's rectangle")
        << deal(12, 6, false) << Point{150, 100} << 40.0 << std::optional(KeyPlace::LongTrack);
    // An empty track's place lies on its first stone and acts on nothing:
    // a tap there goes to the nearest place that acts.
    QTest::newRow("an empty short track does not compete")
        << deal(15, 0, true) << centreOf("s6") << NoReach << std::optional<KeyPlace>();
    QTest::newRow("the flush button while shown")
        << deal(15, 0, true) << centreOf("switch") << NoReach << std::optional(KeyPlace::Switch);
    QTest::newRow("the hidden flush button is no place")
        << fresh << centreOf("switch") << NoReach << std::optional<KeyPlace>();
}

void TestTapPlaces::tapMeans()
{
    QFETCH(PlaceView, view);
    QFETCH(Point, at);
    QFETCH(double, reach);
    QFETCH(std::optional<KeyPlace>, meant);
    const auto got = placeForTap(at, view, reach);
    QCOMPARE(got.has_value(), meant.has_value());
    if (meant)
        QCOMPARE(static_cast<int>(*got), static_cast<int>(*meant));
}

void TestTapPlaces::everyPlaceTakesTapsWithinItsRadius_data()
{
    QTest::addColumn<PlaceView>("view");
    QTest::newRow("fresh deal") << deal(15, 6, false);
    QTest::newRow("tracks half played") << deal(7, 2, false);
    QTest::newRow("short track empty, flush shown") << deal(4, 0, true);
}

// All round each acting place, a tap just inside its radius is its own.
void TestTapPlaces::everyPlaceTakesTapsWithinItsRadius()
{
    QFETCH(PlaceView, view);
    for (int i = 0; i < KeyPlaceCount; ++i) {
        const auto place = static_cast<KeyPlace>(i);
        if (!placeActs(place, view))
            continue;
        const Rect r = placeRect(place, view);
        const double radius = tapRadius(place, view);
        QVERIFY2(radius > 0, qPrintable(QString("place %1").arg(i)));
        for (int step = 0; step < 16; ++step) {
            const double angle = step * M_PI / 8;
            // The pixel whose middle lies within the radius of the centre.
            const double d = radius - 1.5;
            const Point at{static_cast<int>(std::floor(r.x + r.w / 2.0 + d * std::cos(angle) - 0.5)),
                           static_cast<int>(std::floor(r.y + r.h / 2.0 + d * std::sin(angle) - 0.5))};
            const auto got = placeForTap(at, view, NoReach);
            QVERIFY2(got && *got == place, qPrintable(QString("place %1, tap at %2,%3").arg(i).arg(at.x).arg(at.y)));
        }
    }
}

// The pool slots stand closest: p21 and p22, 33 board pixels apart.
void TestTapPlaces::smallestRadius()
{
    const PlaceView view = deal(15, 6, false);
    double smallest = 1e9;
    for (int i = 0; i < KeyPlaceCount; ++i)
        if (placeActs(static_cast<KeyPlace>(i), view))
            smallest = std::min(smallest, tapRadius(static_cast<KeyPlace>(i), view));
    QVERIFY2(std::abs(smallest - std::hypot(8, 32) / 2) < 1e-9, qPrintable(QString::number(smallest)));
}

QTEST_APPLESS_MAIN(TestTapPlaces)
#include "tst_tapplaces.moc"
