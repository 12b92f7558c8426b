// The element table and the mouse delivery over it, without a widget.
#include "board/ElementTable.h"
#include "board/MouseRouter.h"
#include "desktop/QtGeometry.h"

#include <QtTest>

#include <set>
#include <string>
#include <vector>

using namespace tiraluk;

namespace {

// Checks the fixed element table against its own naming rules, then plays scripted mouse input
// through a MouseRouter over it. Elements travel as indexes into elementTable; Board keeps a
// visibility flag under the same index, which the router reads through a callback, so a script can
// hide an element between press and release. What the router delivers lands in Recorder as lines
// of text, and a test compares that whole log, so a missing, extra or misplaced delivery fails it.
QString nameOf(int element)
{
    const std::string_view n = elementTable()[static_cast<std::size_t>(element)].name;
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

QString buttonName(RouterButton b)
{
    switch (b) {
    case RouterButton::Left: return QStringLiteral("L");
    case RouterButton::Right: return QStringLiteral("R");
    case RouterButton::Middle: return QStringLiteral("M");
    }
    // Reached only by a value outside the three cases. The switch has no default, so a compiler
    // can warn when an enumerator is added.
    return {};
}

// The reverse of buttonName for script words. Letters other than R and M give Left.
RouterButton parseButton(const QString& s)
{
    if (s == QLatin1String("R"))
        return RouterButton::Right;
    if (s == QLatin1String("M"))
        return RouterButton::Middle;
    return RouterButton::Left;
}

// Press and release lines carry the button letter, a click line does not, because the router
// reports a click without a button. The lines stay in order of delivery, which the expected lists
// rely on.
struct Recorder : MouseTarget {
    QStringList log;
    void pressed(int e, RouterButton b) override { log << QStringLiteral("press %1 %2").arg(nameOf(e), buttonName(b)); }
    void clicked(int e) override { log << QStringLiteral("click %1").arg(nameOf(e)); }
    void released(int e, RouterButton b) override
    {
        log << QStringLiteral("release %1 %2").arg(nameOf(e), buttonName(b));
    }
};

// The board as the window starts it, with visibility changeable by name.
struct Board {
    // One flag per table entry, at the same index. recorder and visible come before router, whose
    // constructor takes the first and whose callback reads the second.
    std::vector<bool> visible;
    Recorder recorder;
    // The callback holds this, so a Board must stay where it was built; a copy's router would go
    // on asking the first one's flags.
    MouseRouter router{[this](int e) { return visible[static_cast<std::size_t>(e)]; }, recorder};

    Board()
    {
        for (const ElementInfo& info : elementTable())
            visible.push_back(info.visible);
    }
    // An unknown name gives -1; the check then leaves set() before that is used as an index, and
    // the test is marked as failed.
    void set(const QString& name, bool flag)
    {
        const int e = elementIndex(name.toStdString());
        QVERIFY2(e >= 0, qPrintable(name));
        visible[static_cast<std::size_t>(e)] = flag;
    }
    // Steps separated by ';': "press L x y", "dbl L x y" (second press of a
    // double-click), "release L x y", "hide name", "show name".
    void run(const QString& script)
    {
        for (const QString& step : script.split(u';', Qt::SkipEmptyParts)) {
            // Skipping empty parts drops the blank after a ';', so w[0] is the command. A step
            // must hold at least one word.
            const QStringList w = step.split(u' ', Qt::SkipEmptyParts);
            if (w[0] == QLatin1String("hide") || w[0] == QLatin1String("show")) {
                set(w[1], w[0] == QLatin1String("show"));
                // hide and show have two words, so they must be done before the check for four.
                continue;
            }
            QCOMPARE(w.size(), 4);
            // Coordinates may be negative or beyond the board, as in "release L -5 900".
            const Point p{w[2].toInt(), w[3].toInt()};
            if (w[0] == QLatin1String("press"))
                router.press(parseButton(w[1]), p, false);
            else if (w[0] == QLatin1String("dbl"))
                router.press(parseButton(w[1]), p, true);
            else if (w[0] == QLatin1String("release"))
                router.release(parseButton(w[1]), p);
            else
                QFAIL(qPrintable(step));
        }
    }
};

// Picks the kinds that count for overlaps. The background does take presses, but it lies beneath
// the other elements and would fill the list with pairs that say nothing.
bool canBeVisible(const ElementInfo& info)
{
    return info.kind != ElementKind::Background && info.kind != ElementKind::EmptyHolder &&
           info.kind != ElementKind::ButtonHolder;
}

}  // namespace

class TestRouting : public QObject {
    Q_OBJECT

private slots:
    void overlapsAreExactlyTheFive();
    void namesTagsAndHandlersAgree();
    void panelsLieOnTop();
    void rectContains_data();
    void rectContains();
    void delivery_data();
    void delivery();
};

// Every pair of elements that can be visible together, with the size of
// their common rectangle and which one the hit test finds there.
void TestRouting::overlapsAreExactlyTheFive()
{
    const auto table = elementTable();
    QStringList found;
    for (std::size_t a = 0; a < table.size(); ++a) {
        // Starting at a + 1 takes each pair once and leaves out an element paired with itself.
        for (std::size_t b = a + 1; b < table.size(); ++b) {
            if (!canBeVisible(table[a]) || !canBeVisible(table[b]))
                continue;
            const QRect common = toQRect(table[a].rect).intersected(toQRect(table[b].rect));
            // Neighbours that merely touch have an empty intersection and are not listed.
            if (common.isEmpty())
                continue;
            Board board;
            // Elements hidden at the start, such as z5, are shown too, so that stacking alone
            // decides the hit.
            for (std::size_t i = 0; i < table.size(); ++i)
                board.visible[i] = true;
            // The centre lies inside even a strip one pixel high. Should a third element lie on
            // top there, its name would enter the list and the comparison would fail.
            const int top = board.router.elementAt(toPoint(common.center()));
            const int other = top == static_cast<int>(a) ? static_cast<int>(b) : static_cast<int>(a);
            found << QStringLiteral("%1 over %2 %3x%4")
                         .arg(nameOf(top), nameOf(other))
                         .arg(common.width())
                         .arg(common.height());
        }
    }
    // Pairs are found in table order and expected in written order; sorting both leaves only the
    // content to compare.
    found.sort();
    QStringList expected{"Label3 over z5 6x1", "b10 over b11 2x8", "b14 over b15 2x22", "p23 over p22 2x6",
                         "p31 over p33 2x6"};
    expected.sort();
    QCOMPARE(found, expected);
}

// Tags decode the way the engine builds names: b<n> 100+n, s<n> 200+n,
// p<i><j> 10i+j, z<k> k; each kind goes to its handler.
void TestRouting::namesTagsAndHandlersAgree()
{
    int stones = 0, poolSlots = 0, colours = 0, pictures = 0;
    for (const ElementInfo& info : elementTable()) {
        const QString name = QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size()));
        // "b14" gives 14 and "p23" gives 23. A name such as "Label3" leaves "abel3", which
        // converts to 0, but the kinds with such names do not use the number.
        const int number = name.mid(1).toInt();
        switch (info.kind) {
        case ElementKind::TrackStone:
            ++stones;
            // b14 must have tag 114, s6 tag 206.
            QCOMPARE(info.tag, (name[0] == u'b' ? 100 : 200) + number);
            QCOMPARE(info.handler, ElementHandler::TrackStone);
            QCOMPARE(toQRect(info.rect).size(), QSize(30, 30));
            break;
        case ElementKind::PoolSlot:
            ++poolSlots;
            QCOMPARE(info.tag, number);
            QCOMPARE(info.handler, ElementHandler::PoolSlot);
            QVERIFY(info.handCursor);
            break;
        case ElementKind::SolvedColour:
            ++colours;
            QCOMPARE(info.tag, number);
            QCOMPARE(info.handler, ElementHandler::None);
            // Solved colours start hidden, which is why the delivery scripts show z1 or z5 before
            // aiming at them.
            QVERIFY(!info.visible);
            QCOMPARE(QString::fromLatin1(info.picture.data(), static_cast<qsizetype>(info.picture.size())), name);
            break;
        default: break;
        }
        // Stands after the switch so that stones, slots and colours are counted here as well as in
        // their own totals.
        if (info.textStyle == TextStyle::None && info.kind != ElementKind::Background)
            ++pictures;
    }
    // The loop would pass with entries missing or with no table at all; the totals rule that out.
    QCOMPARE(stones, 21);
    QCOMPARE(poolSlots, 9);
    QCOMPARE(colours, 7);
    QCOMPARE(pictures, 41);
    // Board::set relies on this -1 for an unknown name.
    QCOMPARE(elementIndex("nichts"), -1);
}

