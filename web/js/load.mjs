// Loading: what the board's first picture needs -- the game's compiled code
// (compiling since start.js ran) and the board's own picture, asked for as
// soon as this script runs -- and a file that does not arrive, said in the
// page, once, with a way to try again.
import { el } from './dom.mjs';
import { qsTranslate, fill } from './texts.mjs';
import pictureFiles from './pictures.mjs';
import { LOW_DENSITY, pictureFile } from './picturefile.mjs';
import { elements, ElementKind } from './tables.mjs';

export const ERROR_ICON = '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#d42020" stroke="#7a0000"/><path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3.5"/></svg>';

// A box of the page's own, for a state it cannot play in (a file that did
// not arrive, a game that trapped): it stands above everything, holds the
// game's keys back from then on, and offers a reload.
let stopped = false;
export function stopWithBox(message) {
  if (stopped) return;
  stopped = true;
  document.addEventListener('keydown', (e) => e.stopImmediatePropagation(), true);
  const again = el('button', { type: 'button', class: 'push default', onclick: () => location.reload() },
    qsTranslate('Page', 'Neu laden'));
  const icon = el('div', { class: 'icon' });
  icon.innerHTML = ERROR_ICON;
  const layer = el('div', { class: 'layer top' },
    el('div', { class: 'window box', role: 'alertdialog', 'aria-modal': 'true', 'aria-label': 'Tiraluk', 'data-kind': '1' },
      el('div', { class: 'titlebar' }, 'Tiraluk'),
      el('div', { class: 'client' },
        el('div', { class: 'boxbody' }, icon, el('div', { class: 'message' }, message)),
        el('div', { class: 'buttons' }, again))));
  document.body.append(layer);
  again.focus();
}

export function loadFailed(what) {
  stopWithBox(fill(qsTranslate('Page', 'Tiraluk konnte nicht vollständig geladen werden (%1).\nBitte laden Sie die Seite neu.'), what));
}

// Compiling since start.js ran; without start.js there is nothing to run.
export const compiled = globalThis.tiralukCompiled ?? Promise.reject(new Error('the page ran without its first script'));
compiled.catch((error) => {
  console.error(error);
  // Without start.js: the page's first script under the name the page
  // gives it (the build's hashed name, which this file cannot hold: start.js
  // refers to this file).
  loadFailed(globalThis.tiralukCompiled ? 'tiraluk.wasm' : document.querySelector('script[type="module"]').getAttribute('src'));
});

// Pictures drawn at twice the size serve a board drawn on more than one
// device pixel per board pixel (picturefile.mjs); a board that grows so
// later gets them then (board.mjs).
export const sharperScale = pictureFiles.scales.includes(2) ? 2 : 1;
export const pictureScale = !matchMedia(LOW_DENSITY).matches ? sharperScale : 1;

// Decoded when the board first draws them; an early decode only took the
// page's own thread from the game's script.
export function picture(name, scale = pictureScale) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => {
      loadFailed(pictureFile(pictureFiles.files, name, scale));
      reject(new Error('Bild fehlt: ' + img.src));
    };
    img.src = pictureFile(pictureFiles.files, name, scale);
    // A preloaded picture that is already here is complete once the element
    // has taken it, in a microtask; its load event follows only a task
    // later, often after a frame has been drawn without it.
    queueMicrotask(() => {
      if (img.complete && img.naturalWidth > 0) resolve(img);
    });
  });
}

// The board's first picture needs only the background's: the stones and
// the flush button are hidden until a deal. Everything else follows once
// the board is up.
const first = elements.filter((e) => e.kind === ElementKind.Background).map((e) => e.picture);
export const firstPictures = Object.fromEntries(first.map((name) => [name, picture(name)]));
export const laterPictureNames = pictureFiles.names.filter((name) => !first.includes(name));
// The stones' sheet: one file, the stones side by side in this order.
export const SHEET = 'stones';
export const sheetNames = pictureFiles.sheet;
