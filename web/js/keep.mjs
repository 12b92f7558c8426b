// What the site's storage keeps besides the highscore table: the game being
// played, the statistics, the results of chosen and daily games (each the
// same bytes the desktop writes to its files, as base64) and the settings.
//
// - One tab at a time owns the kept game, statistics and results, for as
//   long as it is open (a Web Lock held until the page goes). Another tab
//   says so once the info window is closed, plays without the kept game and
//   keeps nothing; the settings are every tab's.
// - The game goes on once the info window has closed; after that every
//   command that changed it is written at once (a few hundred bytes, well
//   under a millisecond), so a closed tab leaves the last command's state.
//   A game over leaves nothing.
// - What one command changes is one step: when it changes more than one
//   part (a lost round: the game and the statistics), the step is stored
//   whole under a key of its own first, then part by part, then removed; a
//   tab that dies between the parts leaves it, and the next owner finishes
//   it before it reads anything. The three parts always tell one story.
// - What cannot be read is moved aside to a key of its own with a German
//   message, never deleted; the start goes on as on a first visit. A part
//   (or a step) of a newer version stays as it is, told, and this tab then
//   keeps nothing.
// - Settings that cannot be read are the defaults, without a word.
import { now, state, text as gameText } from './game.mjs';
import { AnimationSpeed, BoxKind, KeepNotice, KeepPart, Level, ReadFault, keptGameName, resultsName, reviewName, statisticsName, stepName } from './tables.mjs';
import { languages, qsTranslate, setLanguage } from './texts.mjs';
import { settingsFrom, stepFrom } from './storedjson.mjs';
import { box } from './windows.mjs';

const PREFIX = 'tiraluk.';
export const storageKeys = Object.freeze({
  [KeepPart.Game]: PREFIX + keptGameName,
  [KeepPart.Statistics]: PREFIX + statisticsName,
  [KeepPart.Results]: PREFIX + resultsName,
  [KeepPart.Review]: PREFIX + reviewName,
});
const SETTINGS_KEY = PREFIX + 'settings';
// A step as stored: {version: 1, parts: {<storage key>: base64 or null}}
// (null: the part is removed).
const STEP_KEY = PREFIX + stepName;
const STEP_VERSION = 1;
const LOCK_NAME = 'tiraluk-keep';
const PARTS = [KeepPart.Game, KeepPart.Statistics, KeepPart.Results, KeepPart.Review];

// What the player is told of a part or step (a KeepNotice): the game's
// own text. `aside`: where an unreadable one was moved; `ioCode`: the
// error code of a write that failed.
function notice(kind, { part = KeepPart.Game, aside = '', ioCode = 0 } = {}) {
  return withBytes(new TextEncoder().encode(aside + '\0'), (ptr) => gameText('tl_keep_notice', kind, part, ptr, ioCode));
}

function storage() {
  return window.localStorage; // may throw where storage is switched off
}

export function toBase64(bytes) {
  let raw = '';
  for (const b of bytes) raw += String.fromCharCode(b);
  return btoa(raw);
}
// The bytes, or null when the text is not base64 (read by the game, as
// atob reads it).
export function fromBase64(text) {
  const size = withBytes(new TextEncoder().encode(text), (ptr, length) => now('tl_base64_decode', ptr, length));
  if (size < 0) return null;
  const at = now('tl_decoded_data');
  return state.instance.HEAPU8.slice(at, at + size);
}

// Runs use(pointer, size) with the bytes in the game's memory.
export function withBytes(bytes, use) {
  const ptr = now('malloc', Math.max(1, bytes.length));
  state.instance.HEAPU8.set(bytes, ptr);
  try {
    return use(ptr, bytes.length);
  } finally {
    now('free', ptr);
  }
}
// The bytes the last tl_keep_bytes or export call handed out.
export function handedOut(size) {
  const at = now('tl_export_data');
  return state.instance.HEAPU8.slice(at, at + size);
}

// --- Settings ---------------------------------------------------------------

let settingsApplied = false;
let chosenLanguage; // only a language the player chose is kept

// Read once, at start: the language wants them before the menu is built,
// the rest once the game has its first values.
let keptSettings = null;
function readSettings() {
  if (keptSettings) return keptSettings;
  let text = null;
  try {
    text = storage().getItem(SETTINGS_KEY);
  } catch (e) {
    text = null;
  }
  keptSettings = settingsFrom(text, {
    languages, levels: [Level.Easy, Level.Medium, Level.Hard], animations: Object.values(AnimationSpeed),
  });
  return keptSettings;
}

// Before the menu is built: the kept language over the browser's.
export function applyLanguageSetting() {
  const { language } = readSettings();
  if (language !== undefined) {
    chosenLanguage = language;
    setLanguage(language);
  }
}

