// Drawing the board from the element table onto the canvas. Board
// coordinates are the desktop's client pixels (boardSize); the canvas is
// scaled to fit the page and drawn at the screen's own pixel density.
import { now, text, state } from './game.mjs';
import { boardSize, Drag, elements, Flight, GuideField, Ring, TextStyle } from './tables.mjs';
import { firstPictures, laterPictureNames, picture, pictureScale, sharperScale, SHEET, sheetNames } from './load.mjs';
import { boardFont, FONT_SIZES } from './boardfont.mjs';
import { drawReview, drawReviewMarks } from './reviewview.mjs';
import { arrow, linesOf as linesIn } from './paint.mjs';

export const pictures = {}; // name -> {img, keyedImg, w, h}; w, h in board pixels

function addPicture(name, img, scale = pictureScale) {
  pictures[name] = { img, keyedImg: null, w: (img.naturalWidth ?? img.width) / scale, h: (img.naturalHeight ?? img.height) / scale };
}

// Each stone, cut from the sheet, as a picture of its own: a bitmap of the
// file's own pixels (a canvas between would round its edges' colours
// through premultiplied alpha).
function addSheet(sheet, scale = pictureScale) {
  const w = sheet.naturalWidth / sheetNames.length;
  return Promise.all(sheetNames.map((name, i) =>
    createImageBitmap(sheet, i * w, 0, w, sheet.naturalHeight, { premultiplyAlpha: 'none' })
      .then((bitmap) => addPicture(name, bitmap, scale))));
}

// A board that has grown above one device pixel per board pixel after it
// started with the pictures at their own size (a window made larger) gets
// the set drawn at twice the size, once every first picture is in; until
// then it is drawn from what it has.
let sharper = null;
function sharpenWhenGrown() {
  const dpr = Math.max(1, Math.min(3, window.devicePixelRatio || 1));
  if (sharper || pictureScale >= sharperScale || view.cssScale * dpr <= 1) return;
  const names = [...Object.keys(firstPictures), ...laterPictureNames];
  sharper = laterPicturesLoaded
    .then(() => Promise.all([
      picture(SHEET, sharperScale).then((sheet) => addSheet(sheet, sharperScale)),
      ...names.map((name) => picture(name, sharperScale).then((img) => addPicture(name, img, sharperScale))),
    ]))
    .then(() => changed());
}

// The colour of a picture's bottom-left pixel lets the background show
// through, as on the desktop.
function keyed(img) {
  const c = document.createElement('canvas');
  c.width = img.naturalWidth ?? img.width;
  c.height = img.naturalHeight ?? img.height;
  const g = c.getContext('2d', { willReadFrequently: true });
  g.drawImage(img, 0, 0);
  const data = g.getImageData(0, 0, c.width, c.height);
  const px = data.data;
  const k = ((c.height - 1) * c.width) * 4;
  const [r, gr, b] = [px[k], px[k + 1], px[k + 2]];
  for (let i = 0; i < px.length; i += 4) {
    if (px[i] === r && px[i + 1] === gr && px[i + 2] === b) px[i + 3] = 0;
  }
  g.putImageData(data, 0, 0);
  return c;
}

export const picturesLoaded = Promise.all(Object.entries(firstPictures).map(
  ([name, loading]) => loading.then((img) => addPicture(name, img))));
// The rest loads once the board is up, so it does not hold the board's
// first picture back: first the info window's (the window opens as soon as
// it is in), then the stones' sheet and the flush button (hidden until a
// deal), the highscore window's. Whatever was drawn without its picture
// meanwhile is drawn again when they are here.
const INFO = 'info';
let startLater;
const laterStarted = new Promise((resolve) => { startLater = resolve; });
export const infoPictureLoaded = laterStarted
  .then(() => (laterPictureNames.includes(INFO) ? picture(INFO).then((img) => addPicture(INFO, img)) : null));
export const laterPicturesLoaded = infoPictureLoaded
  .then(() => Promise.all([
    picture(SHEET).then(addSheet),
    ...laterPictureNames.filter((name) => name !== INFO).map((name) => picture(name).then((img) => addPicture(name, img))),
  ]))
  .then(() => changed());