// Looks at the table order alone, without a hit test: the two panels must stay its last entries,
// so a new element has to go in before them.
void TestRouting::panelsLieOnTop()
{
    const int n = static_cast<int>(elementTable().size());
    QCOMPARE(nameOf(n - 2), QStringLiteral("ppunkte"));
    QCOMPARE(nameOf(n - 1), QStringLiteral("pleben"));
}

// The hit test's own rectangle: x .. x+w-1 by y .. y+h-1, so two stones
// side by side never both contain a point.
void TestRouting::rectContains_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::addColumn<bool>("inside");
    // The rectangle starts at 10, 20.
    QTest::newRow("top-left pixel") << 30 << 30 << 10 << 20 << true;
    // 10 + 30 - 1 = 39 and 20 + 30 - 1 = 49 are the last pixels inside; 40 and 50 are the first
    // outside.
    QTest::newRow("bottom-right pixel") << 30 << 30 << 39 << 49 << true;
    QTest::newRow("right of it") << 30 << 30 << 40 << 30 << false;
    QTest::newRow("below it") << 30 << 30 << 20 << 50 << false;
    QTest::newRow("left of it") << 30 << 30 << 9 << 30 << false;
    QTest::newRow("above it") << 30 << 30 << 20 << 19 << false;
    // With width 0 the range would run from 10 to 9, so no point fits.
    QTest::newRow("empty contains not even its corner") << 0 << 0 << 10 << 20 << false;
}

