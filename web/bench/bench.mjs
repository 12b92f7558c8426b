// Size and start-up of the web site, printed by scripts/web.sh.
//
// Size: every file of the site compressed with gzip -9, as the loopback
// server (and any compressing host) sends it; the whole site counts, also
// the sounds and the help that load only later. Budgets: 2 MB for the
// site, 100 KB for tiraluk.wasm before compression.
//
// Start-up: Debian's chromium loads three pages in turns, each in a fresh
// context (empty cache) over the loopback server: the game, the empty
// emscripten program, and picture.html, the empty program that also draws
// the board's 1x picture into a canvas once both are loaded -- the least any
// page showing the board after its runtime starts has to do. The game's
// time runs from the start of navigation to the mark it sets once the frame
// holding the drawn board is painted and its keys and clicks are taken; the
// other two stop at the first frame painted once they are done.
// The yardstick is the picture page: the game's median within 1.15 x its
// median, in each of three rounds of interleaved runs (a round's medians
// come from the same minutes of the machine, whose two cores are shared).
// Beside them, floor.html: the game's module compiled and the board's
// picture and texts drawn, with none of the page's code -- what the game's
// own first frame costs at the least, printed against the picture page.
//
// Usage: node bench.mjs <site-dir> <yardstick-dir> [runs-per-round] [--variant NAME=DIR ...]
//   A variant is another build of the site (the same game without its
//   Content-Security-Policy, say), timed in the same rounds beside it.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';

const args = process.argv.slice(2);
const variants = [];
for (let i = args.indexOf('--variant'); i >= 0; i = args.indexOf('--variant')) {
  const [name, dir] = args[i + 1].split('=');
  variants.push({ name, dir });
  args.splice(i, 2);
}
const [site, yardstick, runsArg] = args;
const runs = Number(runsArg || 7);
const ROUNDS = 3;
const SIZE_BUDGET = 2_000_000;
const WASM_BUDGET = 100 * 1024;
const TIME_BUDGET = 1.15;
const SETTLE_MS = 1000;
const GIVE_UP_MS = 30_000;
const READY = 'tiraluk-board-shown';

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

