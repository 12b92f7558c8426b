// The page's two readers of JSON that storage hands back: the settings and
// an interrupted step. Storage is written by this page but read back from
// whatever a browser, an extension or a player left there, so every reader
// takes any string (or null) and gives only values of the types and ranges
// the game accepts; nothing here throws. Kept free of imports so the
// fuzzer runs it in Node alone.

function parse(text) {
  if (typeof text !== 'string') return undefined;
  try {
    return JSON.parse(text);
  } catch (e) {
    return undefined;
  }
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// The kept settings: only the fields that are valid, each absent otherwise
// (the game's default then holds). `languages`, `levels` and `animations`
// (the speeds) are what the game offers.
export function settingsFrom(text, { languages, levels, animations = [] }) {
  const value = parse(text);
  const out = {};
  if (!isObject(value)) return out;
  const { language, level, sound, symbols, introduced } = value;
  if (Number.isInteger(value.animations) && animations.includes(value.animations)) out.animations = value.animations;
  if (typeof language === 'string' && languages.includes(language)) out.language = language;
  if (Number.isInteger(level) && levels.includes(level)) out.level = level;
  if (typeof sound === 'boolean') out.sound = sound;
  if (typeof symbols === 'boolean') out.symbols = symbols;
  if (typeof introduced === 'boolean') out.introduced = introduced;
  return out;
}

// An interrupted step as stored: {version, parts: {<storage key>: base64
// or null}} with at least two parts, every key one of `keys`. Gives
// {kind: 'newer'} for a later version, {kind: 'unreadable'} for anything
// else that is not such a step, {kind: 'step', parts: [[key, value], ...]}.
export function stepFrom(text, { keys, version }) {
  const step = parse(text);
  const stored = isObject(step) ? step.version : undefined;
  if (Number.isInteger(stored) && stored > version) return { kind: 'newer' };
  const entries = stored === version && isObject(step.parts) ? Object.entries(step.parts) : null;
  if (!entries || entries.length < 2 ||
      !entries.every(([key, value]) => keys.includes(key) && (typeof value === 'string' || value === null))) {
    return { kind: 'unreadable' };
  }
  return { kind: 'step', parts: entries };
}
