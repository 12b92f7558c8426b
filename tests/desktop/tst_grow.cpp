// The board window grown: maximised, full screen and resized by hand, on a
// screen 1680 x 1400 pixels large (offscreen, device pixel ratio 1). There
// the board is bound by the width: as wide as the screen, about 2.4 logical
// pixels per board pixel. Clicks reach the places they reach at the first
// size, the pictures are the 2x ones drawn up smoothly, the margin is the
// board's edge colour, a screen reader's rectangles follow the board, and
// the window's size survives to the next run through the settings.
#include "assets/pictures/PictureFiles.h"
#include "desktop/BoardWindow.h"
#include "desktop/WindowSize.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/DesktopRig.h"
#include "support/OffscreenScreen.h"

#include <QAccessible>
#include <QAction>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace tiraluk;

namespace {

constexpr int ScreenWidth = 1680;
constexpr int ScreenHeight = 1400;

enum class Shape { First, Maximised, FullScreen };

// With `keepSize`, the window takes its size from the settings first, as
// the program starts it.
struct Rig : test::WindowRig<> {
    explicit Rig(bool keepSize = false)
        : WindowRig({.beforeShow = keepSize ? KeepWindowSize : std::function<void(BoardWindow&)>()},
                    test::seededRandom(20240501))
    {}

    // The window in that shape, once the canvas has taken its new size.
    bool shape(Shape shape)
    {
        const QSize before = canvas().size();
        switch (shape) {
        case Shape::First: return true;
        case Shape::Maximised: form->showMaximized(); break;
        case Shape::FullScreen: form->fullScreenAction->trigger(); break;
        }
        return QTest::qWaitFor([&] { return canvas().size() != before; });
    }
};

QImage argb(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    out.setDevicePixelRatio(1.0);  // compared pixel for pixel
    return out;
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

// The board picture of one set drawn at `scale` logical pixels per board
// pixel, cut to `size`: what a board drawn from that set would look like.
QImage boardDrawn(bool twice, bool smooth, qreal scale, QSize size)
{
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.scale(scale, scale);
    // Opaque, as the board element holds it.
    painter.drawImage(QPointF(0, 0), pictures::loadPicture(u"board", twice).convertToFormat(QImage::Format_RGB32));
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Shape)

class TestBoardGrow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boardFillsTheWindowCentred_data();
    void boardFillsTheWindowCentred();
    void clickReachesTheSamePlace_data();
    void clickReachesTheSamePlace();
    void grownBoardIsTheTwinDrawnSmoothly_data();
    void grownBoardIsTheTwinDrawnSmoothly();
    void marginIsTheBoardsEdgeColour();
    void fullScreenKeyReturnsToTheShapeBefore_data();
    void fullScreenKeyReturnsToTheShapeBefore();
    void screenReaderRectanglesFollowTheBoard();
    void keptSizeAtStart_data();
    void keptSizeAtStart();
    void sizeKeptWhenClosed_data();
    void sizeKeptWhenClosed();

private:
    QTemporaryDir settingsDir_;
};

void TestBoardGrow::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(ScreenWidth, ScreenHeight));
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

void TestBoardGrow::init()
{
    QSettings(QStringLiteral("tiraluk"), QStringLiteral("tiraluk")).clear();
}

void TestBoardGrow::boardFillsTheWindowCentred_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("first size") << Shape::First;
    QTest::newRow("maximised") << Shape::Maximised;
    QTest::newRow("full screen") << Shape::FullScreen;
}

// The board touches the canvas's left and right edges (the screen is
// narrower than the board's aspect wants) and leaves equal margins above and
// below; at the first size it is the canvas.
void TestBoardGrow::boardFillsTheWindowCentred()
{
    QFETCH(Shape, shape);
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(shape));
    const QSize canvas = rig.canvas().size();
    const QRect board = rig.canvas().toCanvas(QRect(QPoint(0, 0), toQSize(BoardSize)));
    if (shape == Shape::First) {
        QCOMPARE(rig.canvas().boardScale(), 1.0);
        QCOMPARE(board, rig.canvas().rect());
        return;
    }
    QCOMPARE(rig.canvas().boardScale(), canvas.width() / 700.0);
    QVERIFY(rig.canvas().boardScale() > 2.3);
    QCOMPARE(board.left(), 0);
    QCOMPARE(board.right(), canvas.width() - 1);
    const int above = board.top(), below = canvas.height() - 1 - board.bottom();
    QVERIFY2(above > 0 && std::abs(above - below) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(below)));
}

