/*
 * Checks the minimum screen size as a table of width and height: 800 x 600 is just enough, and one
 * pixel less on either side fails however large the other side is.
 */
#include "desktop/ScreenCheck.h"

#include <QTest>

using namespace tiraluk;

class TestScreenCheck : public QObject {
    Q_OBJECT

private slots:
    void screenLargeEnough_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("enough");

        QTest::newRow("800 x 600") << 800 << 600 << true;
        QTest::newRow("1920 x 1080") << 1920 << 1080 << true;
        QTest::newRow("799 x 600") << 799 << 600 << false;
        QTest::newRow("1024 x 599") << 1024 << 599 << false;
        // The same area as 800 x 600, turned upright: fails a check that counts pixels or swaps
        // the sides.
        QTest::newRow("600 x 800") << 600 << 800 << false;
    }

    void screenLargeEnough()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, enough);
        QCOMPARE(ScreenLargeEnough(width, height), enough);
    }
};

QTEST_GUILESS_MAIN(TestScreenCheck)
#include "tst_screencheck.moc"
