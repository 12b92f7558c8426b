// The web version in Debian's chromium: dealing, a whole puzzle, a lost
// round, the highscore table in the browser's storage, export and import
// against the desktop's file routine, sound, failing storage, files that do
// not arrive, and touch.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { board, box, click, deal, menu, open, pagePoint, plan, play, settle, siteFile, start, stop } from './support.mjs';
import { longPress, tapBoard, twoFingerTap } from './touch.mjs';

before(start);
after(stop);

const TRACK = [...Array.from({ length: 15 }, (_, i) => 'b' + (i + 1)), ...Array.from({ length: 6 }, (_, i) => 's' + (i + 1))];

// Highscore.hsf as the desktop's WriteHighscoreFile writes it for these entries.
function desktopFile(entries) {
  const tool = process.env.TIRALUK_HSF_WRITE;
  assert.ok(tool, 'TIRALUK_HSF_WRITE names the desktop file writer');
  const dir = mkdtempSync(join(tmpdir(), 'tiraluk-hsf-'));
  try {
    execFileSync(tool, [dir, ...entries.flatMap(([name, points]) => [name, String(points)])]);
    return readFileSync(join(dir, 'Highscore.hsf'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function newGame(page) {
  await page.keyboard.press('Alt+s');
  await page.keyboard.press('n');
  await settle(page);
}

async function exportBytes(page) {
  const download = page.waitForEvent('download');
  await menu(page, 'Spiel', 'Highscore exportieren …');
  const file = await (await download).path();
  return readFileSync(file);
}

async function importFile(page, name, buffer) {
  const chooser = page.waitForEvent('filechooser');
  await menu(page, 'Spiel', 'Highscore importieren …');
  await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer });
}

async function highscoreRows(page) {
  await menu(page, 'Spiel', 'Highscore anzeigen');
  const win = page.locator('.window[aria-label="Highscore"]');
  await win.waitFor();
  const rows = [];
  for (let row = 1; row <= 5; row++) {
    rows.push([await win.locator(`.name[data-row="${row}"]`).innerText(),
      await win.locator(`.points[data-row="${row}"]`).innerText()]);
  }
  await page.keyboard.press('Escape');
  await win.waitFor({ state: 'detached' });
  return rows;
}

// A seed whose deal can be played to `goal` solved colours by track drops
// alone at this level; the page is left with that deal on the board. A seed
// gives the same games everywhere: 48 and 261 are the first whose first deal
// can be cleared whole that way, so they are tried before the small ones.
const SEEDS = [48, 261, ...Array.from({ length: 30 }, (_, i) => i + 1)];
async function playableDeal(lossAt, goal, level) {
  for (const seed of SEEDS) {
    const session = await open({ seed });
    if (level) await menu(session.page, 'Optionen', 'Schwierigkeitsgrad', level);
    await newGame(session.page);
    const moves = plan(await deal(session.page), lossAt, goal);
    if (moves) return { session, moves };
    await session.finish();
  }
  throw new Error('no playable deal among the seeds tried');
}

test('the start shows the board, the info window once, and "Neu" deals 21 stones', async () => {
  const s = await open({ keepInfo: true });
  const { page } = s;
  await page.locator('.window[aria-label="Programminfo"]').waitFor();
  assert.equal(await page.title(), 'Tiraluk V1.05');
  assert.deepEqual(await page.locator('#menubar .menutitle').allInnerTexts(), ['Spiel', 'Optionen', 'Hilfe']);
  assert.equal(await page.locator('#menubar #fullscreen').getAttribute('aria-label'), 'Vollbild');
  await page.keyboard.press('Enter');

  let b = await board(page);
  assert.deepEqual([b.ppunkte.text, b.pleben.text, b.Label3.text], ['0', '5', '0']);
  assert.ok(TRACK.every((n) => !b[n].picture), 'no stone before the deal');
  assert.equal(b.switch.visible, false);

  const [px, py] = await pagePoint(page, b.b15.x + 15, b.b15.y + 15);
  const pixel = () => page.evaluate(([x, y]) => {
    const c = document.getElementById('board');
    const r = c.getBoundingClientRect();
    const d = c.getContext('2d').getImageData((x - r.left) * c.width / r.width, (y - r.top) * c.height / r.height, 1, 1).data;
    return [...d.slice(0, 3)];
  }, [px, py]);
  const before = await pixel();
  await newGame(page);

  b = await board(page);
  const colours = TRACK.map((n) => b[n].picture);
  assert.ok(TRACK.every((n) => b[n].visible), 'all 21 track stones shown');
  for (let k = 1; k <= 7; k++) assert.equal(colours.filter((c) => c === 'z' + k).length, 3, `colour ${k} three times`);
  assert.notDeepEqual(await pixel(), before, 'the stone is drawn on the canvas');

  // F2 shows the info window again at any time; it does not come back by itself.
  await s.reload();
  await page.locator('.window[aria-label="Programminfo"]').waitFor();
  await page.keyboard.press('Enter');
  await page.keyboard.press('F2');
  await page.locator('.window[aria-label="Programminfo"]').waitFor();
  await page.keyboard.press('Escape');
  await s.finish();
});

// The set drawn at twice the size wherever a board pixel covers more than
// one device pixel: on a dense screen, or where the board grows above its
// own size (a window wider than 700 and higher than 569 CSS pixels).
test("the board's pictures come from the set drawn for the board's pixels on the screen", async () => {
  for (const [ratio, viewport, dir, ext] of [[1, { width: 700, height: 600 }, '/pictures/', '.webp'], [1, { width: 760, height: 600 }, '/pictures/2x/', '.webp'],
    [2, { width: 700, height: 600 }, '/pictures/2x/', '.webp']]) {
    const s = await open({ viewport, context: { deviceScaleFactor: ratio } });
    const { page } = s;
    await newGame(page);
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/pictures/')));
    for (const name of ['board', 'stones', 'up']) {
      const file = '/' + siteFile(dir.slice(1) + name + ext);
      assert.ok(fetched.includes(file), `ratio ${ratio} at ${viewport.width} x ${viewport.height}: ${file} fetched`);
    }
    const other = dir === '/pictures/' ? '/pictures/2x/' : /^\/pictures\/[^/]+$/;
    assert.ok(!fetched.some((p) => (typeof other === 'string' ? p.startsWith(other) : other.test(p)) && !p.includes('icon')),
      `ratio ${ratio} at ${viewport.width} x ${viewport.height}: no picture of the other set`);
    await s.finish();
  }
});

test('question boxes answer by key: J and Return say yes, N and Escape say no', async () => {
  const s = await open();
  const { page } = s;
  await newGame(page);
  for (const [key, yes] of [['n', false], ['Escape', false], ['Enter', true], ['j', true]]) {
    if (!(await board(page)).p11.picture) {
      await click(page, 'b15');
      await click(page, 'p11');
    }
    await newGame(page);
    assert.deepEqual(await box(page), { caption: 'Bestätigung', kind: 3,
      text: 'Möchten Sie das aktuelle Spiel wirklich abbrechen?' });
    await page.keyboard.press(key);
    await settle(page);
    assert.equal(!(await board(page)).p11.picture, yes, `${key}: ${yes ? 'a new game' : 'the game goes on'}`);
  }
  await s.finish();
});

test('a whole puzzle played by clicks earns 7 x 100 points and the bonus, then a new deal', async () => {
  const { session, moves } = await playableDeal(3, 7);
  const { page } = session;
  await play(page, moves);
  const b = await board(page);
  assert.equal(b.ppunkte.text, String(7 * 100 + 1175));
  assert.equal(b.pleben.text, '5');
  assert.equal(b.Label3.text, '0', 'the new puzzle has nothing solved');
  assert.ok(TRACK.every((n) => b[n].visible && b[n].picture), 'a fresh deal');
  await session.finish();
});

test('a full pool on the hard level loses the round with the German message', async () => {
  const s = await open({ seed: 3 });
  const { page } = s;
  await menu(page, 'Optionen', 'Schwierigkeitsgrad', 'Schwer (1 Kreis voll)');
  await newGame(page);
  const d = await deal(page);
  // Three stones that are not one colour: the long track's top three, or two
  // of them and the short track's top.
  const froms = new Set([d.long[14], d.long[13], d.long[12]]).size > 1 ? ['b15', 'b14', 'b13'] : ['b15', 'b14', 's6'];
  for (const [slot, from] of froms.entries()) {
    await click(page, from);
    if (slot < 2) await click(page, `p1${slot + 1}`);
  }
  await click(page, 'p13');
  const message = await box(page);
  assert.deepEqual(message, { caption: 'Information', kind: 2,
    text: 'Leider haben Sie diese Runde verloren. Aber Sie haben noch 4 Versuche.' });
  await page.keyboard.press('Enter');
  await settle(page);
  const b = await board(page);
  assert.equal(b.pleben.text, '4');
  assert.ok(['p11', 'p12', 'p13'].every((n) => !b[n].picture), 'a new deal empties the pools');
  await s.finish();
});

test('a name with ü and € is kept after a reload and exported as the desktop writes it', async () => {
  const { session, moves } = await playableDeal(1, 1, 'Schwer (1 Kreis voll)');
  const { page } = session;
  await play(page, moves);
  for (let life = 5; life >= 1; life--) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    const question = await box(page);
    assert.equal(question.text, 'Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.\nFortfahren?');
    assert.equal(question.caption, 'Warnung');
    await page.keyboard.press('j');
    await settle(page);
  }
  // One colour solved on the hard level: 100, and 100 more when the puzzle
  // is given up with it solved.
  assert.deepEqual(await box(page), { caption: 'Information', kind: 2,
    text: 'Leider haben Sie das Spiel verloren. Sie haben insgesamt 200 Punkte erspielt.' });
  await page.keyboard.press('Enter');

  const input = page.locator('.inputbox input');
  await input.waitFor();
  assert.equal(await page.locator('.inputbox .titlebar').innerText(), 'Highscoreeintrag');
  await page.keyboard.type('✓漢');
  assert.equal(await input.inputValue(), '', 'characters Windows-1252 cannot hold are refused');
  await page.keyboard.insertText('€'.repeat(300));
  assert.equal(await input.inputValue(), '€'.repeat(255), 'at most 255 characters');
  await input.fill('');
  await page.keyboard.type('Jürgen €');
  await page.keyboard.press('Enter');
  const confirm = await box(page);
  assert.deepEqual(confirm, { caption: 'Bestätigung', kind: 3, text: '"Jürgen €" übernehmen?' });
  await page.keyboard.press('j');
  await settle(page);

  await session.reload();
  await page.locator('.window[aria-label="Programminfo"]').waitFor(); // the info window of the new start
  await page.keyboard.press('Enter');
  const rows = await highscoreRows(page);
  assert.deepEqual(rows, [['Jürgen €', '200'], ['leer', '0'], ['leer', '0'], ['leer', '0'], ['leer', '0']]);

  const bytes = await exportBytes(page);
  assert.equal(bytes.length, 1300);
  assert.ok(bytes.equals(desktopFile([['Jürgen €', 200], ['leer', 0], ['leer', 0], ['leer', 0], ['leer', 0]])),
    'byte for byte the desktop file');
  await session.finish();
});

test('import takes the first five records of a file, however long, and refuses one too short for them without change', async () => {
  const s = await open();
  const { page } = s;
  const good = desktopFile([['Zoë', 5000], ['Ärger', 10]]);
  const defaults = await exportBytes(page);

  // Ending inside a record, ending after a whole record but before the
  // fifth, or one byte short: each is a read past the end of the file.
  for (const [name, bytes] of [['leer.hsf', Buffer.alloc(0)], ['kurz.hsf', good.subarray(0, 700)],
    ['drei.hsf', good.subarray(0, 780)], ['knapp.hsf', good.subarray(0, 1299)]]) {
    await importFile(page, name, bytes);
    assert.deepEqual(await box(page), { caption: 'Tiraluk', kind: 1, text: 'Versuch hinter dem Dateiende zu lesen.' }, name);
    await page.keyboard.press('Enter');
    assert.ok((await exportBytes(page)).equals(defaults), `${name} changed nothing`);
  }

  // A file of the table's size, and one of 20 MB that begins with another
  // table: only its 1300 bytes are kept, so the store has room for them.
  const other = desktopFile([['Groß', 700]]);
  const cases = [
    { name: 'Highscore.hsf', bytes: good, file: good, rows: [['Zoë', '5000'], ['Ärger', '10'], ['leer', '0']] },
    { name: 'gross.hsf', bytes: Buffer.concat([other, Buffer.alloc(20 * 1024 * 1024, 0xa5)]), file: other, rows: [['Groß', '700'], ['leer', '0'], ['leer', '0']] },
  ];
  for (const { name, bytes, file, rows } of cases) {
    await importFile(page, name, bytes);
    assert.deepEqual(await box(page), { caption: 'Information', kind: 2, text: `Die Highscore-Liste wurde aus „${name}“ übernommen.` }, name);
    await page.keyboard.press('Enter');
    assert.deepEqual((await highscoreRows(page)).slice(0, 3), rows, name);
    assert.ok((await exportBytes(page)).equals(file), `${name}: the table's bytes are kept`);
    const stored = await page.evaluate(() => localStorage.getItem('tiraluk.Highscore.hsf'));
    assert.ok(Buffer.from(stored, 'base64').equals(file), `${name}: the store holds the 1300 bytes`);
  }
  await s.finish();
});

// Counts the sounds the page starts; the page itself is unchanged.
function countSounds() {
  window.__started = [];
  window.__decoded = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.__started.push(Math.round(this.buffer.duration * 100) / 100);
    return start.apply(this, args);
  };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    return decode.apply(this, args).then((b) => { window.__decoded++; return b; });
  };
}

