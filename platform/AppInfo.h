#pragma once

#include <QSize>
#include <QString>

namespace tiraluk {

// The program file's name without extension, first letter upper case, the
// rest lower case ("tiraluk" -> "Tiraluk").
QString ApplicationTitle();
QString ApplicationTitleFromPath(const QString& programPath);

// Width and height of the primary screen in pixels.
QSize PrimaryScreenSize();

}  // namespace tiraluk
