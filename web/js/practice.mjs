// The practice game: its solver in a web worker (solver-worker.mjs), the
// chance in the title, and "Tipp". After every command the page hands the
// worker the position; the worker's answer is the position's chance and the
// hint from there, so the title shows the chance a few milliseconds after a
// move, and "Tipp" finds its hint waiting. The first position of a puzzle
// solves the puzzle (seconds on Leicht, with the title saying the chance is
// being worked out); a position of another puzzle while that runs ends the
// worker and starts a fresh one, which is the only way to stop a solve.
// Nothing of the solver loads before the first practice game. When to
// solve, whether "Tipp" waits and the title's chance are the game's
// (PracticeFollower); the page carries positions and answers.
import { now, queued, state } from './game.mjs';
import { Answer, Practice, SolverOrder, solverQueryWords } from './tables.mjs';
import { showTitle } from './title.mjs';

let worker = null;
let solving = false; // the worker's running solve has not answered yet
let firstOfSolve = 0; // the first query of that solve: its answer ends it
let lastId = 0;
let asked = null; // the latest query: {id, words}
let answered = null; // the latest answer of the followed puzzle: {id, answer}

export const practiceRunning = () => !!now('tl_practice', Practice.Running);

function wordsNow() {
  const at = now('tl_practice_query');
  return new Int32Array(state.instance.HEAPU8.buffer, at, solverQueryWords).slice();
}

function endWorker() {
  worker?.terminate();
  worker = null;
  solving = false;
}

function startWorker() {
  worker = new Worker('solver.js', { type: 'module' });
  worker.onmessage = ({ data }) => received(data);
  // A worker that cannot run (its files missing offline, out of memory)
  // leaves the puzzle without a chance; the game itself goes on.
  worker.onerror = (event) => {
    event.preventDefault();
    failed(event.message);
  };
}

function failed(message) {
  console.warn('solver:', message);
  endWorker();
  now('tl_practice_solve_ended', 1);
  answered = asked && { id: asked.id, answer: null };
  showTitle();
}

function received(data) {
  if (data.failed) {
    failed(data.failed);
    return;
  }
  if (solving && data.id >= firstOfSolve) {
    solving = false;
    now('tl_practice_solve_ended', 0);
  }
  if (!asked || data.id !== asked.id) return;
  answered = { id: data.id, answer: data.answer };
  showTitle();
  if (now('tl_practice_answer_came')) showHint();
}

// After every command: the worker learns where the game stands. Nothing
// before the board is shown (the page's start-up is not to pay for it); a
// kept practice game is followed once it is back.
export function followPractice() {
  if (!state.boardShown) return;
  const order = now('tl_follow_practice');
  if (order === SolverOrder.Drop) endWorker();
  if (order === SolverOrder.Drop || order === SolverOrder.None) {
    const had = asked || answered;
    asked = null;
    answered = null;
    if (had || order === SolverOrder.Drop || practiceRunning()) showTitle();
    return;
  }
  const words = wordsNow();
  const key = words.join(',');
  if (order === SolverOrder.Ask && asked && asked.words === key) return;
  if (order === SolverOrder.Solve) {
    // Only ending the worker stops a solve; a worker done solving takes the next.
    if (solving) endWorker();
    answered = null;
  }
  if (!worker) startWorker();
  asked = { id: ++lastId, words: key };
  if (order === SolverOrder.Solve) {
    firstOfSolve = asked.id;
    solving = true;
  }
  worker.postMessage({ id: asked.id, words });
  showTitle();
}

// What the title shows after the game: the chance once known, that it is
// being worked out while the puzzle is solved, nothing outside practice.
// Between a move and its answer the chance of the move before stays, for
// the few milliseconds that takes; never one of another puzzle.
export function practiceTitle() {
  const a = answered && answered.answer;
  const known = a && a[Answer.Known] ? [1, a[Answer.Lower], a[Answer.Upper]] : [0, 0, 0];
  return state.instance.UTF8ToString(now('tl_practice_title', ...known));
}

// "Tipp": the keyboard ring on the next click of the best move; while the
// answer for this position is not in yet, once it is.
export function showHint() {
  const here = !!(asked && answered && answered.id === asked.id);
  if (!now('tl_practice_hint', here ? 1 : 0)) return;
  const a = answered.answer;
  if (a && a[Answer.Known]) queued('tl_show_hint', a[Answer.Kind], a[Answer.Tag], a[Answer.Lower], a[Answer.Upper]);
}
