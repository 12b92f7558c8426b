// The embedded pictures: present in the resource library, in the file
// format the board window expects, and drawn where the window puts things.

#include "assets/pictures/PictureFiles.h"
#include "board/ElementTable.h"
#include "desktop/QtGeometry.h"
#include "platform/Look.h"

#include <QCryptographicHash>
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

const QStringList& twinNames()
{
    static const QStringList names{"board", "z1", "z2", "z3",   "z4",        "z5",
                                   "z6",    "z7", "up", "down", "highscore", "info"};
    return names;
}

bool isStone(const QString& name)
{
    return name.startsWith(u'z');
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
    void bitmapsAreUnchanged_data();
    void bitmapsAreUnchanged();
    void twinIsTwiceTheSize_data();
    void twinIsTwiceTheSize();
    void twinHasItsOwnDetail_data();
    void twinHasItsOwnDetail();
    void stoneTwinIsTransparentWhereTheBitmapIsKeyed_data();
    void stoneTwinIsTransparentWhereTheBitmapIsKeyed();
    void loadPictureTagsTheTwin();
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

// The bitmaps are the game's look at ratio 1; drawing the 2x set beside them
// must not move a single byte. The sums were taken from the generator's
// output before the 2x set existed (sha256sum -c can check a build by hand).
void PicturesTest::bitmapsAreUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("sha256");
    QFile sums(QStringLiteral(TIRALUK_BITMAP_SUMS));
    QVERIFY2(sums.open(QIODevice::ReadOnly | QIODevice::Text), TIRALUK_BITMAP_SUMS);
    int rows = 0;
    while (!sums.atEnd()) {
        const QList<QByteArray> fields = sums.readLine().simplified().split(' ');
        if (fields.size() != 2)
            continue;
        const QString name = QString::fromLatin1(fields[1]);
        QTest::newRow(qPrintable(name)) << QStringLiteral(":/pictures/") + name << fields[0];
        ++rows;
    }
    QVERIFY(rows > 0);
}

void PicturesTest::bitmapsAreUnchanged()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, sha256);
    const QByteArray bytes = readResource(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable(path));
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

void PicturesTest::twinIsTwiceTheSize_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : twinNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Stones carry alpha (their ground is transparent); every other twin is
// opaque, so it needs none.
void PicturesTest::twinIsTwiceTheSize()
{
    QFETCH(QString, name);
    const QImage once(QStringLiteral(":/pictures/%1.bmp").arg(name));
    const QImage twice(QStringLiteral(":/pictures/%1@2x.png").arg(name));
    QVERIFY(!once.isNull() && !twice.isNull());
    QCOMPARE(twice.size(), once.size() * 2);
    QCOMPARE(twice.hasAlphaChannel(), isStone(name));
    QVERIFY(twice.depth() == 32);
}

void PicturesTest::twinHasItsOwnDetail_data()
{
    twinIsTwiceTheSize_data();
}

