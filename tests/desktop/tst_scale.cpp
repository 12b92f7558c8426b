// The board canvas on high-density screens. CTest runs this program three
// times, under QT_SCALE_FACTOR 1, 1.5 and 2; the offscreen platform gets two
// screens, the second with twice the first one's device pixel ratio.
// Geometry and hit testing stay in logical pixels at every ratio, and the
// pictures come from the set the ratio wants: the bitmaps at 1, the 2x twins
// above.
#include "assets/pictures/PictureFiles.h"
#include "desktop/BoardCanvas.h"
#include "desktop/QtGeometry.h"
#include "fakes/Fakes.h"
#include "platform/Look.h"
#include "support/BoardRecorders.h"
#include "support/DesktopRig.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <string>

using namespace tiraluk;

namespace {

using test::PaintRecorder;

const ElementInfo& infoOf(int element)
{
    return elementTable()[static_cast<std::size_t>(element)];
}

QString nameOf(int element)
{
    const std::string_view name = infoOf(element).name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A board model that records what the mouse delivers instead of playing.
struct RecordingModel : BoardModel {
    using BoardModel::BoardModel;
    QStringList events;
    void pressed(int element, RouterButton) override { events << QStringLiteral("press ") + nameOf(element); }
    void clicked(int element) override { events << QStringLiteral("click ") + nameOf(element); }
    void released(int element, RouterButton) override { events << QStringLiteral("release ") + nameOf(element); }
};

// A canvas in a window of its own, with only the board picture showing.
struct Rig : test::StandIns<>, BoardListener {
    RecordingModel target{highscore, random};
    BoardCanvas canvas{target};

    Rig()
    {
        target.setListener(this);
        for (int i = 1; i < int(elementTable().size()); ++i)
            setVisible(i, false);
        canvas.show();
    }
    bool shown() { return QTest::qWaitForWindowExposed(&canvas); }
    void click(QPoint p) { QTest::mouseClick(canvas.windowHandle(), Qt::LeftButton, {}, p); }
    void setVisible(int element, bool visible)
    {
        ElementState e = target.element(element);
        e.visible = visible;
        target.drawElement(element, e);
    }
    // The element shows the picture of z<colour>.
    void showStone(int element, int colour)
    {
        ElementState e = target.element(element);
        e.picture = "z" + std::to_string(colour);
        target.drawElement(element, e);
    }

    void elementChanged(int element) override { canvas.elementChanged(element); }
    void boardTouched() override {}
    void keyRingChanged() override { canvas.keyRingChanged(); }
    void setBlinkRunning(bool) override {}
    void showBox(const Box&) override {}
    void playSound(const std::string&) override {}
    void levelChecked(int) override {}
};

qreal scaleFactor()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Largest difference of one colour channel between two equally large images.
int largestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// What a logical rectangle of the board should look like in device pixels at
// an integer ratio: the board picture of the ratio's set, and over it the
// picture of an element (keyed for a transparent one).
QImage expectedAt(int ratio, const QRect& logical, const QString& elementPicture = {}, bool keyed = false)
{
    const bool twice = pictures::wantsTwice(ratio);
    QImage board = argb(pictures::loadPicture(u"board", twice));
    QImage out = board.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
    out.setDevicePixelRatio(1.0);  // composed pixel for pixel
    if (!elementPicture.isEmpty()) {
        QImage picture = pictures::loadPicture(elementPicture, twice);
        if (keyed)
            picture = KeyedOnBottomLeft(picture);
        picture.setDevicePixelRatio(1.0);
        QPainter painter(&out);
        painter.drawImage(0, 0, picture);
    }
    return out;
}

QImage grabbed(QWidget& widget, const QRect& logical)
{
    QImage image = argb(widget.grab(logical).toImage());
    image.setDevicePixelRatio(1.0);  // compared pixel for pixel
    return image;
}

}  // namespace

class TestBoardScale : public QObject {
    Q_OBJECT

private slots:
    void runsAtTheScaleFactor();
    void clickReachesElementAtEveryRatio_data();
    void clickReachesElementAtEveryRatio();
    void grabIsDrawnFromTheSetTheRatioWants();
    void fractionalRatioDrawsTheTwinDown();
    void moveToAScreenOfAnotherRatio();
};

void TestBoardScale::runsAtTheScaleFactor()
{
    Rig rig;
    QVERIFY(rig.shown());
    QCOMPARE(rig.canvas.devicePixelRatioF(), scaleFactor());
    QCOMPARE(rig.canvas.size(), QSize(700, 525));
}

void TestBoardScale::clickReachesElementAtEveryRatio_data()
{
    QTest::addColumn<int>("element");
    for (int i = 0; i < int(elementTable().size()); ++i)
        QTest::newRow(std::string(infoOf(i).name).c_str()) << i;
}

// Each element alone over the board: its logical centre and its corner
// pixels reach it, the pixels just beyond its right and bottom edges do not.
void TestBoardScale::clickReachesElementAtEveryRatio()
{
    QFETCH(int, element);
    Rig rig;
    rig.setVisible(element, true);
    QVERIFY(rig.shown());
    const QRect r = toQRect(infoOf(element).rect);
    const QString name = nameOf(element);
    const QStringList reached{"press " + name, "click " + name, "release " + name};
    for (const QPoint p : {r.center(), r.topLeft(), r.bottomRight()}) {
        rig.target.events.clear();
        rig.click(p);
        QVERIFY2(rig.target.events == reached,
                 qPrintable(QStringLiteral("at %1,%2: %3").arg(p.x()).arg(p.y()).arg(rig.target.events.join(u", "))));
    }
    if (element != 0) {
        const QStringList board{"press Image1", "click Image1", "release Image1"};
        for (const QPoint p : {r.bottomRight() + QPoint(1, 0), r.bottomRight() + QPoint(0, 1)}) {
            if (!QRect(QPoint(0, 0), toQSize(BoardSize)).contains(p))
                continue;
            rig.target.events.clear();
            rig.click(p);
            QCOMPARE(rig.target.events, board);
        }
    }
}

// At an integer ratio the canvas shows the pictures of its set pixel for
// pixel: open board, a keyed stone on a pool slot (the board through its
// transparent ground and soft rim), the opaque flush button, a stone with its
// colour symbol.
void TestBoardScale::grabIsDrawnFromTheSetTheRatioWants()
{
    const qreal ratio = scaleFactor();
    if (ratio != std::floor(ratio))
        QSKIP("pixel for pixel only at integer ratios");
    const int r = int(ratio);
    Rig rig;
    const int slot = elementIndex("p21");
    const int button = elementIndex("switch");
    rig.showStone(slot, 1);
    rig.setVisible(slot, true);
    rig.setVisible(button, true);
    QVERIFY(rig.shown());

    const QPixmap whole = rig.canvas.grab();
    QCOMPARE(whole.size(), QSize(700 * r, 525 * r));
    QCOMPARE(whole.devicePixelRatio(), ratio);

    const QRect ground(600, 20, 90, 90);
    QCOMPARE(grabbed(rig.canvas, ground), expectedAt(r, ground));
    const QRect slotRect = toQRect(infoOf(slot).rect);
    const QImage stone = grabbed(rig.canvas, slotRect);
    QVERIFY2(largestDifference(stone, expectedAt(r, slotRect, "z1", true)) <= 2, "stone on slot");
    QCOMPARE(stone.pixel(0, stone.height() - 1), expectedAt(r, slotRect).pixel(0, stone.height() - 1));
    const QRect buttonRect = toQRect(infoOf(button).rect);
    QCOMPARE(grabbed(rig.canvas, buttonRect), expectedAt(r, buttonRect, "up"));

    // The stones with colour symbols come in the same two sizes.
    rig.target.setSymbols(true);
    QVERIFY2(largestDifference(grabbed(rig.canvas, slotRect), expectedAt(r, slotRect, "z1sym", true)) <= 2,
             "symbol stone on slot");
}

// Between 1 and 2 the 2x twin is drawn down, which keeps far closer to the
// design than the bitmap drawn up.
void TestBoardScale::fractionalRatioDrawsTheTwinDown()
{
    const qreal ratio = scaleFactor();
    if (ratio == std::floor(ratio))
        QSKIP("only at fractional ratios");
    Rig rig;
    QVERIFY(rig.shown());
    const QImage shot = argb(rig.canvas.grab().toImage());
    QCOMPARE(shot.size(), (QSizeF(700, 525) * ratio).toSize());
    const QImage fromTwice = argb(pictures::loadPicture(u"board", true))
                                 .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fromOnce = argb(pictures::loadPicture(u"board", false))
                                .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double twiceOff = meanDifference(shot, fromTwice);
    const double onceOff = meanDifference(shot, fromOnce);
    QVERIFY2(twiceOff < 0.5 * onceOff, qPrintable(QStringLiteral("%1 vs %2").arg(twiceOff).arg(onceOff)));
}

// Moved to the screen of twice the ratio, the canvas repaints all of itself,
// from the 2x set, and still routes clicks in logical pixels.
void TestBoardScale::moveToAScreenOfAnotherRatio()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    Rig rig;
    const int b15 = elementIndex("b15");
    rig.setVisible(b15, true);
    rig.showStone(b15, 3);
    QVERIFY(rig.shown());
    QCOMPARE(rig.canvas.screen(), screens[0]);
    const qreal before = rig.canvas.devicePixelRatioF();