export const startLaterPictures = () => startLater();

function pictureFor(name, transparent) {
  const p = pictures[name];
  if (!p) return null;
  if (!transparent) return p.img;
  if (!p.keyedImg) p.keyedImg = keyed(p.img);
  return p.keyedImg;
}

export let canvas = null;
let ctx = null;
let frameRequested = false;
const afterDraw = [];
export const onDrawn = (run) => afterDraw.push(run);

export function changed() {
  if (frameRequested || !state.boardShown) return;
  frameRequested = true;
  requestAnimationFrame(draw);
}

// How the board lies on the canvas. A phone held upright shows it turned
// a quarter turn clockwise (its left edge at the top), so that the board's
// long side runs along the screen's; its texts stay upright. On a phone
// the texts are drawn no smaller than a thumb's screen can be read at.
export const view = {
  turned: false,
  phone: false,
  cssScale: 1, // CSS pixels per board pixel
};

// The least CSS sizes of the board's texts on a phone.
const PHONE_TEXT_CSS_PX = { [TextStyle.Caption]: 12, [TextStyle.Counter]: 12, [TextStyle.Panel]: 16 };

// Where the turned board shows the points and the lives: upright, side by
// side in the strip of open wood below the frame (the desktop's place for
// them, turned, would stand them on end). In the turned board's pixels,
// 525 wide and 700 high.
const TURNED_TEXT = {
  Label1: { x: 44, y: 598, w: 200, h: 20 },
  ppunkte: { x: 44, y: 624, w: 200, h: 46 },
  Label2: { x: 281, y: 598, w: 200, h: 20 },
  pleben: { x: 281, y: 624, w: 200, h: 46 },
};

// The canvas drawn at the screen's pixel density (at most 3 device pixels
// per CSS pixel) over the box the style sheet gave it; turned or not.
export function sizeCanvas({ turned = false, phone = false } = {}) {
  const box = canvas.getBoundingClientRect();
  const dpr = Math.max(1, Math.min(3, window.devicePixelRatio || 1));
  const w = Math.round(box.width * dpr), h = Math.round(box.height * dpr);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  view.turned = turned;
  view.phone = phone;
  view.cssScale = box.width / (turned ? boardSize.h : boardSize.w);
  // The board's own lines lie elsewhere on the turned board; the game
  // hit-tests their controls where they are drawn.
  if (state.instance) now('tl_set_turned', turned ? 1 : 0);
  sharpenWhenGrown();
  changed();
}

// Board pixels to device pixels: ctx.setTransform(...boardTransform()).
function boardTransform() {
  const s = canvas.width / (view.turned ? boardSize.h : boardSize.w);
  return view.turned ? [0, s, -s, 0, boardSize.h * s, 0] : [s, 0, 0, s, 0, 0];
}

// Element i's picture as it is drawn now, with its top-left corner at x, y.
function drawPicture(i, x, y) {
  let name = text('tl_element_drawn_picture', i);
  // Until the symbol stones have loaded, the plain stones stand in.
  if (name && !pictures[name]) name = text('tl_element_picture', i);
  const img = name && pictureFor(name, elements[i].transparent);
  if (img) ctx.drawImage(img, x, y, pictures[name].w, pictures[name].h);
}