void TestRouting::rectContains()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, px);
    QFETCH(int, py);
    QFETCH(bool, inside);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((Rect{10, 20, w, h}.contains(Point{px, py})), inside);
}

void TestRouting::delivery_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // Points: 272,110 lies in the b14/b15 strip; 290,120 in b15 only; 500,185
    // in p21; 190,445 in b1; 400,330 in z1; 500,280 in the switch.
    const QStringList clickB14{"press b14 L", "click b14", "release b14 L"};
    QTest::newRow("b14 over b15") << "press L 272 110; release L 272 110" << clickB14;
    QTest::newRow("b14 over b15, strip corner") << "press L 273 121; release L 273 121" << clickB14;
    QTest::newRow("b10 over b11") << "press L 173 175; release L 173 175"
                                  << QStringList{"press b10 L", "click b10", "release b10 L"};
    QTest::newRow("p23 over p22") << "press L 488 210; release L 488 210"
                                  << QStringList{"press p23 L", "click p23", "release p23 L"};
    QTest::newRow("p31 over p33") << "press L 385 226; release L 385 226"
                                  << QStringList{"press p31 L", "click p31", "release p31 L"};
    // z5 is hidden at the start, so without the show there would be no overlap to test. The right
    // button leaves no click line.
    QTest::newRow("Label3 over z5") << "show z5; press R 390 440; release R 390 440"
                                    << QStringList{"press Label3 R", "release Label3 R"};
    QTest::newRow("hidden b14 passes to b15")
        << "hide b14; press L 272 110; release L 272 110" << QStringList{"press b15 L", "click b15", "release b15 L"};
    QTest::newRow("slot without picture takes the click")
        << "press L 500 185; release L 500 185" << QStringList{"press p21 L", "click p21", "release p21 L"};
    // The left press captures p21, so the release goes there although the pointer is over the
    // background; being outside p21's rectangle, it makes no click.
    QTest::newRow("release away: no click")
        << "press L 500 185; release L 10 10" << QStringList{"press p21 L", "release p21 L"};
    // The second press shows that the capture is gone: were it still held, p21 would get this
    // press instead of b1.
    QTest::newRow("release outside the board still ends the capture")
        << "press L 500 185; release L -5 900; press R 190 445; release R 190 445"
        << QStringList{"press p21 L", "release p21 L", "press b1 R", "release b1 R"};
    // The click depends on the captured element's rectangle, not on a new hit test: 272,110 would
    // hit b14, but it also lies in b15.
    QTest::newRow("release in own rect under another element clicks")
        << "press L 290 120; release L 272 110" << QStringList{"press b15 L", "click b15", "release b15 L"};
    QTest::newRow("hidden while captured still clicks")
        << "press L 500 185; hide p21; release L 500 185" << QStringList{"press p21 L", "click p21", "release p21 L"};
    // The second press and its release are both delivered; just the click is left out.
    QTest::newRow("double-click clicks once")
        << "press L 500 185; release L 500 185; dbl L 500 185; release L 500 185"
        << QStringList{"press p21 L", "click p21", "release p21 L", "press p21 L", "release p21 L"};
    QTest::newRow("right never clicks") << "press R 500 185; release R 500 185"
                                        << QStringList{"press p21 R", "release p21 R"};
    QTest::newRow("middle never clicks") << "press M 500 185; release M 500 185"
                                         << QStringList{"press p21 M", "release p21 M"};
    QTest::newRow("right double-click never clicks")
        << "press R 500 185; release R 500 185; dbl R 500 185; release R 500 185"
        << QStringList{"press p21 R", "release p21 R", "press p21 R", "release p21 R"};
    // A right press captures nothing, so the release is hit-tested afresh and reaches p21 instead
    // of the switch.
    QTest::newRow("right release goes to the element under the pointer")
        << "show switch; press R 500 280; release R 500 185" << QStringList{"press switch R", "release p21 R"};
    // The right release does not end the capture, so the left release that follows still clicks
    // p21.
    QTest::newRow("left capture takes the other buttons too")
        << "press L 500 185; press R 190 445; release R 190 445; release L 500 185"
        << QStringList{"press p21 L", "press p21 R", "release p21 R", "click p21", "release p21 L"};
    // The log must hold z1 alone: the background beneath gets no share of the press. The row with
    // z1 hidden, at the same point, is its counterpart.
    QTest::newRow("press on z goes no further")
        << "show z1; press L 400 330; release L 400 330" << QStringList{"press z1 L", "click z1", "release z1 L"};
    QTest::newRow("press on label goes no further")
        << "press R 590 410; release R 590 410" << QStringList{"press Label1 R", "release Label1 R"};
    QTest::newRow("press on panel goes no further")
        << "press R 600 430; release R 600 430" << QStringList{"press ppunkte R", "release ppunkte R"};
    QTest::newRow("hidden z lets the background take the press")
        << "press R 400 330; release R 400 330" << QStringList{"press Image1 R", "release Image1 R"};
    QTest::newRow("background where nothing is visible")
        << "press R 10 10; release R 10 10" << QStringList{"press Image1 R", "release Image1 R"};
    QTest::newRow("visible stone shields the background")
        << "press R 190 445; release R 190 445" << QStringList{"press b1 R", "release b1 R"};
    QTest::newRow("hidden stone does not")
        << "hide b1; press R 190 445; release R 190 445" << QStringList{"press Image1 R", "release Image1 R"};
    QTest::newRow("hidden switch does not")
        << "press L 500 280; release L 500 280" << QStringList{"press Image1 L", "click Image1", "release Image1 L"};
    // No element lies at x = 700, not even the background, and a release without a capture reports
    // nothing either.
    QTest::newRow("outside the board") << "press L 700 10; release L 700 10" << QStringList{};
}

void TestRouting::delivery()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    // A fresh board for each row, so neither hidden elements nor a capture carry over.
    Board board;
    board.run(script);
    QCOMPARE(board.recorder.log, expected);
}

// No application object is created; the table and the router need neither an event loop nor a
// widget.
QTEST_APPLESS_MAIN(TestRouting)
#include "tst_routing.moc"
