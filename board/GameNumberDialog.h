// "Spiel wählen": the dialog that asks for a game's number, and the check of
// what the player typed. Both front ends show these texts and this verdict.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiraluk {

struct GameNumberDialog {
    std::string caption;
    std::string prompt;
    int length = 20;  // characters the field takes: "999999" with room for spaces around
};

// In the player's language.
GameNumberDialog AskGameNumber();

struct GameNumberCheck {
    std::optional<std::uint64_t> number;  // the game to start
    std::string refusal;                  // what the player is told when there is none
};

// What the player typed, checked: digits with spaces around, 1 .. 999999.
GameNumberCheck CheckGameNumber(std::string_view typed);

}  // namespace tiraluk
