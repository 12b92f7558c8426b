// The review as the board shows it: the last finished puzzle stepped
// through from its deal, the position of each step, the strip of chances,
// the sentence, what a screen reader reads, and where each piece and
// control lies. Opened from the record alone, so the positions and the
// moves can be stepped through at once; the chances come later, from a
// solve on another thread or worker (ReviewPuzzle), handed in whole.
//
// Step 0 is the deal; step k the position after move k. The strip holds one
// mark per step: the chance of clearing the puzzle under the best play at
// that position (the deal's, then after each move).
#pragma once

#include "board/BoardLines.h"
#include "board/PuzzleReview.h"
#include "engine/PuzzleRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tiraluk {

// What the review's keys and buttons do.
enum class ReviewCommand { First, Back, Forward, Last, Close };
inline constexpr int ReviewCommandCount = 5;

// One mark of the strip.
struct StripMark {
    bool known = false;         // solved; until then the chance is 0
    double chance = 0;          // at this step's position
    double chosen = 0;          // a flush: over all its draws, before its luck
    int luck = 0;               // the flush's draw: +1 raised the chance, -1 lowered it
    bool current = false;       // the step shown
    bool turningPoint = false;  // the move of the greatest cost ended here
    bool narrowest = false;     // a cleared puzzle's lowest chance
    bool operator==(const StripMark&) const = default;
};

// Where the review lies, in board pixels: upright (the window) and turned
// (the page's upright phone, 525 wide and 700 high).
struct ReviewLayout {
    LineRects panel;     // the whole panel, drawn under the rest
    LineRects heading;   // "Rückblick"
    LineRects stepLine;  // which step, and its chance
    LineRects strip;
    LineRects sentence;
    std::array<LineRects, ReviewCommandCount> buttons;  // in ReviewCommand's order
};
const ReviewLayout& ReviewLayoutOf();

// The board's control that opens the review after a puzzle ends while the
// game goes on: below the state line, on open wood.
LineRects ReviewControlRects();

// The command of a review control under a board point in the view given.
std::optional<ReviewCommand> ReviewCommandAt(Point at, bool turned);

// The caption of a review control, and its name for a screen reader.
std::string ReviewButtonCaption(ReviewCommand command);
std::string ReviewButtonName(ReviewCommand command);
// "Rückblick", as the menu item says it without its access letter.
std::string ReviewTitle();

class ReviewSession {
public:
    // Empty when the record does not replay.
    static std::optional<ReviewSession> Open(const PuzzleRecord& record);

    const PuzzleRecord& record() const { return record_; }
    std::size_t step() const { return step_; }
    std::size_t lastStep() const { return positions_.size() - 1; }
    // The position the board shows now.
    const GameState& position() const { return positions_[step_]; }
    const std::vector<GameState>& positions() const { return positions_; }
    // Whether the command would move to another step.
    bool canGo(ReviewCommand command) const;
    // Moves the step; false when it stays (at either end, or Close).
    bool go(ReviewCommand command);

    // The solve's result: taken when it is this record's review (as many
    // moves, the same steps). Returns whether it was taken.
    bool accept(PuzzleReview review);
    bool analysed() const { return review_.has_value(); }
    const std::optional<PuzzleReview>& review() const { return review_; }

    std::vector<StripMark> strip() const;
    // The step whose mark is the turning point, if one is known.
    std::optional<std::size_t> turningStep() const;
    // The step at which the move the solver would have made is shown: the
    // position in which the turning point's move was chosen.
    std::optional<std::size_t> betterStep() const;
    // That move, while its step is shown; and the pool slot it goes to
    // (the first free slot of its pool, where the stone would lie).
    std::optional<BetterMove> betterShown() const;
    // The pool slot or track place the shown step's move took its stone
    // from and put it to (a drop), for the board to mark; 0 for none.
    int shownMoveFrom() const;
    int shownMoveTo() const;

    // "Zug 7 von 23" or "Anfang"; and "Chance 73 %" or that it is solved.
    std::string stepText() const;
    std::string chanceText() const;
    // The shown step's flush luck, apart from its cost; empty for none.
    std::string luckText() const;
    // The review's sentence; while solving, that it is being solved.
    std::string sentence() const;
    // The shown step's move as a screen reader reads it, with its chance,
    // the flush's luck and, at the turning point, the sentence.
    std::string spokenStep() const;
    // The turning point (or what the review found instead), to be read
    // once the solve is in.
    std::string spokenTurningPoint() const;

private:
    ReviewSession(PuzzleRecord record, std::vector<GameState> positions);
    std::string moveText(std::size_t move) const;

    PuzzleRecord record_;
    std::vector<GameState> positions_;  // steps + 1
    std::vector<SymbolId> colours_;     // each drop's stone
    std::optional<PuzzleReview> review_;
    std::size_t step_ = 0;
};

}  // namespace tiraluk
