// Numbered games: "Spiel wählen" (a number the player gives), the day's
// game and the links that open either (?spiel=N, ?tag=YYYY-MM-DD).
import { queuedWithStrings } from './game.mjs';
import { BoxKind } from './tables.mjs';
import { fill, qsTranslate } from './texts.mjs';
import { askText, box } from './windows.mjs';

const NUMBER_LENGTH = 20; // "999999" with room for spaces around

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

const wrongNumber = (typed) => fill(qsTranslate('Numbers', '"%1" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.'), typed);

// Starts game `number` (text as typed); a running game is asked about
// first. False after telling the player the text is no game number.
async function startChosen(number) {
  const started = await queuedWithStrings('tl_start_chosen', number);
  if (!started) await box(BoxKind.Warning, wrongNumber(number), false, '');
  return !!started;
}

async function startDaily(day) {
  const result = await queuedWithStrings('tl_start_daily', day, today());
  if (result === -1) await box(BoxKind.Error, fill(qsTranslate('Numbers', 'Das Tagesspiel vom %1 gibt es noch nicht.'), day), false, '');
  else if (result === 0) await box(BoxKind.Error, fill(qsTranslate('Numbers', '„%1“ ist kein Datum der Form JJJJ-MM-TT.'), day), false, '');
}

export async function chooseGame() {
  const digits = (value) => /^[0-9 ]*$/.test(value);
  for (let typed = ''; ;) {
    typed = await askText(qsTranslate('Numbers', 'Spiel wählen'), qsTranslate('Numbers', 'Nummer des Spiels (1 bis 999999):'),
      typed, NUMBER_LENGTH, digits, null);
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
