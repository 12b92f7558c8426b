// The page's texts: the player's language and the catalogue made from
// i18n/ at build time (catalogue.mjs, per language "<context>\u0004<German
// text>" to its translation). German is the source language and has no
// table; a text without a translation shows its German source.
//
// Every text the page writes stands in the code in German and is shown
// through qsTranslate(context, text); QT_TRANSLATE_NOOP marks a text in a
// table that is translated where it is shown. lupdate reads both.
import catalogues from './catalogue.mjs';
import { sourceLanguageName } from './tables.mjs';

export const languages = ['de'].concat(Object.keys(catalogues).sort());
let language = 'de';

// The page's little script in its head chose it before the first paint
// (the kept choice, else the browser's first language that the game has),
// so that the menu bar written into the page is in it; "Sprache" in the
// menu changes it.
const chosen = document.documentElement.lang;
if (languages.includes(chosen)) language = chosen;
document.documentElement.lang = language;

export function qsTranslate(context, source) {
  const table = catalogues[language];
  const text = table && table[context + '\u0004' + source];
  return typeof text === 'string' ? text : source;
}
export const QT_TRANSLATE_NOOP = (context, source) => source;

// %1, %2, ... replaced in one pass, so a file name holding "%1" stays.
export const fill = (text, ...values) => text.replace(/%([1-9])/g, (marker, n) => (n <= values.length ? values[n - 1] : marker));

export const currentLanguage = () => language;

// The language's own name in the menu, with its access letter.
export function menuName(code) {
  const own = sourceLanguageName;
  return code === 'de' ? own : (catalogues[code] || {})['Language\u0004' + own] || code;
}

export function setLanguage(code) {
  if (languages.includes(code)) language = code;
  // The page's language is inherited by every element: a change restyles
  // them all, so the same one is not set again.
  if (document.documentElement.lang !== language) document.documentElement.lang = language;
}
