// Boxes and windows: the modal layer, the message boxes and the name box
// the game's model asks for, the fixed info and highscore windows, and the
// help beside the board.
import { caption, el } from './dom.mjs';
import { ERROR_ICON } from './load.mjs';
import { now, queued, text, trackBox, withString } from './game.mjs';
import { applicationTitle, boardSize, boxCaptions, BoxKind, captions, highscorePlaces, Request, version } from './tables.mjs';
import { currentLanguage, qsTranslate } from './texts.mjs';
import { infoPictureLoaded, laterPicturesLoaded, pictures, picturesLoaded } from './board.mjs';
import { boardFont } from './boardfont.mjs';

// What opening a window shuts first (an open menu): set by the page's
// wiring, as the menus reach the windows through their commands.
let beforeModal = () => {};
export function onModalOpening(run) {
  beforeModal = run;
}

export const SANS = '"MS Sans Serif", "Microsoft Sans Serif", Tahoma, "DejaVu Sans", sans-serif';

const modals = [];
export const modalOpen = () => modals.length > 0;

// The topmost window's key handler; true when it took the key.
export function modalKey(e) {
  if (!modals.length) return false;
  if (modals[modals.length - 1].onKey(e)) e.preventDefault();
  return true;
}

export function refitModals() {
  modals.forEach((m) => m.fit && m.fit());
}

// Where the windows stand and at what scale: on a desktop's screen over the
// board (the modal layer centres them where the style sheet centres the
// board), at the board's own scale and never past its edges; on a phone on
// the screen, at most at 1:1.
function windowRoom() {
  if (document.body.classList.contains('phone')) return { w: window.innerWidth, h: window.innerHeight, scale: 1 };
  const board = document.getElementById('board').getBoundingClientRect();
  return { w: board.width, h: board.height, scale: board.width / boardSize.w };
}
const scaleFor = (w, h) => {
  const room = windowRoom();
  return Math.min(room.scale, (room.w - 8) / w, (room.h - 8) / h);
};

// A box's size follows its text: scaled as a whole to the board's scale
// where the board is larger than its own size, as it would be drawn on it.
function fitBox(win) {
  const s = document.body.classList.contains('phone') ? 1 : scaleFor(win.offsetWidth, win.offsetHeight);
  win.style.transform = s !== 1 ? 'scale(' + s + ')' : '';
}

// Fixed windows keep their client size and are scaled as a whole; where
// they are scaled down their texts grow inside their places so that none
// reads smaller than 12 CSS px on the screen.
const LEAST_TEXT_CSS_PX = 12;
function fitWindow(win, w, h) {
  const s = scaleFor(w, h + 22);
  win.style.transform = s !== 1 ? 'scale(' + s + ')' : '';
  for (const n of win.querySelectorAll('.titlebar, .client .label, .client .flat, .client .results, .client .results button')) {
    if (!('px' in n.dataset)) n.dataset.px = getComputedStyle(n).fontSize;
    const px = parseFloat(n.dataset.px);
    n.style.fontSize = s < 1 && px * s < LEAST_TEXT_CSS_PX ? Math.ceil(100 * LEAST_TEXT_CSS_PX / s) / 100 + 'px' : n.dataset.px;
    if (n.classList.contains('flat') && (s < 1 || n.querySelector(':scope > .caption'))) condense(n);
  }
}

// A button's caption that the larger text made wider than the button is
// drawn narrower, as high as it is: it stays on its button, whole.
function condense(button) {
  let inner = button.querySelector(':scope > .caption');
  if (!inner) {
    inner = el('span', { class: 'caption' }, ...button.childNodes);
    button.append(inner);
  }
  inner.style.transform = '';
  const room = button.clientWidth - 4;
  const need = inner.getBoundingClientRect().width / (button.getBoundingClientRect().width / button.offsetWidth || 1);
  // An overflowing caption starts at the button's left edge: narrowed from there.
  if (need > room) inner.style.transform = `translateX(2px) scaleX(${room / need})`;
}

// Shows a window on the modal layer; onKey(e) gets every key while it is
// the topmost. Returns a function that closes it.
// A modal window takes the keyboard focus, as a new window does on the
// desktop (also from the help's frame), and gives it back when it closes.
function openModal(win, onKey, fit = () => fitBox(win)) {
  const layer = el('div', { class: 'layer' }, win);
  const before = document.activeElement;
  document.body.append(layer);
  win.tabIndex = -1;
  win.focus();
  const entry = { layer, onKey, fit };
  modals.push(entry);
  if (fit) fit();
  beforeModal();
  return () => {
    layer.remove();
    const i = modals.indexOf(entry);
    if (i >= 0) modals.splice(i, 1);
    if (before && before.isConnected && before !== document.body) before.focus();
  };
}