test('a pick starts its sound; with the sound switched off nothing plays', async () => {
  const s = await open({ init: countSounds });
  const { page } = s;
  await page.waitForFunction(() => window.__decoded === 7);
  await newGame(page);
  const b15 = (await board(page)).b15.picture;
  await click(page, 'b15');
  assert.deepEqual(await page.evaluate(() => window.__started), [0.61], '"Aufnehmen" at the pick');

  await menu(page, 'Optionen', 'Soundeffekte');
  await click(page, 'Image1', { button: 'right' }); // puts the stone back
  await click(page, 'b15');
  await click(page, 'b14'); // refused: a stone is held
  await click(page, 'p11');
  assert.deepEqual(await page.evaluate(() => window.__started), [0.61], 'nothing with the sound off');
  assert.equal((await board(page)).p11.picture, b15, 'the game went on');
  await s.finish();
});

test('storage that refuses to keep the table or the game gives the error box, once, and play goes on', async () => {
  const s = await open({ wait: false, init: () => {
    Storage.prototype.setItem = () => { throw new DOMException('voll', 'QuotaExceededError'); };
  } });
  const { page } = s;
  assert.deepEqual(await box(page), { caption: 'Tiraluk', kind: 1, text: 'Zu wenig Speicherplatz.' });
  await page.keyboard.press('Enter');
  await page.waitForSelector('body[data-ready="1"]');
  await page.locator('.window[aria-label="Programminfo"]').waitFor();
  await page.keyboard.press('Enter');
  await newGame(page);
  // The game cannot be kept either: said once, at its first save.
  assert.equal((await box(page)).text, 'Das Spiel kann nicht gesichert werden: Zu wenig Speicherplatz.');
  await page.keyboard.press('Enter');
  const colour = (await board(page)).b15.picture;
  await click(page, 'b15');
  await click(page, 'p11');
  assert.equal((await board(page)).p11.picture, colour, 'a stone can be moved');
  assert.equal(await page.locator('.layer .window.box').count(), 0, 'said once');
  await s.finish();
});

