// The statistics window, in the style of the game's own windows: per level
// the figures counted so far, the last 30 days' daily games and the best
// chosen games, "Zurücksetzen" (asked first), and the statistics as a file
// of their own to export and import.
import { el } from './dom.mjs';
import { now, text } from './game.mjs';
import { BoxKind, Level } from './tables.mjs';
import { fill, qsTranslate, QT_TRANSLATE_NOOP } from './texts.mjs';
import { boardFont } from './boardfont.mjs';
import { box, fixedWindow, flat, place } from './windows.mjs';
import { countTimeNow, handedOut, ownsStorage, resetStatistics, statisticsImported, withBytes } from './keep.mjs';
import { dayLink, today } from './numbered.mjs';

const FILE_NAME = 'Statistik.tlx';
const WIDTH = 450;
const HEIGHT = 537;
const ROW = 26;
const FIRST_ROW = 62;
const NAME_LEFT = 18;
const NAME_WIDTH = 168;
const COLUMN = 80;
const RESULTS_TOP = 252;
const BUTTONS_TOP = 504;
const LEVELS = [Level.Easy, Level.Medium, Level.Hard];
const AQUA = '#00ffff';
const LIME = '#00ff00';

const ROWS = [
  QT_TRANSLATE_NOOP('Statistics', 'Gespielte Spiele'), QT_TRANSLATE_NOOP('Statistics', 'Gelöste Rätsel'),
  QT_TRANSLATE_NOOP('Statistics', 'Verlorene Runden'), QT_TRANSLATE_NOOP('Statistics', 'Beste Punktzahl'),
  QT_TRANSLATE_NOOP('Statistics', 'Durchschnitt'), QT_TRANSLATE_NOOP('Statistics', 'Längste Serie'),
  QT_TRANSLATE_NOOP('Statistics', 'Spielzeit'),
];
const TIME_ROW = 6;

const levelName = (tag) => qsTranslate('Statistics',
  tag === Level.Easy ? QT_TRANSLATE_NOOP('Statistics', 'Leicht')
    : tag === Level.Medium ? QT_TRANSLATE_NOOP('Statistics', 'Mittel') : QT_TRANSLATE_NOOP('Statistics', 'Schwer'));

// h:mm:ss
export function playTime(ms) {
  const seconds = Math.floor(ms / 1000);
  const two = (n) => String(n).padStart(2, '0');
  return Math.floor(seconds / 3600) + ':' + two(Math.floor(seconds / 60) % 60) + ':' + two(seconds % 60);
}

function label(x, y, w, h, colour, words, align = 'left', more = {}) {
  return el('div', { class: 'label', style: place(x, y, w, h, Object.assign({ font: boardFont(13), color: colour, lineHeight: h + 'px', textAlign: align }, more)) }, words);
}

function figures(body) {
  for (let row = 0; row < ROWS.length; row++) {
    LEVELS.forEach((tag, column) => {
      const value = now('tl_statistic', tag, row);
      const node = body.querySelector(`[data-figure="${row}_${tag}"]`);
      node.textContent = row === TIME_ROW ? playTime(value) : String(value);
    });
  }
}

async function copyResult(line, button) {
  try {
    await navigator.clipboard.writeText(line);
    button.textContent = qsTranslate('Statistics', 'Kopiert');
  } catch (e) {
    // No clipboard for the page: the line to copy by hand.
    await box(BoxKind.Information, line, false, '');
  }
}

function resultsList(body) {
  const list = el('div', { class: 'results', style: place(NAME_LEFT, RESULTS_TOP, WIDTH - 2 * NAME_LEFT, BUTTONS_TOP - RESULTS_TOP - 12, { font: boardFont(13), color: '#ffffff' }) });
  const { daily, chosen } = resultsText();
  const heading = (words) => el('div', { class: 'heading', style: { color: LIME } }, words);
  list.append(heading(qsTranslate('Statistics', 'Tagesspiele (30 Tage)')));
  for (const r of daily) {
    const line = fill(qsTranslate('Statistics', r.replay ? QT_TRANSLATE_NOOP('Statistics', '%1  %2 Punkte, %3 Rätsel (Wiederholung)')
      : QT_TRANSLATE_NOOP('Statistics', '%1  %2 Punkte, %3 Rätsel')), r.day, r.points, r.puzzles);
    const row = el('div', { class: 'result daily', 'data-day': r.day }, el('span', {}, line));
    if (!r.replay) {
      const copy = el('button', { type: 'button', class: 'copy' }, qsTranslate('Statistics', 'Ergebnis kopieren'));
      copy.addEventListener('click', () => copyResult(r.share + ' ' + dayLink(r.day), copy));
      row.append(copy);
    }
    list.append(row);
  }
  if (!daily.length) list.append(el('div', { class: 'none' }, '–'));
  list.append(heading(qsTranslate('Statistics', 'Beste gewählte Spiele')));
  for (const r of chosen) {
    list.append(el('div', { class: 'result chosen', 'data-number': r.number },
      fill(qsTranslate('Statistics', 'Spiel %1  %2  %3 Punkte, %4 Rätsel'), r.number, levelName(r.level), r.points, r.puzzles)));
  }
  if (!chosen.length) list.append(el('div', { class: 'none' }, '–'));
  return list;
}

