#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QStringView>

namespace tiraluk::pictures {

// Resource paths of every embedded picture, e.g. ":/pictures/board.bmp" and
// its 2x twin ":/pictures/board@2x.png".
QStringList pictureResources();

// Which of a picture's two embedded sizes a screen of this device pixel ratio
// draws: the 2x twin wherever the ratio is above 1 (at 1.25 or 1.5 drawing it
// down is still sharper than drawing the bitmap up).
bool wantsTwice(qreal devicePixelRatio);

// The embedded picture `name` (e.g. "board", "z3") in one size, decoded now:
// the 8-bit bitmap, or the 2x twin tagged with device pixel ratio 2, so that
// either covers the same logical pixels. Null if it cannot be read.
QImage loadPicture(QStringView name, bool twice);

// A fixed-size picture element of a dialog (the info and highscore
// backgrounds): shows the embedded picture in the size its screen wants,
// chosen again when the window moves to a screen of another ratio. Geometry
// stays in logical pixels either way.
class PictureLabel : public QLabel {
public:
    PictureLabel(QString name, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(bool twice);

    QString name_;
    bool twice_ = false;
};

}  // namespace tiraluk::pictures
