// Numbered games: "Spiel wählen" (a number the player gives), the day's
// game and the links that open either (?spiel=N, ?tag=YYYY-MM-DD).
import { queuedWithStrings, text, withString } from './game.mjs';
import { BoxKind } from './tables.mjs';
import { fill, qsTranslate } from './texts.mjs';
import { askText, box } from './windows.mjs';

// Today's local date, "YYYY-MM-DD": the day's game is the player's calendar's.
export function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
}

// A link that opens the day's game of `day` on this site.
export function dayLink(day) {
  return location.origin + location.pathname + '?tag=' + day;
}

// --- Starting them -----------------------------------------------------------------

const refusal = (typed) => withString(typed, (ptr) => text('tl_game_number_refusal', ptr));

// Starts game `number` (text as typed); a running game is asked about
// first. False after telling the player the text is no game number.
async function startChosen(number) {
  const started = await queuedWithStrings('tl_start_chosen', number);
  if (!started) await box(BoxKind.Warning, refusal(number), false, '');
  return !!started;
}

async function startDaily(day) {
  const result = await queuedWithStrings('tl_start_daily', day, today());
  if (result === -1) await box(BoxKind.Error, fill(qsTranslate('Numbers', 'Das Tagesspiel vom %1 gibt es noch nicht.'), day), false, '');
  else if (result === 0) await box(BoxKind.Error, fill(qsTranslate('Numbers', '„%1“ ist kein Datum der Form JJJJ-MM-TT.'), day), false, '');
}

export async function chooseGame() {
  const digits = (value) => /^[0-9 ]*$/.test(value);
  const dialog = JSON.parse(text('tl_game_number_dialog'));
  for (let typed = ''; ;) {
    typed = await askText(dialog.caption, dialog.prompt, typed, dialog.length, digits, null);
    if (typed === null || (await startChosen(typed))) return;
  }
}

export const dailyGame = () => startDaily(today());

// A link's game, once the kept game is back: the link is then taken from
// the address, so a reload goes on with the game rather than asking again.
export async function openLinkedGame(params) {
  const number = params.get('spiel');
  const day = params.get('tag');
  if (number === null && day === null) return;
  const rest = new URLSearchParams(params);
  rest.delete('spiel');
  rest.delete('tag');
  const query = rest.toString();
  history.replaceState(null, '', location.pathname + (query ? '?' + query : '') + location.hash);
  if (number !== null) await startChosen(number);
  else await startDaily(day);
}