test('a file that does not arrive is said in the page, and "Neu laden" tries again', async () => {
  // The game's code, its compiled module, the board's first picture, and a
  // stones' pictures, which only follow the first frame.
  for (const file of ['tiraluk.js', 'tiraluk.wasm', 'pictures/board.webp', 'pictures/stones.webp'].map(siteFile)) {
    let missing = true;
    // A board at its own size on a screen of one device pixel per CSS pixel: the 1x pictures.
    const s = await open({ viewport: { width: 700, height: 600 }, wait: false, before: (ctx) => ctx.route(`**/${file}`, (route) => (missing
      ? route.fulfill({ status: 404, body: '' }) : route.continue())) });
    const { page } = s;
    const message = page.locator('[role="alertdialog"]');
    await message.waitFor();
    assert.equal(await message.locator('.message').innerText(),
      `Tiraluk konnte nicht vollständig geladen werden (${file}).\nBitte laden Sie die Seite neu.`, file);
    // The info window opens as soon as its own picture is in, so a later
    // picture's box may stand over it, never under it.
    assert.ok(await message.evaluate((m) => {
      const r = m.getBoundingClientRect();
      return m.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2));
    }), `${file}: no game window over it`);
    missing = false;
    await page.keyboard.press('Enter');
    await page.waitForSelector('body[data-ready="1"]');
    await page.locator('.window[aria-label="Programminfo"]').waitFor();
    assert.equal(await message.count(), 0, `${file}: loaded on the second try`);
    await s.ctx.close();
  }
});

