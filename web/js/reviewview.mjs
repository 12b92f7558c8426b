// Drawing "Rückblick" onto the board's canvas, from what the board model
// says (tl_review_view): the board's control after a puzzle, and while the
// review is open its panel in the open wood beside the frame (on the turned
// board below it), with the step and its chance, the strip of chances, the
// sentence and the buttons, and on the board the places the step's move
// took its stone from and put it to, and at the turning point the move
// that would have kept the chance. Every text, rectangle and mark is the
// model's; the page only gives them colour.
import { boardFont } from './boardfont.mjs';
import { ElementKind, elements } from './tables.mjs';
import { reviewTimes } from './review.mjs';
import { arrow, linesOf } from './paint.mjs';

const SWITCH = elements.findIndex((e) => e.kind === ElementKind.Switch);

export let reviewShown = null; // as last drawn, for the tests and the reader

const WOOD_DARK = 'rgb(30, 13, 8)';
const BRASS = 'rgba(214, 168, 96, 0.85)';
const CREAM = '#fff2d8';
const CREAM_DIM = '#ecd6aa';
const RED = '#ff6a48';
const AMBER = '#ffbe5a';
const GREEN = 'rgb(120, 220, 130)';
const RING_YELLOW = 'rgb(255, 236, 96)';
const RING_DARK = 'rgb(20, 12, 8)';

function plate(ctx, [x, y, w, h], radius = 7) {
  ctx.beginPath();
  ctx.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, radius);
  ctx.fillStyle = WOOD_DARK;
  ctx.fill();
  ctx.lineWidth = 1;
  ctx.strokeStyle = BRASS;
  ctx.stroke();
}

// A control as the invitation's are drawn: brass, raised, its caption dark.
function button(ctx, [x, y, w, h], caption, { enabled = true, primary = false, px }) {
  const g = ctx.createLinearGradient(0, y, 0, y + h);
  g.addColorStop(0, enabled ? (primary ? '#fad678' : '#e2c48e') : '#8a7658');
  g.addColorStop(1, enabled ? (primary ? '#c48a32' : '#aa8250') : '#6a5a44');
  ctx.beginPath();
  ctx.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, 5);
  ctx.fillStyle = g;
  ctx.fill();
  ctx.lineWidth = 1;
  ctx.strokeStyle = '#3c1e0a';
  ctx.stroke();
  let size = px;
  ctx.font = boardFont(size);
  while (size > 9 && ctx.measureText(caption).width > w - 6) ctx.font = boardFont(--size);
  ctx.fillStyle = enabled ? '#281006' : 'rgba(40, 16, 6, 0.55)';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(caption, x + w / 2, y + h / 2 + 1);
}

// The chance after every step as columns from the strip's foot, the step
// shown lit, the turning point red, a cleared puzzle's narrowest escape
// amber, a flush's luck as a small triangle up (green) or down (red) at
// the column's head; until the solve is in, only the steps and where the
// one shown lies.
function strip(ctx, [x, y, w, h], marks) {
  ctx.save();
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, 4);
  ctx.fillStyle = 'rgba(0, 0, 0, 0.45)';
  ctx.fill();
  ctx.clip();
  const top = y + 7; // room for the marks above a full column
  const foot = y + h - 3;
  const high = foot - top;
  // Half and full chance, faintly.
  ctx.strokeStyle = 'rgba(236, 214, 170, 0.22)';
  ctx.lineWidth = 1;
  for (const share of [0.5, 1]) {
    ctx.beginPath();
    ctx.moveTo(x, Math.round(foot - share * high) + 0.5);
    ctx.lineTo(x + w, Math.round(foot - share * high) + 0.5);
    ctx.stroke();
  }
  const n = marks.length;
  const step = (w - 4) / n;
  const gap = step >= 4 ? 1 : 0;
  marks.forEach(([known, chance, , luck, current, turning, narrowest], i) => {
    const cx = x + 2 + i * step;
    const cw = Math.max(1, step - gap);
    if (turning || narrowest) {
      ctx.fillStyle = turning ? 'rgba(255, 106, 72, 0.3)' : 'rgba(255, 190, 90, 0.28)';
      ctx.fillRect(cx, y, cw, h);
    }
    if (current) {
      ctx.fillStyle = 'rgba(255, 236, 96, 0.22)';
      ctx.fillRect(cx - gap, y, cw + 2 * gap, h);
    }
    if (!known) {
      ctx.fillStyle = 'rgba(236, 214, 170, 0.28)';
      ctx.fillRect(cx, foot - 2, cw, 2);
      return;
    }
    const ch = Math.max(1.5, chance * high);
    const colour = turning ? RED : narrowest ? AMBER : current ? '#f4e6b8' : '#c9b27a';
    ctx.fillStyle = colour;
    ctx.fillRect(cx, foot - ch, cw, ch);
    const mx = cx + cw / 2;
    if (turning || narrowest) {
      ctx.fillStyle = turning ? RED : AMBER;
      ctx.beginPath();
      ctx.moveTo(mx - 3.5, y + 1);
      ctx.lineTo(mx + 3.5, y + 1);
      ctx.lineTo(mx, y + 6);
      ctx.closePath();
      ctx.fill();
    }
    if (luck) {
      const at = foot - ch - 2;
      ctx.fillStyle = luck > 0 ? GREEN : RED;
      ctx.beginPath();
      ctx.moveTo(mx, at - (luck > 0 ? 4 : 0));
      ctx.lineTo(mx - 3, at - (luck > 0 ? 0 : 4));
      ctx.lineTo(mx + 3, at - (luck > 0 ? 0 : 4));
      ctx.closePath();
      ctx.fill();
    }
    if (current) {
      ctx.fillStyle = RING_YELLOW;
      ctx.fillRect(cx, foot, cw, 3);
    }
  });
  ctx.restore();
}

