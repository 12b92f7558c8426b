// Start-up and exit of the program: the pieces the board window is given by
// its creator, and the board window's creation handler.
#pragma once

#include <cstdint>
#include <random>

#include "engine/Game.h"
#include "util/MyUtils.h"

namespace tiraluk {

class TForm1;

// The game's pseudo-random source, seeded from the clock at start-up.
class ClockRandom final : public Random {
public:
    void SeedFromClock();
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    int Next(int n) override;

private:
    std::mt19937_64 engine_{0};
};

// The name box and the question, over the platform's modal boxes.
class BoxHighscorePrompts final : public HighscorePrompts {
public:
    std::string AskName() override;
    bool Confirm(const std::string& textUtf8) override;
};

// Offers a final score to the table in Highscore.hsf (working directory).
class FileHighscoreEntry final : public HighscoreEntry {
public:
    explicit FileHighscoreEntry(HighscorePrompts& prompts) : prompts_(prompts) {}
    void EnterHighscore(std::int32_t points) override;

private:
    HighscorePrompts& prompts_;
};

// The board window's creation handler. Returns false when the screen is too
// small: the error box has then been shown and the program must end without
// showing the board window.
bool FormCreate(Game& game, ClockRandom& random, int screenWidth, int screenHeight);

}  // namespace tiraluk