export function draw() {
  frameRequested = false;
  // A frame asked for before a trap draws nothing: the game answers no call.
  if (state.broken) return;
  // While stones are in flight the display's frames move them; the last
  // one asks for none, so an idle board wakes nobody.
  if (now('tl_animating')) now('tl_animation_frame', performance.now());
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = '#f0f0f0';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.setTransform(...boardTransform());
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  const texts = [];
  elements.forEach((e, i) => {
    if (!now('tl_element_visible', i)) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(e.x, e.y, e.w, e.h);
    ctx.clip();
    drawPicture(i, e.x, e.y);
    if (e.textStyle !== TextStyle.None) {
      if (view.phone) texts.push([e, text('tl_element_text', i)]);
      else {
        drawText(e, text('tl_element_text', i), FONT_SIZES[e.textStyle]);
        drawnSizes[STYLE_NAMES[e.textStyle]] = FONT_SIZES[e.textStyle] * view.cssScale;
      }
    }
    ctx.restore();
  });
  drawFlights();
  drawLitSlots();
  drawKeyRing();
  const review = JSON.parse(text('tl_review_view'));
  drawReviewMarks(ctx, review);
  drawLines();
  drawLiftedStone();
  // On a phone the texts come last, upright and unclipped: a larger font
  // may pass its element's rectangle.
  for (const [e, value] of texts) drawPhoneText(e, value);
  // Over them the review, whose panel covers the turned board's points and
  // lives (a review changes neither).
  drawReviewInView(review);
  drawCallout();
  if (now('tl_animating')) changed();
  for (const run of afterDraw) run();
  document.body.dataset.frames = String(Number(document.body.dataset.frames || 0) + 1);
}

// The keyboard cursor: a light band with a dark edge on both sides, so it
// reads on the dark wood, the light wood and every stone colour alike;
// 3 px outside the place, round over stones, a rounded square over the
// flush button. Same measures as the desktop's ring.
const RING_GAP = 3;
const RING_BAND = 3;
const RING_EDGE = 1.5;
function roundRect(x, y, w, h, r) {
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}
function drawKeyRing() {
  const f = (field) => now('tl_key_ring', field);
  if (!f(Ring.Shown)) return;
  const x = f(Ring.Left) - RING_GAP, y = f(Ring.Top) - RING_GAP;
  const w = f(Ring.Width) + 2 * RING_GAP, h = f(Ring.Height) + 2 * RING_GAP;
  const r = f(Ring.Round) ? w / 2 : 8;
  ctx.save();
  roundRect(x, y, w, h, r);
  ctx.lineWidth = RING_BAND + 2 * RING_EDGE;
  ctx.strokeStyle = 'rgb(20, 12, 8)';
  ctx.stroke();
  ctx.lineWidth = RING_BAND;
  ctx.strokeStyle = 'rgb(255, 236, 96)';
  ctx.stroke();
  ctx.restore();
}

// The stones travelling between two states of the board.
function drawFlights() {
  const count = now('tl_flights');
  for (let i = 0; i < count; i++) {
    const name = text('tl_flight_picture', i);
    const img = pictures[name] ? pictureFor(name, true) : null;
    if (!img) continue;
    const f = (field) => now('tl_flight', i, field);
    ctx.save();
    ctx.globalAlpha = f(Flight.Opacity);
    ctx.drawImage(img, f(Flight.X), f(Flight.Y), pictures[name].w, pictures[name].h);
    ctx.restore();
  }
}

// A dragged stone: the slots it may go to glow warm, brightening towards a
// light rim, and the stone follows the pointer above the board with a soft
// shadow below and right of it. Same measures as the desktop's.
const LIT_RIM = 1.5;
const SHADOW_OFFSET = 4;
const SHADOW_SPREAD = 3;
function drawLitSlots() {
  if (!now('tl_drag', Drag.Lifted)) return;
  ctx.save();
  elements.forEach((e, i) => {
    if (!now('tl_drag_lit', i)) return;
    const cx = e.x + e.w / 2, cy = e.y + e.h / 2, r = e.w / 2 - LIT_RIM;
    const glow = ctx.createRadialGradient(cx, cy, 0, cx, cy, r);
    glow.addColorStop(0, 'rgba(255, 240, 190, 0.14)');
    glow.addColorStop(0.7, 'rgba(255, 240, 190, 0.14)');
    glow.addColorStop(1, 'rgba(255, 240, 190, 0.51)');
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, 2 * Math.PI);
    ctx.fillStyle = glow;
    ctx.fill();
    ctx.lineWidth = LIT_RIM;
    ctx.strokeStyle = 'rgba(255, 246, 214, 0.86)';
    ctx.stroke();
  });
  ctx.restore();
}
function drawLiftedStone() {
  if (!now('tl_drag', Drag.Lifted)) return;
  const f = (field) => now('tl_drag', field);
  const x = f(Drag.Left), y = f(Drag.Top), w = f(Drag.Width);
  const cx = x + SHADOW_OFFSET + w / 2, cy = y + SHADOW_OFFSET + w / 2, r = w / 2 + SHADOW_SPREAD;
  const soft = ctx.createRadialGradient(cx, cy, 0, cx, cy, r);
  soft.addColorStop(0, 'rgba(0, 0, 0, 0.59)');
  soft.addColorStop(0.55, 'rgba(0, 0, 0, 0.59)');
  soft.addColorStop(1, 'rgba(0, 0, 0, 0)');
  ctx.save();
  ctx.beginPath();
  ctx.arc(cx, cy, r, 0, 2 * Math.PI);
  ctx.fillStyle = soft;
  ctx.fill();
  drawPicture(f(Drag.Element), x, y);
  ctx.restore();
}

