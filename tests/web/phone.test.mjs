// The page on a phone, by touch alone: the layout's use of the screen
// upright and on its side, a whole game played with taps (menus, boxes,
// the name box, the windows, practice with its chance and a hint, the
// help), taps that land on the place meant, and a turn of the phone in the
// middle of it all.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { board, deal, open, pagePoint, plan, settle, start, stop } from './support.mjs';
import { swipe, tap, tapBoard, tapMenu, tapOn } from './touch.mjs';

before(start);
after(stop);

const PHONES = [
  { name: 'upright 390 x 844', viewport: { width: 390, height: 844 }, dpr: 3, upright: true },
  { name: 'upright 320 x 568', viewport: { width: 320, height: 568 }, dpr: 2, upright: true },
  { name: 'on its side 844 x 390', viewport: { width: 844, height: 390 }, dpr: 3, upright: false },
];

const phone = (p, more = {}) => open({ viewport: p.viewport, context: { isMobile: true, hasTouch: true, deviceScaleFactor: p.dpr }, ...more });

// Seed 48's first deal clears whole by track drops on Leicht.
const SEED = 48;

// What the screen shows: the board's and the bar's rectangles, the
// smallest text the page sets (board texts as drawn), sideways scroll.
const shape = (page) => page.evaluate(() => {
  const rect = (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height, bottom: r.bottom, right: r.right }; };
  let smallest = Infinity;
  for (const n of document.querySelectorAll('#app *, .layer *')) {
    if (!n.offsetParent && getComputedStyle(n).position !== 'fixed') continue;
    if (![...n.childNodes].some((c) => c.nodeType === 3 && c.textContent.trim())) continue;
    smallest = Math.min(smallest, parseFloat(getComputedStyle(n).fontSize));
  }
  return {
    board: rect(document.getElementById('board')),
    titles: [...document.querySelectorAll('.menutitle')].map(rect),
    scroll: document.scrollingElement.scrollWidth,
    smallestText: smallest,
    boardTexts: window.tiraluk.drawnTextSizes(),
  };
});

// Whether the game's title is on the screen whole and uncovered.
const titleWhole = (page) => page.locator('#gametitle').evaluate((n) => {
  const r = n.getBoundingClientRect();
  const seen = n.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
  return seen && n.scrollWidth <= n.clientWidth && r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight;
});

// A phone with a notch and a home bar: what lies under them is not the page's.
const NOTCHED = { name: 'upright 390 x 844 with a notch and a home bar', viewport: { width: 390, height: 844 }, dpr: 3, upright: true,
  insets: { top: 47, bottom: 34, left: 0, right: 0 } };

for (const p of [...PHONES, NOTCHED]) {
  test(`a phone ${p.name}: the board uses the screen, its texts upright and legible, the menu in the thumb's reach`, async () => {
    const s = await phone(p);
    const { page } = s;
    const inset = { top: 0, bottom: 0, left: 0, right: 0, ...p.insets };
    if (p.insets) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: p.insets });
      await s.reload(); // the insets a phone has from the start
      await tapOn(page.locator('.window.fixed .flat'));
    }
    await tapMenu(page, 'Spiel', 'Neu');
    const { width, height } = p.viewport;
    const got = await shape(page);
    const share = (got.board.w * got.board.h) / (width * height);
    const [top, bottom] = [inset.top, height - inset.bottom];
    if (p.upright) {
      assert.ok(share >= 0.55, `the board covers ${(share * 100).toFixed(1)} % of the screen`);
      for (const t of got.titles) assert.ok(t.y >= height / 2 && t.bottom <= bottom + 0.5, `a menu title at ${t.y}..${t.bottom}`);
    } else {
      assert.ok(Math.abs(got.board.h - height) <= 1, `the board is ${got.board.h} of ${height} px high`);
    }
    assert.ok(got.board.x >= inset.left && got.board.y >= top && got.board.right <= width - inset.right + 0.5 && got.board.bottom <= bottom + 0.5,
      `the board lies on the screen, clear of the insets: ${JSON.stringify(got.board)}`);
    assert.ok(got.scroll <= width, `scroll width ${got.scroll}`);
    assert.ok(got.smallestText >= 12, `smallest text ${got.smallestText} px`);
    assert.ok(got.boardTexts.caption >= 12 && got.boardTexts.counter >= 12, JSON.stringify(got.boardTexts));
    assert.ok(got.boardTexts.panel >= 16, `panel figures ${got.boardTexts.panel} px`);
    assert.equal(await page.locator('#status').count(), 0, 'the panels are drawn once, on the board');
    if (process.env.TIRALUK_SHOTS) await page.screenshot({ path: `${process.env.TIRALUK_SHOTS}/phone-${width}x${height}.png` });
    await s.finish();
  });
}

