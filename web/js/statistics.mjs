// The statistics window, in the style of the game's own windows: per level
// the figures counted so far, the last 30 days' daily games and the best
// chosen games, "Zurücksetzen" (asked first), and the statistics as a file
// of their own to export and import.
import { el } from './dom.mjs';
import { now, text } from './game.mjs';
import { BoxKind, captions } from './tables.mjs';
import { fill, qsTranslate } from './texts.mjs';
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
const AQUA = '#00ffff';
const LIME = '#00ff00';

// What the window shows, in the player's language: titles, rows, lists;
// tags: the columns' levels.
function view() {
  const bytes = new TextEncoder().encode(today() + '\0');
  return JSON.parse(withBytes(bytes, (ptr) => text('tl_statistics_view', ptr)));
}

function label(x, y, w, h, colour, words, align = 'left', more = {}) {
  return el('div', { class: 'label', style: place(x, y, w, h, Object.assign({ font: boardFont(13), color: colour, lineHeight: h + 'px', textAlign: align }, more)) }, words);
}

function figures(body, v) {
  v.rows.forEach((row, r) => row.figures.forEach((figure, column) => {
    body.querySelector(`[data-figure="${r}_${v.tags[column]}"]`).textContent = figure;
  }));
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

function resultsList(v) {
  const list = el('div', { class: 'results', style: place(NAME_LEFT, RESULTS_TOP, WIDTH - 2 * NAME_LEFT, BUTTONS_TOP - RESULTS_TOP - 12, { font: boardFont(13), color: '#ffffff' }) });
  const heading = (words) => el('div', { class: 'heading', style: { color: LIME } }, words);
  list.append(heading(v.dailyHeading));
  for (const r of v.daily) {
    if (r.none) {
      list.append(el('div', { class: 'none' }, r.text));
      continue;
    }
    const row = el('div', { class: 'result daily', 'data-day': r.day }, el('span', {}, r.text));
    if (r.share) {
      const copy = el('button', { type: 'button', class: 'copy' }, v.copyCaption);
      copy.addEventListener('click', () => copyResult(r.share + ' ' + dayLink(r.day), copy));
      row.append(copy);
    }
    list.append(row);
  }
  list.append(heading(v.chosenHeading));
  for (const r of v.chosen) list.append(el('div', { class: r.none ? 'none' : 'result chosen' }, r.text));
  return list;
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
  let v = view();
  await fixedWindow(v.title, WIDTH, HEIGHT, (body, done) => {
    body.classList.add('night');
    body.append(label(NAME_LEFT, 12, WIDTH - 2 * NAME_LEFT, 26, AQUA, v.title, 'center', { font: boardFont(22) }),
      el('div', { class: 'rule', style: place(NAME_LEFT, 42, WIDTH - 2 * NAME_LEFT, 1) }),
      el('div', { class: 'rule', style: place(NAME_LEFT, BUTTONS_TOP - 8, WIDTH - 2 * NAME_LEFT, 1) }));
    const left = (column) => NAME_LEFT + NAME_WIDTH + column * COLUMN;
    v.levels.forEach((name, column) => body.append(label(left(column), FIRST_ROW - ROW, COLUMN, ROW, LIME, name, 'right')));
    v.rows.forEach((row, r) => {
      const top = FIRST_ROW + r * ROW;
      body.append(label(NAME_LEFT, top, NAME_WIDTH, ROW, '#ffffff', row.name));
      v.tags.forEach((tag, column) => {
        const figure = label(left(column), top, COLUMN, ROW, AQUA, '', 'right');
        figure.dataset.figure = r + '_' + tag;
        body.append(figure);
      });
    });
    figures(body, v);
    let list = resultsList(v);
    body.append(list);
    const refresh = () => {
      v = view();
      figures(body, v);
      const fresh = resultsList(v);
      list.replaceWith(fresh);
      list = fresh;
    };
    const reset = flat(v.resetCaption, 8, BUTTONS_TOP, 110, 25, 13, '#ffffff', async () => {
      if (await box(BoxKind.Confirmation, v.resetQuestion, true, '')) {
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
    const close = flat(qsTranslate('Windows', captions.closeButton), 367, BUTTONS_TOP, 81, 25, 13, '#ffffff', done);
    close.classList.add('close');
    body.append(reset, exportButton, importButton, close);
  });
}
