// The practice game's solver in the browser: Debian's chromium, headless,
// runs the site's own worker (solver.js with tiraluk-solver.wasm) on the
// same deals as bench/solver.sh (numbered game n, its first deal) and prints
// per level:
//   - the worker's start: from new Worker() to the answer of a first, empty
//     query (fetching, compiling and instantiating the solver's module);
//   - the solve of a fresh deal: from posting the deal's position to its
//     answer, with the solver's own time inside the worker beside it; and
//     the same deal solved again from empty tables in the same worker,
//     whose code the browser has optimised by then (the next puzzles of a
//     practice game);
//   - the answer once solved (the chance and the hint for a position that
//     random key presses reach from the deal, asked once the move is drawn),
//     round trip through postMessage, median and 99th percentile, with the
//     worker's own time beside it;
//   - the worker's memory: its WebAssembly memory once the deal is solved
//     (it only grows), median and max.
// Each deal gets a fresh page and a fresh worker. The budget, 4 x the
// native one: a Leicht deal within 12 s, an answer within 20 ms. Run by
// hand; it prints figures and never fails on a time.
//
// Usage: node web/bench/solver.mjs [site-dir] [--games N] [--levels 1,2,3]
//                                  [--answers N] [--first GAME]
//   Levels: 1 Schwer, 2 Mittel, 3 Leicht. Defaults: $TIRALUK_WEB_BUILD/site
//   (or build-web/site), 10 games, all levels, 100 answers per deal, game 1.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';
import { commandLine } from './options.mjs';

const { option, site: siteOf } = commandLine();
const games = Number(option('--games', 10));
const levels = option('--levels', '1,2,3').split(',').map(Number);
const answers = Number(option('--answers', 100));
const firstGame = Number(option('--first', 1));
const site = siteOf();
// The site's files go by hashed names; the build lists them beside it.
const solverFile = JSON.parse(readFileSync(join(site, '../names.json'), 'utf8'))['solver.js'];
const LEVEL_NAMES = { 1: 'Schwer', 2: 'Mittel', 3: 'Leicht' };
const KEY_PRESSES = 600; // per deal, at most, while gathering answers

const median = (xs) => quantile(xs, 0.5);
function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
}
const ms = (x) => (x >= 100 ? x.toFixed(0) : x >= 10 ? x.toFixed(1) : x.toFixed(2)) + ' ms';
const mb = (x) => (x / 1e6).toFixed(0) + ' MB';

