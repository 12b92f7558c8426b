// The program's icon and the desktop entry its windows belong to.
#pragma once

#include <QIcon>

namespace tiraluk {

// The 32-pixel icon keyed on its bottom-left pixel like every picture of the
// game, plus larger renderings of the same drawing for big icon sizes.
QIcon ProgramIcon();

// Makes ProgramIcon() the icon of every window the program opens: the board,
// every box (also those raised before the board exists), the dialogs and the
// help viewer. Call it right after the application object is created.
// Also names the desktop entry: a Wayland compositor shows the icon of that
// entry, as the protocol has no way to hand a window icon over.
void SetProgramIcon();

}  // namespace tiraluk
