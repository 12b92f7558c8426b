// The embedded pictures: present in the resource library, in the file
// format the board window expects, and drawn where the window puts things.

#include "assets/pictures/PictureFiles.h"
#include "board/ElementTable.h"
#include "board/QtGeometry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

using namespace tiraluk::pictures;

namespace {

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

QByteArray readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

double luminance(QRgb c)
{
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

double meanLuminance(const QImage& img, const QRect& r)
{
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++n)
            sum += luminance(img.pixel(x, y));
    return sum / n;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void everyListedPictureIsEmbedded();
    void bitmapFormat_data();
    void bitmapFormat();
    void pngIconsHaveTransparentCorners_data();
    void pngIconsHaveTransparentCorners();
    void stoneIsOpaqueInsideTransparentOutside_data();
    void stoneIsOpaqueInsideTransparentOutside();
    void trackPlacesLieInRecessedChannels_data();
    void trackPlacesLieInRecessedChannels();
    void pressedButtonDiffersFromRaised();
    void symbolStonesDifferByShape();
};

void PicturesTest::everyListedPictureIsEmbedded()
{
    QStringList embedded;
    for (const QString& name : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files))
        embedded << QStringLiteral(":/pictures/") + name;
    QStringList listed = pictureResources();
    embedded.sort();
    listed.sort();
    QCOMPARE(embedded, listed);
}

void PicturesTest::bitmapFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");

    QTest::newRow("board") << ":/pictures/board.bmp" << 700 << 525 << 8;
    for (int k = 1; k <= 7; ++k)
        QTest::addRow("z%d", k) << QStringLiteral(":/pictures/z%1.bmp").arg(k) << 30 << 30 << 8;
    for (int k = 1; k <= 7; ++k)
        QTest::addRow("z%dsym", k) << QStringLiteral(":/pictures/z%1sym.bmp").arg(k) << 30 << 30 << 8;
    QTest::newRow("up") << ":/pictures/up.bmp" << 50 << 50 << 8;
    QTest::newRow("down") << ":/pictures/down.bmp" << 50 << 50 << 8;
    QTest::newRow("icon") << ":/pictures/icon.bmp" << 32 << 32 << 4;
    QTest::newRow("highscore") << ":/pictures/highscore.bmp" << 450 << 337 << 8;
    QTest::newRow("info") << ":/pictures/info.bmp" << 300 << 225 << 8;
}

void PicturesTest::bitmapFormat()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bits);

    const QByteArray b = readResource(path);
    QVERIFY2(b.size() > 54, qPrintable(path));
    QCOMPARE(b.left(2), QByteArray("BM"));
    QCOMPARE(u32(b, 2), quint32(b.size()));
    QCOMPARE(u32(b, 14), 40u);  // BITMAPINFOHEADER
    QCOMPARE(int(u32(b, 18)), width);
    QCOMPARE(int(qint32(u32(b, 22))), height);  // positive: bottom-up
    QCOMPARE(u16(b, 26), quint16(1));
    QCOMPARE(int(u16(b, 28)), bits);
    QCOMPARE(u32(b, 30), 0u);  // BI_RGB
    const quint32 colours = u32(b, 46) == 0 ? 1u << bits : u32(b, 46);
    QVERIFY(colours <= (1u << bits));
    const quint32 stride = ((width * bits + 31) / 32) * 4;
    QCOMPARE(u32(b, 10), 54 + 4 * colours);
    QCOMPARE(quint32(b.size()), u32(b, 10) + stride * height);

    const QImage img(path);
    QCOMPARE(img.size(), QSize(width, height));
    QCOMPARE(img.format(), QImage::Format_Indexed8);
    QVERIFY(img.colorCount() <= (1 << bits));
}

void PicturesTest::pngIconsHaveTransparentCorners_data()
{
    QTest::addColumn<int>("size");
    for (int size : {48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void PicturesTest::pngIconsHaveTransparentCorners()
{
    QFETCH(int, size);
    const QImage img(QStringLiteral(":/pictures/icon-%1.png").arg(size));
    QCOMPARE(img.size(), QSize(size, size));
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(size - 1, size - 1)), 0);
    // Just inside the rim: red ring.
    const QRgb ring = img.pixel(size / 2, size / 16 + 2);
    QVERIFY(qRed(ring) > 150 && qGreen(ring) < 80 && qAlpha(ring) == 255);
}

void PicturesTest::stoneIsOpaqueInsideTransparentOutside_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("hue");  // -1: a white stone, expected unsaturated
    QTest::newRow("blue") << 1 << 225;
    QTest::newRow("yellow") << 2 << 50;
    QTest::newRow("green") << 3 << 127;
    QTest::newRow("orange-bronze") << 4 << 28;
    QTest::newRow("red") << 5 << 2;
    QTest::newRow("turquoise") << 6 << 177;
    QTest::newRow("cream-white") << 7 << -1;
}

