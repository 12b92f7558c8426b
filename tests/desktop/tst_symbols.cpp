// The colour symbols: one menu switch that makes every stone on the board,
// wherever it lies, show its embossed symbol, at once, and back.
#include "support/DesktopRig.h"

#include <QPaintEvent>

using namespace tiraluk;

namespace {

using test::PaintRecorder;

//                           long track 1..15                                short track 1..6
const fakes::DealLayout Deal{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 6, 5, /**/ 2, 3, 4, 1, 1, 1};

}  // namespace

// Both tests play the same scripted deal, so the colour of each stone is known beforehand: b15 is
// 5, b1 is 2, and s4 to s6 are all 1.
class TestSymbols : public QObject {
    Q_OBJECT

private slots:
    void everyStoneShowsItsSymbol_data();
    void everyStoneShowsItsSymbol();
    void heldStoneBlinksWithItsSymbol();
};

// Each row gives the clicks to play first, the element to look at and the colour it must then
// hold. An empty move list checks the board as dealt.
void TestSymbols::everyStoneShowsItsSymbol_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("colour");
    QTest::newRow("long track") << ""
                                << "b15" << 5;
    QTest::newRow("deep in the long track") << ""
                                            << "b1" << 2;
    QTest::newRow("short track") << ""
                                 << "s6" << 1;
    QTest::newRow("pool slot") << "b15 p23"
                               << "p23" << 5;
    // Clicks come in pairs, pick then drop: b15 goes to p23, then the same stone is picked up from
    // p23 and dropped on p31.
    QTest::newRow("moved between pools") << "b15 p23 p23 p31"
                                         << "p31" << 5;
    // The three stones of colour 1 fill p11 to p13, which solves the colour and makes z1 visible.
    QTest::newRow("solved colour") << "s6 p11 s5 p12 s4 p13"
                                   << "z1" << 1;
}

void TestSymbols::everyStoneShowsItsSymbol()
{
    QFETCH(QString, moves);
    QFETCH(QString, element);
    QFETCH(int, colour);
    test::WindowRig<> rig({.framesOff = true});
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    QVERIFY(!form.symbolsAction->isChecked());  // off at every start
    // Must come before the new game is triggered, since the deal draws from this random source.
    fakes::scriptDeal(rig.random, Deal);
    form.newGameAction->trigger();
    rig.clicks(moves);
    BoardCanvas& canvas = rig.canvas();
    const int e = elementIndex(element.toStdString());
    const QRect place = test::elementRect(element.toStdString());
    QVERIFY(canvas.isElementVisible(e));
    const int plainId = canvas.picture(e);
    // Proves that the moves brought the expected colour here before any symbol is judged.
    QCOMPARE(plainId, canvas.picture(elementIndex("z" + std::to_string(colour))));
    const QImage plain = canvas.grab(place).toImage();
    // Lets repaints still pending from the moves run out, so the recorder sees those caused by the
    // switch.
    QTest::qWait(30);

    PaintRecorder recorder;
    canvas.installEventFilter(&recorder);
    form.symbolsAction->trigger();
    QVERIFY(form.model().symbols());
    // QRegion::contains is true for a rectangle as soon as the two overlap, so any repaint
    // touching the element ends the wait.
    QTRY_VERIFY(recorder.painted.contains(place));
    // Exactly the symbol stone of that colour, keyed like every stone.
    QImage expected(QStringLiteral(":/pictures/z%1sym.bmp").arg(colour));
    QVERIFY(!expected.isNull());
    const QImage shown = canvas.pixmapFor(e).toImage().convertToFormat(QImage::Format_ARGB32);
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel gives the key colour. Pixels of that colour are skipped below, because
    // keying makes them transparent in the shown pixmap.
    const QRgb key = expected.pixel(0, expected.height() - 1);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != key)
                QCOMPARE(shown.pixel(x, y), expected.pixel(x, y));
    QVERIFY(canvas.grab(place).toImage() != plain);
    QCOMPARE(canvas.picture(e), plainId);  // what the game sees is unchanged

    form.symbolsAction->trigger();
    QVERIFY(!form.model().symbols());
    // No wait is needed, as grab renders the canvas afresh.
    QCOMPARE(canvas.grab(place).toImage(), plain);
}

// Switched on while the stone is held and hidden by the blink, it comes
// back with its symbol.
void TestSymbols::heldStoneBlinksWithItsSymbol()
{
    test::WindowRig<> rig({.framesOff = true});
    QVERIFY(rig.shown());
    BoardWindow& form = *rig.form;
    fakes::scriptDeal(rig.random, Deal);
    form.newGameAction->trigger();
    // Taken before the pick, while the symbols are still off, as the picture to differ from.
    const QImage plain = form.canvas()->pixmapFor(elementIndex("b15")).toImage();
    rig.click("b15");
    QVERIFY(!form.model().isVisible("b15"));
    form.symbolsAction->trigger();
    // No further click is made: the running blink timer alone must bring the stone back.
    QTRY_VERIFY_WITH_TIMEOUT(form.model().isVisible("b15"), 2000);
    QVERIFY(form.canvas()->pixmapFor(elementIndex("b15")).toImage() != plain);
}

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
