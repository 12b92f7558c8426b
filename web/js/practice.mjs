// The practice game: its solver in a web worker (solver-worker.mjs), the
// chance in the title, and "Tipp". After every command the page hands the
// worker the position; the worker's answer is the position's chance and the
// hint from there, so the title shows the chance a few milliseconds after a
// move, and "Tipp" finds its hint waiting. The first position of a puzzle
// solves the puzzle (seconds on Leicht, with the title saying the chance is
// being worked out); a position of another puzzle while that runs ends the
// worker and starts a fresh one, which is the only way to stop a solve.
// Nothing of the solver loads before the first practice game.
import { now, queued, state } from './game.mjs';
import { Answer, Practice, solverQueryWords } from './tables.mjs';
import { showTitle } from './title.mjs';

let worker = null;
let workerPuzzle = null; // the puzzle the worker has solved or is solving
let firstOfPuzzle = 0; // the first query of that puzzle: its answer ends the solve
let solving = false;
let lastId = 0;
let asked = null; // the latest query: {id, puzzle, words}
let answered = null; // the answer to it once here: {id, puzzle, answer}
let hintWaiting = false;
let failedPuzzle = null; // its worker ended with an error: not tried again

const field = (f) => now('tl_practice', f);
export const practiceRunning = () => !!field(Practice.Running);

function puzzleNow() {
  return [Practice.Game, Practice.Puzzle, Practice.Level].map(field).join(':');
}

function wordsNow() {
  const at = now('tl_practice_query');
  return new Int32Array(state.instance.HEAPU8.buffer, at, solverQueryWords).slice();
}

function endWorker() {
  worker?.terminate();
  worker = null;
  workerPuzzle = null;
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
  failedPuzzle = workerPuzzle;
  endWorker();
  answered = asked && { id: asked.id, puzzle: asked.puzzle, answer: null };
  hintWaiting = false;
  showTitle();
}

function received(data) {
  if (data.failed) {
    failed(data.failed);
    return;
  }
  if (data.id >= firstOfPuzzle) solving = false;
  if (!asked || data.id !== asked.id) return;
  answered = { id: data.id, puzzle: asked.puzzle, answer: data.answer };
  showTitle();
  if (hintWaiting) {
    hintWaiting = false;
    showHint();
  }
}

// No practice game any more: the worker and its memory go.
function stop() {
  hintWaiting = false;
  if (!worker && !asked) return;
  endWorker();
  asked = null;
  answered = null;
  showTitle();
}

// After every command: the worker learns where the game stands. Nothing
// before the board is shown (the page's start-up is not to pay for it); a
// kept practice game is followed once it is back.
export function followPractice() {
  if (!state.boardShown) return;
  if (!practiceRunning()) {
    stop();
    return;
  }
  if (!field(Practice.Playable)) {
    // Between puzzles: no chance and no hint; a solve that runs goes on.
    asked = null;
    answered = null;
    hintWaiting = false;
    showTitle();
    return;
  }
  const puzzle = puzzleNow();
  const words = wordsNow();
  const key = words.join(',');
  if (asked && asked.puzzle === puzzle && asked.words === key) return;
  if (puzzle === failedPuzzle) {
    asked = { id: ++lastId, puzzle, words: key };
    answered = { id: asked.id, puzzle, answer: null };
    showTitle();
    return;
  }
  if (worker && workerPuzzle !== puzzle && solving) endWorker();
  if (!worker) startWorker();
  asked = { id: ++lastId, puzzle, words: key };
  if (workerPuzzle !== puzzle) {
    workerPuzzle = puzzle;
    firstOfPuzzle = asked.id;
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
  if (!asked || !practiceRunning() || !field(Practice.Playable)) return '';
  if (solving && workerPuzzle === asked.puzzle) return chanceText(null);
  if (!answered || answered.puzzle !== asked.puzzle || !(answered.answer && answered.answer[Answer.Known])) return '';
  return chanceText(answered.answer);
}

function chanceText(answer) {
  const bounds = answer ? [1, answer[Answer.Lower], answer[Answer.Upper]] : [0, 0, 0];
  return state.instance.UTF8ToString(now('tl_chance_text', ...bounds));
}

// "Tipp": the keyboard ring on the next click of the best move; while the
// answer for this position is not in yet, once it is.
export function showHint() {
  if (!practiceRunning() || !asked) return;
  if (!answered || answered.id !== asked.id) {
    hintWaiting = true;
    return;
  }
  const a = answered.answer;
  if (a && a[Answer.Known]) queued('tl_show_hint', a[Answer.Kind], a[Answer.Tag], a[Answer.Lower], a[Answer.Upper]);
}