void TestBoardGrow::clickReachesTheSamePlace_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QPoint>("point");  // board pixels
    QTest::addColumn<int>("held");
    // After a deal b15 is the top stone of the long track; b14 lies over its
    // left edge, and a click there is refused. The margin belongs to no place.
    const struct {
        const char* name;
        QPoint point;
        int held;
    } places[] = {
        {"b15 centre", test::elementRect("b15").center(), 115},
        {"b14 over b15", QPoint(273, 121), int(NoStone)},
        {"b15 beside b14", QPoint(274, 110), 115},
        {"b15 bottom right pixel", test::elementRect("b15").bottomRight(), 115},
        {"margin above b15", QPoint(test::elementRect("b15").center().x(), -3), int(NoStone)},
    };
    for (const auto& [shape, shapeName] :
         {std::pair{Shape::First, "first size"}, {Shape::Maximised, "maximised"}, {Shape::FullScreen, "full screen"}})
        for (const auto& place : places) {
            if (shape == Shape::First && place.point.y() < 0)
                continue;  // no margin at the first size
            QTest::addRow("%s, %s", shapeName, place.name) << shape << place.point << place.held;
        }
}

void TestBoardGrow::clickReachesTheSamePlace()
{
    QFETCH(Shape, shape);
    QFETCH(QPoint, point);
    QFETCH(int, held);
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(shape));
    rig.form->newGameAction->trigger();
    QCOMPARE(rig.state().Held, int(NoStone));
    rig.click(point);
    QCOMPARE(rig.state().Held, held);
}

void TestBoardGrow::grownBoardIsTheTwinDrawnSmoothly_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("maximised") << Shape::Maximised;
    QTest::newRow("full screen") << Shape::FullScreen;
}

// The grab of the grown board against the board picture drawn up three
// ways: from the 2x twin smoothly it matches; from the bitmap, or from the
// twin with its pixels merely repeated, it is far off.
void TestBoardGrow::grownBoardIsTheTwinDrawnSmoothly()
{
    QFETCH(Shape, shape);
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(shape));
    const qreal scale = rig.canvas().boardScale();
    // The long track's channel, empty before a deal.
    const QRect ground(150, 80, 200, 80);
    const QRect shown = rig.canvas().toCanvas(ground).adjusted(0, 0, -1, -1);
    const QImage shot = argb(rig.canvas().grab(shown).toImage());
    const QPoint offset = shown.topLeft() - rig.canvas().boardOrigin().toPoint();
    auto drawn = [&](bool twice, bool smooth) {
        return argb(boardDrawn(twice, smooth, scale, QSize(offset.x() + shot.width(), offset.y() + shot.height()))
                        .copy(QRect(offset, shot.size())));
    };
    const double fromTwice = meanDifference(shot, drawn(true, true));
    const double fromOnce = meanDifference(shot, drawn(false, true));
    const double doubled = meanDifference(shot, drawn(true, false));
    QVERIFY2(fromTwice < 1.0 && fromTwice < 0.5 * fromOnce && fromTwice < 0.6 * doubled,
             qPrintable(QStringLiteral("twice %1, once %2, doubled %3").arg(fromTwice).arg(fromOnce).arg(doubled)));
}