// Two measures, on every pixel of the bitmap that lies fully on the ball
// (for a stone), the second one only on busy pixels: those that differ by
// more than 12 levels of luminance from both neighbours in their row or both
// in their column (texture, antialiased edges, highlights):
// - detail: the 2x2 block of the twin over such a pixel is rarely four equal
//   pixels (a pixel-doubled upscale gives 100 %); at most 5 % may be;
// - same design: the twin's 2x2 block averages agree with the bitmap, which
//   is quantised and dithered, to within 3 levels of luminance on the mean.
void PicturesTest::twinHasItsOwnDetail()
{
    QFETCH(QString, name);
    const QImage once = QImage(QStringLiteral(":/pictures/%1.bmp").arg(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage twice =
        QImage(QStringLiteral(":/pictures/%1@2x.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(twice.size(), once.size() * 2);

    int busy = 0, uniform = 0;
    double difference = 0;
    int compared = 0;
    for (int y = 1; y < once.height() - 1; ++y)
        for (int x = 1; x < once.width() - 1; ++x) {
            const QRgb block[4] = {twice.pixel(2 * x, 2 * y), twice.pixel(2 * x + 1, 2 * y),
                                   twice.pixel(2 * x, 2 * y + 1), twice.pixel(2 * x + 1, 2 * y + 1)};
            if (isStone(name) &&
                (qAlpha(block[0]) < 255 || qAlpha(block[1]) < 255 || qAlpha(block[2]) < 255 || qAlpha(block[3]) < 255))
                continue;
            double mean = 0;
            for (QRgb c : block)
                mean += luminance(c) / 4;
            difference += std::abs(mean - luminance(once.pixel(x, y)));
            ++compared;

            // Busy: it differs from both neighbours along its row or along its
            // column. A pixel beside a one-sided edge (black ground next to
            // the wood) may rightly be flat at 2x too, so it does not count.
            const double centre = luminance(once.pixel(x, y));
            auto differs = [&](int dx, int dy) {
                return std::abs(centre - luminance(once.pixel(x + dx, y + dy))) > 12;
            };
            if (!(differs(-1, 0) && differs(1, 0)) && !(differs(0, -1) && differs(0, 1)))
                continue;
            ++busy;
            if (block[0] == block[1] && block[0] == block[2] && block[0] == block[3])
                ++uniform;
        }
    QVERIFY2(busy >= 50, qPrintable(QStringLiteral("only %1 busy pixels").arg(busy)));
    QVERIFY2(uniform * 20 <= busy, qPrintable(QStringLiteral("%1 of %2 blocks uniform").arg(uniform).arg(busy)));
    const double meanDifference = difference / compared;
    QVERIFY2(meanDifference < 3, qPrintable(QStringLiteral("mean difference %1").arg(meanDifference)));
}

void PicturesTest::stoneTwinIsTransparentWhereTheBitmapIsKeyed_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : twinNames())
        if (isStone(name))
            QTest::newRow(qPrintable(name)) << name;
}

// The bitmap's key colour and the twin's alpha cut the same ball out of the
// same square: opaque well inside, transparent well outside, the bottom-left
// pixel transparent in both (so one rule serves both).
void PicturesTest::stoneTwinIsTransparentWhereTheBitmapIsKeyed()
{
    QFETCH(QString, name);
    const QImage once = tiraluk::KeyedOnBottomLeft(loadPicture(name, false));
    const QImage twice = tiraluk::KeyedOnBottomLeft(loadPicture(name, true));
    QCOMPARE(once.size(), QSize(30, 30));
    QCOMPARE(twice.size(), QSize(60, 60));
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    // The key (the colour of the transparent ground, alpha aside) occurs
    // nowhere on the ball, so keying takes nothing from the twin.
    const QImage raw = loadPicture(name, true).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (qAlpha(raw.pixel(x, y)) > 0)
                QCOMPARE(twice.pixel(x, y), raw.pixel(x, y));
    for (QPoint corner : {QPoint(0, 59), QPoint(0, 0), QPoint(59, 0), QPoint(59, 59)})
        QCOMPARE(qAlpha(twice.pixel(corner)), 0);
    int rim = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const double d = std::hypot(x + 0.5 - 15, y + 0.5 - 15);
            if (d > 12.5 && d < 14.5)
                continue;  // the rim, antialiased differently in each size
            const int want = d <= 12.5 ? 255 : 0;
            QCOMPARE(qAlpha(once.pixel(x, y)), want);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(qAlpha(twice.pixel(2 * x + i % 2, 2 * y + i / 2)), want);
        }
    // The twin's rim is soft: partly covered pixels keep partial alpha.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            rim += qAlpha(twice.pixel(x, y)) > 0 && qAlpha(twice.pixel(x, y)) < 255;
    QVERIFY2(rim > 60, qPrintable(QString::number(rim)));
}

// Both sizes of a picture cover the same logical pixels.
void PicturesTest::loadPictureTagsTheTwin()
{
    const QImage once = loadPicture(u"board", false);
    const QImage twice = loadPicture(u"board", true);
    QCOMPARE(once.devicePixelRatio(), 1.0);
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    QCOMPARE(twice.deviceIndependentSize(), QSizeF(700, 525));
    QVERIFY(loadPicture(u"no-such-picture", true).isNull());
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
