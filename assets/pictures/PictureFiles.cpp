#include "assets/pictures/PictureFiles.h"

#include <QPaintEvent>
#include <QPainter>

namespace tiraluk::pictures {

QStringList pictureResources()
{
    QStringList paths;
    for (const char* name : {"board", "z1", "z2", "z3", "z4", "z5", "z6", "z7", "z1sym", "z2sym", "z3sym", "z4sym",
                             "z5sym", "z6sym", "z7sym", "up", "down", "highscore", "info"}) {
        paths << QStringLiteral(":/pictures/%1.bmp").arg(QLatin1String(name));
        paths << QStringLiteral(":/pictures/%1@2x.png").arg(QLatin1String(name));
    }
    paths << QStringLiteral(":/pictures/icon.bmp");
    for (int size : {48, 64, 128, 256})
        paths << QStringLiteral(":/pictures/icon-%1.png").arg(size);
    return paths;
}

bool wantsTwice(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0;
}

QImage loadPicture(QStringView name, bool twice)
{
    if (!twice)
        return QImage(QStringLiteral(":/pictures/%1.bmp").arg(name));
    QImage image(QStringLiteral(":/pictures/%1@2x.png").arg(name));
    // Qt tags "@2x" files itself unless QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING is
    // set; the twin is twice the size whatever the environment says.
    image.setDevicePixelRatio(2.0);
    return image;
}

PictureLabel::PictureLabel(QString name, QWidget* parent) : QLabel(parent), name_(std::move(name))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    choose(wantsTwice(devicePixelRatioF()));
}

void PictureLabel::choose(bool twice)
{
    twice_ = twice;
    setPixmap(QPixmap::fromImage(loadPicture(name_, twice)));
}

void PictureLabel::paintEvent(QPaintEvent*)
{
    // Checked at every paint: a move to a screen of another ratio repaints
    // the whole window, and this is where the new ratio is first known.
    if (const bool twice = wantsTwice(devicePixelRatioF()); twice != twice_)
        choose(twice);
    QPainter painter(this);
    // At a ratio between 1 and 2 the 2x picture is drawn down; without
    // smoothing that would drop whole rows and columns of it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect().topLeft(), pixmap());
}

}  // namespace tiraluk::pictures