// The largest size from `most` down to `least` at which the text's lines
// fit the box; the lines at that size.
function fitted(ctx, value, w, h, most, least) {
  let size = most;
  for (;;) {
    ctx.font = boardFont(size);
    const lines = linesOf(ctx, value, w);
    if (size <= least || lines.length * (size + 3) <= h) return { size, lines };
    size--;
  }
}

// One line at `size`, or smaller down to `least` until it fits the width.
function line(ctx, value, x, y, w, size, least = 9) {
  ctx.font = boardFont(size);
  while (size > least && ctx.measureText(value).width > w) ctx.font = boardFont(--size);
  ctx.fillText(value, x, y);
}

function ring(ctx, e, colour) {
  const gap = 3;
  ctx.beginPath();
  ctx.arc(e.x + e.w / 2, e.y + e.h / 2, e.w / 2 + gap, 0, 2 * Math.PI);
  ctx.lineWidth = 6;
  ctx.strokeStyle = RING_DARK;
  ctx.stroke();
  ctx.lineWidth = 3;
  ctx.strokeStyle = colour;
  ctx.stroke();
}

// From place a to place b, from rim to rim.
function between(ctx, a, b, colour) {
  const from = [a.x + a.w / 2, a.y + a.h / 2], to = [b.x + b.w / 2, b.y + b.h / 2];
  const angle = Math.atan2(to[1] - from[1], to[0] - from[0]);
  const reach = a.w / 2 + 6;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  arrow(ctx, [from[0] + reach * Math.cos(angle), from[1] + reach * Math.sin(angle)],
    [to[0] - reach * Math.cos(angle), to[1] - reach * Math.sin(angle)], colour, RING_DARK);
}

// On the board, in its own pixels (turned with it): the shown step's move,
// its place of origin faint and where it went bright; at the turning
// point's position the solver's move in green.
export function drawReviewMarks(ctx, r) {
  if (!r.open) return;
  ctx.save();
  if (r.from >= 0) {
    ctx.globalAlpha = 0.55;
    ring(ctx, elements[r.from], RING_YELLOW);
    ctx.globalAlpha = 1;
  }
  if (r.to >= 0) ring(ctx, elements[r.to], RING_YELLOW);
  if (r.flushStep) ring(ctx, elements[SWITCH], RING_YELLOW);
  const b = r.better;
  if (b) {
    if (b.flush) ring(ctx, elements[SWITCH], GREEN);
    if (!b.flush && b.from >= 0 && b.to >= 0) {
      ring(ctx, elements[b.from], GREEN);
      ring(ctx, elements[b.to], GREEN);
      between(ctx, elements[b.from], elements[b.to], GREEN);
    }
  }
  ctx.restore();
}

// The control and the panel, in the view's own pixels (the caller set the
// transform): `side` 'upright' or 'turned'; `px(size)` the size a text is
// drawn at on this screen.
export function drawReview(ctx, r, side, px) {
  if (r.open && r.analysed && !reviewShown?.analysed) reviewTimes.shownAt = performance.timeOrigin + performance.now();
  reviewShown = r;
  ctx.save();
  ctx.textAlign = 'left';
  ctx.textBaseline = 'top';
  if (r.control.shown) button(ctx, r.control.rects[side], r.control.caption, { primary: true, px: px(12) });
  if (!r.open) {
    ctx.restore();
    return;
  }
  const turned = side === 'turned';
  const [x, y, w, h] = r.panel[side];
  ctx.fillStyle = 'rgba(0, 0, 0, 0.3)';
  ctx.beginPath();
  ctx.roundRect(x + 3, y + 3, w, h, 8);
  ctx.fill();
  plate(ctx, [x, y, w, h], 8);

  const [hx, hy, hw, hh] = r.headingRects[side];
  ctx.fillStyle = AMBER;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  line(ctx, r.heading, hx, hy + hh / 2 + 1, hw, Math.min(hh - 2, px(15)));

  const [sx, sy, sw, sh] = r.stepRects[side];
  if (turned) { // one row: the step, then its chance at the end
    ctx.fillStyle = CREAM;
    ctx.textAlign = 'right';
    line(ctx, `${r.step} · ${r.chance}`, sx + sw, sy + sh / 2 + 1, sw, Math.min(sh - 2, px(13)));
  } else {
    const size = Math.min(sh / 2 - 2, px(13));
    ctx.fillStyle = CREAM;
    line(ctx, r.step, sx, sy + sh / 4 + 1, sw, size);
    ctx.fillStyle = CREAM_DIM;
    line(ctx, r.chance, sx, sy + (3 * sh) / 4, sw, size);
  }

  strip(ctx, r.stripRects[side], r.strip);

  const [tx, ty, tw, th] = r.sentenceRects[side];
  const { size, lines } = fitted(ctx, r.sentence, tw, th, px(13), 10);
  ctx.font = boardFont(size);
  ctx.fillStyle = CREAM;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'top';
  lines.forEach((text, i) => ctx.fillText(text, tx, ty + i * (size + 3), tw));

  r.buttons.forEach((b, i) => button(ctx, b.rects[side], b.caption, { enabled: b.enabled, primary: i === r.buttons.length - 1, px: px(13) }));
  ctx.restore();
}