    PaintRecorder recorder;
    rig.canvas.installEventFilter(&recorder);
    rig.canvas.move(screens[1]->geometry().topLeft() + QPoint(20, 20));
    QTRY_COMPARE(rig.canvas.screen(), screens[1]);
    const qreal after = rig.canvas.devicePixelRatioF();
    QCOMPARE(after, 2 * before);
    QTRY_VERIFY(recorder.painted.contains(rig.canvas.rect()));

    const QPixmap stone = rig.canvas.pixmapFor(b15);
    QCOMPARE(stone.devicePixelRatio(), 2.0);
    QCOMPARE(stone.deviceIndependentSize(), QSizeF(30, 30));
    if (after == 2) {
        const QRect ground(600, 20, 90, 90);
        QCOMPARE(grabbed(rig.canvas, ground), expectedAt(2, ground));
    }

    const QRect rect = toQRect(infoOf(b15).rect);
    rig.target.events.clear();
    rig.click(rect.center());
    QCOMPARE(rig.target.events, (QStringList{"press b15", "click b15", "release b15"}));
}

int main(int argc, char** argv)
{
    // Two screens side by side, the second of twice the first one's device
    // pixel ratio; QT_SCALE_FACTOR multiplies both.
    QTemporaryFile config;
    config.open();
    config.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96,
         "dpr": 1},
        {"name": "second", "x": 1600, "y": 0, "width": 3200, "height": 2400, "logicalDpi": 96,
         "logicalBaseDpi": 96, "dpr": 2}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestBoardScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
