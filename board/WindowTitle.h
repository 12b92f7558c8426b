// The board window's title, as both front ends show it: the program's name
// and version, then the game's part (what game runs) and, in a practice
// game, its chance, each after " - ".
#pragma once

#include <string>
#include <string_view>

namespace tiraluk {

// The program's name and version: "Tiraluk V1.05".
std::string ProgramTitle();

// The title of a window showing game part `game` (BoardModel::gameTitle())
// and practice chance `chance` (ChanceText(), empty when none is shown);
// empty parts are left out. Without the program the title names the game
// alone, for a title line under a title that already names the program.
std::string WindowTitle(std::string_view game, std::string_view chance, bool withProgram = true);

}  // namespace tiraluk
