/*
 * Draws the highscore background and the info picture at twice their final size. Paths laid out in
 * picture pixels are rasterised to coverage masks, the masks are bevelled into heights, and
 * heights plus materials go through the relief shader. Lettering, rules or the ball are then drawn
 * on the shaded image, where the shader no longer affects them. Each function returns the large
 * image together with its halved copy, so both sizes come from one rendering.
 */
#include "Canvas.h"
#include "Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tiraluk::pictures {

namespace {

// Render pixels per picture pixel. It has to match the factor of halve(): 450 x 337 is rendered as
// 900 x 674 and halved back.
constexpr int S = 2;

// Centres the bounding box of the outlines on `centre`, so neither the baseline nor the advance
// width affects the position.
QPainterPath lettering(const QString& text, const QFont& font, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    return path.translated(centre - b.center());
}

// Mixes the two cell numbers into a repeatable value, so a brick looks the same at each of its
// pixels and in each run. Unsigned arithmetic lets the products wrap without undefined behaviour.
std::uint32_t brickHash(int a, int b)
{
    std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

}  // namespace

// Layers are applied in the order wall, panel, inlay, niche, each over the result so far. In
// render pixels the brick faces end up at +5, the joints at 0, the panel at -10, the inlay at -14
// and the niche at -4.
TwoSizes drawHighscoreBackground()
{
    const int w = 450, h = 337, W = w * S, H = h * S;
    const QRectF panel(74, 44, 278, 246);    // recessed yellow panel
    const QRectF plaque(94, 120, 238, 152);  // dark inlay under the table rows
    const QRectF niche(362, 300, 86, 33);    // dark plate behind the close button

    QTransform up = QTransform::fromScale(S, S);
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, 6, 6);
    QPainterPath plaquePath;
    plaquePath.addRoundedRect(plaque, 4, 4);
    QPainterPath nichePath;
    nichePath.addRoundedRect(niche, 4, 4);

    // Bricks: rows 21 px high, 46 px long, every other row shifted by half.
    constexpr float rowH = 21.f, brickW = 46.f, mortar = 3.f;
    QPainterPath bricks;
    for (int row = 0; row * rowH < h + rowH; ++row) {
        const float shift = (row % 2) ? brickW / 2 : 0;
        // Runs one brick past the right edge for the shifted rows: there column 9 ends at 437, and
        // column 10 is needed to reach 450.
        for (int col = -1; col * brickW < w + brickW; ++col) {
            // Insetting by half a joint on each side leaves a face of 43 x 18 px and joints of 3
            // px.
            const QRectF br(col * brickW - shift + mortar / 2, row * rowH + mortar / 2, brickW - mortar, rowH - mortar);
            bricks.addRoundedRect(br, 2, 2);
        }
    }
    // The paths are in picture pixels and the masks in render pixels, hence the mapping through
    // `up`; bevel widths are multiplied by S for the same reason.
    const Field brickMask = rasterise(W, H, up.map(bricks));
    const Field panelMask = rasterise(W, H, up.map(panelPath));
    const Field plaqueMask = rasterise(W, H, up.map(plaquePath));
    const Field nicheMask = rasterise(W, H, up.map(nichePath));
    const Field brickH = bevel(brickMask, 3 * S);
    const Field panelH = bevel(panelMask, 5 * S);
    const Field plaqueH = bevel(plaqueMask, 3 * S);
    const Field nicheH = bevel(nicheMask, 3 * S);

    Relief r;
    r.height = Field(W, H);
    r.material.assign(size_t(W) * H, Material::Custom);
    r.albedo.assign(size_t(W) * H, 0);
    // The brightest point lies near the right edge and above the picture, in render pixels like
    // the relief itself.
    r.hotX = w * S * 0.9f;
    r.hotY = -30.f * S;
    r.falloff = 500.f * S;
    const QPointF spot(panel.center().x(), panel.top() + 10);  // lamp over the panel

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            // The pixel centre in picture pixels, the units in which bricks and noise are laid
            // out.
            const float px = (x + 0.5f) / S, py = (y + 0.5f) / S;
            const int row = int(py / rowH);
            const float shift = (row % 2) ? brickW / 2 : 0;
            // Must repeat the layout of the brick path, or colours would change in the middle of a
            // brick. For px = 30, py = 25 the row is 1, the shift 23 and the column floor(53 / 46)
            // = 1, which spans 23 to 69.
            const int col = int(std::floor((px + shift) / brickW));
            const std::uint32_t bh = brickHash(col, row);
            // About a third of the bricks are grey; the tint uses higher bits of the hash so that
            // it is not tied to this choice.
            const bool grey = (bh % 100) < 34;
            const float tint = float((bh >> 8) % 100) / 100.f;
            const float grain = fbm(px * 0.35f, py * 0.35f, 91u, 3);
            const float speck = noise2(px * 1.3f, py * 1.3f, 93u);
            QColor brick = grey ? QColor::fromRgbF(0.40f + 0.12f * tint, 0.39f + 0.11f * tint, 0.38f + 0.10f * tint)
                                : QColor::fromRgbF(0.55f + 0.15f * tint, 0.17f + 0.07f * tint, 0.11f + 0.04f * tint);
            // Ranges from about 0.72 to 1.14, so it can lighten a brick as well as darken it.
            const float k = 0.78f + 0.3f * grain + 0.12f * (speck - 0.5f);
            brick = QColor::fromRgbF(std::min(1.f, brick.redF() * k), std::min(1.f, brick.greenF() * k),
                                     std::min(1.f, brick.blueF() * k));
            const float mortarTone = 0.55f + 0.15f * grain;
            QColor colour =
                brickMask.v[i] > 0.5f ? brick : QColor::fromRgbF(mortarTone, mortarTone * 0.93f, mortarTone * 0.84f);
            float height = 2.5f * S * brickH.v[i];

