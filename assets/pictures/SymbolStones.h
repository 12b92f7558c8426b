// The second set of stones: each colour's ball with a small embossed symbol,
// so that colours that look alike to a colour-blind player still differ in
// shape. Seven outlines that differ in form, not only in size: triangle,
// disc, square, crescent, cross, star, heart.
#pragma once

#include <QImage>
#include <QPainterPath>

#include "Pictures.h"

namespace tiraluk::pictures {

// The symbol of colour 1..7, centred on (0, 0), about 1 unit across.
QPainterPath stoneSymbol(int colour);

// Like drawStone: 30 x 30 RGB32 on the stones' black ground, and the 60 x 60
// twin with alpha.
TwoSizes drawSymbolStone(int colour);

}  // namespace tiraluk::pictures