export function languageChosen(code) {
  chosenLanguage = code;
  saveSettings();
}

// Once the game has its first values, before the board shows; a kept game
// continued later brings its own level.
export function applySettings() {
  const { level, sound, symbols, animations, introduced } = readSettings();
  if (level !== undefined) now('tl_choose_level', level);
  if (introduced !== undefined) now('tl_set_introduction_seen', introduced ? 1 : 0);
  const reduced = !!window.matchMedia?.('(prefers-reduced-motion: reduce)').matches;
  now('tl_reduced_motion', reduced ? 1 : 0, animations !== undefined ? animations : -1);
  if (sound !== undefined && sound !== !!now('tl_sound_on')) now('tl_toggle_sound');
  if (symbols !== undefined && symbols !== !!now('tl_symbols_on')) now('tl_toggle_symbols');
  settingsApplied = true;
}

export function saveSettings() {
  if (!settingsApplied || state.broken) return;
  const text = JSON.stringify({
    level: now('tl_checked_level'),
    sound: !!now('tl_sound_on'),
    symbols: !!now('tl_symbols_on'),
    introduced: !!now('tl_introduction_seen'),
    animations: now('tl_animation_speed'),
    language: chosenLanguage,
  });
  try {
    if (storage().getItem(SETTINGS_KEY) !== text) storage().setItem(SETTINGS_KEY, text);
  } catch (e) {
    // Nowhere to keep them: they hold for this visit.
  }
}

// --- Owning the storage ---------------------------------------------------------

let owner = false;
export const ownsStorage = () => owner;

// Resolves true when this tab owns the kept game. Where the page cannot
// lock (no Web Locks), it cannot tell and plays as the owner.
export function takeOwnership() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      resolve(!!lock);
      // Held until the page goes.
      return lock ? new Promise(() => {}) : undefined;
    }).catch((error) => {
      console.warn(error);
      resolve(true);
    });
  });
}

// --- Reading and writing the parts --------------------------------------------

// Moves an unreadable part to "<key>.unlesbar", "-2", ... and returns the
// name the player is told; where that fails it stays (and is replaced only
// once the player plays on).
function moveAside(key) {
  try {
    let aside = key + '.unlesbar';
    for (let n = 2; storage().getItem(aside) !== null; n++) aside = key + '.unlesbar-' + n;
    storage().setItem(aside, storage().getItem(key));
    storage().removeItem(key);
    return aside.slice(PREFIX.length);
  } catch (e) {
    return key.slice(PREFIX.length);
  }
}

// Hands a stored part to the game. A ReadFault, or null when none is stored.
function readPart(part) {
  let text;
  try {
    text = storage().getItem(storageKeys[part]);
  } catch (e) {
    return null;
  }
  if (text === null) return null;
  const bytes = fromBase64(text);
  if (!bytes) return ReadFault.Damaged;
  return withBytes(bytes, (ptr, size) => now('tl_keep_read', part, ptr, size));
}

let saving = false;
let writeFailed = false;

function storageFailed(e) {
  if (writeFailed) return;
  writeFailed = true; // said once per visit
  box(BoxKind.Error, notice(KeepNotice.WriteFailed, { ioCode: failureCode(e) }), false, '');
}

// The game's error code: 101 (disk full) for a full store, 5 (access
// denied) where the page may not keep anything.
function failureCode(e) {
  return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 101 : 5;
}

// The part's bytes as the game hands them out: base64, or null for a game
// that is no longer kept.
function partValue(part) {
  const size = now('tl_keep_bytes', part);
  return (part === KeepPart.Game || part === KeepPart.Review) && size === 0 ? null : toBase64(handedOut(size));
}

function put(key, value) {
  if (value === null) storage().removeItem(key);
  else storage().setItem(key, value);
}

// Writes the parts that changed; `force`: bits of parts written anyway.
// Several parts go as one step (see above); a step that cannot be stored
// writes none of them, so the parts stay the last whole story.
export function saveChanges(force = 0) {
  if (!saving || state.broken) return;
  accountTime();
  const changes = now('tl_keep_changes') | force;
  // The review tells no story with the others and goes on its own.
  const parts = PARTS.filter((part) => changes & (1 << part) && part !== KeepPart.Review);
  const values = {};
  for (const part of parts) values[storageKeys[part]] = partValue(part);
  try {
    if (parts.length > 1) storage().setItem(STEP_KEY, JSON.stringify({ version: STEP_VERSION, parts: values }));
    for (const [key, value] of Object.entries(values)) put(key, value);
    if (parts.length > 1) storage().removeItem(STEP_KEY);
    if (changes & (1 << KeepPart.Review)) put(storageKeys[KeepPart.Review], partValue(KeepPart.Review));
  } catch (e) {
    storageFailed(e);
  }
}