const ICONS = {
  [BoxKind.Warning]: '<svg viewBox="0 0 32 32" width="32" height="32"><path d="M16 2 L31 29 H1 Z" fill="#f5c400" stroke="#8a6d00"/><rect x="14.5" y="10" width="3" height="11" fill="#000"/><rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
  [BoxKind.Error]: ERROR_ICON, // also the page's own box when a file does not arrive
  [BoxKind.Information]: '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#1c5fc4" stroke="#0b3478"/><rect x="14.3" y="13" width="3.4" height="12" fill="#fff"/><circle cx="16" cy="8.5" r="2.2" fill="#fff"/></svg>',
  [BoxKind.Confirmation]: '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#1c5fc4" stroke="#0b3478"/><path d="M11.5 12 a4.5 4.5 0 1 1 6.5 4 c-1.6 0.9 -2 1.6 -2 3.5" fill="none" stroke="#fff" stroke-width="3"/><circle cx="16" cy="24" r="2" fill="#fff"/></svg>',
};

function windowFrame(title, cls) {
  const body = el('div', { class: 'client' });
  const win = el('div', { class: 'window ' + (cls || ''), role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
    el('div', { class: 'titlebar' }, title), body);
  return [win, body];
}

function button(label, cls) {
  const [node, letter] = caption(label);
  const b = el('button', { type: 'button', class: cls || 'push' }, node);
  b.dataset.letter = letter;
  return b;
}

// A message box of a BoxKind; resolves 1 for Yes or OK, 0 for No.
export function box(kind, message, yesNo, title) {
  return new Promise((resolve) => {
    const [win, body] = windowFrame(title || qsTranslate('Box', boxCaptions[kind]), 'box');
    win.dataset.kind = String(kind);
    const icon = el('div', { class: 'icon' });
    icon.innerHTML = ICONS[kind];
    const row = el('div', { class: 'buttons' });
    body.append(el('div', { class: 'boxbody' }, icon, el('div', { class: 'message' }, message)), row);
    let close;
    const answer = (value) => { close(); resolve(value); };
    const buttons = yesNo
      ? [button(qsTranslate('Box', captions.yesButton)), button(qsTranslate('Box', captions.noButton))]
      : [button(qsTranslate('Box', captions.okButton))];
    buttons[0].classList.add('default');
    buttons.forEach((b, i) => {
      b.addEventListener('click', () => answer(yesNo && i === 1 ? 0 : 1));
      row.append(b);
    });
    close = openModal(win, (e) => {
      const key = e.key.toLowerCase();
      if (e.key === 'Enter') {
        answer(buttons.indexOf(document.activeElement) === 1 ? 0 : 1);
      } else if (e.key === 'Escape') {
        answer(yesNo ? 0 : 1);
      } else if (yesNo && key === buttons[0].dataset.letter) {
        answer(1); // J in German, Y in English: the access letters alone answer
      } else if (yesNo && key === buttons[1].dataset.letter) {
        answer(0);
      } else if (e.key === ' ' && buttons.includes(document.activeElement)) {
        return false; // the button clicks itself
      } else if (e.key === 'Tab' || e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
        const i = buttons.indexOf(document.activeElement);
        const step = e.key === 'ArrowLeft' || (e.key === 'Tab' && e.shiftKey) ? -1 : 1;
        buttons[(i + step + buttons.length) % buttons.length].focus();
      }
      return true;
    });
    buttons[0].focus();
  });
}

// A box the model waits for, shown until the player answers; the answer
// goes back to the game.
export function showBox(request, kind, message, errorReport, title, defaultText, maxLength) {
  if (request === Request.NameEntry) {
    trackBox(askName(title, message, defaultText, maxLength),
      (name) => withString(name, (ptr) => now('tl_enter_name', ptr)));
  } else if (request === Request.Question) {
    trackBox(box(kind, message, true, ''), (yes) => now('tl_answer', yes));
  } else {
    trackBox(box(kind, message, false, errorReport ? applicationTitle : ''), () => now('tl_acknowledge'));
  }
}

// An error of the page's own calls into the table: nothing to hand back.
export function reportError(message) {
  trackBox(box(BoxKind.Error, message, false, applicationTitle), () => {});
}

// The name box: at most maxLength characters, each one the highscore file
// can hold; resolves to the text, or to the default when cancelled.
function askName(title, prompt, defaultText, maxLength) {
  const holdable = (value) => [...value].every((ch) => now('tl_name_char_ok', ch.codePointAt(0)));
  return askText(title, prompt, defaultText, maxLength, holdable, defaultText);
}

// A box asking for one line of text: at most maxLength characters, each
// one that holdable(text) accepts; resolves to the text, or to cancelled
// when the player cancels.
export function askText(title, prompt, defaultText, maxLength, holdable, cancelled) {
  return new Promise((resolve) => {
    const [win, body] = windowFrame(title, 'inputbox');
    const input = el('input', { type: 'text', maxlength: String(maxLength), autocomplete: 'off', spellcheck: 'false', 'aria-label': prompt });
    input.value = defaultText;
    const ok = button(qsTranslate('Box', captions.okButton));
    ok.classList.add('default');
    const cancel = button(qsTranslate('Box', captions.cancelButton));
    body.append(el('label', { class: 'prompt' }, prompt), input, el('div', { class: 'buttons right' }, ok, cancel));
    input.addEventListener('beforeinput', (e) => {
      if (e.data && !holdable(e.data)) e.preventDefault();
    });
    // What slips past beforeinput (composition, drag and drop) is taken
    // out again, so the box never holds a text it may not.
    input.addEventListener('input', () => {
      const cleaned = [...input.value].filter((ch) => holdable(ch)).join('').slice(0, maxLength);
      if (cleaned !== input.value) input.value = cleaned;
    });
    let close;
    const answer = (value) => { close(); resolve(value); };
    ok.addEventListener('click', () => answer(input.value));
    cancel.addEventListener('click', () => answer(cancelled));
    close = openModal(win, (e) => {
      if (e.key === 'Enter') answer(document.activeElement === cancel ? cancelled : input.value);
      else if (e.key === 'Escape') answer(cancelled);
      else return false;
      return true;
    });
    input.focus();
    input.select();
  });
}

// A fixed window with a picture background and flat buttons; closes with
// its button, Return or Escape; it opens once its picture (ready) is in.
export async function fixedWindow(title, w, h, build, ready = laterPicturesLoaded) {
  await picturesLoaded;
  await ready;
  return new Promise((resolve) => {
    const [win, body] = windowFrame(title, 'fixed');
    Object.assign(body.style, { width: w + 'px', height: h + 'px' });
    let close;
    const done = () => { close(); resolve(); };
    build(body, done);
    close = openModal(win, (e) => {
      if (e.key !== 'Enter' && e.key !== 'Escape') return false;
      done();
      return true;
    }, () => fitWindow(win, w, h));
  });
}

// Where a label, button or picture stands in a fixed window, in its pixels,
// with what else its style needs.
export function place(x, y, w, h, more) {
  const style = Object.assign({ left: x + 'px', top: y + 'px' }, more);
  if (w) style.width = w + 'px';
  if (h) style.height = h + 'px';
  return style;
}

export function flat(label, x, y, w, h, px, colour, onClick) {
  return el('button', { type: 'button', class: 'flat', onclick: onClick,
    style: place(x, y, w, h, { font: `bold ${px}px ${SANS}`, color: colour }) }, label);
}

function pictureImg(name, x, y) {
  const p = pictures[name];
  const img = el('img', { alt: '', draggable: 'false', class: 'placed', style: place(x, y, p.w, p.h) });
  img.src = p.img.src;
  return img;
}

export function showInfoWindow() {
  return fixedWindow(qsTranslate('Windows', captions.infoCaption), 400, 361, (body, done) => {
    body.classList.add('dark');
    body.append(pictureImg('info', 50, 0),
      el('div', { class: 'label', style: place(320, 88, 0, 0, { font: `bold 11px ${SANS}`, color: '#00ffff' }) }, 'V' + version),
      flat(qsTranslate('Box', captions.okButton), 144, 320, 105, 33, 24, '#00ff00', done));
  }, infoPictureLoaded);
}

export async function showHighscoreWindow() {
  // Rows that cannot be read show the default entry, as the game names it.
  const rows = Array.from({ length: highscorePlaces }, () => ({ name: text('tl_highscore_name', 0), points: '0' }));
  const marked = now('tl_marked_row');
  if (await queued('tl_highscore_read')) {
    rows.forEach((row, i) => { row.name = text('tl_highscore_name', i + 1); });
    rows.forEach((row, i) => { row.points = String(now('tl_highscore_points', i + 1)); });
  }
  await fixedWindow(qsTranslate('Windows', captions.highscoreCaption), 450, 337, (body, done) => {
    body.append(pictureImg('highscore', 0, 0));
    const base = { font: boardFont(13), color: '#00ffff', height: '13px', lineHeight: '13px' };
    rows.forEach((row, i) => {
      const top = 128 + 30 * i;
      // The row the last game took stands out in white on a dark band.
      const mine = i + 1 === marked;
      if (mine) body.append(el('div', { class: 'marked', 'data-row': String(i + 1), style: place(98, top - 4, 228, 21, { background: 'rgba(120, 60, 16, 0.78)', border: '1px solid rgb(255, 214, 120)', borderRadius: '4px', boxSizing: 'border-box' }) }));
      const style = mine ? Object.assign({}, base, { color: '#ffffff' }) : base;
      body.append(
        el('div', { class: 'label', style: place(104, top, 12, 0, style) }, (i + 1) + '.'),
        el('div', { class: 'label name', 'data-row': String(i + 1), style: place(128, top, 104, 0, style) }, row.name),
        el('div', { class: 'label points', 'data-row': String(i + 1), style: place(240, top, 80, 0, Object.assign({ textAlign: 'right' }, style)) }, row.points));
    });
    body.append(flat(qsTranslate('Windows', captions.closeButton), 367, 304, 81, 25, 13, '#ffffff', done));
  });
}

// The help of the player's language: help.html in German, help_<code>.html
// in another.
function helpFile() {
  const language = currentLanguage();
  return language === 'de' ? 'help.html' : 'help_' + language + '.html';
}

// keysFromHelp(e): F1 and F2 reach the game while the player reads the
// help, as they would from the help window on the desktop.
export function showHelp(keysFromHelp) {
  let help = document.getElementById('help');
  if (help && help.dataset.file !== helpFile()) {
    help.remove(); // made afresh in the language now chosen
    help = null;
  }
  if (!help) {
    const title = qsTranslate('Help', 'Tiraluk-Hilfe');
    const close = qsTranslate('Windows', captions.closeButton);
    const frame = el('iframe', { title, src: helpFile() });
    const closeButton = el('button', { type: 'button', class: 'close', 'aria-label': close, title: close }, '×');
    help = el('div', { id: 'help', class: 'window', role: 'dialog', 'aria-label': title },
      el('div', { class: 'titlebar' }, title, closeButton), el('div', { class: 'client' }, frame));
    help.dataset.file = helpFile();
    const closeHelp = () => {
      help.hidden = true;
      // The keys go back to the page, where Escape has its own meaning.
      if (help.contains(document.activeElement)) document.activeElement.blur();
      window.focus();
    };
    closeButton.addEventListener('click', closeHelp);
    // Escape closes the help while the help has the focus, and only then.
    const escape = (e) => {
      if (e.key !== 'Escape' || e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return;
      e.preventDefault();
      e.stopPropagation();
      closeHelp();
    };
    help.addEventListener('keydown', escape);
    frame.addEventListener('load', () => {
      frame.contentDocument.addEventListener('keydown', (e) => {
        if (e.key === 'F1' || e.key === 'F2') keysFromHelp(e);
        escape(e);
      });
    });
    document.body.append(help);
    window.addEventListener('resize', () => { if (!help.hidden) placeHelp(help); });
    placeHelp(help);
  } else {
    help.hidden = false;
    placeHelp(help);
    const frame = help.querySelector('iframe');
    try {
      frame.contentWindow.location.hash = '';
      frame.contentWindow.scrollTo(0, 0);
    } catch (e) {
      frame.src = helpFile();
    }
  }
}

// Where the help opens on a page with room: beside the board, on the side
// with more of it, so that the board stays in sight; it may cover the
// board's left strip, which holds only the title. Without such room it
// keeps its place from the style sheet (a sheet over the board on a phone).
const HELP_LEAST_WIDTH = 300;
const HELP_MOST_WIDTH = 640;
const HELP_GAP = 12;
const BOARD_TITLE_STRIP = 60; // board pixels at its left edge without a place
function placeHelp(help) {
  for (const side of ['left', 'right', 'width']) help.style[side] = '';
  help.classList.remove('beside');
  const board = document.getElementById('board');
  if (document.body.classList.contains('phone') || !board) return;
  const r = board.getBoundingClientRect();
  const perBoardPixel = r.width / 700;
  const right = innerWidth - r.right - 2 * HELP_GAP;
  const left = r.left + BOARD_TITLE_STRIP * perBoardPixel - 2 * HELP_GAP;
  if (Math.max(left, right) < HELP_LEAST_WIDTH) return;
  help.classList.add('beside');
  const width = Math.min(HELP_MOST_WIDTH, right >= left ? right : left);
  if (right >= left) {
    help.style.left = (r.right + HELP_GAP) + 'px';
  } else {
    help.style.left = Math.max(HELP_GAP, r.left + BOARD_TITLE_STRIP * perBoardPixel - HELP_GAP - width) + 'px';
  }
  help.style.right = 'auto';
  help.style.width = width + 'px';
}

// The help in the language now chosen: an open one is shown afresh, a
// hidden one is made anew when next asked for.
export function helpLanguageChanged(keysFromHelp) {
  const help = document.getElementById('help');
  if (!help) return;
  if (help.hidden) help.remove();
  else showHelp(keysFromHelp);
}

