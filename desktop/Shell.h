// What the program shell gives the board window: the info window at its
// first activation, the highscore window, help and the info window from the
// menu, and the help viewer's end when the window closes.
#pragma once

namespace tiraluk {

class BoardWindow;

void ConnectShell(BoardWindow& window);

}  // namespace tiraluk
