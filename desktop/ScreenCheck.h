// The screen check at start-up: the board and its windows need a screen of
// at least 800 x 600 pixels. Plain C++, tested on its own.
#pragma once

namespace tiraluk {

bool ScreenLargeEnough(int width, int height);
// German, UTF-8; shown through the catalogue (context "StartUp").
extern const char* const ScreenTooSmallText;

}  // namespace tiraluk
