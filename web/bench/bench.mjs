// Size and start-up of the web site, printed by scripts/web.sh.
//
// Size: every file of the site compressed with gzip -9, as the loopback
// server (and any compressing host) sends it; the whole site counts, also
// the sounds and the help that load only later. Budget: 2 MB.
// Start-up: Debian's chromium loads the game's page and an empty emscripten
// page from the same compiler in turns, each in a fresh context (empty
// cache), over the loopback server. For the game the time runs from the
// start of navigation to the mark the page sets once the frame holding the
// drawn board is painted; for the empty page to the first frame painted
// after its runtime is ready. Budget: 1.5 x the empty page.
// A third page beside the empty one, picture.html, is the empty program that
// also draws the board's 1x picture into a canvas once both are loaded: the
// least any page showing the board after its runtime starts has to do. Its
// ratio to the empty page is the floor of the game's; the game's ratio to it
// is what the game itself adds.
//
// Usage: node bench.mjs <site-dir> <empty-page-dir> [runs]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';

const [site, empty, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 9);
const SIZE_BUDGET = 2_000_000;
const TIME_BUDGET = 1.5;
const SETTLE_MS = 1000;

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
console.log('web: size, gzip -9 per file (bytes)');
for (const [name, raw, packed] of rows) console.log(`  ${name.padEnd(28)} ${String(raw).padStart(8)} ${String(packed).padStart(8)}`);
console.log(`  ${'all'.padEnd(28)} ${''.padStart(8)} ${String(total).padStart(8)}  (budget ${SIZE_BUDGET}: ${total <= SIZE_BUDGET ? 'met' : 'MISSED'})`);

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const gameServer = await serve(site);
const emptyServer = await serve(empty);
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
  const cdp = await ctx.newCDPSession(page);
  const expression = `performance.getEntriesByName(${JSON.stringify(mark)}).length`;
  while (!(await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value) {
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

const game = [];
const yardstick = [];
const picture = [];
let wire = 0;
await measure(gameServer, '?seed=1', 'tiraluk-board-shown'); // warm the browser process itself
await measure(emptyServer, '', 'empty-ready');
await measure(emptyServer, 'picture.html', 'picture-ready');
for (let i = 0; i < runs; i++) {
  const g = await measure(gameServer, '?seed=1', 'tiraluk-board-shown');
  game.push(g.ms);
  wire = g.wire;
  yardstick.push((await measure(emptyServer, '', 'empty-ready')).ms);
  picture.push((await measure(emptyServer, 'picture.html', 'picture-ready')).ms);
}
await browser.close();
gameServer.close();
emptyServer.close();

const row = (label, xs) => console.log(`  ${label.padEnd(30)} ${median(xs).toFixed(1).padStart(6)} ms   (runs: ${xs.map((x) => x.toFixed(0)).join(' ')})`);
const ratio = median(game) / median(yardstick);
console.log(`web: start-up, median of ${runs} (chromium, loopback, empty cache)`);
row('board shown', game);
row('empty emscripten page', yardstick);
row('empty page + board picture', picture);
console.log(`  ratio                          ${ratio.toFixed(2)}  (budget ${TIME_BUDGET}: ${ratio <= TIME_BUDGET ? 'met' : 'MISSED'})`);
console.log(`  floor: picture page / empty    ${(median(picture) / median(yardstick)).toFixed(2)}`);
console.log(`  game / picture page            ${(median(game) / median(picture)).toFixed(2)}`);
console.log(`  bytes on the wire until the board is shown: ${wire}`);
