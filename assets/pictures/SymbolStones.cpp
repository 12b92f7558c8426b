#include "SymbolStones.h"

#include "Canvas.h"
#include "Pictures.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace tiraluk::pictures {

QColor stoneColour(int colour);  // Small.cpp

namespace {

QPainterPath regularStar(int points, double outer, double inner, double turn)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = turn + i * std::numbers::pi / points;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF p(r * std::sin(a), -r * std::cos(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

QPainterPath stoneSymbol(int colour)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (colour) {
    case 1:  // triangle, point up
        path.moveTo(0, -0.52);
        path.lineTo(0.52, 0.40);
        path.lineTo(-0.52, 0.40);
        path.closeSubpath();
        break;
    case 2:  // disc
        path.addEllipse(QPointF(0, 0), 0.40, 0.40);
        break;
    case 3:  // square
        path.addRect(QRectF(-0.36, -0.36, 0.72, 0.72));
        break;
    case 4: {  // crescent, opening to the right
        QPainterPath outer;
        outer.addEllipse(QPointF(0, 0), 0.46, 0.46);
        QPainterPath bite;
        bite.addEllipse(QPointF(0.26, -0.06), 0.36, 0.36);
        path = outer.subtracted(bite);
        break;
    }
    case 5:  // upright cross
        path.addRect(QRectF(-0.15, -0.48, 0.30, 0.96));
        path.addRect(QRectF(-0.48, -0.15, 0.96, 0.30));
        path = path.simplified();
        break;
    case 6:  // five-pointed star
        path = regularStar(5, 0.54, 0.23, 0);
        break;
    case 7: {  // heart
        path.moveTo(0, 0.46);
        path.cubicTo(-0.30, 0.22, -0.54, 0.02, -0.50, -0.20);
        path.cubicTo(-0.46, -0.46, -0.10, -0.50, 0, -0.24);
        path.cubicTo(0.10, -0.50, 0.46, -0.46, 0.50, -0.20);
        path.cubicTo(0.54, 0.02, 0.30, 0.22, 0, 0.46);
        path.closeSubpath();
        break;
    }
    default: break;
    }
    return path;
}

namespace {

// Embosses the symbol of `colour` on a stone `scale` times the bitmap's size.
void emboss(QImage& img, int colour, double scale)
{
    const QColor base = stoneColour(colour);
    // Dark symbols on the light stones, light ones on the dark stones; never
    // near black, which is the transparent colour.
    const bool lightStone = 0.299 * base.redF() + 0.587 * base.greenF() + 0.114 * base.blueF() > 0.6;
    const QColor face = lightStone ? QColor(70, 48, 30) : QColor(250, 246, 232);
    auto toward = [&base](float target, float keep) {
        return QColor::fromRgbF(target + (base.redF() - target) * keep, target + (base.greenF() - target) * keep,
                                target + (base.blueF() - target) * keep);
    };
    const QColor shadow = toward(0.08f, 0.35f);
    const QColor highlight = toward(1.f, 0.25f);

    constexpr double Size = 13.0;  // pixels across, in bitmap pixels
    QTransform place;
    place.translate(15.0, 15.0);
    place.scale(Size, Size);
    const QPainterPath symbol = place.map(stoneSymbol(colour));

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (scale != 1.0)
        p.scale(scale, scale);
    // Raised: the light comes from the upper right, so the symbol catches
    // it on its upper right edge and throws a shadow to the lower left.
    p.setBrush(shadow);
    p.drawPath(symbol.translated(-0.9, 0.9));
    p.setBrush(highlight);
    p.drawPath(symbol.translated(0.6, -0.6));
    p.setBrush(face);
    p.drawPath(symbol);
}

}  // namespace

TwoSizes drawSymbolStone(int colour)
{
    TwoSizes stone = drawStone(colour);
    emboss(stone.once, colour, 1.0);
    emboss(stone.twice, colour, 2.0);
    return stone;
}

}  // namespace tiraluk::pictures
