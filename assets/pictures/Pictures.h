#pragma once

#include <QImage>

namespace tiraluk::pictures {

// Every function returns an RGB32 picture at its final size, to be quantised.
QImage drawBoard();
QImage drawStone(int colour);  // colour 1..7
QImage drawFlushButton(bool pressed);
QImage drawIcon(int size, bool opaqueCorners);
QImage drawHighscoreBackground();
QImage drawInfo();

// Halves an image by averaging 2x2 blocks (the pictures are drawn at twice
// their size and reduced, which antialiases every material edge).
QImage halve(const QImage& image);

}  // namespace tiraluk::pictures