let total = 0;
const rows = files(site).map((path) => {
  const raw = readFileSync(path);
  const packed = gzipSync(raw, { level: 9 }).length;
  total += packed;
  return [relative(site, path), raw.length, packed];
}).sort((a, b) => b[2] - a[2]);
console.log('web: size, raw and gzip -9 per file (bytes)');
for (const [name, raw, packed] of rows) console.log(`  ${name.padEnd(28)} ${String(raw).padStart(8)} ${String(packed).padStart(8)}`);
console.log(`  ${'all'.padEnd(28)} ${''.padStart(8)} ${String(total).padStart(8)}  (budget ${SIZE_BUDGET}: ${total <= SIZE_BUDGET ? 'met' : 'MISSED'})`);
const wasm = statSync(join(site, 'tiraluk.wasm')).size;
console.log(`  tiraluk.wasm ${wasm} bytes before compression (budget ${WASM_BUDGET}: ${wasm <= WASM_BUDGET ? 'met' : 'MISSED'})`);

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function measure(server, path, mark) {
  const ctx = await browser.newContext({ viewport: { width: 760, height: 600 } });
  const page = await ctx.newPage();
  // A new window first starts the browser's own pages (its toolbar's and
  // popups' renderers) and would share the two cores with ours: the tab
  // settles before the address is entered, as a player's would.
  await page.waitForTimeout(SETTLE_MS);
  await page.goto(`http://127.0.0.1:${server.address().port}/${path}`);
  // Asked over the debugging protocol every 40 ms: a tiny expression in the
  // page, where a waitForFunction would first compile its helper script on
  // the page's own thread while the page is starting.
  // A page that never gets there (a script error, a file missing) stops the
  // benchmark with its name rather than holding it forever.
  const cdp = await ctx.newCDPSession(page);
  const expression = `performance.getEntriesByName(${JSON.stringify(mark)}).length`;
  const giveUp = Date.now() + GIVE_UP_MS;
  while (!(await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value) {
    if (Date.now() > giveUp) throw new Error(`${path || 'index.html'}: no ${mark} within ${GIVE_UP_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  const ms = await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark);
  // What was fetched before the board showed: the page, its code and the
  // board's pictures; the sounds, the help and the windows' pictures follow.
  const wire = await page.evaluate((at) => performance.getEntriesByType('navigation')
    .concat(performance.getEntriesByType('resource'))
    .filter((e) => e.responseEnd <= at)
    .reduce((sum, e) => sum + e.transferSize, 0), ms);
  await ctx.close();
  return { ms, wire };
}

const servers = {
  game: await serve(site),
  yardstick: await serve(yardstick),
};
const pages = [
  { label: 'board shown (game)', server: servers.game, path: '?seed=1', mark: READY },
  ...await Promise.all(variants.map(async (v) => ({
    label: `board shown (${v.name})`, server: await serve(v.dir), path: '?seed=1', mark: READY,
  }))),
  { label: 'floor page (module + texts)', server: servers.yardstick, path: 'floor.html', mark: 'floor-ready' },
  { label: 'empty page + board picture', server: servers.yardstick, path: 'picture.html', mark: 'picture-ready' },
  { label: 'empty emscripten page', server: servers.yardstick, path: '', mark: 'empty-ready' },
];
for (const p of pages) await measure(p.server, p.path, p.mark); // warm the browser process itself

// The yardsticks stand last in that list.
const FLOOR = pages.length - 3;
const PICTURE = pages.length - 2;
const EMPTY = pages.length - 1;
let wire = 0;
let met = true;
const row = (label, xs) => console.log(`    ${label.padEnd(30)} ${median(xs).toFixed(1).padStart(6)} ms   (runs: ${xs.map((x) => x.toFixed(0)).join(' ')})`);
console.log(`web: start-up, ${ROUNDS} rounds of ${runs} interleaved runs (chromium, loopback, empty cache)`);
for (let round = 1; round <= ROUNDS; round++) {
  const times = pages.map(() => []);
  for (let i = 0; i < runs; i++) {
    for (const [k, p] of pages.entries()) {
      const m = await measure(p.server, p.path, p.mark);
      times[k].push(m.ms);
      if (k === 0) wire = m.wire;
    }
  }
  console.log(`  round ${round}: medians`);
  pages.forEach((p, k) => row(p.label, times[k]));
  const picture = median(times[PICTURE]);
  const ratio = median(times[0]) / picture;
  met &&= ratio <= TIME_BUDGET;
  console.log(`    game / picture page            ${ratio.toFixed(2)}  (budget ${TIME_BUDGET}: ${ratio <= TIME_BUDGET ? 'met' : 'MISSED'})`);
  for (let k = 1; k < FLOOR; k++) {
    console.log(`    ${pages[k].label} / game   ${(median(times[k]) / median(times[0])).toFixed(3)}`);
  }
  console.log(`    floor page / picture page      ${(median(times[FLOOR]) / picture).toFixed(2)}`);
  console.log(`    game / floor page              ${(median(times[0]) / median(times[FLOOR])).toFixed(2)}`);
  console.log(`    picture page / empty page      ${(picture / median(times[EMPTY])).toFixed(2)}`);
}
console.log(`  start-up budget in every round: ${met ? 'met' : 'MISSED'}`);

// The second visit: the same browser profile comes back, and the service
// worker the first visit left serves the whole site from its cache.
async function visits(server) {
  const ctx = await browser.newContext({ viewport: { width: 760, height: 600 } });
  const times = [];
  for (let visit = 0; visit < 2; visit++) {
    const page = await ctx.newPage();
    await page.waitForTimeout(SETTLE_MS);
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
    await page.waitForFunction((m) => performance.getEntriesByName(m).length, READY, { polling: 40 });
    times.push(await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, READY));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.close();
  }
  await ctx.close();
  return times;
}
const first = [];
const second = [];
for (let i = 0; i < runs; i++) {
  const [a, b] = await visits(servers.game);
  first.push(a);
  second.push(b);
}
console.log(`web: first and second visit, ${runs} runs (the second from the service worker's cache)`);
row('first visit', first);
row('second visit', second);
console.log(`    second / first                 ${(median(second) / median(first)).toFixed(2)}`);
console.log(`  bytes on the wire until the board is shown: ${wire}`);
await browser.close();
for (const s of new Set(pages.map((p) => p.server))) s.close();
