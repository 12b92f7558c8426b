#include "Canvas.h"
#include "Pictures.h"
#include "board/ElementTable.h"

#include <QFont>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace tiraluk::pictures {

namespace {

constexpr int S = 2;  // drawn at twice the size, then halved

// Centre of a board window element, in board pixels.
QPointF centre(const std::string& element)
{
    const int index = elementIndex(element);
    if (index < 0)
        throw std::logic_error("no element " + element);
    const Rect& r = elementTable()[static_cast<std::size_t>(index)].rect;
    return QPointF(r.x, r.y) + QPointF(r.w / 2.0, r.h / 2.0);
}

// Catmull-Rom spline through all points, as cubic segments.
QPainterPath splineThrough(const std::vector<QPointF>& p)
{
    QPainterPath path(p.front());
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const QPointF p0 = i == 0 ? p[i] : p[i - 1];
        const QPointF p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        const QPointF c1 = p[i] + (p[i + 1] - p0) / 6.0;
        const QPointF c2 = p[i + 1] - (p3 - p[i]) / 6.0;
        path.cubicTo(c1, c2, p[i + 1]);
    }
    return path;
}

QPainterPath stroke(const QPainterPath& centreLine, qreal width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(centreLine).simplified();
}

struct Ring {
    QPointF centre;
    float radius;     // of the ring's middle line
    float halfWidth;  // of the copper band
};

std::vector<Ring> rings()
{
    std::vector<Ring> out;
    for (int pool = 1; pool <= 3; ++pool) {
        QPointF c;
        for (int slot = 1; slot <= 3; ++slot)
            c += centre("p" + std::to_string(10 * pool + slot));
        c /= 3.0;
        float reach = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            const QPointF d = centre("p" + std::to_string(10 * pool + slot)) - c;
            reach = std::max(reach, float(std::hypot(d.x(), d.y())));
        }
        // The ball inside a slot has a radius of about 14 px.
        out.push_back({c, reach + 14.f + 4.5f, 2.6f});
    }
    out.push_back({QPointF(412, 405), 92.f, 3.6f});
    return out;
}

}  // namespace

// Smoothed copy of a polyline: the places zigzag a little, the channel walls
// should not.
std::vector<QPointF> smoothed(std::vector<QPointF> p, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<QPointF> q = p;
        for (size_t i = 1; i + 1 < p.size(); ++i)
            q[i] = (p[i - 1] + 2 * p[i] + p[i + 1]) / 4.0;
        p.swap(q);
    }
    return p;
}

// A channel that runs smoothly along the places and widens into a shallow
// pocket wherever a place sits off its middle line, so every ball lies fully
// inside it.
QPainterPath trackShape(const std::vector<QPointF>& places, const std::vector<QPointF>& beyond, qreal width,
                        qreal pocket)
{
    std::vector<QPointF> line = places;
    line.insert(line.end(), beyond.begin(), beyond.end());
    QPainterPath shape = stroke(splineThrough(smoothed(line, 3)), width);
    for (const QPointF& c : places) {
        QPainterPath circle;
        circle.addEllipse(c, pocket, pocket);
        shape = shape.united(circle);
    }
    return shape.simplified();
}

QPainterPath longTrackShape()
{
    std::vector<QPointF> places;
    for (int i = 1; i <= 15; ++i)
        places.push_back(centre("b" + std::to_string(i)));
    // Beyond the last place the channel runs on into the open board.
    return trackShape(places, {{318, 112}, {352, 106}}, 44, 17);
}

QPainterPath shortTrackShape()
{
    std::vector<QPointF> places;
    for (int i = 1; i <= 6; ++i)
        places.push_back(centre("s" + std::to_string(i)));
    // Above the last place the groove leans out of the hook's open side.
    return trackShape(places, {{256, 184}, {278, 174}, {312, 178}, {344, 188}}, 34, 16.5);
}

// 1 where channel and groove are at full depth, falling to 0 where they run
// out into the open ground right of the hook.
float exitFade(float x)
{
    return smoothstep(352.f, 304.f, x);
}

