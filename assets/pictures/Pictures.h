#pragma once

#include <QImage>

namespace tiraluk::pictures {

// A picture in the two sizes the game ships: `once` at its final size, RGB32,
// still to be quantised into the palette bitmap; `twice` the same design at
// twice the width and height for screens of device pixel ratio 2, drawn with
// its own detail (never an upscale of `once`). `twice` is RGB32 for opaque
// pictures and ARGB32 for the stones, whose ground is fully transparent.
struct TwoSizes {
    QImage once;
    QImage twice;
};

TwoSizes drawBoard();
TwoSizes drawStone(int colour);  // colour 1..7
TwoSizes drawFlushButton(bool pressed);
TwoSizes drawHighscoreBackground();
TwoSizes drawInfo();
// A square icon of `size` pixels, ARGB32; with opaqueCorners the outside is
// a grey key colour instead of transparent.
QImage drawIcon(int size, bool opaqueCorners);

// Halves an image by averaging 2x2 blocks (the pictures are drawn at twice
// their size and reduced, which antialiases every material edge).
QImage halve(const QImage& image);

}  // namespace tiraluk::pictures
