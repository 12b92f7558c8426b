// Start-up of the program: what the board window is given by its creator,
// and what happens before it is first shown.
#pragma once

#include "engine/Game.h"

namespace tiraluk {

// Seeds the game numbers from the clock: every run plays other games.
void SeedFromClock(StreamRandom& random);

// The checks and first values before the board window shows. Returns false
// when the screen is too small: the error box has then been shown and the
// program must end without showing the board window.
bool PrepareStart(Game& game, StreamRandom& random, int screenWidth, int screenHeight);

}  // namespace tiraluk
