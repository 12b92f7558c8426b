// What the page keeps in the site's storage: a game that comes back after a
// reload, the settings, one tab at a time, an unreadable kept game moved
// aside, the statistics of a scripted game; and numbered games: the same
// deals as the desktop for a number, the day's game, refused links, replays.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { board, box, click, deal, menu, open, settle, start, stop } from './support.mjs';

before(start);
after(stop);

const KEPT = 'tiraluk.Spielstand.tlk';
const REVIEW = 'tiraluk.Rueckblick.tlk';

async function closeInfo(page) {
  await page.waitForSelector('body[data-ready="1"]');
  await page.waitForSelector('.window.fixed');
  await page.keyboard.press('Enter');
  await settle(page);
}

async function reloadAndCloseInfo(session) {
  await session.page.reload();
  await closeInfo(session.page);
}

async function newGame(page) {
  await menu(page, 'Spiel', 'Neu');
}

// Answers every box until none is open: Return takes the default (Ja, OK,
// the name as offered).
async function answerBoxes(page) {
  for (;;) {
    await settle(page);
    if (!(await page.locator('.layer .window.box, .layer .window.inputbox').count())) return;
    await page.keyboard.press('Enter');
  }
}

const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
const title = (page) => page.evaluate(() => document.title);
const game = (page, name) => page.evaluate((n) => window.tiraluk['_' + n](), name);
const version = (page) => page.evaluate(() => window.tiraluk.tables.version);

test('a game with a stone held comes back as it was after a reload, the stone in its place', async () => {
  const session = await open({ seed: 5 });
  const { page } = session;
  await newGame(page);
  await click(page, 'b15');
  await click(page, 'p11');
  await click(page, 's6');
  await click(page, 'p21');
  const before = await board(page);
  await click(page, 'b14'); // held when the page goes
  await reloadAndCloseInfo(session);
  assert.deepEqual(await board(page), before);
  assert.equal(await game(page, 'tl_running'), 1);
  await session.finish();
});

test('a game over leaves nothing kept', async () => {
  const session = await open({ seed: 5 });
  const { page } = session;
  await newGame(page);
  assert.notEqual(await stored(page, KEPT), null);
  for (let life = 0; life < 5; life++) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
  }
  assert.equal(await stored(page, KEPT), null);
  await session.finish();
});

test('level, sound, symbols and language survive a reload', async () => {
  const session = await open();
  const { page } = session;
  await menu(page, 'Optionen', 'Schwierigkeitsgrad', 'Schwer (1 Kreis voll)');
  await menu(page, 'Optionen', 'Soundeffekte');
  await menu(page, 'Optionen', 'Farbsymbole');
  await menu(page, 'Optionen', 'Sprache', 'English');
  await reloadAndCloseInfo(session);
  const level = await page.evaluate(() => window.tiraluk.tables.Level.Hard);
  assert.equal(await game(page, 'tl_checked_level'), level);
  assert.equal(await game(page, 'tl_sound_on'), 0);
  assert.equal(await game(page, 'tl_symbols_on'), 1);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  await session.finish();
});

test('settings that cannot be read are the defaults, without a word', async () => {
  const session = await open({ init: () => localStorage.setItem('tiraluk.settings', '{"level": 9, "sound": "ja"') });
  const { page } = session;
  const easy = await page.evaluate(() => window.tiraluk.tables.Level.Easy);
  assert.equal(await game(page, 'tl_checked_level'), easy);
  assert.equal(await game(page, 'tl_sound_on'), 1);
  assert.equal(await page.locator('.layer .window.box').count(), 0);
  await session.finish();
});

