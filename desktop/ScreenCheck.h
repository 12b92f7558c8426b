// The screen check at start-up: the board and its windows need a screen of
// at least 800 x 600 pixels. Plain C++, tested on its own.
#pragma once

namespace tiraluk {

bool ScreenLargeEnough(int width, int height);
extern const char* const ScreenTooSmallText;  // UTF-8

}  // namespace tiraluk