const openMenus = (page) => page.evaluate(() => ({
  open: [...document.querySelectorAll('#menubar .menu.open > .menutitle')].map((n) => n.textContent),
  sub: [...document.querySelectorAll('#menubar .item.subopen > span:nth-child(2)')].map((n) => n.textContent),
  hot: [...document.querySelectorAll('#menubar .item.hot > span:nth-child(2)')].map((n) => n.textContent),
}));
const title = (page, text) => page.locator('#menubar .menutitle').filter({ hasText: text });

test('a menu title opens and shuts once per tap; a tap on the board shuts it', async () => {
  const s = await phone(PHONES[0]);
  const { page } = s;
  const steps = [
    [() => tapOn(title(page, 'Spiel')), { open: ['Spiel'], sub: [], hot: [] }],
    [() => tapOn(title(page, 'Spiel')), { open: [], sub: [], hot: [] }],
    [() => tapOn(title(page, 'Spiel')), { open: ['Spiel'], sub: [], hot: [] }],
    [() => tapOn(title(page, 'Optionen')), { open: ['Optionen'], sub: [], hot: [] }],
    [() => tapMenu(page, 'Optionen'), { open: [], sub: [], hot: [] }],
    [() => tapMenu(page, 'Optionen', 'Schwierigkeitsgrad'), { open: ['Optionen'], sub: ['Schwierigkeitsgrad'], hot: ['Schwierigkeitsgrad', 'Leicht (3 Kreise voll)'] }],
    [async () => tapOn(page.locator('#menubar .menu.open .item > span:nth-child(2)', { hasText: 'Sprache' })), { open: ['Optionen'], sub: ['Sprache'], hot: ['Sprache', 'Deutsch'] }],
    [async () => tap(page, ...(await pagePoint(page, 660, 30))), { open: [], sub: [], hot: [] }],
  ];
  for (const [i, [act, expected]] of steps.entries()) {
    await act();
    assert.deepEqual(await openMenus(page), expected, `step ${i + 1}`);
  }
  await s.finish();
});

test('the full-screen button fills the screen with one tap and leaves it with the next', async () => {
  const s = await phone(PHONES[0]);
  const { page } = s;
  const full = () => page.evaluate(() => document.fullscreenElement === document.documentElement);
  const button = page.locator('#fullscreen');
  for (const [i, wanted] of [true, false, true].entries()) {
    await tapOn(button);
    await page.waitForFunction((w) => (document.fullscreenElement === document.documentElement) === w, wanted);
    assert.equal(await full(), wanted, `tap ${i + 1}`);
    assert.equal(await button.getAttribute('aria-label'), wanted ? 'Vollbild beenden' : 'Vollbild');
  }
  // The game under it is still the game: a menu opens with the next tap.
  await tapOn(title(page, 'Spiel'));
  assert.deepEqual((await openMenus(page)).open, ['Spiel']);
  await s.finish();
});

test('by mouse a menu still opens on the press, follows the pointer and lights one item', async () => {
  const s = await open({ viewport: { width: 1280, height: 800 } });
  const { page } = s;
  const centre = async (locator) => { const r = await locator.boundingBox(); return [r.x + r.width / 2, r.y + r.height / 2]; };
  const [sx, sy] = await centre(title(page, 'Spiel'));
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  assert.deepEqual((await openMenus(page)).open, ['Spiel'], 'open on the press');
  await page.mouse.up();
  assert.deepEqual((await openMenus(page)).open, ['Spiel'], 'still open after the release');
  for (const item of ['Neu', 'Tagesspiel', 'Statistik ...']) {
    const row = page.locator('#menubar .menu.open .item > span:nth-child(2)').getByText(item, { exact: true });
    await page.mouse.move(...(await centre(row)), { steps: 4 });
  }
  assert.deepEqual((await openMenus(page)).hot, ['Statistik ...'], 'only the item under the pointer is lit');
  await page.mouse.move(...(await centre(title(page, 'Optionen'))), { steps: 4 });
  assert.deepEqual((await openMenus(page)).open, ['Optionen'], 'the pointer over another title opens that menu');
  await page.mouse.down();
  assert.deepEqual((await openMenus(page)).open, [], 'a press on the open title shuts it');
  await page.mouse.up();
  await s.finish();
});

