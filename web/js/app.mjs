// The page as an installed app: the service worker that keeps the site for
// play without the network, the one-time notice that a new version has been
// taken, and the full-screen button (F11 belongs to the browser).
import { el } from './dom.mjs';
import { captions } from './tables.mjs';
import { qsTranslate } from './texts.mjs';

const BUILD_KEY = 'tiraluk.build';
const NOTICE_MS = 8000;

// After the board is up: registering costs the first picture nothing.
export function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
}

// Said once per new build, never on the first visit.
export function noticeNewVersion() {
  const build = document.querySelector('meta[name="tiraluk-build"]')?.content;
  let before = null;
  try {
    before = localStorage.getItem(BUILD_KEY);
    localStorage.setItem(BUILD_KEY, build);
  } catch (e) {
    return; // no storage: nothing to compare with
  }
  if (!build || before === null || before === build) return;
  const notice = el('div', { id: 'notice', role: 'status' },
    qsTranslate('Page', 'Tiraluk wurde auf eine neue Version aktualisiert.'));
  const close = () => notice.remove();
  notice.append(el('button', { type: 'button', class: 'close', 'aria-label': qsTranslate('Windows', captions.closeButton), onclick: close }, '×'));
  document.body.append(notice);
  setTimeout(close, NOTICE_MS);
}

// Drawn, not a character: the arrows the button once showed are missing
// from common fonts (DejaVu Sans among them), and the browser's search
// through every font on the system for them cost the board's first picture
// about 5 ms.
const cornerIcon = (path) => `<svg viewBox="0 0 14 14" width="13" height="13" aria-hidden="true"><path d="${path}" fill="none" stroke="currentColor" stroke-width="1.6"/></svg>`;
const ENTER_ICON = cornerIcon('M1 5V1H5M9 1H13V5M13 9V13H9M5 13H1V9');
const LEAVE_ICON = cornerIcon('M5 1V5H1M9 1V5H13M13 9H9V13M1 9H5V13');

export function fullScreenButton() {
  if (!document.fullscreenEnabled) return null;
  const label = () => (document.fullscreenElement ? qsTranslate('Page', 'Vollbild beenden') : qsTranslate('Page', 'Vollbild'));
  const button = el('button', { type: 'button', id: 'fullscreen', class: 'barbutton', role: 'menuitem' });
  const show = () => {
    button.innerHTML = document.fullscreenElement ? LEAVE_ICON : ENTER_ICON;
    button.title = label();
    button.setAttribute('aria-label', label());
  };
  button.addEventListener('click', () => {
    const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    done.catch((error) => console.warn(error));
  });
  document.addEventListener('fullscreenchange', show);
  show();
  return button;
}
