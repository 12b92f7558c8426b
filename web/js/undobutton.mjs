// On a phone, "Rückgängig" as a button at the end of the menu bar, within
// the thumb's reach: a menu is two taps away, a misplaced stone should be
// one. Its caption is the menu table's; it is greyed as the item is.
import { el } from './dom.mjs';
import { state } from './game.mjs';
import { menuRows, MenuCommand } from './tables.mjs';
import { qsTranslate } from './texts.mjs';

// Drawn as the fullscreen button's corners are: a hook turning back.
const ICON = '<svg viewBox="0 0 14 14" width="13" height="13" aria-hidden="true"><path d="M4.5 2.5L1.5 5.5L4.5 8.5M1.5 5.5H8.5A4 4 0 0 1 8.5 13.5H5" fill="none" stroke="currentColor" stroke-width="1.6"/></svg>';

let button = null;
let allowed = () => false;

// command: {run, enabled}, as the menu's item has it.
export function undoButton(command) {
  const row = menuRows.find((r) => r.command === MenuCommand.Undo);
  const label = qsTranslate('Menu', row.text).replace('&', '');
  button = el('button', { type: 'button', id: 'undobutton', class: 'barbutton', role: 'menuitem', title: label, 'aria-label': label });
  button.innerHTML = ICON;
  button.addEventListener('click', () => {
    if (allowed()) command.run();
  });
  allowed = command.enabled;
  refreshUndoButton();
  return button;
}

// Greyed until the game runs: the game cannot be asked before.
export function refreshUndoButton() {
  if (!button) return;
  const off = !state.boardShown || !allowed();
  button.disabled = off;
  button.setAttribute('aria-disabled', String(off));
}