TwoSizes drawBoard()
{
    const int W = BoardSize.w * S, H = BoardSize.h * S;
    const QTransform up = QTransform::fromScale(S, S);

    const QPainterPath channel = longTrackShape();
    const QPainterPath groove = shortTrackShape();

    // The arch: a broad band over the playing area, legs running off the bottom.
    QPainterPath archOuter;
    archOuter.addRoundedRect(QRectF(64, 18, 584 - 64, 600), 92, 92);
    QPainterPath archInner;
    archInner.moveTo(214, 600);
    archInner.lineTo(214, 220);
    archInner.cubicTo(214, 150, 240, 104, 300, 100);
    archInner.quadTo(330, 98, 340, 78);
    archInner.lineTo(480, 78);
    archInner.quadTo(548, 78, 548, 146);
    archInner.lineTo(548, 600);
    archInner.closeSubpath();
    // Below the closed end of the channel the leg takes up all of the left.
    const QPainterPath arch = archOuter.subtracted(archInner).subtracted(channel);

    // The hook: a tall piece right of the channel whose head curls over to
    // the right under the bend of the channel.
    QPainterPath hookOuter;
    hookOuter.moveTo(150, 500);
    hookOuter.lineTo(276, 500);
    hookOuter.quadTo(296, 500, 296, 480);
    hookOuter.lineTo(296, 196);
    // Under the head the outline runs inside the groove, which cuts it anyway.
    hookOuter.lineTo(302, 176);
    hookOuter.lineTo(334, 170);
    hookOuter.cubicTo(356, 166, 356, 140, 336, 130);
    hookOuter.lineTo(150, 60);
    hookOuter.closeSubpath();
    const QPainterPath hook = hookOuter.subtracted(channel).subtracted(arch);

    Field archMask = rasterise(W, H, up.map(arch));
    Field hookMask = rasterise(W, H, up.map(hook));
    const Field channelMask = rasterise(W, H, up.map(channel));
    const Field grooveMask = rasterise(W, H, up.map(groove));
    // Channel and groove are cut out of the wood.
    for (size_t i = 0; i < archMask.v.size(); ++i) {
        hookMask.v[i] = std::min(hookMask.v[i], 1.f - grooveMask.v[i]);
        hookMask.v[i] = std::max(0.f, hookMask.v[i] - archMask.v[i]);
    }

    // Title letters, reading upwards along the left edge.
    QPainterPath title;
    {
        QFont font("Liberation Serif");
        font.setPixelSize(68 * S);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 5 * S);
        QPainterPath text;
        text.addText(0, 0, font, QStringLiteral("Tiraluk"));
        const QRectF b = text.boundingRect();
        QTransform t;
        t.translate(32 * S, 262 * S);
        t.rotate(-90);
        t.translate(-b.center().x(), -b.center().y());
        title = t.map(text);
    }
    const Field titleMask = rasterise(W, H, title);

    Relief r;
    r.height = Field(W, H);
    r.material.assign(size_t(W) * H, Material::Ground);
    r.dim = Field(W, H, 1.f);
    r.textureScale = 1.f / S;
    r.hotX = 700 * S;
    r.hotY = -40 * S;
    r.falloff = 520 * S;

    const Field archH = bevel(archMask, 8 * S);
    const Field hookH = bevel(hookMask, 8 * S);
    Field cut(W, H);
    for (size_t i = 0; i < cut.v.size(); ++i)
        cut.v[i] = std::max(channelMask.v[i], grooveMask.v[i]);
    const Field cutH = bevel(cut, 4 * S);
    const Field titleH = bevel(titleMask, 2 * S);

    const std::vector<Ring> rs = rings();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            float h = std::max(11.f * archH.v[i], 12.f * hookH.v[i]) * S;
            const float px = (x + 0.5f) / S, py = (y + 0.5f) / S;
            const float fade = exitFade(px);
            h -= 8.f * S * cutH.v[i] * fade;
            r.dim.v[i] = 1.f - 0.42f * cut.v[i] * fade;
            h += 3.5f * S * titleH.v[i];
            Material m = Material::Ground;
            if (archMask.v[i] > 0.5f || hookMask.v[i] > 0.5f)
                m = Material::Wood;
            // The arch is joined from three boards: the top one, grain across,
            // meets the legs in mitres running in from its outer corners.
            if (archMask.v[i] > 0.02f) {
                const float left = (px - 64.f) * 0.69f - (py - 18.f) * 0.72f;    // > 0 right of the left mitre
                const float right = (584.f - px) * 0.79f - (py - 18.f) * 0.62f;  // > 0 left of the right mitre
                const float seam = std::min(std::abs(left), std::abs(right));
                const bool top = left > 0 && right > 0;
                if (top && archMask.v[i] > 0.5f)
                    m = Material::WoodAcross;
                if (py < 140.f && seam < 1.2f)
                    h -= 1.6f * S * (1.f - seam / 1.2f) * archH.v[i];
            }
            if (cut.v[i] > 0.5f)
                m = Material::Ground;
            if (titleMask.v[i] > 0.5f)
                m = Material::Silver;
            for (size_t k = 0; k < rs.size(); ++k) {
                const Ring& ring = rs[k];
                const float d = std::hypot(px - float(ring.centre.x()), py - float(ring.centre.y()));
                // A shallow dish inside each ring.
                const float dishEdge = ring.radius - ring.halfWidth;
                if (d < dishEdge + 1.f)
                    h -= 2.5f * S * smoothstep(dishEdge + 1.f, dishEdge - 5.f, d);
                const float off = std::abs(d - ring.radius) / ring.halfWidth;
                if (off < 1.f) {
                    h = std::max(h, 3.2f * S * std::sqrt(1.f - off * off));
                    if (off < 0.9f)
                        m = Material::Copper;
                }
            }
            r.height.v[i] = h;
            r.material[i] = m;
        }

    const QImage big = shade(r);
    return {halve(big), big};
}

QImage halve(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() / 2, src.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y));
        const QRgb* b = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y + 1));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            int rs = 0, gs = 0, bs = 0;
            for (QRgb c : p) {
                rs += qRed(c);
                gs += qGreen(c);
                bs += qBlue(c);
            }
            o[x] = qRgb((rs + 2) / 4, (gs + 2) / 4, (bs + 2) / 4);
        }
    }
    return out;
}

}  // namespace tiraluk::pictures