test('a call that traps is said in the error box, and the game takes no further call', async () => {
  const s = await open();
  const { page } = s;
  // The calls a player reaches first: by the menu, by a click, by a key.
  const cases = [
    { name: 'tl_new_game', act: () => menu(page, 'Spiel', 'Neu') },
    { name: 'tl_press', act: () => click(page, 'b15') },
    { name: 'tl_key', act: () => page.keyboard.press('Tab') },
  ];
  for (const { name, act } of cases) {
    await s.reload();
    await page.locator('.window.fixed').waitFor();
    await page.keyboard.press('Enter');
    await page.evaluate((n) => {
      window.calls = 0;
      const real = tiraluk['_tl_blink_tick'];
      tiraluk['_tl_blink_tick'] = (...a) => { window.calls++; return real(...a); };
      tiraluk['_' + n] = () => { throw new WebAssembly.RuntimeError('unreachable'); };
    }, name);
    await act();
    const message = page.locator('[role="alertdialog"]');
    await message.waitFor();
    assert.match(await message.locator('.message').innerText(),
      new RegExp(`^Im Spiel ist ein interner Fehler aufgetreten \\(${name}: unreachable\\)\\.\nBitte laden Sie die Seite neu\\.$`), name);
    const frames = await page.evaluate(() => document.body.dataset.frames);
    await page.keyboard.press('Tab');
    await page.mouse.click(5, 5);
    await settle(page);
    assert.equal(await page.evaluate(() => document.body.dataset.frames), frames, `${name}: nothing drawn after the trap`);
    assert.equal(await page.evaluate(() => window.calls), 0, `${name}: no timer tick reaches the game`);
    assert.equal(s.errors.length, 1, `${name}: the trap is logged once`);
    s.errors.length = 0;
  }
  await s.finish();
});

test('touch: a tap picks; a long press or a two-finger tap on the board puts the stone back', async () => {
  const s = await open({ viewport: { width: 390, height: 844 },
    context: { hasTouch: true, isMobile: true, deviceScaleFactor: 3 } });
  const { page } = s;
  await newGame(page);
  const b = await board(page);
  await tapBoard(page, 'b15');
  await tapBoard(page, 'p11');
  assert.equal((await board(page)).p11.picture, b.b15.picture, 'two taps moved b15 into p11');

  const [bx, by] = await pagePoint(page, 660, 30); // open board, no element
  const gestures = [
    ['a long press', () => longPress(page, bx, by)],
    ['a two-finger tap', () => twoFingerTap(page, bx, by)],
  ];
  for (const [what, gesture] of gestures) {
    const stone = 'b14'; // the long track's top once b15 lies in p11
    await tapBoard(page, stone);
    await gesture();
    assert.equal((await board(page))[stone].visible, true, `${what}: ${stone} shown again`);
    await tapBoard(page, 'p12');
    assert.equal((await board(page)).p12.picture, '', `${what} put ${stone} back: nothing is held`);
  }
  await s.finish();
});
