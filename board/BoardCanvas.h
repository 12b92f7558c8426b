// The 700 x 525 client area of the board window: one widget that paints the
// elements of the element table and feeds its mouse events to a MouseRouter.
//
// Each element carries only display state (visible, picture, text); what a
// change means for the game is decided elsewhere. A change repaints just that
// element's rectangle.
#pragma once

#include "board/ElementTable.h"
#include "board/MouseRouter.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace tiraluk {

class BoardAccessSource;

class BoardCanvas : public QWidget {
    Q_OBJECT

public:
    // Picture id of an element that shows nothing (ileer's empty picture).
    static constexpr int NoPicture = -1;

    explicit BoardCanvas(MouseTarget& target, QWidget* parent = nullptr);

    bool isElementVisible(int element) const;
    void setElementVisible(int element, bool visible);
    int picture(int element) const;
    void setPicture(int element, int picture);
    QString text(int element) const;
    void setText(int element, const QString& text);

    MouseRouter& router() { return router_; }

    // Where the canvas's accessible interface reads its children; not owned.
    void setAccessSource(BoardAccessSource* source) { accessSource_ = source; }
    BoardAccessSource* accessSource() const { return accessSource_; }
    // Set once something (a screen reader, a test) has asked for the
    // interface; until then no accessibility event is worth computing.
    void setAccessibleInterfaceMade() { accessibleMade_ = true; }
    bool accessibleInterfaceMade() const { return accessibleMade_; }

    // The keyboard cursor: a ring drawn over `rect` (board pixels) while it
    // is shown. A mouse press on the board hides it; only what the ring
    // covers is repainted when it moves, shows or hides.
    void setKeyRing(const QRect& rect);
    void setKeyRingShown(bool shown);
    bool isKeyRingShown() const { return ringShown_; }
    QRect keyRing() const { return ring_; }
    // Everything a ring around `rect` may paint.
    static QRect keyRingBounds(const QRect& rect);

    // The picture as an element draws it on a screen of the given device
    // pixel ratio: the bitmap at 1, the 2x twin (tagged with ratio 2) above;
    // keyed on its bottom-left pixel for a transparent element, as loaded for
    // an opaque one. Null for NoPicture or a picture that could not be loaded.
    QPixmap pixmapFor(int element, qreal devicePixelRatio) const;
    // The same for the ratio the canvas is painted at now.
    QPixmap pixmapFor(int element) const { return pixmapFor(element, devicePixelRatioF()); }

    // With symbols on, every element that shows a stone (a picture of
    // z1..z7) draws that colour's stone with its embossed symbol instead.
    // picture() keeps answering the plain picture's id either way.
    void setSymbols(bool on);
    bool symbols() const { return symbols_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A picture is decoded the first time an element draws it, and only in
    // the size and form that element needs: the 2x twin only on a screen of
    // ratio above 1; the board and the buttons opaque, the stones keyed. Each
    // of the four is built at most once, so a window that moves between
    // screens of different ratios decodes nothing twice.
    struct Form {
        QPixmap pixmap;
        bool built = false;
    };
    struct Picture {
        QString name;                // :/pictures/<name>.bmp and <name>@2x.png
        mutable Form forms[2][2];    // [twice][keyed]
        int symbolForm = NoPicture;  // the same stone with its symbol, for z1..z7
    };
    struct ElementState {
        bool visible = false;
        int picture = NoPicture;
        QString text;
    };

    void loadPictures();
    void repaintElement(int element);
    void updateCursor(QPoint point);
    void updateCursorUnderPointer();
    void paintText(QPainter& painter, TextStyle style, const QRect& rect, const QString& text);
    void paintKeyRing(QPainter& painter) const;

    std::vector<Picture> pictures_;
    std::vector<ElementState> elements_;  // parallel to elementTable()
    MouseRouter router_;
    bool symbols_ = false;
    QRect ring_;
    bool ringShown_ = false;
    BoardAccessSource* accessSource_ = nullptr;
    bool accessibleMade_ = false;
};

}  // namespace tiraluk
