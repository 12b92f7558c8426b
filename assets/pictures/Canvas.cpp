/*
 * Renders pictures in software from height fields. Vector outlines become coverage masks
 * (rasterise), masks become rounded relief (bevel), and shade turns a Relief of heights and
 * materials into a lit image with cast shadows, wood grain and metal. blend and drawBall work in
 * place on existing images. The textures come from hashed lattice noise with fixed seeds, so equal
 * input gives an equal picture at every run. Relief and balls take their light from the same
 * lightDirection, so their highlights agree.
 */
#include "Canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tiraluk::pictures {

namespace {

// Scrambles a lattice point into 32 bits. Negative coordinates and overflowing products wrap
// modulo 2^32, which unsigned arithmetic defines.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // The low 24 bits fit a float exactly, and dividing by their maximum gives a value in [0, 1],
    // both ends included.
    return float(hash(x, y, seed) & 0xffffffu) / float(0xffffff);
}

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

QColor mixColour(QColor a, QColor b, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    return QColor::fromRgbF(mix(a.redF(), b.redF(), t), mix(a.greenF(), b.greenF(), t), mix(a.blueF(), b.blueF(), t));
}

// 0 at the light side of a ring, grain streaks and pores; in [0, 1].
float woodGrain(float u, float v, std::uint32_t seed, float ringSpacing)
{
    // u runs along the grain and v across it. The much lower frequencies in u stretch the noise
    // into long streaks; warp and drift bend the rings so that they are not evenly spaced.
    const float warp = fbm(u * 0.004f, v * 0.02f, seed, 4) * 2.f - 1.f;
    const float drift = fbm(u * 0.0015f, v * 0.004f, seed + 11, 3);
    const float rings = v / ringSpacing + warp * 1.6f + drift * 5.f;
    const float r = rings - std::floor(rings);
    // Darkens slowly through a ring, then drops back at once where the next begins: about 0.16 at
    // r = 0.5, near 1.35 just before r wraps to 0.
    const float late = std::pow(r, 5.f) + 0.35f * std::pow(r, 1.5f);
    const float streak = fbm(u * 0.012f, v * 0.55f, seed + 3, 3);
    const float pores = noise2(u * 0.3f, v * 1.7f, seed + 5);
    return std::clamp(0.5f * late + 0.38f * streak + 0.12f * pores, 0.f, 1.f);
}

void boxPass(std::vector<float>& data, int w, int h, int r, bool horizontal)
{
    if (r <= 0)
        return;
    std::vector<float> out(data.size());
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<float> line(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] = horizontal ? data[size_t(l) * w + i] : data[size_t(i) * w + l];
        // Summed in double, since float rounding errors would build up along a line as values are
        // added and taken away.
        double acc = 0;
        for (int i = -r; i <= r; ++i)
            acc += line[std::clamp(i, 0, n - 1)];
        for (int i = 0; i < n; ++i) {
            const float value = float(acc / (2 * r + 1));
            if (horizontal)
                out[size_t(l) * w + i] = value;
            else
                out[size_t(i) * w + l] = value;
            acc += line[std::clamp(i + r + 1, 0, n - 1)] - line[std::clamp(i - r, 0, n - 1)];
        }
    }
    data.swap(out);
}

}  // namespace

// Also works with e0 > e1 and then falls instead of rising: smoothstep(352, 304, x) is 0 from 352
// upwards, 0.5 at 328 and 1 from 304 down. The two edges must differ, as their distance is the
// divisor.
float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

