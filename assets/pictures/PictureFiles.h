#pragma once

#include <QStringList>

namespace tiraluk::pictures {

// Resource paths of every embedded picture, e.g. ":/pictures/board.bmp".
QStringList pictureResources();

}  // namespace tiraluk::pictures
