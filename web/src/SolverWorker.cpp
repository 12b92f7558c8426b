// The solver of a practice game in the browser: a module of its own, run in
// a web worker, so that the board's module stays small and the board never
// waits for a solve. The worker owns one Solver; the page writes a query
// (SolverQuery.h) into this module's memory and asks for its answer, which
// solves the query's puzzle first unless that is done already. A solve is
// not cancelled from here: the page ends the whole worker when the puzzle
// changes under a running solve, which also gives its memory back. Built
// without exceptions (web/solver/): a solve that runs out of memory ends
// the worker, and the page takes that as a puzzle without a chance.
//
// The same module reviews a finished puzzle ("Rückblick"), in a worker of
// its own: the page writes the kept record's bytes, the worker solves the
// record's deal, says so, and then reviews every move; the review goes back
// as bytes (EncodeReview) that the board's module reads against the
// same record. Its texts are the board's, in the player's language; none
// is made here.
#include "board/PuzzleReview.h"
#include "keep/ReviewRecord.h"
#include "web/src/SolverQuery.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace tiraluk;
using namespace tiraluk::webapi;

namespace {

Solver& solver()
{
    static Solver instance;
    return instance;
}

std::array<std::int32_t, SolverQueryWords> query{};
std::array<double, AnswerFields> answer{};

std::string reviewIn;  // the record's bytes, as the page wrote them
std::optional<PuzzleRecord> reviewed;
std::vector<std::uint8_t> reviewOut;  // the review's bytes

}  // namespace

extern "C" {

// Where the page writes a query: SolverQueryWords words.
std::int32_t* ts_query()
{
    return query.data();
}

// Solves the query's position (at once when its puzzle is solved) and
// answers it: the fields of SolverAnswerField. A position the rules cannot
// reach is answered as not known.
const double* ts_answer()
{
    const SolverQuery q = ReadSolverQuery(query.data());
    answer.fill(0);
    if (solver().solve(q.position) != Solver::Outcome::Solved)
        return answer.data();
    const auto chance = solver().chance(q.position);
    const auto hint = solver().hint(q.position, q.held, q.heldFromPool);
    if (!chance || !hint)
        return answer.data();
    answer[AnswerKnown] = 1;
    answer[AnswerLower] = chance->lower;
    answer[AnswerUpper] = chance->upper;
    answer[AnswerKind] = static_cast<double>(hint->kind);
    answer[AnswerTag] = hint->tag;
    return answer.data();
}

// Forgets everything solved: the benchmark solves a deal again in a worker
// whose code the browser has already optimised.
void ts_clear()
{
    solver().clear();
}

// Where the page writes a record's bytes (keep/ReviewRecord.h): `size` of them.
char* ts_review_record(int size)
{
    reviewIn.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return reviewIn.data();
}

// Reads the record and solves its deal: 1 solved, 0 a record the rules
// cannot play.
int ts_review_solve()
{
    reviewed.reset();
    const keep::ReviewRecordRead read = keep::DecodeReviewRecord(reviewIn);
    if (read.fault != keep::ReadFault::None)
        return 0;
    const std::vector<GameState> positions = ReplayRecord(read.record);
    if (positions.empty() || solver().solve(Position::fromState(positions.front())) != Solver::Outcome::Solved)
        return 0;
    reviewed = read.record;
    return 1;
}

// Every move of the solved record's puzzle reviewed: the size of its bytes
// (ts_review_bytes gives them), 0 when there is none.
int ts_review()
{
    reviewOut.clear();
    if (!reviewed)
        return 0;
    if (const auto review = ReviewPuzzle(*reviewed, solver()))
        reviewOut = EncodeReview(*review);
    return static_cast<int>(reviewOut.size());
}
const std::uint8_t* ts_review_bytes()
{
    return reviewOut.data();
}

// The positions the tables hold, for the benchmark.
double ts_positions()
{
    return static_cast<double>(solver().stats().positions);
}

}  // extern "C"
