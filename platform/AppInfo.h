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

// Minimum width of a push button in the game's boxes, in device-independent
// pixels; a longer text makes the button wider.
constexpr int MinButtonWidth = 75;

// Whether the window system lets a program place its own top-level windows.
// Wayland does not: there the compositor places every window and ignores
// the positions a program asks for.
bool ProgramPlacesWindows();

// Moves a top-level window so that its frame is centred on the primary
// screen (nothing where the program cannot place windows).
void CenterOnPrimaryScreen(QWidget* window);

// Centres a top-level window now (call it with its final size) and again
// once it is shown and each time the window system reports a different
// frame: a window manager adds its frame only after the window is mapped,
// so the first centring used the bare client size. It stops once the frame
// is known, so a window the player has moved stays where it is. Where the
// program cannot place windows it does nothing and the compositor decides.
void KeepCentred(QWidget* window);

}  // namespace tiraluk