test('a second tab says so, plays, and keeps nothing', async () => {
  const first = await open({ seed: 5 });
  await newGame(first.page);
  const kept = await stored(first.page, KEPT);
  const second = await first.ctx.newPage();
  await second.goto(first.page.url());
  await closeInfo(second);
  const told = await box(second);
  assert.match(told.text, /bereits in einem anderen Tab/);
  await second.keyboard.press('Enter');
  await newGame(second);
  await click(second, 'b15');
  await click(second, 'p11');
  assert.equal(await stored(second, KEPT), kept);
  // It counts nothing, so its day's game is a replay.
  await menu(second, 'Spiel', 'Tagesspiel');
  await answerBoxes(second);
  assert.match(await title(second), /Tagesspiel \d{4}-\d\d-\d\d \(Wiederholung\)$/);
  assert.equal(await stored(second, KEPT), kept);
  await second.close();
  await first.finish();
});

// A kept part of this build with its version raised past every version a
// build reads (a game without undo is written in the version before): the
// checksum made anew (CRC-32 as zlib), so only the version is wrong.
function newerVersion(base64) {
  const bytes = Buffer.from(base64, 'base64');
  bytes.writeUInt16LE(0xFFFF, 4);
  let crc = ~0;
  for (const b of bytes.subarray(0, bytes.length - 4)) {
    crc ^= b;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  bytes.writeUInt32LE(~crc >>> 0, bytes.length - 4);
  return bytes.toString('base64');
}

for (const { name, bytes, told } of [
  { name: 'damaged', bytes: () => Buffer.from('TLKG kein Spiel').toString('base64'), told: /kann nicht gelesen werden/ },
  { name: 'not base64', bytes: () => '%%%', told: /kann nicht gelesen werden/ },
]) {
  test(`a kept game ${name} is moved aside with a message, and play starts afresh`, async () => {
    const maker = await open({ seed: 5 });
    await newGame(maker.page);
    const valid = await stored(maker.page, KEPT);
    await maker.finish();
    const content = bytes(valid);
    const session = await open({ init: `localStorage.getItem('probe') || (localStorage.setItem('probe', '1'), localStorage.setItem(${JSON.stringify(KEPT)}, ${JSON.stringify(content)}))` });
    const { page } = session;
    const message = await box(page);
    assert.match(message.text, told);
    assert.match(message.text, /Spielstand\.tlk\.unlesbar/);
    await page.keyboard.press('Enter');
    assert.equal(await stored(page, KEPT + '.unlesbar'), content);
    assert.equal(await stored(page, KEPT), null);
    assert.equal(await game(page, 'tl_running'), 0);
    await session.finish();
  });
}

// The last finished puzzle's record has a key of its own: written when a
// puzzle ends, there after a reload and after the game's end, and moved
// aside with a message when it cannot be read.
test('the last finished puzzle is kept in a key of its own, across a reload and a game\'s end', async () => {
  const session = await open({ seed: 5 });
  const { page } = session;
  await newGame(page);
  assert.equal(await stored(page, REVIEW), null);
  await click(page, 'b15');
  await click(page, 'p11');
  await menu(page, 'Spiel', 'Neues Rätsel');
  await answerBoxes(page);
  const first = await stored(page, REVIEW);
  assert.ok(first, 'a given-up puzzle is recorded');
  const bytes = Buffer.from(first, 'base64');
  assert.equal(bytes.subarray(0, 4).toString(), 'TLRV');
  assert.equal(bytes.readUInt32LE(41), 1, 'one step: the drop');
  await reloadAndCloseInfo(session);
  assert.equal(await stored(page, REVIEW), first);
  for (let life = 0; life < 4; life++) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
  }
  assert.equal(await game(page, 'tl_running'), 0);
  const last = await stored(page, REVIEW);
  assert.ok(last && last !== first, 'the game\'s last puzzle is the one kept');
  await reloadAndCloseInfo(session);
  assert.equal(await stored(page, REVIEW), last);
  await session.finish();

  const damaged = await open({ init: `localStorage.getItem('probe') || (localStorage.setItem('probe', '1'), localStorage.setItem(${JSON.stringify(REVIEW)}, ${JSON.stringify(Buffer.from('TLRV kein Rätsel').toString('base64'))}))` });
  const message = await box(damaged.page);
  assert.match(message.text, /^Der Rückblick auf das letzte Rätsel kann nicht gelesen werden\. Er wurde als "Rueckblick\.tlk\.unlesbar" beiseitegelegt\.$/);
  await damaged.page.keyboard.press('Enter');
  assert.equal(await stored(damaged.page, REVIEW), null);
  await damaged.finish();
});

