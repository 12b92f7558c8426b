// The transparency rule every picture of the game goes through: the board
// window, the canvas and the icon converter all call KeyedOnBottomLeft.
#include "platform/Look.h"

#include <QTest>

using namespace tiraluk;

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void keyedOnBottomLeft_data();
    void keyedOnBottomLeft();
    void nullStaysNull();
};

void TestLook::keyedOnBottomLeft_data()
{
    QTest::addColumn<QRgb>("key");    // the bottom-left pixel
    QTest::addColumn<QRgb>("pixel");  // another pixel of the picture
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("same colour goes") << qRgb(0, 0, 0) << qRgb(0, 0, 0) << QRgb(0);
    QTest::newRow("other colour stays") << qRgb(0, 0, 0) << qRgb(0, 0, 1) << qRgb(0, 0, 1);
    QTest::newRow("same colour, other alpha goes") << qRgb(192, 192, 192) << qRgba(192, 192, 192, 40) << QRgb(0);
    QTest::newRow("partly transparent other colour keeps its alpha")
        << qRgb(192, 192, 192) << qRgba(10, 20, 30, 128) << qRgba(10, 20, 30, 128);
    QTest::newRow("translucent key still matches opaque twins")
        << qRgba(255, 0, 255, 7) << qRgb(255, 0, 255) << QRgb(0);
}

void TestLook::keyedOnBottomLeft()
{
    QFETCH(QRgb, key);
    QFETCH(QRgb, pixel);
    QFETCH(QRgb, expected);

    // Non-premultiplied, so translucent test colours stay exactly as written.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgb(50, 60, 70));
    picture.setPixel(0, 1, key);
    picture.setPixel(2, 0, pixel);

    const QImage keyed = KeyedOnBottomLeft(picture);
    QCOMPARE(keyed.format(), QImage::Format_ARGB32);
    QCOMPARE(keyed.size(), picture.size());
    QCOMPARE(keyed.pixel(0, 1), QRgb(0));
    QCOMPARE(keyed.pixel(2, 0), expected);
    QCOMPARE(keyed.pixel(1, 1), qRgb(50, 60, 70));
}

void TestLook::nullStaysNull()
{
    QVERIFY(KeyedOnBottomLeft(QImage()).isNull());
}

QTEST_GUILESS_MAIN(TestLook)
#include "tst_look.moc"