// The board's own lines (the state in force, and while no game runs the
// invitation with its controls), as the game lays them out, in the
// board's pixels of the view shown; the same look as the desktop's.
export let lines = null;
function drawLines() {
  lines = JSON.parse(text('tl_lines'));
  const side = view.turned ? 'turned' : 'upright';
  // On a phone no text is smaller than its captions' least size.
  const px = (size) => (view.phone ? Math.max(size, Math.ceil(PHONE_TEXT_CSS_PX[TextStyle.Caption] / view.cssScale)) : size);
  ctx.save();
  if (view.turned) {
    const s = canvas.width / boardSize.h;
    ctx.setTransform(s, 0, 0, s, 0, 0);
  }
  const plate = ([x, y, w, h]) => {
    ctx.beginPath();
    ctx.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, 6);
    ctx.fillStyle = 'rgba(24, 10, 6, 0.8)';
    ctx.fill();
    ctx.lineWidth = 1;
    ctx.strokeStyle = 'rgba(214, 168, 96, 0.78)';
    ctx.stroke();
  };
  const st = lines.state;
  if (st.level) {
    const [x, y, w, h] = st[side];
    plate([x, y, w, h]);
    ctx.textBaseline = 'top';
    ctx.textAlign = 'left';
    if (view.turned) { // one row: level, what loses, full now, and the rings where they fit
      ctx.font = boardFont(px(13));
      ctx.fillStyle = '#fff2d8';
      ctx.textBaseline = 'middle';
      const row = `${st.level} · ${st.loses} · ${st.full}`;
      ctx.fillText(row, x + 8, y + h / 2 + 1);
      const end = x + 14 + ctx.measureText(row).width;
      if (end + 54 <= x + w) drawRings(end, y + h / 2 - 6.5, st);
    } else {
      // As large as the phone wants, as far as the box holds it.
      let big = px(15);
      const height = (s) => {
        ctx.font = boardFont(s);
        const levelLines = linesOf(st.level, w - 14).length;
        ctx.font = boardFont(s - 3);
        return 5 + levelLines * (s + 2) + 4 + linesOf(st.loses, w - 14).length * (s - 1) + 6 + (s + 1) + 17;
      };
      while (big > 13 && height(big) > h) big--;
      ctx.font = boardFont(big);
      ctx.fillStyle = '#fff2d8';
      let at = wrap(st.level, x + 7, y + 5, w - 14, big + 2);
      ctx.font = boardFont(big - 3);
      ctx.fillStyle = '#ecd6aa';
      at = wrap(st.loses, x + 7, at + 4, w - 14, big - 1);
      ctx.fillStyle = st.fullPools > 0 && st.fullPools >= st.losingPools - 1 ? '#ffbe5a' : '#fff2d8';
      ctx.fillText(st.full, x + 7, at + 6);
      drawRings(x + 8, at + big + 10, st);
    }
  }
  const inv = lines.invitation;
  if (inv.shown) {
    plate(inv.box[side]);
    const [tx, ty, tw, th] = inv.textRoom[side];
    // The phone's size where the room holds it, else a smaller one.
    let size = px(view.turned ? 12 : 13);
    const fits = (s) => { ctx.font = boardFont(s); return linesOf(inv.text, tw).length * (s + 3) <= th; };
    while (size > 11 && !fits(size)) size--;
    ctx.font = boardFont(size);
    ctx.fillStyle = '#fff2d8';
    ctx.textBaseline = 'top';
    ctx.textAlign = 'left';
    wrap(inv.text, tx, ty + (view.turned ? 3 : 0), tw, size + 3);
    inv.offers.forEach((o, i) => {
      const [x, y, w, h] = o[side];
      const g = ctx.createLinearGradient(0, y, 0, y + h);
      g.addColorStop(0, i === 0 ? '#fad678' : '#e2c48e');
      g.addColorStop(1, i === 0 ? '#c48a32' : '#aa8250');
      ctx.beginPath();
      ctx.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, 5);
      ctx.fillStyle = g;
      ctx.fill();
      ctx.strokeStyle = '#3c1e0a';
      ctx.stroke();
      let captionSize = px(12);
      ctx.font = boardFont(captionSize);
      while (captionSize > 9 && ctx.measureText(o.caption).width > w - 6) ctx.font = boardFont(--captionSize);
      ctx.fillStyle = '#281006';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(o.caption, x + w / 2, y + h / 2 + 1);
      ctx.textAlign = 'left';
      ctx.textBaseline = 'top';
    });
  }
  ctx.restore();
}

