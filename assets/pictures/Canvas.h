#pragma once

// Shared tools of the picture generator: noise, float fields, masks, the
// relief shader and the materials every picture uses, so that all pictures
// share one wood, one light and one set of metals.

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace tiraluk::pictures {

// Deterministic value noise in [0, 1]; seed selects an independent field.
float noise2(float x, float y, std::uint32_t seed);
// Fractal sum of octaves of noise2, in about [0, 1].
float fbm(float x, float y, std::uint32_t seed, int octaves = 4);

struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> v;

    Field() = default;
    Field(int w, int h, float fill = 0.f) : width(w), height(h), v(size_t(w) * h, fill) {}
    float& at(int x, int y) { return v[size_t(y) * width + x]; }
    float at(int x, int y) const { return v[size_t(y) * width + x]; }
    // Clamped to the border.
    float get(int x, int y) const;
};

// Antialiased coverage of a path, 0..1.
Field rasterise(int w, int h, const QPainterPath& path);
// Approximately Gaussian (three box passes).
Field blurred(const Field& f, int radius);
// A rounded rise from the outline inwards: 0 outside, 1 from `width` pixels inside.
Field bevel(const Field& mask, int width);

// The light comes from the upper right, somewhat above the picture.
struct Vec3 {
    float x, y, z;
};
Vec3 lightDirection();

enum class Material : std::uint8_t {
    Ground,      // dark red base board
    Wood,        // light raised pieces, grain upright
    WoodAcross,  // the same wood, grain running across
    Copper,
    Silver,
    Black,   // unlit, exactly black
    Custom,  // albedo taken from Relief::albedo, lacquered
};

struct Relief {
    Field height;                    // in pixels
    std::vector<Material> material;  // per pixel
    std::vector<QRgb> albedo;        // per pixel, read only for Material::Custom
    Field dim;                       // optional albedo factor per pixel (floors of channels)
    // Pixel offset of this picture's texture space, so that small pictures can
    // show a different stretch of the same wood.
    float textureShiftX = 0, textureShiftY = 0;
    // Texture units per relief pixel (pictures drawn at 2x use 0.5).
    float textureScale = 1.f;
    // Overall lighting: brightest at (hotX, hotY), falling off over `falloff` px.
    float hotX = 0, hotY = 0, falloff = 600;
};

// Albedo of the materials at a point (before light).
QColor groundWood(float x, float y);
QColor lightWood(float x, float y);
QColor lightWoodAcross(float x, float y);

// Shades the relief: diffuse + specular from lightDirection(), cast shadows,
// cavities. Returns an RGB32 image.
QImage shade(const Relief& relief);

// Composites `top` over `base` using coverage `alpha` (0..1 per pixel).
void blend(QImage& base, const QImage& top, const Field& alpha);

// What lies around a ball drawn by drawBall.
enum class BallGround : std::uint8_t {
    Keep,   // the image's own pixels; the rim is antialiased against them
    Black,  // exact black, the key colour of a stone bitmap; the rim is
            // antialiased against `edge`, and no pixel of the ball is black
    Alpha,  // transparent black; the rim's coverage becomes its alpha (ARGB32),
            // and as with Black no pixel of the ball is black
};

// A glossy ball cut by a horizontal groove, centred at (cx, cy) with radius r,
// drawn into an RGB32 image (ARGB32 for BallGround::Alpha).
void drawBall(QImage& image, float cx, float cy, float r, QColor base, QColor edge, BallGround ground);

float smoothstep(float e0, float e1, float x);

}  // namespace tiraluk::pictures
