// The client area of the board window: one widget that paints the elements
// of the element table as the board model has them, and hands its mouse
// events to the model. A change repaints just that element's rectangle.
//
// The board is 700 x 525 board pixels. At the canvas's smallest size, and
// first, that is also its size in logical pixels; a larger canvas shows the
// board scaled with its aspect kept and centred, the margin in the board's
// own edge colour. Every other part of the program, the model included,
// counts in board pixels: the canvas maps once, where mouse events come in
// and where it paints.
#pragma once

#include "board/BoardModel.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QPainter;

namespace tiraluk {

class BoardAccessSource;

class BoardCanvas : public QWidget {
    Q_OBJECT

public:
    // Picture id of an element that shows nothing (ileer's empty picture).
    static constexpr int NoPicture = -1;

    // The model must outlive the canvas.
    explicit BoardCanvas(BoardModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Logical pixels per board pixel: 1 at the smallest size, never below.
    qreal boardScale() const;
    // The board's top-left corner in the canvas, on a whole device pixel.
    QPointF boardOrigin() const;
    // A board rectangle where it shows in the canvas: the logical pixels its
    // scaled picture touches (the rectangle itself at scale 1).
    QRect toCanvas(const QRect& boardRect) const;
    // The board pixel under a point of the canvas (logical pixels); outside
    // the board for a point in the margin.
    QPoint toBoard(QPointF canvasPoint) const;
    // The colour of the margin around a scaled board: the mean of the board
    // picture's outermost pixels.
    QColor marginColour() const;

    BoardModel& model() const { return model_; }

    // What an element shows now, as the model has it. Picture ids stand for
    // picture names: two elements showing the same picture have the same id.
    bool isElementVisible(int element) const;
    int picture(int element) const;
    QString text(int element) const;

    // The model changed an element, or the keyboard ring: repaint what that
    // touches and nothing more.
    void elementChanged(int element);
    void keyRingChanged();
    // A stone was lifted, moved or let go: repaint where it was and is, and
    // the slots that light or go dark.
    void dragChanged();
    // The stones in flight moved, landed or were set down at once: repaint
    // where they were and are.
    void animationChanged();
    // The invitation, the state line or the review's control changed.
    void linesChanged();
    // The review opened, stepped, got its chances or closed: the whole board
    // is painted again, as every place may show another stone.
    void reviewChanged() { update(); }
    // The guided puzzle's callout came, changed or went: the whole board is
    // painted again, the box may have moved anywhere.
    void guideChanged();
    // The callout as last painted, in board pixels (for the tests): its box
    // and button; empty while none is shown.
    QRect calloutBox() const { return calloutBox_; }
    QRect calloutButton() const { return calloutButton_; }

    // Where the canvas's accessible interface reads its children; not owned.
    void setAccessSource(BoardAccessSource* source) { accessSource_ = source; }
    BoardAccessSource* accessSource() const { return accessSource_; }
    // Set once something (a screen reader, a test) has asked for the
    // interface; until then no accessibility event is worth computing.
    void setAccessibleInterfaceMade() { accessibleMade_ = true; }
    bool accessibleInterfaceMade() const { return accessibleMade_; }

    // The keyboard ring as drawn: around `keyRing()` (board pixels) while shown.
    bool isKeyRingShown() const { return ringShown_; }
    QRect keyRing() const { return ring_; }
    // Everything a ring around `rect` may paint.
    static QRect keyRingBounds(const QRect& rect);
    // The lifted stone as drawn (board pixels), empty while none is; and
    // everything it paints, its shadow included.
    QRect liftedStone() const { return lifted_; }
    static QRect liftedStoneBounds(const QRect& stone);
    // The elements drawn lit as places the lifted stone may go.
    const std::vector<int>& litSlots() const { return lit_; }

    // The picture as an element draws it at the given device pixels per
    // board pixel: the bitmap at 1, the 2x twin (tagged with ratio 2) above;
    // keyed on its bottom-left pixel for a transparent element, as loaded for
    // an opaque one; the symbol stone while the model's symbols are on. Null
    // for NoPicture or a picture that could not be loaded.
    QPixmap pixmapFor(int element, qreal devicePixelRatio) const;
    // A picture by its name, keyed or not.
    QPixmap pixmapOf(const std::string& name, bool keyed, qreal devicePixelRatio) const;
    // The same for the scale and screen the canvas is painted at now.
    QPixmap pixmapFor(int element) const { return pixmapFor(element, devicePixelRatioF() * boardScale()); }

protected:
    void paintEvent(QPaintEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintLines(QPainter& painter) const;
    // A picture is decoded the first time an element draws it, and only in
    // the size and form that element needs: the 2x twin only where a board
    // pixel covers more than one device pixel; the board and the buttons opaque, the stones keyed. Each
    // of the four is built at most once, so a window that moves between
    // screens of different ratios decodes nothing twice.
    struct Form {
        QPixmap pixmap;
        bool built = false;
    };
    struct Picture {
        QString name;              // :/pictures/<name>.bmp and <name>@2x.png
        mutable Form forms[2][2];  // [twice][keyed]
    };

    void loadPictures();
    int pictureId(const std::string& name) const;
    void updateCursor(QPointF point);
    void updateCursorUnderPointer();
    void paintText(QPainter& painter, TextStyle style, const QRect& rect, const QString& text);
    void paintKeyRing(QPainter& painter) const;
    void paintDrag(QPainter& painter, const QRegion& dirty, qreal ratio);
    void paintFlights(QPainter& painter, const QRegion& dirty, qreal ratio);
    void paintCallout(QPainter& painter);

    BoardModel& model_;
    std::vector<Picture> pictures_;
    std::map<std::string, int, std::less<>> idByName_;
    std::vector<bool> shown_;  // visibility as last painted, parallel to elementTable()
    QRect ring_;
    bool ringShown_ = false;
    QRect lifted_;
    std::vector<int> lit_;
    QRect flights_;  // everything the stones in flight may cross, as last told
    QRect calloutBox_;
    QRect calloutButton_;
    BoardAccessSource* accessSource_ = nullptr;
    bool accessibleMade_ = false;
    mutable QColor margin_;  // found at the first paint that shows a margin
};

}  // namespace tiraluk