// The smallest text of the window on top as the screen shows it (its
// font size times the scale the window is drawn at).
const smallestWindowText = (page) => page.locator('.layer .window').last().evaluate((win) => {
  const scale = new DOMMatrix(getComputedStyle(win).transform).a;
  let smallest = Infinity;
  for (const n of win.querySelectorAll('*')) {
    if (![...n.childNodes].some((c) => c.nodeType === 3 && c.textContent.trim())) continue;
    smallest = Math.min(smallest, parseFloat(getComputedStyle(n).fontSize) * scale);
  }
  return smallest;
});

// The box on top and its buttons, by their text.
const boxButton = (page, text) => page.locator('.layer').last().locator('button', { hasText: text });
const boxText = (page) => page.locator('.layer .box .message').last().innerText();

async function playByTaps(page, moves) {
  for (const m of moves) {
    await tapBoard(page, m.from);
    const b = await board(page);
    let slot = 1;
    while (slot <= 3 && b[`p${m.pool}${slot}`].picture) slot++;
    await tapBoard(page, `p${m.pool}${slot}`);
  }
}

for (const p of PHONES) {
  test(`a whole game by touch alone, ${p.name}`, async () => {
    const s = await phone(p, { seed: SEED, keepInfo: true });
    const { page } = s;
    // The info window closes by a tap on its OK.
    await page.locator('.window.fixed').waitFor();
    const infoText = await smallestWindowText(page);
    assert.ok(infoText >= 12, `the info window's texts: ${infoText} px`);
    await tapOn(page.locator('.window.fixed .flat'));
    await page.locator('.window.fixed').waitFor({ state: 'detached' });

    await tapMenu(page, 'Spiel', 'Neu');
    const first = await deal(page);
    const moves = plan(first, 3, 1);
    assert.ok(moves, 'a triple can be reached');
    await playByTaps(page, moves);
    let b = await board(page);
    assert.equal(b.Label3.text, '1', 'the triple is counted');
    assert.equal(b.ppunkte.text, '100');

    // Down the short track until the flush button shows, then flush.
    while (!(b = await board(page)).switch.visible) {
      const top = [6, 5, 4, 3, 2, 1].find((k) => b['s' + k].visible);
      const slot = ['p11', 'p12', 'p13', 'p21', 'p22', 'p23', 'p31', 'p32', 'p33'].find((n) => !b[n].picture);
      await tapBoard(page, 's' + top);
      await tapBoard(page, slot);
      assert.equal(await page.locator('.layer .box').count(), 0, 'no round lost on the way');
    }
    await tapBoard(page, 'switch');
    b = await board(page);
    assert.equal(b.switch.visible, false, 'the flush button is gone');
    assert.ok(b.s1.visible, 'the flush laid stones on the short track');

    // Pools filled without a triple lose the round: its box, answered by a tap.
    for (let move = 0; move < 30 && (await page.locator('.layer .box').count()) === 0; move++) {
      b = await board(page);
      const top = [...Array.from({ length: 15 }, (_, i) => 'b' + (15 - i)), ...Array.from({ length: 6 }, (_, i) => 's' + (6 - i))]
        .find((n) => b[n].visible);
      const slot = ['p11', 'p12', 'p13', 'p21', 'p22', 'p23', 'p31', 'p32', 'p33'].find((n) => !b[n].picture);
      await tapBoard(page, top);
      await tapBoard(page, slot);
    }
    assert.match(await boxText(page), /^Leider haben Sie diese Runde verloren\. Aber Sie haben noch 4 Versuche\.$/);
    await tapOn(boxButton(page, 'OK'));
    assert.equal((await board(page)).pleben.text, '4');

    // Giving up every puzzle loses round after round to the end of the game.
    for (let round = 0; round < 10 && !(await page.locator('.layer .box').count()); round++) {
      await tapMenu(page, 'Spiel', 'Neues Rätsel');
      await tapOn(boxButton(page, 'Ja'));
      await settle(page);
    }
    assert.match(await boxText(page), /^Leider haben Sie das Spiel verloren\. Sie haben insgesamt \d+ Punkte erspielt\.$/);
    await tapOn(boxButton(page, 'OK'));
    // The name box: the on-screen keyboard types into its field.
    const input = page.locator('.inputbox input');
    await input.waitFor();
    await tapOn(input);
    await page.keyboard.press('Control+a');
    await page.keyboard.insertText('Daumen');
    // Turned and turned back while the keyboard is up: the box, its text
    // and the keyboard stay.
    for (const viewport of [{ width: p.viewport.height, height: p.viewport.width }, p.viewport]) {
      await page.setViewportSize(viewport);
      await page.waitForFunction((upright) => document.body.classList.contains(upright ? 'upright' : 'side'), viewport.height > viewport.width);
      assert.equal(await input.inputValue(), 'Daumen');
      assert.ok(await input.evaluate((n) => n === document.activeElement), 'the field keeps the keyboard');
    }
    await tapOn(boxButton(page, 'OK'));
    await input.waitFor({ state: 'detached' });
    assert.equal(await boxText(page), '"Daumen" übernehmen?');
    assert.ok(await smallestWindowText(page) >= 12, 'the box\'s texts');
    await tapOn(boxButton(page, 'Ja'));
    await page.locator('.layer .box').waitFor({ state: 'detached' });

    await tapMenu(page, 'Spiel', 'Highscore anzeigen');
    const table = page.locator('.window[aria-label="Highscore"]');
    await table.waitFor();
    assert.equal(await table.locator('.name[data-row="1"]').innerText(), 'Daumen');
    assert.ok(await smallestWindowText(page) >= 12, 'the highscore window\'s texts');
    await tapOn(table.locator('.flat'));
    await table.waitFor({ state: 'detached' });

    await tapMenu(page, 'Spiel', 'Statistik ...');
    const stats = page.locator('.window.fixed');
    await stats.waitFor();
    assert.ok(await smallestWindowText(page) >= 12, 'the statistics window\'s texts');
    await tapOn(stats.locator('.flat.close'));
    await stats.waitFor({ state: 'detached' });

    // A practice game: its chance in the title, shown whole, and a hint.
    await tapMenu(page, 'Spiel', 'Übungsspiel');
    if (await page.locator('.layer .box').count()) await tapOn(boxButton(page, 'Ja'));
    const title = page.locator('#gametitle');
    await page.waitForFunction(() => /Chance \d+ %$/.test(document.getElementById('gametitle').textContent));
    assert.ok(await titleWhole(page), `the title "${await title.textContent()}" is shown whole`);
    await tapMenu(page, 'Spiel', 'Tipp');
    await page.waitForFunction(() => window.tiraluk._tl_key_ring(window.tiraluk.tables.Ring.Shown) === 1);

    await tapMenu(page, 'Hilfe', 'Hilfe');
    const help = page.locator('#help');
    await help.waitFor();
    const clear = await page.evaluate(() => {
      const h = document.getElementById('help').getBoundingClientRect();
      return [...document.querySelectorAll('.menutitle')].every((t) => {
        const r = t.getBoundingClientRect();
        return r.bottom <= h.top || r.top >= h.bottom || r.right <= h.left || r.left >= h.right;
      });
    });
    assert.ok(clear, 'the help leaves the menu titles free');
    await tapOn(help.locator('.close'));
    await help.waitFor({ state: 'hidden' });
    await s.finish();
  });
}