float noise2(float x, float y, std::uint32_t seed)
{
    // floor, not a plain cast, keeps the fractions in [0, 1) for negative coordinates too; a cast
    // would round those towards zero.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    float tx = x - fx, ty = y - fy;
    // Easing the fractions makes the slope zero at lattice points, so the cell borders do not show
    // as creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

// Sums octaves of noise at halved strength and roughly doubled frequency. Dividing by the summed
// strengths (0.9375 for four octaves) keeps the result in [0, 1]; octaves must be at least 1, or
// that sum is zero.
float fbm(float x, float y, std::uint32_t seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise2(x, y, seed + 101u * std::uint32_t(o));
        norm += amp;
        // The odd factor and the offsets keep the lattices of successive octaves from lining up.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Field::get(int x, int y) const
{
    // Repeating the border lets shade take slopes at the edge pixels without special cases.
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

// Turns a path into coverage per pixel, 0 outside, 1 inside and fractions along the antialiased
// outline. The path must already be scaled to the w by h pixel grid.
Field rasterise(int w, int h, const QPainterPath& path)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, Qt::white);
    }
    Field f(w, h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            f.at(x, y) = qAlpha(row[x]) / 255.f;
    }
    return f;
}

Field blurred(const Field& f, int radius)
{
    Field out = f;
    // Three box passes come close to a Gaussian. The box radius is smaller than the asked one
    // because the passes add up: 16 gives 9, 7 gives 4, and small values still blur with 1.
    const int r = std::max(1, int(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.v, out.width, out.height, r, true);
        boxPass(out.v, out.width, out.height, r, false);
    }
    return out;
}

Field bevel(const Field& mask, int width)
{
    // Blurring spreads the outline over about 2*width; keeping only the inner
    // half gives a rise that starts at the outline.
    Field b = blurred(mask, width);
    for (size_t i = 0; i < b.v.size(); ++i) {
        // On a straight outline the blurred mask is about 0.5, which maps to height 0; deep inside
        // it is 1 and maps to 1. At 0.75, t is 0.5 and the profile gives 0.87. Shapes narrow
        // against the blur never reach full height.
        const float t = std::clamp(b.v[i] * 2.f - 1.f, 0.f, 1.f);
        const float rounded = std::sqrt(t * (2.f - t));  // quarter circle profile
        // The mask factor removes what the blur leaves outside the shape, for instance in inner
        // corners.
        b.v[i] = rounded * mask.v[i];
    }
    return b;
}

