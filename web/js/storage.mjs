// The highscore file between visits, and its export and import. The game
// works on the file's bytes; the browser's storage keeps them, handed to the
// game before every use and back after every use that changed them.
import { el } from './dom.mjs';
import { now, queued, state } from './game.mjs';
import { highscoreFileName, highscoreFileSize } from './tables.mjs';
import { qsTranslate, fill } from './texts.mjs';
import { box } from './windows.mjs';
import { BoxKind } from './tables.mjs';
import { fromBase64, toBase64 } from './keep.mjs';

const STORAGE_KEY = 'tiraluk.' + highscoreFileName;

function storage() {
  return window.localStorage; // may throw where storage is switched off
}

// The file's bytes as storage keeps them, 0 when it keeps none, -1 when
// storage cannot be read (the game's copy stays as it is for this visit).
export function storageLoad() {
  let text;
  try {
    text = storage().getItem(STORAGE_KEY);
  } catch (e) {
    return -1;
  }
  if (text === null) return 0;
  // Damaged storage reads as an empty file.
  return fromBase64(text) ?? new Uint8Array(0);
}

// 0, or the error code the game reports.
export function storageSave(bytes) {
  try {
    storage().setItem(STORAGE_KEY, toBase64(bytes));
    return 0;
  } catch (e) {
    // 101 "Zu wenig Speicherplatz" for a full store, 5 "Dateizugriff
    // verweigert" where the page may not keep anything.
    return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 101 : 5;
  }
}

export async function exportHighscores() {
  const size = await queued('tl_export');
  if (!size) return;
  const at = now('tl_export_data');
  const bytes = state.instance.HEAPU8.slice(at, at + size);
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = el('a', { href: url, download: highscoreFileName });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export function importHighscores() {
  const input = el('input', { type: 'file', accept: '.hsf', class: 'hidden' });
  input.addEventListener('change', async () => {
    const file = input.files[0];
    input.remove();
    if (!file) return;
    // What a read of the table takes and no more: the game keeps no
    // more, and a file of many megabytes is not loaded for nothing.
    const bytes = new Uint8Array(await file.slice(0, highscoreFileSize).arrayBuffer());
    const ptr = now('malloc', Math.max(1, bytes.length));
    state.instance.HEAPU8.set(bytes, ptr);
    const result = await queued('tl_import', ptr, bytes.length);
    now('free', ptr);
    // 1 taken over; otherwise the game has reported why not.
    if (result === 1) {
      await box(BoxKind.Information, fill(qsTranslate('Page', 'Die Highscore-Liste wurde aus „%1“ übernommen.'), file.name), false, '');
    }
  });
  document.body.append(input);
  input.click();
}
