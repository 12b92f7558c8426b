// "Rückblick" in the page: a lost round looked back on, on an upright phone
// by touch alone (the board's control after the puzzle, swipes, the
// buttons, the close button) and at a desktop's size by keys (the menu,
// the arrows, Home and End, Escape); the review of the last puzzle after a
// reload; and a review that leaves the game, its statistics, its table and
// what is kept as they were.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { board, menu, open, settle, start, stop } from './support.mjs';
import { swipe, tap, tapBoard, tapMenu, tapOn } from './touch.mjs';

before(start);
after(stop);

// Seed 2's first deal on Leicht can be cleared, and its round is lost when
// every stone of the long track goes into the first free slot.
const SEED = 2;
const EASY = 'Leicht (3 Kreise voll)';
const PHONE = { viewport: { width: 390, height: 844 }, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } };

// What the page last drew of the review (the board model's words for it).
const shown = (page) => page.evaluate(() => window.tiraluk.review.shown());

// The middle of a rectangle of the review's view in page coordinates:
// upright the board's pixels, turned the turned board's.
const middle = (page, [x, y, w, h]) => page.evaluate(([cx, cy]) => {
  const r = document.getElementById('board').getBoundingClientRect();
  const turned = document.body.classList.contains('upright');
  const s = r.width / (turned ? window.tiraluk.tables.boardSize.h : window.tiraluk.tables.boardSize.w);
  return [r.left + cx * s, r.top + cy * s];
}, [x + w / 2, y + h / 2]);
// Upright on a desktop's page; the phone held upright turns the board.
const side = (page) => page.evaluate(() => (document.body.classList.contains('upright') ? 'turned' : 'upright'));

// The review's button of that caption, pressed by a finger.
async function tapButton(page, caption) {
  const r = await shown(page);
  const b = r.buttons.find((x) => x.caption === caption);
  assert.ok(b, `a button "${caption}"`);
  await tap(page, ...(await middle(page, b.rects[await side(page)])));
}

// Every stone of the long track into the first free slot, by `press`
// (a finger's tap or the mouse), until the lost round's box opens; its
// boxes answered by `answer`.
async function loseCarelessly(page, press, answer) {
  const boxes = page.locator('.layer .window.box');
  for (let n = 0; n < 60 && !(await boxes.count()); n++) {
    const b = await board(page);
    const stone = (name) => b[name].visible && b[name].picture;
    const top = [...Array(15).keys()].map((i) => 'b' + (15 - i)).find(stone);
    const slot = ['p11', 'p12', 'p13', 'p21', 'p22', 'p23', 'p31', 'p32', 'p33'].find((name) => !stone(name));
    assert.ok(top && slot, 'a stone to take and a slot for it');
    await press(top);
    await press(slot);
  }
  assert.ok(await boxes.count(), 'the round is lost');
  while (await boxes.count()) {
    await answer(boxes.last());
    await settle(page);
  }
}

// What a review must leave alone: everything the page keeps but the time
// played (which runs while the game is seen), the board and the game.
const untouched = (page) => page.evaluate(() => {
  const g = window.tiraluk;
  const kept = Object.fromEntries(Object.entries(localStorage).filter(([k]) => k.startsWith('tiraluk.') && !/statisti/i.test(k)));
  const view = JSON.parse(g.UTF8ToString(g._tl_statistics_view(0)));
  const figures = view.rows.filter((row) => !/zeit/i.test(row.name));
  const pictures = g.tables.elements.map((e, i) => `${g._tl_element_visible(i)}${g.UTF8ToString(g._tl_element_picture(i))}`);
  return { kept, figures, pictures, running: g._tl_running(), undo: g._tl_can_undo() };
});

const solved = (page) => page.waitForFunction(() => window.tiraluk.review.shown()?.analysed, null, { timeout: 60000 });
const spoken = (page) => page.locator('#spoken').textContent();