// A step a closed tab left half stored, and what the next owner tells of it:
// one of a newer version, and one whose parts cannot be stored, stay and
// keep nothing this visit; one that cannot be read is moved aside.
const STEP = 'tiraluk.Sicherung.tlk';
const halfStep = JSON.stringify({ version: 1, parts: { [KEPT]: 'AAAA', 'tiraluk.Statistik.tlk': 'AAAA' } });
for (const { name, content, full, told, aside } of [
  {
    name: 'of a newer version', content: JSON.stringify({ version: 2, parts: {} }), full: false,
    told: /^Ein unterbrochener Sicherungsschritt stammt von einer neueren Version von Tiraluk und bleibt unverändert\. Dieses Spiel wird nicht gesichert/,
  },
  {
    name: 'that cannot be read', content: 'kein Schritt', full: false, aside: true,
    told: /^Ein unterbrochener Sicherungsschritt kann nicht gelesen werden\. Er wurde als "Sicherung\.tlk\.unlesbar" beiseitegelegt\.$/,
  },
  {
    name: 'that a full storage cannot finish', content: halfStep, full: true,
    told: /^Ein unterbrochener Sicherungsschritt kann nicht beendet werden: Zu wenig Speicherplatz\. Dieses Spiel wird nicht gesichert/,
  },
]) {
  test(`an interrupted step ${name} is told in the game's words`, async () => {
    // The storage is full for the kept game's key on the first visit only.
    const fill = full
      ? `const set = Storage.prototype.setItem; Storage.prototype.setItem = function (k, v) { if (k === ${JSON.stringify(KEPT)}) throw new DOMException('full', 'QuotaExceededError'); return set.call(this, k, v); };`
      : '';
    const session = await open({ init: `if (!localStorage.getItem('probe')) { localStorage.setItem('probe', '1'); localStorage.setItem(${JSON.stringify(STEP)}, ${JSON.stringify(content)}); ${fill} }` });
    const { page } = session;
    assert.match((await box(page)).text, told);
    await page.keyboard.press('Enter');
    await settle(page);
    if (aside) {
      assert.equal(await stored(page, STEP + '.unlesbar'), content);
      assert.equal(await stored(page, STEP), null);
    } else {
      assert.equal(await stored(page, STEP), content);
      assert.equal(await stored(page, KEPT), null);
    }
    await session.finish();
  });
}