// Unit vector towards the light: right, up (y grows downwards, hence the minus) and out of the
// picture.
Vec3 lightDirection()
{
    const float x = 0.62f, y = -0.55f, z = 0.56f;
    const float n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

QColor groundWood(float x, float y)
{
    // Boards run horizontally; each plank its own stretch of wood.
    const float plank = std::floor(y / 131.f);
    // Offset and seed both depend on the plank, so the grain breaks at the joints. At y = 300 the
    // plank is 2, with seed 9 and x shifted by 1034.
    const float t = woodGrain(x + plank * 517.f, y * 1.0f + plank * 77.f, 7u + std::uint32_t(plank), 19.f);
    return mixColour(QColor(128, 36, 26), QColor(58, 12, 10), t);
}

QColor lightWood(float x, float y)
{
    // Grain runs nearly upright, slightly slanted.
    const float u = y * 0.98f + x * 0.17f;
    const float v = x * 0.98f - y * 0.17f;
    const float t = woodGrain(u, v, 31u, 13.f);
    return mixColour(QColor(232, 170, 104), QColor(172, 98, 46), t);
}

QColor lightWoodAcross(float x, float y)
{
    const float u = x * 0.99f + y * 0.08f;
    // The shift and the other seed keep this grain from mirroring that of lightWood along the
    // diagonal.
    const float v = y * 0.99f - x * 0.08f + 300.f;
    const float t = woodGrain(u, v, 37u, 13.f);
    return mixColour(QColor(232, 170, 104), QColor(172, 98, 46), t);
}

// Lights a relief pixel by pixel. Heights are in pixels of this image, so a picture drawn at twice
// the size needs doubled heights to look the same. material must hold width * height entries row
// by row; albedo is read just for Custom, and an empty dim means no dimming.
QImage shade(const Relief& relief)
{
    const Field& h = relief.height;
    const int w = h.width, ht = h.height;
    const Vec3 L = lightDirection();
    const float tanElevation = L.z / std::sqrt(L.x * L.x + L.y * L.y);

    // Cast shadows: march towards the light and see whether anything rises
    // above the ray. Diagonal steps of sqrt(2) px horizontally.
    Field shadow(w, ht, 1.f);
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x) {
            const float h0 = h.at(x, y);
            float occlusion = 0;
            // The ray climbs about 0.96 per step, so 28 steps reach far enough for height
            // differences up to about 26; higher walls get a shortened shadow.
            for (int k = 1; k <= 28; ++k) {
                const int sx = x + k, sy = y - k;
                // Further steps would stay outside the picture as well, so nothing more can block
                // the light.
                if (sx >= w || sy < 0)
                    break;
                occlusion = std::max(occlusion, h.at(sx, sy) - h0 - k * 1.414f * tanElevation);
            }
            // Full shadow leaves 0.4 of the light. A wall 10 higher and 4 steps away overtops the
            // ray by about 6.2, beyond the limit of 4, and so shades fully.
            shadow.at(x, y) = 1.f - 0.6f * smoothstep(0.f, 4.f, occlusion);
        }
    shadow = blurred(shadow, 2);
    // Average height of the surroundings; a pixel lying below it counts as a hollow and is
    // darkened further down.
    const Field wide = blurred(h, 7);

    QImage out(w, ht, QImage::Format_RGB32);
    // Half vector between the light and a viewer looking straight down, used for the highlights.
    const Vec3 H0{L.x, L.y, L.z + 1.f};
    const float hn = std::sqrt(H0.x * H0.x + H0.y * H0.y + H0.z * H0.z);
    const Vec3 Hv{H0.x / hn, H0.y / hn, H0.z / hn};

    for (int y = 0; y < ht; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Material m = relief.material[size_t(y) * w + x];
            // Written before any lighting, so it stays exactly black.
            if (m == Material::Black) {
                row[x] = qRgb(0, 0, 0);
                continue;
            }
            const float dx = (h.get(x + 1, y) - h.get(x - 1, y)) * 0.5f;
            const float dy = (h.get(x, y + 1) - h.get(x, y - 1)) * 0.5f;
            float nx = -dx, ny = -dy, nz = 1.f;
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            // Divided by L.z so that level ground gets exactly 1; slopes facing the light get up
            // to about 1.79.
            const float diffuse = std::max(0.f, nx * L.x + ny * L.y + nz * L.z) / L.z;
            const float nh = std::max(0.f, nx * Hv.x + ny * Hv.y + nz * Hv.z);
            const float cavity = std::clamp(wide.at(x, y) - h.at(x, y), 0.f, 10.f);
            const float ao = 1.f - 0.045f * cavity;
            const float dist = std::hypot(x - relief.hotX, y - relief.hotY);
            // A broad pool of light around the hot spot: 1.17 at its centre, 0.82 at the distance
            // falloff, towards 0.62 far away.
            const float global = 0.62f + 0.55f * std::exp(-dist / relief.falloff);
            const float sh = shadow.at(x, y);
            // Textures are sampled in unscaled units: with a scale of 0.5, pixel 200 reads the
            // grain at 100, so a doubled drawing shows the same boards.
            const float tx = x * relief.textureScale + relief.textureShiftX;
            const float ty = y * relief.textureScale + relief.textureShiftY;

            QColor albedo;
            // Ambient and diffuse add up to 1 here, so level, unshaded ground keeps its own colour
            // apart from the global light.
            float ambient = 0.32f, diffuseWeight = 0.68f, specularK = 0.f, specularP = 20.f;
            switch (m) {
            case Material::Ground:
                albedo = groundWood(tx, ty);
                specularK = 0.10f;
                specularP = 18.f;
                break;
            case Material::Wood:
            case Material::WoodAcross:
                albedo = m == Material::Wood ? lightWood(tx, ty) : lightWoodAcross(tx, ty);
                specularK = 0.22f;
                specularP = 28.f;
                break;
            case Material::Copper:
                albedo = QColor(196, 112, 62);
                ambient = 0.25f;
                diffuseWeight = 0.8f;
                specularK = 0.85f;
                specularP = 26.f;
                break;
            case Material::Silver: {
                // Polished: reflects a bright sky above and dark ground below.
                const float env = 0.72f - 0.6f * ny + 0.3f * nx;
                const float v = std::clamp(env, 0.22f, 1.1f);
                // The caps are needed: at v = 1.1 blue would come to 1.108.
                albedo = QColor::fromRgbF(std::min(1.f, 0.80f * v + 0.12f), std::min(1.f, 0.82f * v + 0.12f),
                                          std::min(1.f, 0.88f * v + 0.14f));
                ambient = 0.45f;
                diffuseWeight = 0.55f;
                specularK = 1.0f;
                specularP = 40.f;
                break;
            }
            case Material::Custom:
                albedo = QColor(relief.albedo[size_t(y) * w + x]);
                specularK = 0.12f;
                specularP = 16.f;
                break;
            case Material::Black: break;
            }
            if (!relief.dim.v.empty()) {
                const float k = relief.dim.at(x, y);
                // Green and blue lose another 5 percent, even where k is 1, which warms the
                // colour.
                albedo = QColor::fromRgbF(albedo.redF() * k, albedo.greenF() * k * 0.95f, albedo.blueF() * k * 0.95f);
            }
            const float light = (ambient + diffuseWeight * diffuse) * sh * ao * global;
            const float specular = specularK * std::pow(nh, specularP) * sh * global;
            // Copper tints its highlight reddish through these factors; the other materials keep
            // it nearly white.
            const float r = albedo.redF() * light + specular * (m == Material::Copper ? 1.0f : 0.95f);
            const float g = albedo.greenF() * light + specular * (m == Material::Copper ? 0.8f : 0.93f);
            const float b = albedo.blueF() * light + specular * (m == Material::Copper ? 0.6f : 0.88f);
            row[x] = qRgb(std::clamp(int(r * 255.f + 0.5f), 0, 255), std::clamp(int(g * 255.f + 0.5f), 0, 255),
                          std::clamp(int(b * 255.f + 0.5f), 0, 255));
        }
    }
    return out;
}