void PicturesTest::stoneIsOpaqueInsideTransparentOutside()
{
    QFETCH(int, colour);
    QFETCH(int, hue);
    const QImage img(QStringLiteral(":/pictures/z%1.bmp").arg(colour));
    QCOMPARE(img.size(), QSize(30, 30));
    // The transparent colour is the bottom-left pixel's.
    QCOMPARE(img.pixel(0, 29) & 0xffffff, 0u);
    for (QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(29, 29)})
        QCOMPARE(img.pixel(corner) & 0xffffff, 0u);

    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const double d = std::hypot(x + 0.5 - 15, y + 0.5 - 15);
            if (d > 13.0)
                continue;
            const QRgb c = img.pixel(x, y);
            QVERIFY2((c & 0xffffff) != 0, qPrintable(QStringLiteral("black at %1,%2").arg(x).arg(y)));
            if (d < 11 && std::abs(y - 15) > 2) {
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            }
        }
    const QColor mean = QColor::fromRgbF(r / n / 255, g / n / 255, b / n / 255);
    if (hue < 0) {
        QVERIFY2(mean.hsvSaturationF() < 0.3 && mean.valueF() > 0.6, qPrintable(mean.name()));
    } else {
        const int diff = std::abs(mean.hsvHue() - hue);
        QVERIFY2(std::min(diff, 360 - diff) < 20 && mean.hsvSaturationF() > 0.4, qPrintable(mean.name()));
    }
}

void PicturesTest::trackPlacesLieInRecessedChannels_data()
{
    QTest::addColumn<QRect>("place");
    for (const tiraluk::ElementInfo& info : tiraluk::elementTable())
        if (info.kind == tiraluk::ElementKind::TrackStone)
            QTest::addRow("%s", std::string(info.name).c_str()) << tiraluk::toQRect(info.rect);
}

void PicturesTest::trackPlacesLieInRecessedChannels()
{
    QFETCH(QRect, place);
    static const QImage board(QStringLiteral(":/pictures/board.bmp"));
    QVERIFY(!board.isNull());
    // The raised light wood of the hook piece and of the arch's left leg.
    const double wood =
        std::min(meanLuminance(board, QRect(272, 420, 12, 30)), meanLuminance(board, QRect(96, 300, 20, 30)));
    // The floor of the channel under the middle of the place.
    const double floor = meanLuminance(board, place.adjusted(9, 9, -9, -9));
    QVERIFY2(floor < 0.6 * wood, qPrintable(QStringLiteral("floor %1, wood %2").arg(floor).arg(wood)));
}

void PicturesTest::pressedButtonDiffersFromRaised()
{
    const QImage up(QStringLiteral(":/pictures/up.bmp"));
    const QImage down(QStringLiteral(":/pictures/down.bmp"));
    QVERIFY(!up.isNull() && !down.isNull());
    // The handle sits high on the raised picture and low on the pressed one.
    QVERIFY(meanLuminance(up, QRect(15, 5, 20, 4)) != meanLuminance(down, QRect(15, 5, 20, 4)));
    QVERIFY(meanLuminance(up, QRect(15, 34, 20, 4)) != meanLuminance(down, QRect(15, 34, 20, 4)));
}

// Each symbol stone is its plain stone with a symbol on it: the same ground
// and outline, changed only inside the ball. The symbols (what changed) are
// of a readable size and differ from each other in form: centred alike, no
// two cover nearly the same pixels.
void PicturesTest::symbolStonesDifferByShape()
{
    std::vector<QImage> masks;
    for (int k = 1; k <= 7; ++k) {
        const QImage plain = QImage(QStringLiteral(":/pictures/z%1.bmp").arg(k)).convertToFormat(QImage::Format_RGB32);
        const QImage symbol =
            QImage(QStringLiteral(":/pictures/z%1sym.bmp").arg(k)).convertToFormat(QImage::Format_RGB32);
        QImage mask(30, 30, QImage::Format_Grayscale8);
        mask.fill(0);
        int area = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                const QRgb a = plain.pixel(x, y), b = symbol.pixel(x, y);
                QCOMPARE((a & 0xffffff) == 0, (b & 0xffffff) == 0);  // same transparent ground
                const int d =
                    std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                if (d > 120) {
                    QVERIFY2(std::hypot(x + 0.5 - 15, y + 0.5 - 15) < 11, qPrintable(QStringLiteral("z%1sym").arg(k)));
                    mask.setPixel(x, y, 255);
                    ++area;
                }
            }
        QVERIFY2(area >= 50 && area <= 180, qPrintable(QStringLiteral("z%1sym: %2 pixels").arg(k).arg(area)));
        masks.push_back(mask);
    }
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            int both = 0, either = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    const bool a = qGray(masks[i].pixel(x, y)) > 0, b = qGray(masks[j].pixel(x, y)) > 0;
                    both += a && b;
                    either += a || b;
                }
            QVERIFY2(both < 0.75 * either, qPrintable(QStringLiteral("symbols %1 and %2").arg(i + 1).arg(j + 1)));
        }
}

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
