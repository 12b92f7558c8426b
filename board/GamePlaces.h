// The keyboard places' view of the game: where the tracks' tops are and
// which pool slots are empty. Plain C++, for the window and the web page.
#pragma once

#include "board/KeyboardPlaces.h"
#include "engine/Game.h"

namespace tiraluk {

PlaceView PlaceViewOf(const GameState& state);

}  // namespace tiraluk