test('a tap counts for the place meant within half the distance to the nearest other one, and a swipe is no tap', async () => {
  const s = await phone(PHONES[1], { seed: SEED });
  const { page } = s;
  await tapMenu(page, 'Spiel', 'Neu');
  let b = await board(page);
  const colour = b.b15.picture;
  const under = b.b14.picture;
  // p22 and p21 stand closest of all places: 33 board pixels between
  // centres. A tap just short of half of that from p22's centre, towards
  // p21, is p22's.
  const c = (n) => [b[n].x + b[n].w / 2, b[n].y + b[n].h / 2];
  const [x22, y22] = c('p22');
  const [x21, y21] = c('p21');
  const d = Math.hypot(x21 - x22, y21 - y22);
  const t = (d / 2 - 1) / d;
  // b14 lies under the top: a tap on it is the top's.
  await tapBoard(page, 'b14');
  await tap(page, ...(await pagePoint(page, x22 + (x21 - x22) * t - 0.5, y22 + (y21 - y22) * t - 0.5)));
  b = await board(page);
  assert.equal(b.p22.picture, colour, 'the stone lies in p22');
  assert.equal(b.p21.picture, '', 'not in p21');

  // Far from every place: nothing is dropped.
  await tapBoard(page, 'b14');
  await tap(page, ...(await pagePoint(page, 20, 20)));
  b = await board(page);
  assert.deepEqual(['p11', 'p12', 'p13', 'p21'].map((n) => b[n].picture), ['', '', '', ''], 'a far tap drops nothing');
  await tapBoard(page, 'b14');
  // A swipe is no tap: the stone stays held and the next tap drops it.
  await swipe(page, await pagePoint(page, 600, 300), await pagePoint(page, 600, 60));
  await tapBoard(page, 'p11');
  assert.equal((await board(page)).p11.picture, under, 'b14 was still held after the swipe');
  await s.finish();
});

