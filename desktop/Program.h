// The program between the creation of its application object and the end
// of its message loop.
#pragma once

namespace tiraluk {

// Sets the program icon, creates the board window as main window, runs its
// creation handler, shows it and runs the message loop until the window is
// closed. Returns the exit code (0 also when the screen is too small: the
// player has been told, nothing failed).
int RunProgram();

}  // namespace tiraluk