// "Rückblick" in the view's own pixels, so its texts stay upright on the
// turned board; on a phone no text smaller than a caption's least size.
function drawReviewInView(review) {
  ctx.save();
  const s = canvas.width / (view.turned ? boardSize.h : boardSize.w);
  ctx.setTransform(s, 0, 0, s, 0, 0);
  const least = Math.ceil(PHONE_TEXT_CSS_PX[TextStyle.Caption] / view.cssScale);
  drawReview(ctx, review, view.turned ? 'turned' : 'upright', (size) => (view.phone ? Math.max(size, least) : size));
  ctx.restore();
}

// The three pools as rings, the full ones filled in, the one that loses
// the round drawn red.
function drawRings(x, y, st) {
  for (let i = 0; i < 3; i++) {
    ctx.beginPath();
    ctx.arc(x + 6.5 + i * 18, y + 6.5, 6.5, 0, 2 * Math.PI);
    if (i < st.fullPools) {
      ctx.fillStyle = '#d6a860';
      ctx.fill();
    }
    const loses = i === st.losingPools - 1;
    ctx.lineWidth = loses ? 2 : 1.5;
    ctx.strokeStyle = loses ? '#ff7850' : '#d6a860';
    ctx.stroke();
  }
  ctx.lineWidth = 1;
}

// The text's lines, broken at spaces to the width in the font set.
const linesOf = (value, w) => linesIn(ctx, value, w);

// Draws the text wrapped to the width, from y down; returns where the last
// line ends.
function wrap(value, x, y, w, lineH) {
  let at = y;
  for (const line of linesOf(value, w)) {
    ctx.fillText(line, x, at);
    at += lineH;
  }
  return at;
}

function bevel(x, y, w, h, topLeft, bottomRight, width) {
  for (let k = 0; k < width; k++) {
    ctx.fillStyle = topLeft;
    ctx.fillRect(x + k, y + k, w - 2 * k, 1);
    ctx.fillRect(x + k, y + k, 1, h - 2 * k);
    ctx.fillStyle = bottomRight;
    ctx.fillRect(x + k, y + h - 1 - k, w - 2 * k, 1);
    ctx.fillRect(x + w - 1 - k, y + k, 1, h - 2 * k);
  }
}

// A text drawn upright where the phone's board shows it: on the turned
// board at its own place (the panels) or at the turned place of its
// element (the counter in the ring); in the board's pixels of that view.
// The CSS size each kind of text was last drawn at: for the tests.
const drawnSizes = {};
export const drawnTextSizes = () => Object.assign({}, drawnSizes);
const STYLE_NAMES = { [TextStyle.Caption]: 'caption', [TextStyle.Counter]: 'counter', [TextStyle.Panel]: 'panel' };