// Full screen leaves a margin above and below the board; it is one even
// colour close to the board's own dark frame, never the window's grey.
void TestBoardGrow::marginIsTheBoardsEdgeColour()
{
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(Shape::FullScreen));
    const QRect board = rig.canvas().toCanvas(QRect(QPoint(0, 0), toQSize(BoardSize)));
    QVERIFY(board.top() >= 4);
    const QImage above = argb(rig.canvas().grab(QRect(0, 0, rig.canvas().width(), board.top())).toImage());
    const QImage below =
        argb(rig.canvas().grab(QRect(0, board.bottom() + 1, rig.canvas().width(), board.top())).toImage());
    const QRgb margin = above.pixel(0, 0);
    for (const QImage& strip : {above, below})
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); x += 7)
                QVERIFY2(strip.pixel(x, y) == margin, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    const QImage picture = argb(pictures::loadPicture(u"board", false));
    for (const QPoint corner : {QPoint(0, 0), QPoint(699, 0), QPoint(0, 524), QPoint(699, 524)}) {
        const QRgb edge = picture.pixel(corner);
        QVERIFY2(
            std::abs(qRed(edge) - qRed(margin)) + std::abs(qGreen(edge) - qGreen(margin)) +
                    std::abs(qBlue(edge) - qBlue(margin)) <=
                60,
            qPrintable(QStringLiteral("margin %1, board corner %2").arg(QColor(margin).name(), QColor(edge).name())));
    }
    QVERIFY(QColor(margin) != rig.form->palette().color(QPalette::Button));
}

void TestBoardGrow::fullScreenKeyReturnsToTheShapeBefore_data()
{
    QTest::addColumn<Shape>("before");
    QTest::newRow("from the first size") << Shape::First;
    QTest::newRow("from maximised") << Shape::Maximised;
}

// F11 on the board fills the screen and checks the item; F11 again returns
// to the window as it was, item unchecked.
void TestBoardGrow::fullScreenKeyReturnsToTheShapeBefore()
{
    QFETCH(Shape, before);
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(before));
    const QSize sizeBefore = rig.form->size();
    const bool maximised = rig.form->isMaximized();
    QTest::keyClick(&rig.canvas(), Qt::Key_F11);
    QTRY_VERIFY(rig.form->isFullScreen());
    QVERIFY(rig.form->fullScreenAction->isChecked());
    QTRY_COMPARE(rig.form->size(), QSize(ScreenWidth, ScreenHeight));

    QTest::keyClick(&rig.canvas(), Qt::Key_F11);
    QTRY_VERIFY(!rig.form->isFullScreen());
    QVERIFY(!rig.form->fullScreenAction->isChecked());
    QCOMPARE(rig.form->isMaximized(), maximised);
    QTRY_COMPARE(rig.form->size(), sizeBefore);
}

// Maximised, a place's rectangle as a screen reader gets it covers the
// place as shown, and asking for the child at its centre finds that place.
void TestBoardGrow::screenReaderRectanglesFollowTheBoard()
{
    Rig rig;
    QVERIFY(rig.shown());
    QVERIFY(rig.shape(Shape::Maximised));
    rig.form->newGameAction->trigger();
    const qreal scale = rig.canvas().boardScale();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&rig.canvas());
    QVERIFY(board);
    const struct {
        int child;
        const char* name;
    } entries[] = {{static_cast<int>(KeyPlace::LongTrack), "long track"},
                   {static_cast<int>(KeyPlace::p21), "p21"},
                   {CounterEntry, "counter"},
                   {LivesEntry, "lives"}};
    for (const auto& entry : entries) {
        QAccessibleInterface* child = board->child(entry.child);
        QVERIFY(child);
        const QRect rect = child->rect();
        const QRect element = rig.form->accessibleRect(entry.child);  // board pixels
        // Rounded out to whole pixels on both sides.
        QVERIFY2(std::abs(rect.width() - element.width() * scale) <= 2 &&
                     std::abs(rect.height() - element.height() * scale) <= 2,
                 qPrintable(QStringLiteral("%1: %2 x %3 for %4 x %5")
                                .arg(QLatin1String(entry.name))
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(element.width())
                                .arg(element.height())));
        const QPoint shownCentre = rig.form->mapToGlobal(rig.at(element.center()));
        QVERIFY2(rect.contains(shownCentre), entry.name);
        QCOMPARE(board->childAt(shownCentre.x(), shownCentre.y()), child);
    }
}

