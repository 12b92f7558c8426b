// The board's own lines on the page, as a player meets them: at the first
// start and after a game's end a line says what comes next and only its
// control (or Return) starts the next game; after a plain game it offers
// the table with the row the game took marked; a newcomer is offered the
// introduction until it was seen; the state in force is on the
// board throughout. By mouse and keyboard at a desktop's size, by touch on
// a phone (where the board is turned and the line lies elsewhere).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { click, deal, menu, open, pagePoint, plan, play, settle, start, stop } from './support.mjs';
import { tap, tapMenu, tapOn } from './touch.mjs';

before(start);
after(stop);

// Seed 48's first deal clears whole by track drops on Leicht.
const SEED = 48;
const SHOTS = process.env.TIRALUK_SHOTS; // a folder: the test leaves its screenshots there

const lines = (page) => page.evaluate(() => window.tiraluk.lines());

// Once the info window has closed the kept figures are read (this tab then
// holds the storage's lock) and the line offers what they allow: a
// newcomer's second control moves the first one aside on the turned board.
async function figuresRead(page) {
  while (!(await page.evaluate(async () => (await navigator.locks.query()).held.length > 0))) await settle(page);
  await settle(page);
}
const running = (page) => page.evaluate(() => window.tiraluk._tl_running());

// The page point in the middle of a rectangle of the view shown.
async function middle(page, rect, turned) {
  const [x, y, w, h] = rect;
  const cx = x + w / 2, cy = y + h / 2;
  // A turned view's point (cx, cy) lies over the board point (cy, 525 - cx).
  return turned ? pagePoint(page, cy, 525 - cx) : pagePoint(page, cx, cy);
}

async function shot(page, name) {
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

// Plays the deal to one solved colour (100 points), then gives up the
// puzzle until no life is left, entering the score under `name`.
async function playToTheEnd(page, { answer, giveUp, typeName }) {
  const moves = plan(await deal(page), 3, 1);
  await play(page, moves.slice(0, moves.length));
  for (let life = 5; life > 0; life--) {
    await giveUp();
    await answer('Ja');
  }
  await answer('OK'); // the lost game
  await typeName('Ada');
  await answer('Ja'); // "Ada" übernehmen?
  await settle(page);
}

test('at a desktop size: the line invites, its control and Return start a game, the end offers the table with the row marked', async () => {
  const s = await open({ seed: SEED, viewport: { width: 1280, height: 800 } });
  const { page } = s;
  await figuresRead(page);
  let l = await lines(page);
  assert.equal(l.invitation.shown, true);
  assert.equal(l.invitation.text, 'Kein Spiel läuft. Ein neues Spiel legt die Steine auf die Bahnen.');
  // A newcomer: no game ended yet, the introduction never seen.
  assert.deepEqual(l.invitation.offers.map((o) => o.caption), ['Neues Spiel', 'Einführung']);
  assert.equal(l.state.level, 'Leicht');
  assert.equal(l.state.full, 'Voll: 0 von 3');
  await shot(page, 'web-desktop-first-start');
  // The screen reader finds the line and its control.
  assert.ok(await page.locator('#panels').getByText(l.invitation.text).count() === 1);
  assert.ok(await page.locator('#panels button.offer', { hasText: 'Neues Spiel' }).count() === 1);

  // A click on the board beside the control starts nothing.
  const [tx, ty, tw] = l.invitation.textRoom.upright;
  const [gx, gy] = await pagePoint(page, tx + tw / 2, ty + 4);
  await page.mouse.click(gx, gy);
  await click(page, 'b15');
  await settle(page);
  assert.equal(await running(page), 0);

  await page.mouse.click(...(await middle(page, l.invitation.offers[0].upright, false)));
  await settle(page);
  assert.equal(await running(page), 1, 'the control deals');
  assert.equal((await lines(page)).invitation.shown, false);

  const enter = async (label) => {
    await page.locator('.layer .window').last().waitFor();
    await page.locator('.layer .window button', { hasText: label }).last().click();
    await settle(page);
  };
  await playToTheEnd(page, {
    answer: enter,
    giveUp: () => menu(page, 'Spiel', 'Neues Rätsel'),
    typeName: async (name) => { await page.locator('.inputbox input').fill(name); await enter('OK'); },
  });
  l = await lines(page);
  assert.equal(await running(page), 0);
  assert.equal(l.invitation.shown, true);
  assert.match(l.invitation.text, /^Spiel zu Ende: \d+ Punkte, Platz 1 in der Highscore\.$/);
  assert.deepEqual(l.invitation.offers.map((o) => o.caption), ['Neues Spiel', 'Highscore', 'Rückblick']);
  await shot(page, 'web-desktop-after-end');

  // The table's control opens the table with the game's row marked.
  await page.mouse.click(...(await middle(page, l.invitation.offers[1].upright, false)));
  await page.locator('.window.fixed .marked').waitFor();
  assert.equal(await page.locator('.window.fixed .marked').getAttribute('data-row'), '1');
  assert.equal(await page.locator('.window.fixed .name[data-row="1"]').innerText(), 'Ada');
  assert.equal(await page.locator('.window.fixed .name[data-row="2"]').innerText(), 'leer');
  await shot(page, 'web-desktop-table-marked');
  await page.keyboard.press('Escape');
  await page.locator('.window.fixed').waitFor({ state: 'detached' });
  assert.equal(await running(page), 0);

  // Return, with the ring on no place that acts, starts the next game.
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await running(page), 1);
  await s.finish();
});