function drawPhoneText(e, value) {
  const px = Math.max(FONT_SIZES[e.textStyle], Math.ceil(PHONE_TEXT_CSS_PX[e.textStyle] / view.cssScale));
  drawnSizes[STYLE_NAMES[e.textStyle]] = px * view.cssScale;
  ctx.save();
  const s = canvas.width / (view.turned ? boardSize.h : boardSize.w);
  ctx.setTransform(s, 0, 0, s, 0, 0);
  let r = e;
  if (view.turned) r = TURNED_TEXT[e.name] || { x: boardSize.h - e.y - e.h, y: e.x, w: e.h, h: e.w };
  drawText(r, value, px, e.textStyle);
  ctx.restore();
}

function drawText(e, value, px, style = e.textStyle) {
  ctx.font = boardFont(px);
  if (style === TextStyle.Caption) { // white, left and top
    ctx.textBaseline = 'top';
    ctx.fillStyle = '#ffffff';
    ctx.textAlign = 'left';
    ctx.fillText(value, e.x, e.y + 1);
    return;
  }
  ctx.textBaseline = 'middle';
  ctx.textAlign = 'center';
  if (style === TextStyle.Counter) {
    ctx.fillStyle = '#ffffff';
    ctx.fillText(value, e.x + e.w / 2, e.y + e.h / 2 + 3);
    return;
  }
  // Panel: raised outer and lowered inner bevel, 2 px each, black inside.
  const light = '#ffffff', dark = '#a0a0a0';
  bevel(e.x, e.y, e.w, e.h, light, dark, 2);
  bevel(e.x + 2, e.y + 2, e.w - 4, e.h - 4, dark, light, 2);
  ctx.fillStyle = '#000000';
  ctx.fillRect(e.x + 4, e.y + 4, e.w - 8, e.h - 8);
  ctx.fillStyle = '#00ff00';
  ctx.fillText(value, e.x + e.w / 2, e.y + e.h / 2 + 1);
}

