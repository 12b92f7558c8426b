// "Spiel → Einführung" on the page: on a phone held upright, by touch alone,
// the guided puzzle plays to its end; every callout stands upright beside
// the place it points at, legible, and is read by the live region, again
// after a refused tap; the puzzle leaves the storage (table, statistics,
// results, the kept game) as it was, only the settings noting it was seen. Escape skips it, in English too.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { board, open, settle, start, stop } from './support.mjs';
import { tap, tapBoard, tapMenu } from './touch.mjs';

before(start);
after(stop);

const SHOTS = process.env.TIRALUK_GUIDE_SHOTS;

const callout = (page) => page.evaluate(() => {
  const c = window.tiraluk.calloutShown();
  if (!c) return null;
  const r = document.getElementById('board').getBoundingClientRect();
  const g = window.tiraluk;
  return { ...c, canvas: { x: r.x, y: r.y, w: r.width, h: r.height },
    text: g.UTF8ToString(g._tl_guide_text()), refusals: g._tl_guide_refusals(),
    name: c.targetElement >= 0 ? g.tables.elements[c.targetElement].name : null };
});
const spoken = (page) => page.evaluate(() => document.getElementById('guide-spoken').textContent);
const storage = (page) => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

test('a phone upright: the guided puzzle played to its end by touch', async () => {
  const s = await open({ viewport: { width: 390, height: 844 }, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });
  const { page } = s;
  if (SHOTS) mkdirSync(SHOTS, { recursive: true });
  await tapMenu(page, 'Spiel', 'Neu');
  const kept = await storage(page);
  await tapMenu(page, 'Spiel', 'Einführung');
  await settle(page);
  assert.match(await page.locator('#gametitle').innerText(), /Einführung/);
  let shot = 0, lastText = null, clicks = 0;
  for (;;) {
    const c = await callout(page);
    assert.ok(c, 'a callout is shown');
    // Upright on the turned board: the view is 525 wide and 700 high.
    assert.equal(Math.round(c.canvas.h / c.canvas.w * 525), 700);
    assert.ok(c.cssPx >= 12, `callout text ${c.cssPx} CSS px`);
    assert.ok(c.box.x >= 0 && c.box.y >= 0 && c.box.x + c.box.w <= 525 && c.box.y + c.box.h <= 700);
    await page.waitForFunction((t) => document.getElementById('guide-spoken').textContent === t, c.text);
    if (c.text !== lastText && SHOTS) await page.screenshot({ path: `${SHOTS}/phone-${String(shot++).padStart(2, '0')}.png` });
    lastText = c.text;
    if (c.name === null) break;
    assert.ok(!overlaps(c.box, c.target), `the callout ${JSON.stringify(c.box)} covers ${c.name}`);

    // A tap on another stone is refused: nothing moves, the callout is read again.
    const before = await board(page);
    await tapBoard(page, c.name === 'b1' ? 'b2' : 'b1');
    const refused = await callout(page);
    assert.equal(refused.refusals, c.refusals + 1);
    assert.deepEqual(await board(page), before);
    await page.waitForFunction((t) => document.getElementById('guide-spoken').textContent === t, c.text);

    await tapBoard(page, c.name);
    clicks += 1;
    // Taken, not refused: the callout that follows starts with no refusal.
    assert.equal((await callout(page)).refusals, 0, `the tap on ${c.name} was taken`);
  }
  assert.equal(clicks, 21);
  assert.match(await spoken(page), /Geschafft/);
  const end = await callout(page);
  const s2 = end.canvas.w / 525;
  await tap(page, end.canvas.x + (end.button.x + end.button.w / 2) * s2, end.canvas.y + (end.button.y + end.button.h / 2) * s2);
  assert.equal(await callout(page), null);
  assert.equal(await spoken(page), '');
  assert.doesNotMatch(await page.locator('#gametitle').innerText(), /Einführung/);
  // The game put aside is back, and nothing was counted or kept but the
  // settings' mark that the introduction was seen.
  const settingsKey = 'tiraluk.settings';
  const seen = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), settingsKey));
  assert.equal(seen.introduced, true);
  const withoutSettings = (text) => JSON.stringify(JSON.parse(text).filter(([key]) => key !== settingsKey));
  assert.equal(withoutSettings(await storage(page)), withoutSettings(kept));
  await s.finish();
});

test('Escape skips the puzzle, in English too, and the callout is read in English', async () => {
  const s = await open({ context: { locale: 'en-GB' } });
  const { page } = s;
  await page.locator('#menubar').getByText('Game', { exact: true }).first().click();
  await page.locator('#menubar').getByText('Introduction', { exact: true }).first().click();
  await settle(page);
  await page.waitForFunction(() => document.getElementById('guide-spoken').textContent === 'Take the top stone of the long track.');
  const c = await callout(page);
  assert.ok(c.cssPx >= 12);
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/desktop-page-en.png` });
  assert.equal(await page.locator('#guide-button').innerText(), 'Skip');
  await page.keyboard.press('Escape');
  await settle(page);
  assert.equal(await callout(page), null);
  assert.equal(await page.evaluate(() => window.tiraluk._tl_guide_running()), 0);
  await s.finish();
});
