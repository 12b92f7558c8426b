// What the program shell gives the board window: the info window at its
// first activation, the highscore window, help and the info window from the
// menu, the statistics window, the kept game after the info window, and the
// help viewer's end when the window closes.
#pragma once

namespace tiraluk {

class BoardWindow;
class Keeper;

// With a keeper, the kept game follows the info window, every command is
// kept, and the statistics window shows what it counts; without one (tests
// of the windows alone) nothing is kept and the statistics are the file's.
void ConnectShell(BoardWindow& window, Keeper* keeper = nullptr);

}  // namespace tiraluk
