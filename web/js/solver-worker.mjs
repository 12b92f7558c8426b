// The practice game's solver, in a web worker of its own: the page posts a
// query (the position's words from the board's module, tl_practice_query)
// with its number, and gets the answer back under that number. The first
// query of a puzzle solves it, which takes seconds on Leicht; while it runs
// further queries wait in the worker's queue, and every later one of the
// same puzzle is answered at once. The page ends the worker to cancel.
//
// A review ("Rückblick") runs in a worker of its own: the page posts the
// kept record's bytes ({id, record}); the worker answers {id, solved} once
// the record's deal is solved and {id, review} with the review's bytes
// after every move is reviewed (null when the record cannot be reviewed).
// Both carry the moment they were sent (solvedAt, on the clock both sides
// share: the time origin plus now), for the benchmark.
import createSolver from './solver-loader.mjs';
import { answerFields } from './tables.mjs';

const solver = createSolver();
// The module may fail to load (its fetch refused, the file missing offline)
// before the page's first query reaches onmessage to await it. A handler
// from the start keeps that from being reported as an uncaught error of the
// worker; the query that awaits it still sees the failure and says so.
solver.catch(() => {});

// A solve that runs out of memory aborts the module: the worker says so
// and is of no further use.
const clock = () => performance.timeOrigin + performance.now();

function review(s, data) {
  const bytes = data.record;
  s.HEAPU8.set(bytes, s._ts_review_record(bytes.length));
  const solved = s._ts_review_solve() === 1;
  const solvedAt = clock();
  self.postMessage({ id: data.id, solved, solvedAt });
  const size = solved ? s._ts_review() : 0;
  const at = s._ts_review_bytes();
  self.postMessage({ id: data.id, review: size ? s.HEAPU8.slice(at, at + size) : null, solvedAt, reviewMs: clock() - solvedAt });
}

self.onmessage = async ({ data }) => {
  if (data.record) {
    try {
      review(await solver, data);
    } catch (error) {
      self.postMessage({ id: data.id, failed: String(error) });
      self.onmessage = null;
    }
    return;
  }
  let s = null;
  let at = 0;
  const started = performance.now();
  try {
    s = await solver;
    if (data.clear) s._ts_clear(); // for the benchmark
    s.HEAP32.set(data.words, s._ts_query() / 4);
    at = s._ts_answer() / 8;
  } catch (error) {
    self.postMessage({ id: data.id, failed: String(error) });
    self.onmessage = null;
    return;
  }
  const answer = Array.from(s.HEAPF64.subarray(at, at + answerFields));
  self.postMessage({
    id: data.id,
    answer,
    // For the benchmark: the worker's own time and memory.
    ms: performance.now() - started,
    memory: s.HEAP32.buffer.byteLength,
    positions: s._ts_positions(),
  });
};
