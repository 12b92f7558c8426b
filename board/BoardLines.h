// The two lines the board itself speaks, as plain data both front ends draw
// and a screen reader reads: the invitation while no game runs (what comes
// next, and the controls that do it) and the state in force (the level, how
// many full pools lose the round, how many are full now).
//
// Both lie where no place, panel or counter lies, in two views of the board:
// upright (the window's client pixels) and turned a quarter clockwise (the
// page on an upright phone, 525 wide and 700 high, whose points and lives
// stand in the strip below the frame). Only the controls take input; the
// rest of each line lets a press through to the board beneath.
#pragma once

#include "board/ElementTable.h"
#include "board/MenuTable.h"
#include "engine/Game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiraluk {

// Where the line's box lies: upright (the window's pixels) or turned.
struct LineRects {
    Rect upright;
    Rect turned;
    bool operator==(const LineRects&) const = default;
};

// One control of the invitation: it does what its menu command does.
struct Offer {
    MenuCommand command = MenuCommand::None;
    std::string caption;  // in the player's language
    LineRects rects;
    bool operator==(const Offer&) const = default;
};

// How a game ended, as far as the invitation tells of it.
struct EndedGame {
    GameKind kind = GameKind::Plain;
    std::int32_t points = 0;
    int row = 0;  // the table's row (1..5) the score took; 0: none
    bool operator==(const EndedGame&) const = default;
};

// The invitation shows at most this many controls.
inline constexpr int MostOffers = 3;

struct Invitation {
    bool shown = false;
    std::string text;  // in the player's language
    std::vector<Offer> offers;
    int markedRow = 0;  // the table's row this game took, to be marked; 0: none
    LineRects rects;    // the whole box, text and controls
    bool operator==(const Invitation&) const = default;
};

// The box of the invitation with that many controls, and the room its text
// may take in it (the controls stand below it upright, to its right turned).
LineRects InvitationBox(int offers = MostOffers);
LineRects InvitationTextRoom(int offers);

// What the board says while no game runs and no box is open; not shown
// otherwise. `ended` is the game that ended last in this run, if one did.
// The offers are listed in the order they are drawn; the first one starts
// the next game, and Return starts it as well. `introduction`: the guided
// puzzle is offered second (OffersIntroduction). `review`: after a game's
// end, its last puzzle's review is offered last.
Invitation InvitationFor(const GameState& state, bool boxOpen, const std::optional<EndedGame>& ended,
                         bool introduction = false, bool review = false);

// Whether the invitation offers the guided puzzle: to a newcomer, while the
// statistics show no game ended (as kept, once they are read, and none other
// than practice in this run since) and the puzzle was never played to its
// end or left.
struct IntroductionFacts {
    bool statisticsRead = false;    // nothing is offered before they are
    bool keptGameEnded = false;     // the kept statistics show a game ended
    bool endedThisRun = false;      // a game other than practice ended in this run
    bool introductionSeen = false;  // the mark kept with the settings
};
bool OffersIntroduction(const IntroductionFacts& facts);

// The control under the point, in the view given; -1 for none.
int OfferAt(const Invitation& invitation, Point at, bool turned);

struct StateLine {
    std::string level;  // the level's name: "Leicht", "Mittel", "Schwer"
    std::string loses;  // how many full pools lose the round
    std::string full;   // how many pools are full now
    int fullPools = 0;
    int losingPools = 0;
    LineRects rects;
    // The three texts as one sentence, for a screen reader.
    std::string spoken() const;
    bool operator==(const StateLine&) const = default;
};

StateLine StateLineFor(const GameState& state);

}  // namespace tiraluk
