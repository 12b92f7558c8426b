// The board window's size between runs, kept in the player's settings
// (QSettings, organisation and application "tiraluk"): "window/size", the
// window's size when neither maximised nor full screen, and
// "window/maximized".
#pragma once

class QWidget;

namespace tiraluk {

// Call before `window` is first shown: gives it the size and maximised state
// of the last run, and keeps them again whenever the window is closed. A
// kept size larger than the primary screen's free area is cut to that area,
// one below the window's smallest grows to it. A value that cannot be read
// is passed over without a word: the window keeps the size it has.
void KeepWindowSize(QWidget& window);

}  // namespace tiraluk