// A part of a newer version is that version's to read: it stays as it is,
// and so does everything beside it; the tab says so, continues nothing and
// keeps nothing.
for (const { name, key, told } of [
  { name: 'kept game', key: KEPT, told: /Das gesicherte Spiel stammt von einer neueren Version von Tiraluk und bleibt unverändert/ },
  { name: 'statistics', key: 'tiraluk.Statistik.tlk', told: /Die Statistik stammt von einer neueren Version von Tiraluk und bleibt unverändert/ },
  { name: 'review of the last puzzle', key: REVIEW, told: /Der Rückblick auf das letzte Rätsel stammt von einer neueren Version von Tiraluk und bleibt unverändert/ },
]) {
  test(`a ${name} of a newer version stays untouched, told, and nothing is kept`, async () => {
    const maker = await open({ seed: 5 });
    await newGame(maker.page);
    await menu(maker.page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(maker.page);
    const kept = await maker.page.evaluate(() => Object.fromEntries(Object.entries(localStorage).filter(([k]) => k.startsWith('tiraluk.') && k.endsWith('.tlk'))));
    await maker.finish();
    assert.ok(kept[key], `the maker kept ${key}`);
    kept[key] = newerVersion(kept[key]);
    const session = await open({ init: `localStorage.getItem('probe') || (localStorage.setItem('probe', '1'), Object.entries(${JSON.stringify(kept)}).forEach(([k, v]) => localStorage.setItem(k, v)))` });
    const { page } = session;
    const message = await box(page);
    assert.match(message.text, told);
    await page.keyboard.press('Enter');
    assert.equal(await game(page, 'tl_running'), 0);
    await newGame(page);
    await click(page, 'b15');
    await click(page, 'p11');
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
    const after = await page.evaluate(() => Object.fromEntries(Object.entries(localStorage).filter(([k]) => k.startsWith('tiraluk.') && k.includes('.tlk'))));
    assert.deepEqual(after, kept);
    await session.finish();
  });
}

// One story in the three keys: the tab dies right after its n-th write to
// them (n = 1, 2, ... until a game gets through: nothing it writes after
// reaches the storage), and the next visit must find the kept game's lost
// lives counted as the statistics' lost rounds.
const livesOf = (base64) => Buffer.from(base64, 'base64').readInt32LE(27);
const roundsLostOf = (base64) => {
  const bytes = Buffer.from(base64, 'base64');
  let lost = 0;
  for (let level = 0; level < 3; level++) lost += bytes.readUInt32LE(6 + 36 * level + 8);
  return lost;
};

test('a tab that dies between any two writes leaves the kept game and the statistics telling one story', async (t) => {
  const faults = [];
  let gotThrough = false;
  let visits = 0;
  for (let dieAt = 1; dieAt <= 40 && !gotThrough; dieAt++) {
    visits++;
    // The first visit counts its writes and stops writing at dieAt; later
    // visits write as usual.
    const init = `(() => {
      const realSet = Storage.prototype.setItem, realRemove = Storage.prototype.removeItem;
      if (localStorage.getItem('probe')) return;
      realSet.call(localStorage, 'probe', '1');
      let writes = 0;
      const dead = () => writes >= ${dieAt};
      const counted = (key) => key.startsWith('tiraluk.') && key.endsWith('.tlk');
      Storage.prototype.setItem = function (key, value) {
        if (!counted(key)) return realSet.call(this, key, value);
        if (dead()) return undefined;
        writes++;
        realSet.call(this, key, value);
        realSet.call(this, 'writes', String(writes));
      };
      Storage.prototype.removeItem = function (key) {
        if (!counted(key)) return realRemove.call(this, key);
        if (dead()) return undefined;
        writes++;
        realRemove.call(this, key);
        realSet.call(this, 'writes', String(writes));
      };
    })()`;
    const session = await open({ seed: 5, init });
    const { page } = session;
    await newGame(page);
    for (let puzzle = 0; puzzle < 2; puzzle++) {
      await menu(page, 'Spiel', 'Neues Rätsel');
      await answerBoxes(page);
    }
    gotThrough = Number(await stored(page, 'writes')) < dieAt;
    await reloadAndCloseInfo(session);
    await answerBoxes(page);
    const game = await stored(page, KEPT);
    const statistics = await stored(page, 'tiraluk.Statistik.tlk');
    const lost = game === null ? 0 : 5 - livesOf(game);
    const counted = statistics === null ? 0 : roundsLostOf(statistics);
    if (lost !== counted) faults.push(`died after write ${dieAt}: the kept game has lost ${lost} lives, the statistics count ${counted} rounds`);
    await session.finish();
  }
  t.diagnostic(`visits: ${visits}`);
  assert.deepEqual(faults, []);
  assert.ok(gotThrough, 'no visit got through');
});

async function statisticsFigures(page) {
  await menu(page, 'Spiel', 'Statistik ...');
  const win = page.locator('.window[aria-label="Statistik"]');
  await win.waitFor();
  const figures = {};
  for (const node of await win.locator('[data-figure]').all()) {
    figures[await node.getAttribute('data-figure')] = await node.innerText();
  }
  return { win, figures };
}

test('the statistics count a scripted game, survive a reload, and reset only after a Yes', async () => {
  const session = await open({ seed: 5 });
  const { page } = session;
  const easy = await page.evaluate(() => window.tiraluk.tables.Level.Easy);
  await newGame(page);
  for (let life = 0; life < 5; life++) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
  }
  await reloadAndCloseInfo(session);
  let { win, figures } = await statisticsFigures(page);
  // Rows: games, puzzles, rounds lost, best, average, longest run, time.
  assert.equal(figures[`0_${easy}`], '1');
  assert.equal(figures[`1_${easy}`], '0');
  assert.equal(figures[`2_${easy}`], '5');
  assert.match(figures[`6_${easy}`], /^0:00:\d\d$/);
  await win.locator('button.reset').click();
  assert.match((await box(page)).text, /wirklich zurücksetzen/);
  await page.keyboard.press('Escape'); // Nein
  assert.equal(await win.locator(`[data-figure="0_${easy}"]`).innerText(), '1');
  await win.locator('button.reset').click();
  await box(page);
  await page.keyboard.press('Enter');
  assert.equal(await win.locator(`[data-figure="2_${easy}"]`).innerText(), '0');
  await win.locator('button.close').click();
  await reloadAndCloseInfo(session);
  ({ figures } = await statisticsFigures(page));
  assert.equal(figures[`2_${easy}`], '0');
  await session.finish();
});

