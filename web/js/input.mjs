// Keys and touch: the mouse, fingers and pens on the board, and the keys of
// the page (menus, F1 and F2, the board's keyboard places).
import { boardPoint, canvas, view } from './board.mjs';
import { now, queued } from './game.mjs';
import { Button, Drag, elements, Key, ReviewCommand } from './tables.mjs';
import { closeMenus, menuIsOpen, menuKey, menuLetters, menuShortcut, showMenu } from './menus.mjs';
import { modalKey, modalOpen } from './windows.mjs';

const LONG_PRESS_MS = 500;
// A fingertip is wider than a stone on a phone: a tap counts for the
// nearest place (by its centre) within this distance of the place's edge,
// and, nearer to it than to any other place, within half the distance to
// that other place whatever the screen.
const REACH_CSS_PX = 40;
const TAP_SLOP_PX = 10; // a finger that moves further is neither tap nor long press
// Over the review a finger drawn sideways this far, more across than
// along, steps: to the left the next move, to the right the one before.
const SWIPE_CSS_PX = 40;

const BUTTON = { 0: Button.Left, 1: Button.Middle, 2: Button.Right }; // by the DOM's button number
const down = new Set(); // mouse buttons pressed on the board

const press = (button, [x, y], second) => queued('tl_press', button, x, y, second ? 1 : 0);
const release = (button, [x, y]) => queued('tl_release', button, x, y);
const move = ([x, y]) => queued('tl_move', x, y);

// The board point a tap means: the centre of the place it means, else
// where it is.
export function reach([x, y]) {
  if (now('tl_guide_button_at', x, y)) return [x, y];
  const i = now('tl_tap_element', x, y, REACH_CSS_PX / view.cssScale);
  if (i < 0) return [x, y];
  const e = elements[i];
  return [e.x + Math.floor(e.w / 2), e.y + Math.floor(e.h / 2)];
}

