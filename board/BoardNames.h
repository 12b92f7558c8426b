// What a screen reader is told about the board, in the player's language
// (text/Texts.h), for every front end: one entry per keyboard place (in Tab order), then the solved-colour
// counter and the two panels, then the board's own lines (board/BoardLines.h):
// the state in force, the invitation's text and its controls, and the review's. A name carries the entry's value
// ("Kreis 1, Platz 2: leer", "Punkte: 100"), so a reader that speaks only names still tells the whole place. Plain C++;
// the texts are UTF-8.
#pragma once

#include "board/BoardLines.h"
#include "board/KeyboardPlaces.h"
#include "board/ReviewSession.h"
#include "engine/Game.h"

#include <string>

namespace tiraluk {

inline constexpr int CounterEntry = KeyPlaceCount;
inline constexpr int PointsEntry = KeyPlaceCount + 1;
inline constexpr int LivesEntry = KeyPlaceCount + 2;
inline constexpr int StateEntry = KeyPlaceCount + 3;
inline constexpr int InvitationEntry = KeyPlaceCount + 4;
inline constexpr int FirstOfferEntry = KeyPlaceCount + 5;
// The board's control that opens the review after a puzzle; while the
// review is open, its step, its sentence and its buttons.
inline constexpr int ReviewControlEntry = FirstOfferEntry + MostOffers;
inline constexpr int ReviewStepEntry = ReviewControlEntry + 1;
inline constexpr int ReviewSentenceEntry = ReviewControlEntry + 2;
inline constexpr int FirstReviewButtonEntry = ReviewControlEntry + 3;
inline constexpr int BoardEntryCount = FirstReviewButtonEntry + ReviewCommandCount;

// What the three panels show, as drawn.
struct PanelTexts {
    std::string counter;
    std::string points;
    std::string lives;
};

// "Blau" .. "Cremeweiß"; empty outside 1..7.
std::string ColourName(SymbolId colour);

// The stone on a place: "leer", its colour, or its colour with
// ", aufgenommen" while it is held. The flush button has no value.
std::string PlaceValue(const GameState& state, KeyPlace place);

// The value of any entry: a place's stone or a panel's text.
std::string EntryValue(const GameState& state, const PanelTexts& panels, int entry);

// "<what it is>: <value>"; the flush button is only "Rückholknopf". Empty
// outside 0 .. BoardEntryCount - 1.
std::string EntryName(const GameState& state, const PanelTexts& panels, int entry);

}  // namespace tiraluk
