// "Rückblick" in the browser: Debian's chromium, headless, plays the first
// deal of numbered game n carelessly (the short track's top stone into the
// first free slot, the flush whenever it is offered, else the long
// track's) until its round is lost, opens the review and times
// the site's own review worker:
//   - from opening the review to the worker's word that the deal is solved
//     (the worker's start included), for scale;
//   - from the end of that solve to the frame that draws the whole strip:
//     every move's chance, the flushes' draws, the turning point and its
//     better move in the worker, the bytes to the page, read by the board's
//     module and drawn (target: 100 ms);
//   - the part of it spent in the worker.
// The two clocks are the page's and the worker's, both on the time origin
// they share. Each deal gets a fresh page. Run by hand; it prints figures
// and never fails on a time.
//
// Usage: node web/bench/review.mjs [site-dir] [--games N] [--levels 1,2,3] [--first GAME]
//   Levels: 1 Schwer, 2 Mittel, 3 Leicht. Defaults: $TIRALUK_WEB_BUILD/site
//   (or build-web/site), 5 games, all levels, game 1.
import { loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';
import { commandLine } from './options.mjs';

const { option, site: siteOf } = commandLine();
const games = Number(option('--games', 5));
const levels = option('--levels', '1,2,3').split(',').map(Number);
const firstGame = Number(option('--first', 1));
const site = siteOf();
const LEVEL_NAMES = { 1: 'Schwer', 2: 'Mittel', 3: 'Leicht' };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x >= 100 ? x.toFixed(0) : x >= 10 ? x.toFixed(1) : x.toFixed(2)) + ' ms';

// In the page: the chosen game's first deal, then careless clicks until a
// box opens (the lost round) or no move is left.
function startAndPlay({ level, game }) {
  const g = window.tiraluk;
  const E = g.tables.elements;
  const at = (name) => E.findIndex((e) => e.name === name);
  const shows = (i) => g._tl_element_visible(i) && g.UTF8ToString(g._tl_element_picture(i)) !== '';
  const press = (i) => {
    const e = E[i];
    const x = e.x + Math.floor(e.w / 2), y = e.y + Math.floor(e.h / 2);
    g._tl_press(g.tables.Button.Left, x, y, 0);
    g._tl_release(g.tables.Button.Left, x, y);
  };
  g._tl_choose_level(level);
  const text = String(game);
  const where = g._malloc(text.length + 1);
  g.stringToUTF8(text, where, text.length + 1);
  g._tl_start_chosen(where);
  g._free(where);
  const flush = at('switch');
  let flushes = 0;
  for (let n = 0; n < 200; n++) {
    if (document.querySelector('.layer .window.box')) return { lost: true, flushes };
    if (g._tl_element_visible(flush)) {
      press(flush);
      flushes++;
      continue;
    }
    let top = -1;
    for (let k = 6; k >= 1 && top < 0; k--) if (shows(at('s' + k))) top = at('s' + k);
    for (let k = 15; k >= 1 && top < 0; k--) if (shows(at('b' + k))) top = at('b' + k);
    let slot = -1;
    for (let p = 1; p <= 3 && slot < 0; p++) for (let q = 1; q <= 3 && slot < 0; q++) if (!shows(at(`p${p}${q}`))) slot = at(`p${p}${q}`);
    if (top < 0 || slot < 0) return { lost: false, flushes };
    press(top);
    press(slot);
  }
  return { lost: !!document.querySelector('.layer .window.box'), flushes };
}

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.TIRALUK_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
const url = `http://127.0.0.1:${server.address().port}/?seed=1`;
console.log(`web review bench: chromium ${browser.version()}, headless; load ${loadavg().map((x) => x.toFixed(1)).join(' ')}`);
console.log(`games ${firstGame}..${firstGame + games - 1}, first deal played carelessly, flushes and all, until its round is lost`);

for (const level of levels) {
  const rows = [];
  for (let n = 0; n < games; n++) {
    const ctx = await browser.newContext({ viewport: { width: 760, height: 600 } });
    const page = await ctx.newPage();
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.goto(url);
    await page.waitForSelector('body[data-ready="1"]');
    await page.waitForSelector('.window.fixed');
    await page.keyboard.press('Enter'); // the info window
    const { lost, flushes } = await page.evaluate(startAndPlay, { level, game: firstGame + n });
    if (!lost) {
      await ctx.close();
      continue;
    }
    // The lost round's boxes, answered as a player would.
    while (await page.locator('.layer .window.box').count()) {
      await page.keyboard.press('Enter');
      await page.waitForTimeout(50);
    }
    const row = await page.evaluate(async () => {
      const g = window.tiraluk;
      const opened = performance.timeOrigin + performance.now();
      g._tl_open_review();
      const times = g.review.times;
      await new Promise((resolve) => {
        const wait = () => (times.shownAt > opened ? resolve() : setTimeout(wait, 5));
        wait();
      });
      return { solve: times.solvedAt - opened, strip: times.shownAt - times.solvedAt, inWorker: times.reviewMs, moves: g.review.shown().strip.length - 1 };
    });
    rows.push({ ...row, flushes });
    await ctx.close();
  }
  const all = (f) => rows.map(f);
  console.log(`${LEVEL_NAMES[level]}: ${rows.length} lost rounds, median ${median(all((r) => r.moves))} moves, ${median(all((r) => r.flushes))} of them flushes`);
  if (!rows.length) continue;
  console.log(`  opening to the deal solved, median / max        ${ms(median(all((r) => r.solve)))} / ${ms(Math.max(...all((r) => r.solve)))}`);
  console.log(`  solve's end to the whole strip drawn, median / max ${ms(median(all((r) => r.strip)))} / ${ms(Math.max(...all((r) => r.strip)))}`);
  console.log(`  of that in the worker, median / max            ${ms(median(all((r) => r.inWorker)))} / ${ms(Math.max(...all((r) => r.inWorker)))}`);
}
await browser.close();
server.close();