void TestBoardGrow::keptSizeAtStart_data()
{
    QTest::addColumn<QVariant>("size");       // invalid: nothing kept
    QTest::addColumn<QVariant>("maximized");  // invalid: nothing kept
    QTest::addColumn<QSize>("expected");      // invalid: the first size
    QTest::addColumn<bool>("expectMaximised");
    const QVariant none;
    QTest::newRow("nothing kept") << none << none << QSize() << false;
    QTest::newRow("a larger size") << QVariant(QSize(1000, 800)) << QVariant(false) << QSize(1000, 800) << false;
    QTest::newRow("larger than the screen") << QVariant(QSize(4000, 900)) << none << QSize(ScreenWidth, 900) << false;
    QTest::newRow("smaller than the board") << QVariant(QSize(300, 200)) << none << QSize() << false;
    QTest::newRow("not a size") << QVariant(QStringLiteral("groß")) << none << QSize() << false;
    QTest::newRow("maximised") << QVariant(QSize(1000, 800)) << QVariant(true) << QSize(1000, 800) << true;
    QTest::newRow("maximised, no size") << none << QVariant(true) << QSize() << true;
    QTest::newRow("not a truth value") << none << QVariant(QStringLiteral("ja")) << QSize() << false;
}

// The size comes back as the normal size: maximised, it is where the window
// returns to.
void TestBoardGrow::keptSizeAtStart()
{
    QFETCH(QVariant, size);
    QFETCH(QVariant, maximized);
    QFETCH(QSize, expected);
    QFETCH(bool, expectMaximised);
    const QSize first = Rig().form->size();
    {
        QSettings settings(QStringLiteral("tiraluk"), QStringLiteral("tiraluk"));
        if (size.isValid())
            settings.setValue(QStringLiteral("window/size"), size);
        if (maximized.isValid())
            settings.setValue(QStringLiteral("window/maximized"), maximized);
    }
    Rig rig(true);
    QVERIFY(rig.shown());
    QCOMPARE(rig.form->isMaximized(), expectMaximised);
    const QSize normal = expectMaximised ? rig.form->normalGeometry().size() : rig.form->size();
    QCOMPARE(normal, expected.isValid() ? expected : first);
    if (expectMaximised)
        QTRY_VERIFY(rig.canvas().boardScale() > 2);
}

void TestBoardGrow::sizeKeptWhenClosed_data()
{
    QTest::addColumn<QSize>("resized");  // invalid: left at the first size
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("first size") << QSize() << Shape::First << false;
    QTest::newRow("resized") << QSize(1200, 950) << Shape::First << false;
    QTest::newRow("maximised") << QSize(1200, 950) << Shape::Maximised << true;
    QTest::newRow("full screen") << QSize(1200, 950) << Shape::FullScreen << false;
}

// Whatever shape the window closes in, what is kept is the size it has when
// neither maximised nor full screen, and whether it was maximised.
void TestBoardGrow::sizeKeptWhenClosed()
{
    QFETCH(QSize, resized);
    QFETCH(Shape, shape);
    QFETCH(bool, maximized);
    Rig rig(true);
    QVERIFY(rig.shown());
    if (resized.isValid()) {
        rig.form->resize(resized);
        QTRY_COMPARE(rig.form->size(), resized);
    }
    const QSize normal = rig.form->size();
    QVERIFY(rig.shape(shape));
    rig.form->hide();
    const QSettings kept(QStringLiteral("tiraluk"), QStringLiteral("tiraluk"));
    QCOMPARE(kept.value(QStringLiteral("window/size")).toSize(), normal);
    QCOMPARE(kept.value(QStringLiteral("window/maximized")).toString(),
             maximized ? QStringLiteral("true") : QStringLiteral("false"));
}

TIRALUK_TEST_MAIN_WITH_SCREEN(TestBoardGrow, ScreenWidth, ScreenHeight)

#include "tst_grow.moc"