test('the statistics go out as a file of their own and come back in another browser; a foreign file changes nothing', async () => {
  const played = await open({ seed: 5 });
  await newGame(played.page);
  for (let life = 0; life < 5; life++) {
    await menu(played.page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(played.page);
  }
  const { win } = await statisticsFigures(played.page);
  const download = played.page.waitForEvent('download');
  await win.locator('button.export').click();
  const file = await download;
  assert.equal(file.suggestedFilename(), 'Statistik.tlx');
  const bytes = readFileSync(await file.path());
  const easy = await played.page.evaluate(() => window.tiraluk.tables.Level.Easy);
  await played.finish();

  const fresh = await open();
  const { page } = fresh;
  const importing = async (name, buffer) => {
    const { win: window } = await statisticsFigures(page);
    const chooser = page.waitForEvent('filechooser');
    await window.locator('button.import').click();
    await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer });
    const told = await box(page);
    await page.keyboard.press('Enter');
    const rounds = await window.locator(`[data-figure="2_${easy}"]`).innerText();
    await window.locator('button.close').click();
    return { told: told.text, rounds };
  };
  assert.deepEqual(await importing('fremd.tlx', Buffer.from('TLSX nichts')),
    { told: '„fremd.tlx“ ist keine gültige Statistik-Datei. Die Statistik bleibt unverändert.', rounds: '0' });
  assert.deepEqual(await importing('Statistik.tlx', bytes),
    { told: 'Die Statistik wurde aus „Statistik.tlx“ übernommen.', rounds: '5' });
  await reloadAndCloseInfo(fresh);
  assert.equal((await statisticsFigures(page)).figures[`2_${easy}`], '5');
  await fresh.finish();
});

// The first deals of these numbers, as the desktop's generator test holds
// them: the long track 1..15, then the short track 1..6.
const FIRST_DEALS = [
  [1, [6, 6, 3, 1, 3, 2, 2, 5, 5, 6, 1, 4, 5, 1, 7, 4, 4, 2, 3, 7, 7]],
  [123456, [4, 4, 1, 3, 7, 6, 7, 7, 2, 4, 2, 1, 2, 6, 6, 3, 3, 5, 5, 1, 5]],
  [999999, [2, 2, 7, 6, 3, 7, 2, 5, 1, 1, 6, 4, 3, 5, 7, 4, 6, 1, 3, 5, 4]],
];
for (const [number, first] of FIRST_DEALS) {
  test(`?spiel=${number} deals the desktop's first puzzle of game ${number} and names it in the title`, async () => {
    const session = await open({ query: `?spiel=${number}` });
    const { page } = session;
    await page.waitForFunction(() => document.title.includes(' - '));
    const { long, short } = await deal(page);
    assert.deepEqual([...long, ...short], first);
    assert.equal(await title(page), `Tiraluk V${await version(page)} - Spiel ${number}`);
    assert.equal(await page.locator('#gametitle').innerText(), `Spiel ${number}`);
    await session.finish();
  });
}