export function setupPointer() {
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('mousedown', (e) => {
    if (!(e.button in BUTTON) || modalOpen()) return;
    e.preventDefault();
    closeMenus();
    down.add(e.button);
    // Even counts are the second press of a double-click; a third press
    // starts afresh.
    press(BUTTON[e.button], boardPoint(e.clientX, e.clientY), e.button === 0 && e.detail >= 2 && e.detail % 2 === 0);
  });
  // Released anywhere: the press captured the mouse for its element.
  window.addEventListener('mouseup', (e) => {
    if (!down.delete(e.button)) return;
    release(BUTTON[e.button], boardPoint(e.clientX, e.clientY));
  });
  // Moved anywhere with the left button down: a pressed stone may lift and
  // follow the pointer, also off the board.
  window.addEventListener('mousemove', (e) => {
    if (down.has(0)) move(boardPoint(e.clientX, e.clientY));
  });
  canvas.addEventListener('mousemove', (e) => {
    const [x, y] = boardPoint(e.clientX, e.clientY);
    const i = now('tl_element_at', x, y);
    canvas.style.cursor = now('tl_drag', Drag.Lifted) ? 'grabbing' : i >= 0 && elements[i].hand ? 'pointer' : 'default';
  });

  // Touch and pen: a tap is a left click; a long press without moving, or
  // a tap with two fingers, is a right press (it puts a held stone back); a
  // finger that moves before its long press is a drag, which lifts the
  // stone the board model finds where it started, if any.
  const fingers = new Map();
  let gesture = null;
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || modalOpen()) return;
    e.preventDefault(); // no mouse events after this touch
    closeMenus();
    fingers.set(e.pointerId, [e.clientX, e.clientY]);
    if (fingers.size === 1) {
      const start = [e.clientX, e.clientY];
      gesture = { id: e.pointerId, start, kind: 'tap' };
      gesture.timer = setTimeout(() => {
        if (gesture && gesture.kind === 'tap') {
          gesture.kind = 'long';
          press(Button.Right, boardPoint(...start), false);
        }
      }, LONG_PRESS_MS);
    } else if (gesture && gesture.kind === 'tap') {
      clearTimeout(gesture.timer);
      gesture.kind = 'two';
    }
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'mouse' || !gesture || e.pointerId !== gesture.id) return;
    const [sx, sy] = gesture.start;
    if (gesture.kind === 'tap' && Math.hypot(e.clientX - sx, e.clientY - sy) > TAP_SLOP_PX) {
      clearTimeout(gesture.timer);
      if (now('tl_review_is_open')) {
        gesture.kind = 'swipe';
        return;
      }
      gesture.kind = 'drag';
      queued('tl_touch_drag', ...reach(boardPoint(sx, sy)), ...boardPoint(e.clientX, e.clientY));
    } else if (gesture.kind === 'drag') {
      move(boardPoint(e.clientX, e.clientY));
    }
  });
  const lift = (e, cancelled) => {
    if (e.pointerType === 'mouse' || !fingers.delete(e.pointerId) || !gesture) return;
    const g = gesture;
    const at = boardPoint(e.clientX, e.clientY);
    if (g.kind === 'tap' && e.pointerId === g.id) {
      clearTimeout(g.timer);
      gesture = null;
      if (!cancelled) {
        const meant = reach(at);
        press(Button.Left, meant, false);
        release(Button.Left, meant);
      }
    } else if (g.kind === 'drag' && e.pointerId === g.id) {
      gesture = null;
      // A cancelled finger lets its stone go nowhere: it returns.
      queued('tl_touch_lift', ...(cancelled ? [-1, -1] : at));
    } else if (g.kind === 'swipe' && e.pointerId === g.id) {
      gesture = null;
      const dx = e.clientX - g.start[0], dy = e.clientY - g.start[1];
      if (!cancelled && Math.abs(dx) >= SWIPE_CSS_PX && Math.abs(dx) > Math.abs(dy)) {
        queued('tl_review_command', dx < 0 ? ReviewCommand.Forward : ReviewCommand.Back);
      }
    } else if (g.kind === 'long' && e.pointerId === g.id) {
      gesture = null;
      release(Button.Right, at);
    } else if (g.kind === 'two' && fingers.size === 0) {
      gesture = null;
      if (!cancelled) {
        press(Button.Right, boardPoint(...g.start), false);
        release(Button.Right, boardPoint(...g.start));
      }
    } else if (fingers.size === 0) {
      clearTimeout(g.timer);
      gesture = null;
    }
  };
  // The browser ends a tap with a click where the finger was, hit-tested
  // afresh: a box the tap opened (a lost round) would take it on its
  // button. A tap on the board acts once, on its lift, and clicks nothing.
  canvas.addEventListener('touchend', (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  canvas.addEventListener('pointerup', (e) => lift(e, false));
  canvas.addEventListener('pointercancel', (e) => lift(e, true));
}

// The game's keys on the board; null for a key that is not one (it keeps
// what the browser does with it). Only plain keys count, and Shift only
// with Tab. Keys typed into the help window stay there.
const BOARD_KEYS = {
  ArrowLeft: Key.Left, ArrowRight: Key.Right, ArrowUp: Key.Up, ArrowDown: Key.Down,
  1: Key.Pool1, 2: Key.Pool2, 3: Key.Pool3, ' ': Key.Click, Enter: Key.Confirm, Escape: Key.PutBack, Backspace: Key.PutBack,
};
// While the review is open: its steps and its end.
const REVIEW_KEYS = {
  ArrowLeft: ReviewCommand.Back, ArrowRight: ReviewCommand.Forward, Home: ReviewCommand.First, End: ReviewCommand.Last,
  Escape: ReviewCommand.Close,
};
function boardKey(e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return null;
  const focus = document.activeElement;
  if (focus && focus.closest && focus.closest('#help')) return null;
  if (e.key === 'Tab') return e.shiftKey ? Key.Previous : Key.Next;
  if (!(e.key in BOARD_KEYS)) return null;
  return e.shiftKey ? null : BOARD_KEYS[e.key];
}

export function onKey(e) {
  if (modalKey(e)) return;
  const key = e.key.toLowerCase();
  if (menuIsOpen()) {
    if (menuKey(e)) e.preventDefault();
    return;
  }
  if (e.altKey && !e.ctrlKey && key.length === 1) {
    const index = menuLetters().indexOf(key);
    if (index >= 0) {
      e.preventDefault();
      showMenu(index, true);
    }
    return;
  }
  if (menuShortcut(e)) {
    e.preventDefault();
  } else {
    const action = boardKey(e);
    if (now('tl_review_is_open')) {
      const plain = !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey;
      if (plain && e.key in REVIEW_KEYS && !document.activeElement?.closest?.('#help')) {
        e.preventDefault();
        queued('tl_review_command', REVIEW_KEYS[e.key]);
      }
      return;
    }
    // Escape skips the guided puzzle, if one runs; else it puts back.
    if (e.key === 'Escape' && action !== null && now('tl_guide_running')) {
      e.preventDefault();
      queued('tl_end_guide');
    } else if (action !== null) {
      e.preventDefault();
      queued('tl_key', action, e.repeat ? 1 : 0);
    }
  }
}
