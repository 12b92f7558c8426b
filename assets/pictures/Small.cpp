#include "Canvas.h"
#include "Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace tiraluk::pictures {

QColor stoneColour(int colour)
{
    static const std::array<QColor, 8> colours{
        QColor(0, 0, 0),       QColor(38, 82, 214),  // blue
        QColor(238, 198, 36),                        // yellow
        QColor(44, 158, 58),                         // green
        QColor(198, 112, 38),                        // orange-bronze
        QColor(204, 34, 30),                         // red
        QColor(30, 186, 178),                        // turquoise
        QColor(242, 230, 196),                       // cream-white
    };
    return colours.at(colour);
}

TwoSizes drawStone(int colour)
{
    // The bitmap has only its key colour for transparency: its rim is
    // antialiased against a dark brown close to the shadow a ball throws on
    // the wood, so no bright fringe shows on the board.
    QImage once(30, 30, QImage::Format_RGB32);
    once.fill(qRgb(0, 0, 0));
    drawBall(once, 15.f, 15.f, 13.7f, stoneColour(colour), QColor(30, 18, 14), BallGround::Black);
    // Twice the size, with real alpha: the rim blends with whatever lies under it.
    QImage twice(60, 60, QImage::Format_ARGB32);
    twice.fill(Qt::transparent);
    drawBall(twice, 30.f, 30.f, 27.4f, stoneColour(colour), QColor(30, 18, 14), BallGround::Alpha);
    return {once, twice};
}

