// The 700 x 525 client area of the board window: one widget that paints the
// elements of the element table as the board model has them, and hands its
// mouse events to the model. A change repaints just that element's rectangle.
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

    // The picture as an element draws it on a screen of the given device
    // pixel ratio: the bitmap at 1, the 2x twin (tagged with ratio 2) above;
    // keyed on its bottom-left pixel for a transparent element, as loaded for
    // an opaque one; the symbol stone while the model's symbols are on. Null
    // for NoPicture or a picture that could not be loaded.
    QPixmap pixmapFor(int element, qreal devicePixelRatio) const;
    // The same for the ratio the canvas is painted at now.
    QPixmap pixmapFor(int element) const { return pixmapFor(element, devicePixelRatioF()); }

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
        QString name;              // :/pictures/<name>.bmp and <name>@2x.png
        mutable Form forms[2][2];  // [twice][keyed]
    };

    void loadPictures();
    int pictureId(const std::string& name) const;
    void updateCursor(QPoint point);
    void updateCursorUnderPointer();
    void paintText(QPainter& painter, TextStyle style, const QRect& rect, const QString& text);
    void paintKeyRing(QPainter& painter) const;

    BoardModel& model_;
    std::vector<Picture> pictures_;
    std::map<std::string, int, std::less<>> idByName_;
    std::vector<bool> shown_;  // visibility as last painted, parallel to elementTable()
    QRect ring_;
    bool ringShown_ = false;
    BoardAccessSource* accessSource_ = nullptr;
    bool accessibleMade_ = false;
};

}  // namespace tiraluk