// The guided puzzle's callout: a light card with the step's text and its
// button, an arrow from the card to the place and a ring around it, in the
// key ring's colours, as the desktop paints it. It is drawn in the view's
// own pixels, so on the turned board its text stays upright, and on a
// phone no smaller than a thumb's screen can be read at. The model lays
// the card out for the size its text needs.
const CALLOUT_WIDTH = 250; // board pixels, as on the desktop
const CALLOUT_PAD = 9;
const CALLOUT_TEXT_PX = 14;
const CALLOUT_PHONE_CSS_PX = 13;
export let calloutShown = null; // as last drawn, in the view's pixels: {box, button, target, px}, for the tests
function wrapLines(message, width) {
  const lines = [];
  let line = '';
  for (const word of message.split(/\s+/)) {
    const next = line ? line + ' ' + word : word;
    if (line && ctx.measureText(next).width > width) {
      lines.push(line);
      line = word;
    } else line = next;
  }
  if (line) lines.push(line);
  return lines;
}
function drawCallout() {
  const message = text('tl_guide_text');
  if (!message) {
    calloutShown = null;
    return;
  }
  const label = text('tl_guide_button');
  const refused = now('tl_guide_refusals') > 0;
  const turned = view.turned;
  const viewW = turned ? boardSize.h : boardSize.w;
  const px = view.phone ? Math.max(CALLOUT_TEXT_PX, Math.ceil(CALLOUT_PHONE_CSS_PX / view.cssScale)) : CALLOUT_TEXT_PX;
  const boxW = view.phone ? viewW - 16 : CALLOUT_WIDTH;
  const lineH = Math.round(px * 1.25);
  ctx.save();
  const s = canvas.width / viewW;
  ctx.setTransform(s, 0, 0, s, 0, 0);
  ctx.font = `${px}px Arial, "Liberation Sans", Helvetica, sans-serif`;
  const lines = wrapLines(message, boxW - 2 * CALLOUT_PAD);
  const buttonFont = boardFont(px);
  ctx.font = buttonFont;
  const buttonW = Math.ceil(ctx.measureText(label).width) + 20, buttonH = lineH + 8;
  const boxH = CALLOUT_PAD + lines.length * lineH + 6 + buttonH + CALLOUT_PAD;
  const f = (name) => now('tl_guide_field', turned ? 1 : 0, boxW, boxH, buttonW, buttonH, GuideField[name]);
  const box = { x: f('BoxX'), y: f('BoxY'), w: f('BoxW'), h: f('BoxH') };
  const button = { x: f('ButtonX'), y: f('ButtonY'), w: f('ButtonW'), h: f('ButtonH') };
  const target = { x: f('TargetX'), y: f('TargetY'), w: f('TargetW'), h: f('TargetH') };
  calloutShown = { box, button, target, px, cssPx: px * view.cssScale, targetElement: f('Target') };
  const dark = 'rgb(20, 12, 8)', light = 'rgb(255, 236, 96)';
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  if (f('Target') >= 0) {
    const gap = RING_GAP;
    const x = target.x - gap, y = target.y - gap, w = target.w + 2 * gap, h = target.h + 2 * gap;
    roundRect(x, y, w, h, target.w === 30 ? w / 2 : 8);
    ctx.lineWidth = RING_BAND + 2 * RING_EDGE;
    ctx.strokeStyle = dark;
    ctx.stroke();
    ctx.lineWidth = RING_BAND;
    ctx.strokeStyle = light;
    ctx.stroke();
    arrow(ctx, [f('FromX'), f('FromY')], [f('ToX'), f('ToY')], light, dark);
  }
  ctx.fillStyle = 'rgba(0, 0, 0, 0.27)';
  roundRect(box.x + 4, box.y + 4, box.w - 2, box.h - 2, 8);
  ctx.fill();
  roundRect(box.x + 1, box.y + 1, box.w - 2, box.h - 2, 8);
  ctx.fillStyle = 'rgb(255, 249, 230)';
  ctx.fill();
  // A callout shown again after a refused move has a red edge.
  ctx.lineWidth = 2;
  ctx.strokeStyle = refused ? 'rgb(200, 30, 20)' : dark;
  ctx.stroke();
  ctx.fillStyle = 'rgb(32, 22, 14)';
  ctx.font = `${px}px Arial, "Liberation Sans", Helvetica, sans-serif`;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'top';
  lines.forEach((line, i) => ctx.fillText(line, box.x + CALLOUT_PAD, box.y + CALLOUT_PAD + i * lineH + 1));
  roundRect(button.x + 0.5, button.y + 0.5, button.w - 1, button.h - 1, 5);
  ctx.fillStyle = light;
  ctx.fill();
  ctx.lineWidth = 1.5;
  ctx.strokeStyle = dark;
  ctx.stroke();
  ctx.fillStyle = 'rgb(32, 22, 14)';
  ctx.font = buttonFont;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(label, button.x + button.w / 2, button.y + button.h / 2 + 1);
  ctx.restore();
}

// The board point under a place in the page (client pixels).
export function boardPoint(clientX, clientY) {
  const r = canvas.getBoundingClientRect();
  const u = (clientX - r.left) / view.cssScale, v = (clientY - r.top) / view.cssScale;
  return view.turned ? [Math.floor(v), Math.floor(boardSize.h - u)] : [Math.floor(u), Math.floor(v)];
}

// The place in the page (client pixels) over a board point: the inverse
// of boardPoint, for the tests.
export function pagePoint(x, y) {
  const r = canvas.getBoundingClientRect();
  const [u, v] = view.turned ? [boardSize.h - y, x] : [x, y];
  return [r.left + u * view.cssScale, r.top + v * view.cssScale];
}

// What can be set up before the game runs: the canvas and the fonts of the
// board's texts.
export function prepareBoard() {
  canvas = document.getElementById('board');
  ctx = canvas.getContext('2d');
  for (const size of Object.values(FONT_SIZES)) {
    ctx.font = boardFont(size);
    ctx.measureText('0123456789');
  }
}