test('in English the line, the state and the empty rows of the table speak English', async () => {
  const s = await open({ seed: SEED, viewport: { width: 1280, height: 800 }, context: { locale: 'en-GB' } });
  const { page } = s;
  await figuresRead(page);
  const l = await lines(page);
  assert.equal(l.invitation.text, 'No game is running. A new game lays the stones on the tracks.');
  assert.deepEqual(l.invitation.offers.map((o) => o.caption), ['New game', 'Introduction']);
  assert.equal(l.state.loses, 'Lost at 3 full circles');
  await menu(page, 'Game', 'High Scores');
  await page.locator('.window.fixed .name[data-row="1"]').waitFor();
  assert.equal(await page.locator('.window.fixed .name[data-row="1"]').innerText(), 'empty');
  await s.finish();
});

test('on a phone, by touch: the line lies on the turned board clear of the panels, a tap on its control deals, the end offers the table', async () => {
  const s = await open({ seed: SEED, viewport: { width: 390, height: 844 }, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });
  const { page } = s;
  await figuresRead(page);
  let l = await lines(page);
  assert.equal(l.invitation.shown, true);
  await shot(page, 'web-phone-first-start');
  // A tap on the text beside the control is no tap on the control.
  const [tx, ty, tw, th] = l.invitation.textRoom.turned;
  await tap(page, ...(await middle(page, [tx, ty, tw / 2, th], true)));
  assert.equal(await running(page), 0);
  await tap(page, ...(await middle(page, l.invitation.offers[0].turned, true)));
  assert.equal(await running(page), 1, 'the tap on the control deals');
  await shot(page, 'web-phone-state');

  const answer = (label) => tapOn(page.locator('.layer .window button', { hasText: label }).last());
  // A phone plays its clicks by taps: reuse the planned drops through taps.
  const moves = plan(await deal(page), 3, 1);
  const { tapBoard } = await import('./touch.mjs');
  const { board } = await import('./support.mjs');
  for (const m of moves) {
    await tapBoard(page, m.from);
    const b = await board(page);
    let slot = 1;
    while (b[`p${m.pool}${slot}`].picture) slot++;
    await tapBoard(page, `p${m.pool}${slot}`);
  }
  for (let life = 5; life > 0; life--) {
    await tapMenu(page, 'Spiel', 'Neues Rätsel');
    await answer('Ja');
  }
  await answer('OK');
  await page.locator('.inputbox input').fill('Bo');
  await answer('OK');
  await answer('Ja');
  l = await lines(page);
  assert.equal(l.invitation.shown, true);
  assert.deepEqual(l.invitation.offers.map((o) => o.caption), ['Neues Spiel', 'Highscore', 'Rückblick']);
  await shot(page, 'web-phone-after-end');
  await tap(page, ...(await middle(page, l.invitation.offers[1].turned, true)));
  await page.locator('.window.fixed .marked').waitFor();
  assert.equal(await page.locator('.window.fixed .marked').getAttribute('data-row'), '1');
  await s.finish();
});

// The line's offers once the info window is closed and the kept figures are
// read; the info window closed by a tap.
async function offersAfterReload(s) {
  const { page } = s;
  await s.reload();
  await tapOn(page.locator('.window.fixed button').first());
  await page.locator('.window.fixed').waitFor({ state: 'detached' });
  await figuresRead(page);
  return (await lines(page)).invitation.offers.map((o) => o.caption);
}