TwoSizes drawFlushButton(bool pressed)
{
    constexpr int K = 4;  // drawn at 4x, halved twice
    QImage img(50 * K, 50 * K, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(K, K);

    // Golden plate, lit from the upper right, with a bevelled rim.
    QLinearGradient plate(QPointF(50, 0), QPointF(0, 50));
    plate.setColorAt(0, QColor(255, 236, 160));
    plate.setColorAt(0.5, QColor(232, 196, 104));
    plate.setColorAt(1, QColor(190, 148, 62));
    p.fillRect(QRectF(0, 0, 50, 50), plate);
    QPainterPath lightRim;
    lightRim.moveTo(0, 0);
    lightRim.lineTo(50, 0);
    lightRim.lineTo(50, 50);
    lightRim.lineTo(47.5, 47.5);
    lightRim.lineTo(47.5, 2.5);
    lightRim.lineTo(2.5, 2.5);
    lightRim.closeSubpath();
    p.fillPath(lightRim, QColor(255, 246, 200, 200));
    QPainterPath darkRim;
    darkRim.moveTo(0, 0);
    darkRim.lineTo(0, 50);
    darkRim.lineTo(50, 50);
    darkRim.lineTo(47.5, 47.5);
    darkRim.lineTo(2.5, 47.5);
    darkRim.lineTo(2.5, 2.5);
    darkRim.closeSubpath();
    p.fillPath(darkRim, QColor(120, 82, 30, 200));

    // Rivets.
    for (QPointF c : {QPointF(6, 6), QPointF(44, 6), QPointF(6, 44), QPointF(44, 44)}) {
        QRadialGradient g(c + QPointF(0.8, -0.8), 3.2);
        g.setColorAt(0, QColor(150, 120, 90));
        g.setColorAt(0.35, QColor(80, 58, 36));
        g.setColorAt(1, QColor(36, 24, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 2.6, 2.6);
    }

    const qreal sink = pressed ? 2.0 : 0.0;
    // Soft shadow of post and block to the lower left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 20, pressed ? 60 : 90));
    p.drawRoundedRect(QRectF(10 - 2, 14 + sink + 2, 31, 30 - sink), 3, 3);

    // Dark brown post.
    QLinearGradient post(QPointF(20, 0), QPointF(30, 0));
    post.setColorAt(0, QColor(58, 32, 18));
    post.setColorAt(0.6, QColor(104, 62, 34));
    post.setColorAt(1, QColor(70, 40, 22));
    p.setBrush(post);
    p.drawRect(QRectF(20.5, 30, 9, 16));

    // Red block.
    const QRectF block(10, 13 + sink, 30, 20);
    QLinearGradient red(block.topRight(), block.bottomLeft());
    red.setColorAt(0, pressed ? QColor(214, 54, 40) : QColor(240, 74, 52));
    red.setColorAt(1, pressed ? QColor(120, 14, 12) : QColor(140, 18, 14));
    p.setBrush(red);
    p.setPen(QPen(QColor(80, 8, 6), 0.8));
    p.drawRoundedRect(block, 2.5, 2.5);
    p.setPen(QPen(QColor(255, 150, 120, 160), 0.9));
    p.drawLine(QPointF(block.left() + 2, block.top() + 1), QPointF(block.right() - 1, block.top() + 1));
    p.drawLine(QPointF(block.right() - 1, block.top() + 1), QPointF(block.right() - 1, block.bottom() - 2));

    // Yellow star badge with a red bolt.
    const QPointF c = block.center();
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 8;
        const double rr = i % 2 == 0 ? 8.6 : 6.0;
        const QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            star.moveTo(q);
        else
            star.lineTo(q);
    }
    star.closeSubpath();
    QRadialGradient yellow(c + QPointF(2, -2), 10);
    yellow.setColorAt(0, QColor(255, 248, 150));
    yellow.setColorAt(0.6, QColor(250, 212, 40));
    yellow.setColorAt(1, QColor(196, 140, 10));
    p.setBrush(yellow);
    p.setPen(QPen(QColor(130, 80, 0), 0.6));
    p.drawPath(star);
    QPainterPath bolt;
    bolt.moveTo(c + QPointF(1.6, -6.0));
    bolt.lineTo(c + QPointF(-2.8, 0.8));
    bolt.lineTo(c + QPointF(0.2, 0.6));
    bolt.lineTo(c + QPointF(-1.6, 6.2));
    bolt.lineTo(c + QPointF(3.0, -0.9));
    bolt.lineTo(c + QPointF(0.0, -0.7));
    bolt.closeSubpath();
    p.setBrush(QColor(206, 20, 16));
    p.setPen(QPen(QColor(120, 0, 0), 0.4));
    p.drawPath(bolt);

    // Grey bow-shaped handle across the block: high when raised, pushed low
    // below the badge when pressed.
    QPainterPath bow;
    if (!pressed) {
        bow.moveTo(11, 15);
        bow.cubicTo(12, 4, 38, 4, 39, 15);
    } else {
        bow.moveTo(11, 28 + sink);
        bow.cubicTo(14, 37 + sink, 36, 37 + sink, 39, 28 + sink);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 30, 20, 110), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow.translated(-0.9, 1.1));
    p.setPen(QPen(QColor(96, 98, 104), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow);
    p.setPen(QPen(QColor(178, 180, 188), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow.translated(0.3, -0.4));
    p.setPen(QPen(QColor(240, 242, 248), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow.translated(0.5, -0.8));
    p.end();
    QImage twice = halve(img);
    return {halve(twice), twice};
}

QImage drawIcon(int size, bool opaqueCorners)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // The bitmap version has no alpha: its corners take a grey that occurs
    // nowhere else in the design, so it can serve as the transparent colour.
    img.fill(opaqueCorners ? QColor(192, 192, 192) : QColor(Qt::transparent));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size;
    const QPointF c(s / 2, s / 2);
    const qreal outer = s / 2 - s / 64.0;
    const qreal ring = s * 0.16;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(212, 16, 24));
    p.drawEllipse(c, outer, outer);
    p.setBrush(Qt::white);
    p.drawEllipse(c, outer - ring, outer - ring);

    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(std::max(8, int(std::lround(s * 0.40))));
    font.setLetterSpacing(QFont::PercentageSpacing, 92);
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("HÄ"));
    const QRectF b = text.boundingRect();
    p.setBrush(Qt::black);
    p.translate(c.x() - b.center().x(), c.y() - b.center().y() + s * 0.01);
    p.drawPath(text);
    p.end();
    return img;
}

}  // namespace tiraluk::pictures
