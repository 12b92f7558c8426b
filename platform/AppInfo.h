#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tiraluk {

// The program file's name without extension, first letter upper case, the
// rest lower case ("tiraluk" -> "Tiraluk"). The program sets no title of its
// own; this is the caption of the boxes that report errors.
QString ApplicationTitle();
QString ApplicationTitleFromPath(const QString& programPath);

// Width and height of the primary screen in device-independent pixels (the
// unit every window of the game is laid out in); 0 x 0 without a screen.
QSize PrimaryScreenSize();

// Moves a top-level window so that its frame is centred on the primary
// screen. Call it before showing (with the final size) and again once shown,
// when the window system knows the frame.
void CenterOnPrimaryScreen(QWidget* window);

}  // namespace tiraluk