test('on a phone, by touch: a newcomer is offered the introduction until it is skipped, across reloads', async () => {
  const s = await open({ seed: SEED, viewport: { width: 390, height: 844 }, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });
  const { page } = s;
  await figuresRead(page);
  let l = await lines(page);
  assert.deepEqual(l.invitation.offers.map((o) => o.caption), ['Neues Spiel', 'Einführung']);
  await shot(page, 'web-phone-introduction-offered');
  // Not seen yet: a reload offers it again.
  assert.deepEqual(await offersAfterReload(s), ['Neues Spiel', 'Einführung']);
  l = await lines(page);
  await tap(page, ...(await middle(page, l.invitation.offers[1].turned, true)));
  await settle(page);
  assert.equal(await page.evaluate(() => window.tiraluk._tl_guide_running()), 1, 'the tap on the offer starts the puzzle');
  assert.match(await page.locator('#gametitle').innerText(), /Einführung/);
  // Skipped by the callout's button.
  const c = await page.evaluate(() => {
    const r = document.getElementById('board').getBoundingClientRect();
    return { ...window.tiraluk.calloutShown(), canvas: { x: r.x, y: r.y, w: r.width } };
  });
  const scale = c.canvas.w / 525;
  await tap(page, c.canvas.x + (c.button.x + c.button.w / 2) * scale, c.canvas.y + (c.button.y + c.button.h / 2) * scale);
  await settle(page);
  assert.equal(await page.evaluate(() => window.tiraluk._tl_guide_running()), 0);
  assert.deepEqual((await lines(page)).invitation.offers.map((o) => o.caption), ['Neues Spiel']);
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('tiraluk.settings'))).introduced, true);
  assert.deepEqual(await offersAfterReload(s), ['Neues Spiel']);
  await s.finish();
});

// The help beside the board where the page has room, a sheet on a phone;
// Escape closes it while it has the focus, and elsewhere keeps its meaning
// (puts a held stone back).
const HELP_PAGES = [
  // Wide enough for room beside the board, which grows with the window's height.
  { name: 'a wide screen', viewport: { width: 2560, height: 1080 }, beside: true },
  { name: 'a phone held upright', viewport: { width: 390, height: 844 }, phone: true },
];
for (const p of HELP_PAGES) {
  test(`help on ${p.name}: ${p.beside ? 'beside the board; Escape in the help closes it, elsewhere it puts a stone back' : 'a sheet that leaves the pools in sight, closed by a tap'}`, async () => {
    const s = await open({ seed: SEED, viewport: p.viewport, context: p.phone ? { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } : {} });
    const { page } = s;
    await figuresRead(page);
    const { tapBoard } = await import('./touch.mjs');
    if (p.phone) { // by touch: the line's control, a stone, the menu
      const l = await lines(page);
      await tap(page, ...(await middle(page, l.invitation.offers[0].turned, true)));
      await tapBoard(page, 'b15');
      await tapMenu(page, 'Hilfe', 'Hilfe');
    } else {
      await page.keyboard.press('Enter'); // a game, so that Escape has a stone to put back
      await settle(page);
      await click(page, 'b15');
      await page.keyboard.press('F1');
    }
    assert.equal(await running(page), 1);
    const help = page.locator('#help');
    await help.waitFor();
    const h = await help.boundingBox();
    const b = await page.locator('#board').boundingBox();
    const overlap = (x0, x1, y0, y1) => Math.max(0, Math.min(x1, h.x + h.width) - Math.max(x0, h.x)) * Math.max(0, Math.min(y1, h.y + h.height) - Math.max(y0, h.y));
    if (p.beside) {
      assert.ok(h.width >= 300, `the help is ${h.width} px wide`);
      // Nothing of the board but its title strip lies under the help.
      const strip = (60 / 700) * b.width;
      assert.equal(overlap(b.x + strip, b.x + b.width, b.y, b.y + b.height), 0, 'the board stays in sight');
    } else {
      // The pools (board x 356..526, turned on the phone) stay uncovered.
      const [px, py] = await pagePoint(page, 440, 160);
      assert.ok(py > h.y + h.height, 'the pools lie below the sheet');
      assert.ok(px >= 0);
    }
    await shot(page, `web-help-${p.phone ? 'phone' : 'wide'}`);
    if (p.phone) {
      await tapOn(page.locator('#help .close'));
      await help.waitFor({ state: 'hidden' });
      await s.finish();
      return;
    }
    const topStone = () => page.locator('#place-0').textContent();
    assert.match(await topStone(), /aufgenommen/);
    // Escape in the help closes it and leaves the held stone held.
    await page.locator('#help .close').focus();
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });
    await settle(page);
    assert.match(await topStone(), /aufgenommen/);
    // Elsewhere Escape keeps its meaning: it puts the stone back.
    await page.keyboard.press('Escape');
    await settle(page);
    assert.doesNotMatch(await topStone(), /aufgenommen/);
    // From inside the help's text too.
    await page.keyboard.press('F1');
    await help.waitFor();
    await page.frameLocator('#help iframe').locator('body').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });
    await s.finish();
  });
}
