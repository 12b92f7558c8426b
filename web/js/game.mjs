// The compiled game as the page reaches it. Every call goes through here, so
// that a trap (or an exception that nothing in the game caught) is seen: it
// is logged, the error box says so, and the game takes no further call --
// its state after a trap is not to be trusted.
import { qsTranslate, fill } from './texts.mjs';

export const state = {
  instance: null, // the module's instance once it runs
  broken: false,
  // The game has its first values and the board's pictures are here: from
  // now on the board is drawn and the page's calls reach the game.
  boardShown: false,
};

// What the page does when a call traps: set by the boxes' module, which
// this one cannot import without a cycle at start-up.
const hooks = { trapped: null, afterCall: null };
export function onTrap(show) { hooks.trapped = show; }
export function afterEveryCall(run) { hooks.afterCall = run; }

function trapped(name, error) {
  console.error(error);
  if (state.broken) return;
  state.broken = true;
  const what = error instanceof WebAssembly.RuntimeError ? error.message : String((error && error.name) || error);
  hooks.trapped?.(fill(qsTranslate('Page', 'Im Spiel ist ein interner Fehler aufgetreten (%1: %2).\nBitte laden Sie die Seite neu.'), name, what));
}

// Calls the exported function now and returns its result; 0 after a trap.
export function now(name, ...args) {
  if (state.broken) return 0;
  try {
    return state.instance['_' + name](...args);
  } catch (error) {
    trapped(name, error);
    return 0;
  }
}

// A text the game returns; valid until its next call that returns text.
export const text = (name, ...args) => state.instance.UTF8ToString(now(name, ...args));

// Calls into the game one at a time. A call never waits for the player,
// but one that opens a box counts as done only once every box it led to
// has been answered, so what the page does next (a window, the next
// queued call) follows the boxes as it would on the desktop.
let busy = false;
const pending = [];
export function queued(name, ...args) {
  return new Promise((resolve) => {
    pending.push({ name, args, resolve });
    pump();
  });
}
export function pump() {
  if (busy || pending.length === 0 || !state.boardShown) return;
  const job = pending.shift();
  busy = true;
  const result = now(job.name, ...job.args);
  whenNoBox().then(() => {
    busy = false;
    job.resolve(result);
    hooks.afterCall?.();
    pump();
  });
}

// Boxes open now, and who waits for them all to close.
let openBoxes = 0;
const noBoxWaiters = [];
export function whenNoBox() {
  return openBoxes === 0 ? Promise.resolve() : new Promise((resolve) => noBoxWaiters.push(resolve));
}
// Shows a box and, once the player has answered, hands the answer on; the
// answer may open the next box before this one counts as closed.
export function trackBox(shown, answer) {
  openBoxes++;
  shown.then((value) => {
    try {
      answer(value);
    } finally {
      openBoxes--;
      if (openBoxes === 0) noBoxWaiters.splice(0).forEach((resolve) => resolve());
    }
  });
}

export function withString(value, use) {
  const g = state.instance;
  const size = g.lengthBytesUTF8(value) + 1;
  const ptr = now('malloc', size);
  g.stringToUTF8(value, ptr, size);
  try {
    return use(ptr);
  } finally {
    now('free', ptr);
  }
}

// A queued call given strings: each is in the game's memory until the call
// has run (and every box it led to has closed).
export async function queuedWithStrings(name, ...values) {
  const g = state.instance;
  const pointers = values.map((value) => {
    const size = g.lengthBytesUTF8(value) + 1;
    const ptr = now('malloc', size);
    g.stringToUTF8(value, ptr, size);
    return ptr;
  });
  try {
    return await queued(name, ...pointers);
  } finally {
    pointers.forEach((ptr) => now('free', ptr));
  }
}
