// What a practice game shows of the solver (engine/Solver.h): the keyboard
// place a hint points at, and the chance as the player reads it.
#pragma once

#include "board/KeyboardPlaces.h"
#include "engine/Solver.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiraluk {

// Where the keyboard ring goes for a hint. A put-back points at the held
// stone's own place, where Space or Return then puts it back (a click
// there alone would be refused).
struct HintPlace {
    KeyPlace place = KeyPlace::LongTrack;
    bool putBack = false;
    bool operator==(const HintPlace&) const = default;
};

// Nothing for HintKind::None, for a tag that is no place, and for a
// put-back with nothing held. `held` as GameState::Held.
std::optional<HintPlace> PlaceOfHint(const Hint& hint, std::int32_t held);

// The chance in whole percent. 0 % and 100 % are kept for what the bounds
// prove: a chance that may still win shows at least 1 %, one that may
// still lose at most 99 %.
int ChancePercent(const ChanceBounds& chance);

// "Chance 73 %", or, while it is not known yet, that it is being worked out.
std::string ChanceText(const std::optional<ChanceBounds>& chance);

}  // namespace tiraluk