// The results as the game lists them: tl_results_text, today's date handed in.
function resultsText() {
  const bytes = new TextEncoder().encode(today() + '\0');
  return parseResults(withBytes(bytes, (ptr) => text('tl_results_text', ptr)));
}
function parseResults(all) {
  const daily = [];
  const chosen = [];
  for (const line of all.split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'D') daily.push({ day: f[1], level: Number(f[2]), points: f[3], puzzles: f[4], replay: f[5] === '1', share: f[6] });
    else if (f[0] === 'C') chosen.push({ number: f[1], level: Number(f[2]), points: f[3], puzzles: f[4] });
  }
  return { daily, chosen };
}

function exportStatistics() {
  const bytes = handedOut(now('tl_statistics_export'));
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = el('a', { href: url, download: FILE_NAME });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// Resolves true once the file's figures are taken over.
function importStatistics() {
  return new Promise((resolve) => {
    const input = el('input', { type: 'file', accept: '.tlx', class: 'hidden' });
    input.addEventListener('change', async () => {
      const file = input.files[0];
      input.remove();
      if (!file) return resolve(false);
      const bytes = new Uint8Array(await file.arrayBuffer());
      const fault = withBytes(bytes, (ptr, size) => now('tl_statistics_import', ptr, size));
      if (fault === 0) {
        statisticsImported();
        await box(BoxKind.Information, fill(qsTranslate('Statistics', 'Die Statistik wurde aus „%1“ übernommen.'), file.name), false, '');
        resolve(true);
      } else {
        await box(BoxKind.Error, fill(qsTranslate('Statistics', '„%1“ ist keine gültige Statistik-Datei. Die Statistik bleibt unverändert.'), file.name), false, '');
        resolve(false);
      }
    });
    document.body.append(input);
    input.click();
  });
}

export async function showStatisticsWindow() {
  countTimeNow();
  const title = qsTranslate('Statistics', 'Statistik');
  await fixedWindow(title, WIDTH, HEIGHT, (body, done) => {
    body.classList.add('night');
    body.append(label(NAME_LEFT, 12, WIDTH - 2 * NAME_LEFT, 26, AQUA, title, 'center', { font: boardFont(22) }),
      el('div', { class: 'rule', style: place(NAME_LEFT, 42, WIDTH - 2 * NAME_LEFT, 1) }),
      el('div', { class: 'rule', style: place(NAME_LEFT, BUTTONS_TOP - 8, WIDTH - 2 * NAME_LEFT, 1) }));
    const left = (column) => NAME_LEFT + NAME_WIDTH + column * COLUMN;
    LEVELS.forEach((tag, column) => body.append(label(left(column), FIRST_ROW - ROW, COLUMN, ROW, LIME, levelName(tag), 'right')));
    ROWS.forEach((name, row) => {
      const top = FIRST_ROW + row * ROW;
      body.append(label(NAME_LEFT, top, NAME_WIDTH, ROW, '#ffffff', qsTranslate('Statistics', name)));
      LEVELS.forEach((tag, column) => {
        const figure = label(left(column), top, COLUMN, ROW, AQUA, '', 'right');
        figure.dataset.figure = row + '_' + tag;
        body.append(figure);
      });
    });
    figures(body);
    let list = resultsList(body);
    body.append(list);
    const refresh = () => {
      figures(body);
      const fresh = resultsList(body);
      list.replaceWith(fresh);
      list = fresh;
    };
    const reset = flat(qsTranslate('Statistics', 'Zurücksetzen'), 8, BUTTONS_TOP, 110, 25, 13, '#ffffff', async () => {
      if (await box(BoxKind.Confirmation, qsTranslate('Statistics', 'Möchten Sie die Statistik wirklich zurücksetzen?'), true, '')) {
        resetStatistics();
        refresh();
      }
    });
    reset.classList.add('reset');
    // Another tab owns what is kept: its figures are shown, not changed.
    reset.disabled = !ownsStorage();
    const exportButton = flat(qsTranslate('Statistics', 'Exportieren'), 124, BUTTONS_TOP, 110, 25, 13, '#ffffff', exportStatistics);
    exportButton.classList.add('export');
    const importButton = flat(qsTranslate('Statistics', 'Importieren'), 240, BUTTONS_TOP, 110, 25, 13, '#ffffff', async () => {
      if (await importStatistics()) refresh();
    });
    importButton.classList.add('import');
    importButton.disabled = !ownsStorage();
    const close = flat(qsTranslate('Windows', 'Schließen'), 367, BUTTONS_TOP, 81, 25, 13, '#ffffff', done);
    close.classList.add('close');
    body.append(reset, exportButton, importButton, close);
  });
}