for (const { query, told } of [
  { query: '?tag=2999-01-01', told: 'Das Tagesspiel vom 2999-01-01 gibt es noch nicht.' },
  { query: '?tag=2024-02-30', told: '„2024-02-30“ ist kein Datum der Form JJJJ-MM-TT.' },
  { query: '?spiel=0', told: '"0" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.' },
  { query: '?spiel=1000000', told: '"1000000" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.' },
  { query: '?spiel=12x', told: '"12x" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.' },
]) {
  test(`${query} is refused with a message and starts nothing`, async () => {
    const session = await open({ query });
    const { page } = session;
    assert.equal((await box(page)).text, told);
    await page.keyboard.press('Enter');
    assert.equal(await game(page, 'tl_running'), 0);
    assert.equal(await title(page), `Tiraluk V${await version(page)}`);
    await session.finish();
  });
}

test('?tag= opens that day\'s game on Mittel, the same deal in every browser', async () => {
  const deals = [];
  for (let visit = 0; visit < 2; visit++) {
    const session = await open({ query: '?tag=2024-01-01' });
    const { page } = session;
    await page.waitForFunction(() => document.title.includes(' - '));
    assert.equal(await title(page), `Tiraluk V${await version(page)} - Tagesspiel 2024-01-01`);
    const medium = await page.evaluate(() => window.tiraluk.tables.Level.Medium);
    assert.equal(await game(page, 'tl_checked_level'), medium);
    deals.push(await deal(page));
    await session.finish();
  }
  assert.deepEqual(deals[0], deals[1]);
});

test('the day\'s game started again that day is a replay, marked, and its result is shared with a link', async () => {
  const session = await open({ context: { permissions: ['clipboard-read', 'clipboard-write'] } });
  const { page } = session;
  const today = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
  const name = `Tiraluk V${await version(page)} - Tagesspiel ${today}`;
  await menu(page, 'Spiel', 'Tagesspiel');
  assert.equal(await title(page), name);
  // The first game of the day ends; the next start of it is a replay.
  for (let life = 0; life < 5; life++) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
  }
  await menu(page, 'Spiel', 'Tagesspiel');
  assert.equal(await title(page), name + ' (Wiederholung)');
  // Kept across a reload, mark and all.
  await reloadAndCloseInfo(session);
  assert.equal(await title(page), name + ' (Wiederholung)');

  const { win } = await statisticsFigures(page);
  const row = win.locator(`.result.daily[data-day="${today}"]`);
  await row.locator('button.copy').click();
  await settle(page);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, `Tiraluk Tagesspiel ${today} - Mittel - 0 Punkte - 0 Rätsel ${new URL(page.url()).origin}/?tag=${today}`);
  await session.finish();
});

test('"Spiel wählen" takes digits only, refuses a number out of range, and asks before replacing a game', async () => {
  const session = await open({ seed: 5 });
  const { page } = session;
  await newGame(page);
  await menu(page, 'Spiel', 'Spiel wählen ...');
  const input = page.locator('.inputbox input');
  await input.pressSequentially('12a3x');
  assert.equal(await input.inputValue(), '123');
  await input.fill('');
  await input.pressSequentially('0');
  await page.keyboard.press('Enter');
  assert.equal((await box(page)).text, '"0" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.');
  await page.keyboard.press('Enter');
  await input.fill('');
  await input.pressSequentially('123456');
  await page.keyboard.press('Enter');
  assert.equal((await box(page)).kind, await page.evaluate(() => window.tiraluk.tables.BoxKind.Confirmation));
  await page.keyboard.press('Enter');
  await settle(page);
  const { long, short } = await deal(page);
  assert.deepEqual([...long, ...short], FIRST_DEALS[1][1]);
  await session.finish();
});
