// Recording stand-ins for everything the engine reaches outside itself.
// Kept small and fast: the random-play tests drive millions of events
// through them, so every recording can be switched off.
#pragma once

#include "engine/Game.h"

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace tiraluk::fakes {

// One ordered record of what all fakes were asked to do, so a test can
// check the order across sound, panels, boxes and the highscore entry.
// Entries are short lines:
//   "show b15" "hide switch" "colour b1 3" "empty p11" "copy b15 p21"
//   "text ppunkte 150" "blink on" "blink off" "switch raised" "switch pressed"
//   "check 2" "sound Ablegen" "ask Warning <text>" "ok Information <text>"
//   "highscore 150" "random 21 4" (n, result)
struct EventLog {
    bool enabled = true;
    std::vector<std::string> entries;

    void add(std::string entry)
    {
        if (enabled)
            entries.push_back(std::move(entry));
    }
    void clear() { entries.clear(); }
    // Entries that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<const char*> prefixes) const;
    // Index of the first entry equal to `entry` at or after `from`, or -1.
    int indexOf(const std::string& entry, int from = 0) const;
};

std::string boxKindName(BoxKind kind);

// Picture of a fake element: a colour 1..7, the empty picture given by
// ShowEmpty, or none at all (the start state of the stone elements).
constexpr int NoPicture = 0;
constexpr int EmptyPicture = -1;

struct FakeElement {
    bool visible = true;
    int picture = NoPicture;
    std::string text;
    bool operator==(const FakeElement&) const = default;
};

class FakeBoardView : public BoardView {
public:
    // Builds the board's elements from the element table, as the window
    // starts them: tracks and
    // slots visible without a picture, z1..z7 hidden with their colours,
    // ileer and switch hidden, panels and counter reading "0".
    explicit FakeBoardView(EventLog* log = nullptr);

    void SetVisible(const std::string& name, bool visible) override;
    bool IsVisible(const std::string& name) const override;
    void ShowColour(const std::string& name, SymbolId colour) override;
    void ShowEmpty(const std::string& name) override;
    void CopyPicture(const std::string& fromName, const std::string& toName) override;
    void SetText(const std::string& name, const std::string& text) override;
    void SetBlink(bool enabled) override;
    void SetSwitchPicture(bool raised) override;
    void CheckLevelItem(int tag) override;

    bool has(const std::string& name) const { return elements.count(name) != 0; }
    // Throws std::out_of_range for a name the board does not have.
    const FakeElement& at(const std::string& name) const { return elements.at(name); }
    FakeElement& at(const std::string& name) { return elements.at(name); }
    int picture(const std::string& name) const { return at(name).picture; }
    const std::string& text(const std::string& name) const { return at(name).text; }

    std::unordered_map<std::string, FakeElement> elements;
    bool blink = false;
    bool switchRaised = true;
    int checkedLevel = LevelEasy;
    EventLog* log = nullptr;
};

struct RecordedBox {
    BoxKind kind;
    std::string text;
    bool question;  // Yes/No box rather than OK
    bool operator==(const RecordedBox&) const = default;
};

class FakeDialogs : public Dialogs {
public:
    explicit FakeDialogs(EventLog* log = nullptr) : log(log) {}

    bool AskYesNo(BoxKind kind, const std::string& text) override;
    void ShowOk(BoxKind kind, const std::string& text) override;

    std::deque<bool> answers;   // scripted answers, used first
    bool defaultAnswer = true;  // once the script is used up
    bool record = true;
    std::vector<RecordedBox> boxes;
    EventLog* log = nullptr;
};

class FakeSounds : public Sounds {
public:
    explicit FakeSounds(EventLog* log = nullptr) : log(log) {}
    void playwave(const std::string& name) override;

    bool record = true;
    std::vector<std::string> played;
    EventLog* log = nullptr;
};

class FakeHighscore : public HighscoreEntry {
public:
    explicit FakeHighscore(EventLog* log = nullptr) : log(log) {}
    // Records the call, runs `onEnter` (a test's look at the game while the
    // entry is open), then throws `toThrow` if one is set.
    void EnterHighscore(std::int32_t points) override;

    std::vector<std::int32_t> calls;
    std::function<void(std::int32_t)> onEnter;
    std::exception_ptr toThrow;
    EventLog* log = nullptr;
};

// Returns the scripted values first; after that the seeded generator if one
// was given, else throws std::logic_error (so a test whose script runs short
// fails instead of looping forever in a rejection loop). A scripted value
// outside 0..n-1 also throws.
class FixedRandom : public Random {
public:
    explicit FixedRandom(EventLog* log = nullptr) : log(log) {}
    int Next(int n) override;

    void seed(std::uint32_t value) { generator.emplace(value); }
    void script(std::initializer_list<int> values) { scripted.insert(scripted.end(), values); }

    std::deque<int> scripted;
    std::optional<std::mt19937> generator;
    bool record = true;
    std::vector<int> ns;       // n of every draw, in order
    std::vector<int> results;  // what every draw returned
    EventLog* log = nullptr;
};

// All fakes wired to one log and one Game.
struct GameRig {
    EventLog log;
    FakeBoardView view{&log};
    FakeDialogs dialogs{&log};
    FakeSounds sounds{&log};
    FakeHighscore highscore{&log};
    FixedRandom random{&log};
    Game game{view, dialogs, sounds, highscore, random};

    GameState& state() { return game.state; }
    // Turns every recording off (for long random runs).
    void quiet();
    void clearRecords();
};

// A deal written out as the tracks will hold it: long-track places 1..15,
// then short-track places 1..6 (Deal entries 1..21, at index 0..20).
using DealLayout = std::array<SymbolId, DealSize>;

// Scripts the draws with which SetPuzzle deals exactly `layout`: colour by
// colour, each colour's entries in ascending order, no rejected draw.
// Throws std::invalid_argument unless every colour occurs three times.
void scriptDeal(FixedRandom& random, const DealLayout& layout);

}  // namespace tiraluk::fakes
