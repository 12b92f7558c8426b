// Random play against the engine: every user event the board window can
// deliver, with every answer to every question, and after each event a full
// check of the game's invariants. A failing run is shrunk to a short event
// list that still fails the same way.
#pragma once

#include "fakes/Fakes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tiraluk::reliability {

enum class EventKind {
    Track,   // trackStoneClicked(tag), tag 101..115 or 201..206
    Slot,    // poolSlotClicked(tag), tag 11..33
    Flush,   // flushPressed(); delivered only while "switch" is visible
    Mouse,   // boardPressed(button); arg 0 left, 1 right, 2 middle
    New,     // newGame()
    GiveUp,  // giveUpPuzzle()
    Level,   // chooseLevel(arg), arg 3, 2 or 1
    Tick,    // blinkTick(); delivered only while the blink timer runs
};

// One user event with everything the outside world answers during it, so
// that an event list replays the same way after others are dropped from it.
struct Event {
    EventKind kind = EventKind::Tick;
    int arg = 0;
    bool yes = true;              // the answer to any Yes/No question
    bool highscoreFails = false;  // the highscore entry raises an I/O error
    std::uint32_t draws = 0;      // seed of the random source for this event

    // "trackStoneClicked(115)", "newGame[yes]{r=42}", "blinkTick", ...
    std::string text() const;
    bool operator==(const Event&) const = default;
};

// Parses the output of Event::text() joined by spaces; nullopt on any token
// it does not understand.
std::optional<std::vector<Event>> parseEvents(const std::string& text);
std::string describe(const std::vector<Event>& events);

struct Failure {
    std::size_t index = 0;  // event after which the check failed
    std::string kind;       // the invariant that broke, stable across runs
    std::string detail;
};

// What a long run saw; proves the run reached the interesting places.
struct Coverage {
    long events = 0;  // delivered (undeliverable ones are skipped)
    long picks = 0;
    long drops = 0;
    long triples = 0;
    long puzzlesSolved = 0;
    long puzzlesSolvedOnLevel[4] = {};  // index = Difficulty
    long roundsLost = 0;
    long gamesEnded = 0;
    long flushes = 0;
    long flushesAfterEnd = 0;
    long highscoreErrors = 0;
};

// Builds the board view the engine talks to; tests can hand in a faulty one
// to show that the checks notice.
using ViewFactory = std::function<std::unique_ptr<fakes::FakeBoardView>()>;

// Runs `events` on a freshly created game (start-up values, nothing dealt)
// and checks after each one. Stops at the first failure.
std::optional<Failure> play(const std::vector<Event>& events, const ViewFactory& makeView = {},
                            Coverage* coverage = nullptr);

// Plays `count` events chosen by a policy that mixes sensible moves (so games
// get far: triples, solved puzzles, lost rounds, flushes) with arbitrary
// clicks and commands. The chosen events are appended to `played`.
std::optional<Failure> playRandom(std::uint32_t seed, long count, std::vector<Event>& played,
                                  const ViewFactory& makeView = {}, Coverage* coverage = nullptr);

// Delta debugging: the shortest list found within `budget` that still fails
// with the same kind of failure as `events` does.
std::vector<Event> shrink(std::vector<Event> events, const Failure& failure, const ViewFactory& makeView,
                          std::chrono::milliseconds budget);

}  // namespace tiraluk::reliability