// Before anything is read: a step a closed tab left half stored is
// finished. Returns null when there was none or it is done, else the text
// to tell; `keep` false when this tab must then keep nothing.
function finishStep() {
  let text;
  try {
    text = storage().getItem(STEP_KEY);
  } catch (e) {
    return null;
  }
  if (text === null) return null;
  const step = stepFrom(text, { keys: Object.values(storageKeys), version: STEP_VERSION });
  if (step.kind === 'newer') return { text: notice(KeepNotice.StepNewer), keep: false };
  if (step.kind === 'unreadable') return { text: notice(KeepNotice.StepUnreadable, { aside: moveAside(STEP_KEY) }), keep: true };
  const entries = step.parts;
  try {
    for (const [key, value] of entries) put(key, value);
    storage().removeItem(STEP_KEY);
  } catch (e) {
    return { text: notice(KeepNotice.StepUnfinished, { ioCode: failureCode(e) }), keep: false };
  }
  return null;
}

// After every command: once the call into the game has returned.
let scheduled = false;
export function commandDone() {
  if (scheduled) return;
  scheduled = true;
  queueMicrotask(() => {
    scheduled = false;
    saveChanges();
    saveSettings();
  });
}

// The statistics start from nothing (the window asked first).
export function resetStatistics() {
  now('tl_reset_statistics');
  saveChanges(1 << KeepPart.Statistics);
}
// Statistics and results taken over from a file.
export function statisticsImported() {
  saveChanges((1 << KeepPart.Statistics) | (1 << KeepPart.Results));
}

// Once the info window has closed. `owned`: takeOwnership's answer.
export async function afterInfo(owned) {
  owner = await owned;
  if (!owner) {
    // The figures as they are, to look at and to tell replays by; this tab
    // never writes them.
    readPart(KeepPart.Statistics);
    readPart(KeepPart.Results);
    now('tl_statistics_read');
    await box(BoxKind.Warning, qsTranslate('Keep', 'Tiraluk ist bereits in einem anderen Tab geöffnet. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.'), false, '');
    return;
  }
  const step = finishStep();
  if (step && !step.keep) {
    await box(BoxKind.Warning, step.text, false, '');
    return;
  }
  const told = step ? [step.text] : [];
  // A part of a newer version is that version's to read: it stays as it
  // is, and so does everything it tells a story with. The game is read
  // last, so that it goes on only when nothing newer stands beside it.
  const faults = {};
  for (const part of [KeepPart.Statistics, KeepPart.Results, KeepPart.Review]) faults[part] = readPart(part);
  if (faults[KeepPart.Statistics] !== ReadFault.Newer) now('tl_statistics_read');
  if (!PARTS.some((part) => faults[part] === ReadFault.Newer)) faults[KeepPart.Game] = readPart(KeepPart.Game);
  const newer = PARTS.filter((part) => faults[part] === ReadFault.Newer);
  if (newer.length > 0) {
    for (const text of told) await box(BoxKind.Warning, text, false, '');
    for (const part of newer) await box(BoxKind.Warning, notice(KeepNotice.Newer, { part }), false, '');
    return;
  }
  for (const part of [KeepPart.Statistics, KeepPart.Results, KeepPart.Review, KeepPart.Game]) {
    if (faults[part] === ReadFault.Damaged) told.push(notice(KeepNotice.Unreadable, { part, aside: moveAside(storageKeys[part]) }));
  }
  now('tl_keep_begin');
  saving = true;
  startClock();
  // What was continued is in storage already; this writes what is new.
  saveChanges();
  for (const text of told) await box(BoxKind.Warning, text, false, '');
}

// --- Time played: a game running and the page seen with the focus -----------

let clock = 0;
let active = false;

// The time played up to now, for a window that shows it.
export const countTimeNow = () => accountTime();

function accountTime() {
  const t = performance.now();
  if (active && saving) now('tl_add_play_time', t - clock);
  clock = t;
}

function startClock() {
  clock = performance.now();
  active = document.visibilityState === 'visible' && document.hasFocus();
  const update = () => {
    accountTime();
    const was = active;
    active = document.visibilityState === 'visible' && document.hasFocus();
    // Leaving the page writes the time played (as a window losing the focus).
    if (was && !active) saveChanges(1 << KeepPart.Statistics);
  };
  window.addEventListener('focus', update);
  window.addEventListener('blur', update);
  document.addEventListener('visibilitychange', update);
  window.addEventListener('pagehide', () => {
    active = false;
    saveChanges(1 << KeepPart.Statistics);
  });
}