            if (panelMask.v[i] > 0.02f) {
                // Recessed below the wall face and lit by a lamp above its middle.
                const float d = std::hypot((px - float(spot.x())) / 1.6f, py - float(spot.y()));
                // Falls from 1.10 at the spot towards 0.78, more slowly sideways because x is
                // divided by 1.6 above. Since it can exceed 1, the products below are capped.
                const float lamp = 0.78f + 0.32f * std::exp(-d / 120.f);
                const float wash = fbm(px * 0.05f, py * 0.05f, 97u, 3);
                const QColor yellow = QColor::fromRgbF(std::min(1.f, (0.93f + 0.05f * wash) * lamp),
                                                       std::min(1.f, (0.76f + 0.06f * wash) * lamp),
                                                       std::min(1.f, (0.30f + 0.06f * wash) * lamp));
                const float a = panelMask.v[i];
                colour = QColor::fromRgbF(colour.redF() * (1 - a) + yellow.redF() * a,
                                          colour.greenF() * (1 - a) + yellow.greenF() * a,
                                          colour.blueF() * (1 - a) + yellow.blueF() * a);
                // Fades from the brick relief to a flat floor, so no joints show through the
                // panel. Halfway down from a brick face this gives 5 * 0.5 - 10 * 0.5 = -2.5.
                height = height * (1 - panelH.v[i]) - 5.f * S * panelH.v[i];
            }
            if (plaqueMask.v[i] > 0.02f) {
                const float a = plaqueMask.v[i];
                // The noise changes more slowly in x than in y, which draws it out into streaks
                // running across.
                const float t = fbm(px * 0.08f, py * 0.5f, 99u, 3);
                const QColor dark = QColor::fromRgbF(0.12f + 0.04f * t, 0.08f + 0.03f * t, 0.06f + 0.02f * t);
                colour = QColor::fromRgbF(colour.redF() * (1 - a) + dark.redF() * a,
                                          colour.greenF() * (1 - a) + dark.greenF() * a,
                                          colour.blueF() * (1 - a) + dark.blueF() * a);
                // Subtracted, not faded as for the panel, because the inlay is sunk into the panel
                // floor already reached here.
                height -= 2.f * S * plaqueH.v[i];
            }
            if (nicheMask.v[i] > 0.02f) {
                const float a = nicheMask.v[i];
                const float t = fbm(px * 0.08f, py * 0.5f, 101u, 3);
                const QColor dark = QColor::fromRgbF(0.16f + 0.05f * t, 0.11f + 0.03f * t, 0.08f + 0.02f * t);
                colour = QColor::fromRgbF(colour.redF() * (1 - a) + dark.redF() * a,
                                          colour.greenF() * (1 - a) + dark.greenF() * a,
                                          colour.blueF() * (1 - a) + dark.blueF() * a);
                // The niche lies outside the panel, on the bricks, so their relief has to be faded
                // out again.
                height = height * (1 - nicheH.v[i]) - 2.f * S * nicheH.v[i];
            }
            r.height.v[i] = height;
            r.albedo[i] = colour.rgb();
        }
    QImage big = shade(r);

    // The heading is painted on the panel, not carved.
    {
        // The enclosing block ends the painter before `big` is halved and returned.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on, coordinates, pen widths and the font size are in picture pixels.
        p.scale(S, S);
        QFont font("Liberation Serif");
        font.setPixelSize(40);
        font.setBold(true);
        font.setItalic(true);
        const QPainterPath heading = lettering(QStringLiteral("Highscore"), font, QPointF(panel.center().x(), 84));
        // The offset shadow goes down first, then the fill, then the outline that sharpens its
        // edge.
        p.fillPath(heading.translated(1.2, 1.4), QColor(120, 70, 10, 90));
        p.fillPath(heading, QColor(150, 28, 18));
        p.setPen(QPen(QColor(90, 12, 8), 0.8));
        p.drawPath(heading);
        // A thin painted rule between heading and table.
        p.setPen(QPen(QColor(150, 28, 18), 1.4));
        p.drawLine(QPointF(plaque.left() + 20, 108), QPointF(plaque.right() - 20, 108));
        // Gilt lining round the inlay, and faint rules between the table rows
        // (rows are 30 px apart, text 13 px high from y = 128).
        p.setPen(QPen(QColor(214, 170, 70), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(plaque.adjusted(3.5, 3.5, -3.5, -3.5), 2, 2);
        p.setPen(QPen(QColor(120, 92, 50, 110), 0.8));
        for (int row = 1; row < 5; ++row) {
            // Midway between two rows of text: the first ends at 141 and the second starts at 158,
            // so the rule lies at 149.5.
            const qreal y = 128 + 30 * row - 8.5;
            p.drawLine(QPointF(plaque.left() + 10, y), QPointF(plaque.right() - 10, y));
        }
    }
    return {halve(big), big};
}

// Hook, title and ball share one relief on a black ground. The ball is shaded there as a bump and
// afterwards painted over by drawBall().
TwoSizes drawInfo()
{
    const int w = 300, h = 225, W = w * S, H = h * S;
    const QTransform up = QTransform::fromScale(S, S);

    // A wooden hook: a stem on the left that curls round under the ball.
    const QPointF ballCentre(148, 151);
    const float ballR = 37.f;
    QPainterPath hookLine;
    hookLine.moveTo(88, 78);
    hookLine.lineTo(88, 150);
    hookLine.cubicTo(88, 215, 196, 222, 208, 160);
    QPainterPathStroker stroker;
    stroker.setWidth(20);
    stroker.setCapStyle(Qt::RoundCap);
    // Joins overlapping parts of the stroke outline into one plain area.
    const QPainterPath hook = stroker.createStroke(hookLine).simplified();

    QFont font("Liberation Serif");
    // The title is built directly in render pixels, so unlike the hook it is rasterised without
    // `up`.
    font.setPixelSize(54 * S);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4 * S);
    QPainterPath title;
    title.addText(0, 0, font, QStringLiteral("Tiraluk"));
    title.translate(QPointF(150 * S, 34 * S) - title.boundingRect().center());

    const Field hookMask = rasterise(W, H, up.map(hook));
    const Field titleMask = rasterise(W, H, title);
    const Field hookH = bevel(hookMask, 7 * S);
    const Field titleH = bevel(titleMask, 2 * S);

    Relief r;
    r.height = Field(W, H);
    // Whatever is neither hook nor letter stays black, including the part of the ball's bump
    // beside the hook.
    r.material.assign(size_t(W) * H, Material::Black);
    // Half a texture unit per render pixel keeps the grain the same size as in a picture drawn at
    // final size.
    r.textureScale = 1.f / S;
    r.textureShiftX = 150;  // another stretch of the board's wood
    r.textureShiftY = 260;
    r.hotX = w * S;
    r.hotY = -20.f * S;
    r.falloff = 400.f * S;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            float height = 11.f * S * hookH.v[i] + 3.5f * S * titleH.v[i];
            // The ball is part of the relief so that it throws its shadow on the hook.
            const float dx = (x + 0.5f) / S - float(ballCentre.x()), dy = (y + 0.5f) / S - float(ballCentre.y());
            // Positive inside the ball's outline; its root is the height of the sphere above its
            // centre plane. That plane lies 10 px above the ground, so the top reaches (10 + 37) *
            // 2 = 94 render pixels. At the rim the hook can be higher, hence the maximum.
            const float d2 = ballR * ballR - dx * dx - dy * dy;
            if (d2 > 0)
                height = std::max(height, (10.f + std::sqrt(d2)) * S);
            r.height.v[i] = height;
            // Materials cannot be mixed within a pixel, so half coverage decides.
            if (hookMask.v[i] > 0.5f)
                r.material[i] = Material::Wood;
            if (titleMask.v[i] > 0.5f)
                r.material[i] = Material::Silver;
        }
    QImage big = shade(r);
    // Soft edges of the wood and letters against the black ground.
    Field cover(W, H);
    for (size_t i = 0; i < cover.v.size(); ++i)
        cover.v[i] = std::max(hookMask.v[i], titleMask.v[i]);
    QImage black(W, H, QImage::Format_RGB32);
    black.fill(Qt::black);
    // blend() lays black on top, so it needs the uncovered share: a pixel covered to 0.25 becomes
    // three quarters black.
    Field inverse = cover;
    for (float& v : inverse.v)
        v = 1.f - v;
    blend(big, black, inverse);
    // Has to follow the blend, which would otherwise blacken the ball where it extends past the
    // hook. The rim mixes with the hook and ground already in the image.
    drawBall(big, float(ballCentre.x()) * S, float(ballCentre.y()) * S, ballR * S, QColor(24, 44, 128), QColor(0, 0, 0),
             BallGround::Keep);
    return {halve(big), big};
}

}  // namespace tiraluk::pictures
