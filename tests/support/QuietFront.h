// A front end that hears the board model and does nothing: a board test
// derives its own Front from it and overrides only what it records.
#pragma once

#include "board/BoardModel.h"

#include <string>

namespace tiraluk::test {

struct QuietFront : BoardListener {
    void elementChanged(int) override {}
    void boardTouched() override {}
    void keyRingChanged() override {}
    void setBlinkRunning(bool) override {}
    void showBox(const Box&) override {}
    void playSound(const std::string&) override {}
    void levelChecked(int) override {}
};

}  // namespace tiraluk::test
