// The solver of a practice game in the browser: a module of its own, run in
// a web worker, so that the board's module stays small and the board never
// waits for a solve. The worker owns one Solver; the page writes a query
// (SolverQuery.h) into this module's memory and asks for its answer, which
// solves the query's puzzle first unless that is done already. A solve is
// not cancelled from here: the page ends the whole worker when the puzzle
// changes under a running solve, which also gives its memory back. Built
// without exceptions (web/solver/): a solve that runs out of memory ends
// the worker, and the page takes that as a puzzle without a chance.
#include "web/src/SolverQuery.h"

#include <array>
#include <cstdint>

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

// The positions the tables hold, for the benchmark.
double ts_positions()
{
    return static_cast<double>(solver().stats().positions);
}

}  // extern "C"