// Mixes top into base by alpha. top and alpha must cover at least the size of base, and both
// images need 32-bit pixels. Pixels with alpha 0 are left untouched; mixed ones come out opaque.
void blend(QImage& base, const QImage& top, const Field& alpha)
{
    for (int y = 0; y < base.height(); ++y) {
        QRgb* b = reinterpret_cast<QRgb*>(base.scanLine(y));
        const QRgb* t = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            const float a = std::clamp(alpha.at(x, y), 0.f, 1.f);
            if (a <= 0)
                continue;
            b[x] = qRgb(int(mix(qRed(b[x]), qRed(t[x]), a) + 0.5f), int(mix(qGreen(b[x]), qGreen(t[x]), a) + 0.5f),
                        int(mix(qBlue(b[x]), qBlue(t[x]), a) + 0.5f));
        }
    }
}

// Draws a lit ball with a horizontal groove through its middle. Keep blends the rim into the
// pixels already there, Alpha stores coverage as transparency, and Black blends the rim into edge
// on a black ground. edge has no effect in the first two.
void drawBall(QImage& image, float cx, float cy, float r, QColor base, QColor edge, BallGround ground)
{
    const bool keepOutside = ground == BallGround::Keep;
    const Vec3 L = lightDirection();
    // Half the groove's height, at least 1.1 pixels so that it survives on small balls; r = 14
    // gives 1.19.
    const float groove = std::max(1.1f, r * 0.085f);
    // Pixels outside this box are not touched in any mode, so the caller must have filled the rest
    // of the ground.
    const int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(image.width() - 1, int(cx + r + 2));
    const int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(image.height() - 1, int(cy + r + 2));
    constexpr int S = 4;  // supersamples per axis
    for (int y = y0; y <= y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            float sr = 0, sg = 0, sb = 0;
            int inside = 0;
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx) {
                    const float px = x + (sx + 0.5f) / S, py = y + (sy + 0.5f) / S;
                    const float dx = (px - cx) / r, dy = (py - cy) / r;
                    const float d2 = dx * dx + dy * dy;
                    // Samples off the ball are skipped before the square root, whose argument
                    // would be negative.
                    if (d2 > 1.f)
                        continue;
                    ++inside;
                    const float dz = std::sqrt(1.f - d2);
                    // Normal in image coordinates (y down).
                    float nx = dx, ny = dy, nz = dz;
                    const float gy = (py - cy) / groove;
                    float grooveShade = 1.f;
                    if (std::abs(gy) < 1.f) {
                        // Upper wall faces down (away from the light), lower wall up.
                        grooveShade = gy < 0 ? 0.28f + 0.15f * (1 + gy) : 0.55f + 0.5f * gy;
                        // Tilts the normal to match the wall, so the highlight breaks at the
                        // groove as well.
                        ny += gy < 0 ? 0.5f : -0.6f;
                        const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
                        nx /= n;
                        ny /= n;
                        nz /= n;
                    }
                    const float diffuse = std::max(0.f, nx * L.x + ny * L.y + nz * L.z);
                    const Vec3 Hh{L.x, L.y, L.z + 1.f};
                    const float hn = std::sqrt(Hh.x * Hh.x + Hh.y * Hh.y + Hh.z * Hh.z);
                    const float nh = std::max(0.f, (nx * Hh.x + ny * Hh.y + nz * Hh.z) / hn);
                    const float specular = 0.9f * std::pow(nh, 60.f) + 0.18f * std::pow(nh, 8.f);
                    // Light bounced up from the board brightens the lower rim a little.
                    const float bounce = 0.12f * std::max(0.f, dy) * (1.f - dz);
                    const float k = (0.2f + 0.95f * diffuse + bounce) * grooveShade;
                    sr += base.redF() * k + specular;
                    sg += base.greenF() * k + specular * 0.97f;
                    sb += base.blueF() * k + specular * 0.92f;
                }
            // Share of the 16 samples that hit the ball: 8 hits give 0.5.
            const float cover = float(inside) / (S * S);
            if (inside == 0) {
                if (ground == BallGround::Black)
                    row[x] = qRgb(0, 0, 0);
                else if (ground == BallGround::Alpha)
                    row[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Averaged over the hits alone; coverage is applied separately below, so dividing by
            // 16 here would darken the rim twice.
            sr /= inside;
            sg /= inside;
            sb /= inside;
            if (ground == BallGround::Alpha) {
                // Straight (not premultiplied) alpha: the colour is the ball's
                // own, whatever it is later drawn over. The transparent ground
                // is black too and keying ignores alpha, so no pixel of the
                // ball may be black.
                int r8 = std::clamp(int(std::min(1.f, sr) * 255.f + 0.5f), 0, 255);
                int g8 = std::clamp(int(std::min(1.f, sg) * 255.f + 0.5f), 0, 255);
                int b8 = std::clamp(int(std::min(1.f, sb) * 255.f + 0.5f), 0, 255);
                // Lifts near-black to a dark grey, for instance (3, 5, 2) to (8, 8, 8).
                if (std::max({r8, g8, b8}) < 8)
                    r8 = g8 = b8 = 8;
                row[x] = qRgba(r8, g8, b8, std::clamp(int(cover * 255.f + 0.5f), 0, 255));
                continue;
            }
            const QColor under = keepOutside ? QColor(row[x]) : edge;
            // On the stone's own ground the faintest rim pixels stay transparent.
            if (!keepOutside && cover < 0.2f) {
                // 3 hits of 16 (0.19) are dropped, 4 (0.25) are drawn.
                row[x] = qRgb(0, 0, 0);
                continue;
            }
            int r8 = std::clamp(int(mix(under.redF(), std::min(1.f, sr), cover) * 255.f + 0.5f), 0, 255);
            int g8 = std::clamp(int(mix(under.greenF(), std::min(1.f, sg), cover) * 255.f + 0.5f), 0, 255);
            int b8 = std::clamp(int(mix(under.blueF(), std::min(1.f, sb), cover) * 255.f + 0.5f), 0, 255);
            if (!keepOutside && std::max({r8, g8, b8}) < 8)
                r8 = g8 = b8 = 8;  // black is the transparent colour
            row[x] = qRgb(r8, g8, b8);
        }
    }
}

}  // namespace tiraluk::pictures