// One deal, in the page: the worker's start, the solve, and the answers
// for positions random keys reach from the deal.
async function dealInPage({ level, game, answers, keyPresses, solverFile }) {
  const g = window.tiraluk;
  const query = () => new Int32Array(g.HEAPU8.buffer, g._tl_practice_query(), g.tables.solverQueryWords).slice();
  let id = 0;
  const waiting = new Map();
  const worker = new Worker(solverFile, { type: 'module' });
  worker.onmessage = ({ data }) => waiting.get(data.id)(data);
  const ask = (words, clear = false) => new Promise((resolve) => {
    const sent = performance.now();
    waiting.set(++id, (data) => resolve({ ...data, roundTrip: performance.now() - sent }));
    worker.postMessage({ id, words, clear });
  });

  const started = performance.now();
  await ask(new Int32Array(g.tables.solverQueryWords));
  const workerStart = performance.now() - started;

  g._tl_choose_level(level);
  const text = String(game);
  const at = g._malloc(text.length + 1);
  g.stringToUTF8(text, at, text.length + 1);
  g._tl_start_chosen(at);
  g._free(at);
  const deal = query();
  const solved = await ask(deal);
  // The same deal again from empty tables, in code the browser has had
  // the first solve to optimise: what the next puzzles of a practice game
  // take.
  const again = await ask(deal, true);

  // Random keys (more clicks than moves of the ring) until the deal is
  // left, the round is over, or enough positions were asked.
  const K = g.tables.Key;
  const keys = [K.Next, K.Previous, K.Left, K.Right, K.Pool1, K.Pool2, K.Pool3, K.Click, K.Click, K.Click, K.PutBack];
  const longTrack = (w) => w.slice(0, 15).join(',');
  const roundTrips = [];
  const inWorker = [];
  let last = deal.join(',');
  for (let i = 0; i < keyPresses && roundTrips.length < answers; i++) {
    g._tl_key(keys[Math.floor(Math.random() * keys.length)], 0);
    const words = query();
    if (longTrack(words) !== longTrack(deal)) break; // the next deal
    if (words.join(',') === last) continue;
    last = words.join(',');
    // Asked once the move is drawn, as a player's Tipp comes after it.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const answer = await ask(words);
    if (!answer.answer[0]) break; // not a position of play (a box is open)
    roundTrips.push(answer.roundTrip);
    inWorker.push(answer.ms);
  }
  worker.terminate();
  return {
    workerStart,
    solveRoundTrip: solved.roundTrip,
    solveInWorker: solved.ms,
    againRoundTrip: again.roundTrip,
    memory: solved.memory,
    positions: solved.positions,
    chance: solved.answer[1],
    roundTrips,
    inWorker,
  };
}

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.TIRALUK_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    ...(process.env.TIRALUK_JS_FLAGS ? ['--js-flags=' + process.env.TIRALUK_JS_FLAGS] : [])],
});
const url = `http://127.0.0.1:${server.address().port}/?seed=1`;
let chromiumVersion = browser.version();
try {
  chromiumVersion = execFileSync(process.env.TIRALUK_CHROMIUM || '/usr/bin/chromium', ['--version']).toString().trim();
} catch (e) { /* the version playwright reports */ }
console.log(`web solver bench: ${chromiumVersion}, headless; load ${loadavg().map((x) => x.toFixed(1)).join(' ')}`);
console.log(`games ${firstGame}..${firstGame + games - 1}, first deal; ${answers} answers per deal from random keys`);

for (const level of levels) {
  const rows = [];
  for (let n = 0; n < games; n++) {
    const ctx = await browser.newContext();
    const page = await ctx.newPage();
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.goto(url);
    await page.waitForSelector('body[data-ready="1"]');
    rows.push(await page.evaluate(dealInPage, { level, game: firstGame + n, answers, keyPresses: KEY_PRESSES, solverFile }));
    await ctx.close();
  }
  const all = (f) => rows.map(f);
  const trips = rows.flatMap((r) => r.roundTrips);
  const solve = all((r) => r.solveRoundTrip);
  const inWorker = all((r) => r.solveInWorker);
  const memory = all((r) => r.memory);
  const again = all((r) => r.againRoundTrip);
  const answerInWorker = rows.flatMap((r) => r.inWorker);
  console.log(`${LEVEL_NAMES[level]}:`);
  console.log(`  worker start, median / max        ${ms(median(all((r) => r.workerStart)))} / ${ms(Math.max(...all((r) => r.workerStart)))}`);
  console.log(`  positions of a fresh deal, median ${Math.round(median(all((r) => r.positions)))}`);
  console.log(`  solve of a fresh deal, median / max: round trip ${ms(median(solve))} / ${ms(Math.max(...solve))}, in the worker ${ms(median(inWorker))} / ${ms(Math.max(...inWorker))}`);
  console.log(`  the same deal solved again in that worker, median / max: ${ms(median(again))} / ${ms(Math.max(...again))}`);
  console.log(`  answer once solved, median / 99th percentile: round trip ${ms(median(trips))} / ${ms(quantile(trips, 0.99))}, in the worker ${ms(median(answerInWorker))} / ${ms(quantile(answerInWorker, 0.99))}, over ${trips.length}`);
  console.log(`  worker memory once solved, median / max: ${mb(median(memory))} / ${mb(Math.max(...memory))}`);
  console.log(`  average chance of a fresh deal ${(all((r) => r.chance).reduce((a, b) => a + b, 0) / rows.length).toFixed(2)}`);
}
await browser.close();
server.close();
