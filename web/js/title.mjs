// The title: the window's (document.title, with the program's name) and the
// page's own title line (without it, as the title above names the program
// already), both as the game writes them from what runs and a practice
// game's chance. Before the game runs, the program's name alone.
import { el } from './dom.mjs';
import { text, withString } from './game.mjs';
import { programTitle } from './tables.mjs';

const line = el('span', { id: 'gametitle' });
export const gameCaption = () => line;

// Where the chance comes from: set by the page's wiring, as the practice
// module that knows it also asks for the title to be shown again.
let chance = () => '';
export function chanceFrom(source) {
  chance = source;
}

export const showProgramTitle = () => { document.title = programTitle; };

export function showTitle() {
  const titled = (withProgram) => withString(chance(), (ptr) => text('tl_window_title', ptr, withProgram));
  // After a trap the game answers nothing: the program's name stays.
  document.title = titled(1) || programTitle;
  line.textContent = titled(0);
}
