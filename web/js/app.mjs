// The page as an installed app: the service worker that keeps the site for
// play without the network, the one-time notice that a new version has been
// taken, and the full-screen button (F11 belongs to the browser).
import { el } from './dom.mjs';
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
  notice.append(el('button', { type: 'button', class: 'close', 'aria-label': qsTranslate('Windows', 'Schließen'), onclick: close }, '×'));
  document.body.append(notice);
  setTimeout(close, NOTICE_MS);
}

export function fullScreenButton() {
  if (!document.fullscreenEnabled) return null;
  const label = () => (document.fullscreenElement ? qsTranslate('Page', 'Vollbild beenden') : qsTranslate('Page', 'Vollbild'));
  const button = el('button', { type: 'button', id: 'fullscreen', class: 'barbutton' });
  const show = () => {
    button.textContent = document.fullscreenElement ? '⤡' : '⤢';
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