test('at 320 px the day\'s game and its replay are named whole', async () => {
  const d = new Date();
  const day = d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' + String(d.getDate()).padStart(2, '0');
  const s = await phone(PHONES[1], { query: `?seed=${SEED}&tag=${day}` });
  const { page } = s;
  await page.waitForFunction((t) => document.getElementById('gametitle').textContent === t, `Tagesspiel ${day}`);
  assert.ok(await titleWhole(page), 'the day\'s game');
  // Giving the day's game up ends it; taken again it is a replay.
  for (let round = 0; round < 10 && !(await page.locator('.layer .box').count()); round++) {
    await tapMenu(page, 'Spiel', 'Neues Rätsel');
    await tapOn(boxButton(page, 'Ja'));
    await settle(page);
  }
  while (await page.locator('.layer').count()) {
    if (await page.locator('.inputbox').count()) await tapOn(boxButton(page, 'Abbrechen'));
    else await tapOn(page.locator('.layer').last().locator('button.default'));
    await settle(page);
  }
  await tapMenu(page, 'Spiel', 'Tagesspiel');
  if (await page.locator('.layer .box').count()) await tapOn(boxButton(page, 'Ja'));
  await page.waitForFunction((t) => document.getElementById('gametitle').textContent === t, `Tagesspiel ${day} (Wiederholung)`);
  assert.ok(await titleWhole(page), 'the replay');
  await s.finish();
});

test('turning the phone keeps the game, the held stone and an open box with its text', async () => {
  const s = await phone(PHONES[0], { seed: SEED });
  const { page } = s;
  await tapMenu(page, 'Spiel', 'Neu');
  const before = await deal(page);
  await tapBoard(page, 'b15');
  await page.setViewportSize(PHONES[2].viewport);
  await page.waitForFunction(() => document.body.classList.contains('side'));
  await tapBoard(page, 'p21');
  let b = await board(page);
  assert.equal(b.p21.picture, 'z' + before.long[14], 'the stone held upright is dropped on its side');
  // An open box with a typed text, turned back upright.
  await tapMenu(page, 'Spiel', 'Spiel wählen ...');
  const input = page.locator('.inputbox input');
  await input.waitFor();
  await page.keyboard.insertText('4711');
  await page.setViewportSize(PHONES[0].viewport);
  await page.waitForFunction(() => document.body.classList.contains('upright'));
  assert.equal(await input.inputValue(), '4711');
  assert.ok(await input.evaluate((n) => n === document.activeElement), 'the field keeps the keyboard');
  await tapOn(boxButton(page, 'Abbrechen'));
  await input.waitFor({ state: 'detached' });
  b = await board(page);
  assert.equal(b.p21.picture, 'z' + before.long[14], 'the game is as it was');
  await s.finish();
});