test('on an upright phone by touch: the control after a lost round opens the review, swipes and buttons step, close goes back', async () => {
  const session = await open({ seed: SEED, ...PHONE });
  const { page } = session;
  await tapMenu(page, 'Optionen', 'Schwierigkeitsgrad', EASY);
  await tapMenu(page, 'Spiel', 'Neu');
  await loseCarelessly(page, (name) => tapBoard(page, name), (box) => tapOn(box.locator('button').first()));

  let r = await shown(page);
  assert.equal(r.open, false);
  assert.ok(r.control.shown, 'the board offers the review after the lost round');
  const before = await untouched(page);
  await tap(page, ...(await middle(page, r.control.rects.turned)));
  r = await shown(page);
  assert.equal(r.open, true);
  assert.equal(r.step, 'Anfang', 'the deal first, at once, while the solve runs');
  const deal = await board(page);
  assert.equal(deal.b15.visible && !!deal.b15.picture, true, 'the board shows the deal');

  await solved(page);
  r = await shown(page);
  const moves = r.strip.length - 1;
  assert.ok(moves >= 4, 'a mark for the deal and each move');
  assert.ok(r.strip.every(([known]) => known === 1), 'every chance is in');
  const turning = r.strip.findIndex((m) => m[5] === 1);
  assert.ok(turning > 0, 'the turning point is marked');
  assert.match(r.sentence, new RegExp(`^Zug ${turning}: .* hätte es offen gehalten\\.$`));
  assert.ok((await spoken(page)).includes(r.sentence), 'the turning point is read out');

  // Across the board: a finger to the left shows the next move, to the right the one before.
  const canvas = await page.locator('#board').boundingBox();
  const y = canvas.y + canvas.height / 2;
  await swipe(page, [canvas.x + canvas.width * 0.8, y], [canvas.x + canvas.width * 0.2, y]);
  assert.equal((await shown(page)).step, `Zug 1 von ${moves}`);
  assert.match(await spoken(page), new RegExp(`^Zug 1 von ${moves}\\. der oberste Stein der langen Bahn`, 'i'), 'the step is read out');
  await swipe(page, [canvas.x + canvas.width * 0.2, y], [canvas.x + canvas.width * 0.8, y]);
  assert.equal((await shown(page)).step, 'Anfang');

  const rows = [
    { caption: '▶|', step: `Zug ${moves} von ${moves}` },
    { caption: '◀', step: `Zug ${moves - 1} von ${moves}` },
    { caption: '|◀', step: 'Anfang' },
    { caption: '▶', step: `Zug 1 von ${moves}` },
  ];
  for (const row of rows) {
    await tapButton(page, row.caption);
    assert.equal((await shown(page)).step, row.step, row.caption);
  }
  // At the turning point's position the solver's move is marked on the board.
  for (let i = 1; i < turning - 1; i++) await tapButton(page, '▶');
  r = await shown(page);
  assert.equal(r.step, turning - 1 === 0 ? 'Anfang' : `Zug ${turning - 1} von ${moves}`);
  assert.ok(r.better && (r.better.flush || (r.better.from >= 0 && r.better.to >= 0)), 'the better move is shown');

  await tapButton(page, 'Schließen');
  assert.equal((await shown(page)).open, false);
  assert.deepEqual(await untouched(page), before, 'the game, its keeping and the board as they were');
  // The game goes on: the next puzzle takes a move.
  await tapBoard(page, 'b15');
  await tapBoard(page, 'p11');
  const after = await board(page);
  assert.ok(after.p11.picture, 'a stone went into the first pool');
  await session.finish();
});

test('at a desktop\'s size by keys: the menu opens the review, arrows, Home and End step, Escape leaves; a reload keeps it', async () => {
  const session = await open({ seed: SEED });
  const { page } = session;
  await menu(page, 'Optionen', 'Schwierigkeitsgrad', EASY);
  await menu(page, 'Spiel', 'Neu');
  await loseCarelessly(page, async (name) => {
    const e = (await board(page))[name];
    const [x, y] = await page.evaluate(([bx, by]) => window.tiraluk.pagePoint(bx, by), [e.x + e.w / 2, e.y + e.h / 2]);
    await page.mouse.click(x, y);
    await settle(page);
  }, () => page.keyboard.press('Enter'));
  const before = await untouched(page);

  const openByKeys = async () => {
    await page.keyboard.press('Alt+s');
    await page.keyboard.press('k');
    await settle(page);
  };
  // Left before its solve is in, the review ends the solve's worker.
  await openByKeys();
  assert.equal((await shown(page)).step, 'Anfang');
  assert.equal(page.workers().length, 1, 'the review\'s solve runs in a worker');
  await page.keyboard.press('Escape');
  await settle(page);
  assert.equal((await shown(page)).open, false);
  // Longer than this deal's solve takes: a solve left running would end.
  await page.waitForTimeout(2500);
  assert.equal(await page.evaluate(() => window.tiraluk.review.times.solvedAt), 0, 'the solve never came to its end');
  assert.equal(page.workers().length, 0, 'closing it ends the solve');

  await openByKeys();
  let r = await shown(page);
  assert.equal(r.open, true);
  await solved(page);
  const moves = (await shown(page)).strip.length - 1;
  const keys = [
    { key: 'ArrowRight', step: `Zug 1 von ${moves}` },
    { key: 'ArrowRight', step: `Zug 2 von ${moves}` },
    { key: 'ArrowLeft', step: `Zug 1 von ${moves}` },
    { key: 'End', step: `Zug ${moves} von ${moves}` },
    { key: 'ArrowRight', step: `Zug ${moves} von ${moves}` },
    { key: 'Home', step: 'Anfang' },
    { key: 'ArrowLeft', step: 'Anfang' },
  ];
  for (const k of keys) {
    await page.keyboard.press(k.key);
    await settle(page);
    assert.equal((await shown(page)).step, k.step, k.key);
  }
  // While it is open the board takes no game input.
  await page.keyboard.press('Space');
  await page.keyboard.press('1');
  await settle(page);
  await page.keyboard.press('Escape');
  await settle(page);
  assert.equal((await shown(page)).open, false);
  assert.deepEqual(await untouched(page), before, 'the game, its keeping and the board as they were');

  await session.reload();
  await page.waitForSelector('.window.fixed');
  await page.keyboard.press('Enter');
  await settle(page);
  await openByKeys();
  r = await shown(page);
  assert.equal(r.open, true, 'the last puzzle is still there to review');
  assert.equal(r.strip.length - 1, moves);
  await solved(page);
  await page.keyboard.press('Escape');
  await settle(page);

  // After the game's end the board's line offers the review of its last puzzle.
  while (await page.evaluate(() => window.tiraluk._tl_running())) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    while (await page.locator('.layer .window.box, .layer .window.inputbox').count()) {
      await page.keyboard.press('Enter');
      await settle(page);
    }
  }
  const line = await page.evaluate(() => window.tiraluk.lines().invitation);
  const offer = line.offers.find((o) => o.caption === 'Rückblick');
  assert.ok(offer, 'the line offers the review');
  await page.mouse.click(...(await middle(page, offer.upright)));
  await settle(page);
  r = await shown(page);
  assert.equal(r.open, true);
  assert.equal(r.strip.length, 1, 'the given-up last puzzle: its deal alone');
  await page.keyboard.press('Escape');
  await session.finish();
});
