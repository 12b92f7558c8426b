// Soak of the page in chromium: random play by mouse and keyboard for a
// bounded time, as a player who clicks stones, pools and anything else,
// opens menus and windows and answers every box. Fails on any console error,
// uncaught exception or crash of the page, and on the renderer's memory
// growing more than 25 % from the end of the warm-up (the first minute) to
// the end of the run. Each sample of the renderer's resident memory follows
// a full collection of the page's garbage: what is measured is what the page
// keeps, not how far the collector lags behind a player some forty times as
// fast as a person (without it the renderer's resident memory grew for a
// quarter of an hour, by half, before it levelled off, while the page's own
// heaps and the game's memory stayed flat).
//   node tests/web/soak.mjs [seconds]   (default 180; TIRALUK_SITE names the
//   built site, SOAK_SEED repeats the choices, SOAK_SCREENSHOT=<file.png>
//   keeps the last moment)
import { readFileSync } from 'node:fs';
import { board, open, pagePoint, settle, start, stop, theBrowser } from './support.mjs';

const DURATION_S = Number(process.argv[2] || 180);
const WARM_UP_S = Math.round(Math.min(60, DURATION_S / 3));
const GROWTH_ALLOWED = 0.25;
const SEED = Number(process.env.SOAK_SEED || Date.now() % 2147483647);

// mulberry32: small, seedable, enough for choosing actions.
let seedState = SEED >>> 0;
function random() {
  seedState = (seedState + 0x6d2b79f5) >>> 0;
  let t = seedState;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const lastActions = [];
function fail(message) {
  console.error(`soak: FAIL: ${message}`);
  console.error(`soak: seed ${SEED}; last actions:\n  ${lastActions.join('\n  ')}`);
  process.exit(1);
}

// Resident memory of a process in KiB (of it, `anon` the private part no
// file backs), null once it is gone.
function rssKiB(pid, field = 'VmRSS') {
  try {
    const match = new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) : null;
  } catch {
    return null;
  }
}

// The page's renderer: of chromium's renderer processes the one holding the
// most memory once the game runs (the game's module and pictures make it by
// far the largest; the others are the worker's or spare ones).
async function rendererPid() {
  const cdp = await theBrowser().newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  const renderers = processInfo.filter((p) => p.type === 'renderer').map((p) => ({ pid: p.id, rss: rssKiB(p.id) ?? 0 }));
  if (renderers.length === 0) fail('no renderer process found');
  renderers.sort((a, b) => b.rss - a.rss);
  return renderers[0].pid;
}

// Menu keys that never reach "Beenden" (which starts the page afresh) nor
// the file dialogs of import and export: new game, choose a game, the
// day's game, hint, highscore, statistics, give up, levels, sound,
// symbols, help and info.
const KEYS = [['Alt+s', 'n'], ['Alt+s', 'n'], ['Alt+s', 'n'], ['Alt+s', 'w'], ['Alt+s', 't'], ['Alt+s', 'p'],
  ['Alt+s', 'h'], ['Alt+s', 's'], ['Alt+s', 'r'], ['Alt+o', 'g', 'l'], ['Alt+o', 'g', 'm'], ['Alt+o', 'g', 's'],
  ['Alt+o', 's'], ['Alt+o', 'f'], ['F1'], ['F2'], ['h'], ['Escape'], ['Enter'], ['Tab'], ['ArrowLeft'], ['1'], ['2'], ['3']];
const MENU_CLICKS = [['Spiel', 'Neu'], ['Spiel', 'Übungsspiel'], ['Spiel', 'Highscore anzeigen'], ['Spiel', 'Statistik ...'],
  ['Optionen', 'Schwierigkeitsgrad', 'Schwer (1 Kreis voll)'], ['Optionen', 'Schwierigkeitsgrad', 'Leicht (3 Kreise voll)'],
  ['Hilfe', 'Programminfo']];
const SLOTS = ['p11', 'p12', 'p13', 'p21', 'p22', 'p23', 'p31', 'p32', 'p33'];

async function clickAt(page, x, y, button = 'left') {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.click(px, py, { button });
}
async function clickElement(page, e, button = 'left') {
  await clickAt(page, e.x + e.w * (0.2 + 0.6 * random()), e.y + e.h * (0.2 + 0.6 * random()), button);
}

// Whatever box or window is on top gets an answer: a name or a number typed
// into a text box, else Return, Escape, J or N.
async function answer(page) {
  if (await page.locator('.layer .window.inputbox').count()) {
    if (random() < 0.7) await page.keyboard.type(pick(['Soak', 'Jürgen €', '42', '2027-01-01', 'Zoë']));
    await page.keyboard.press(pick(['Enter', 'Enter', 'Escape']));
    return 'text box';
  }
  if (await quitAsked(page)) {
    await page.keyboard.press('n');
    return 'box: n to quitting';
  }
  if (await page.locator('.layer').count()) {
    const key = pick(['Enter', 'Escape', 'j', 'n']);
    await page.keyboard.press(key);
    return `box: ${key}`;
  }
  if (await page.locator('#help:not([hidden])').count() && random() < 0.5) {
    const box = await page.locator('#help .close').boundingBox();
    if (box) await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    return 'help closed';
  }
  return 'nothing to answer';
}

// "Beenden", reached by a click into an open menu, is answered No before
// anything else: the page would start afresh, which this test cannot follow.
async function quitAsked(page) {
  const message = page.locator('.layer .window.box .message').last();
  return (await message.count()) > 0 && /^Programm beenden\?$/.test(await message.innerText());
}

async function act(page) {
  if (await quitAsked(page)) {
    await page.keyboard.press('n');
    return 'box: n to quitting';
  }
  const r = random();
  if (r < 0.35) {
    // A move: the top stone of a track, then a pool slot.
    const b = await board(page);
    const tops = ['b', 's'].map((track) => {
      for (let i = track === 'b' ? 15 : 6; i >= 1; i--) if (b[track + i].visible) return track + i;
      return null;
    }).filter(Boolean);
    const from = tops.length ? pick(tops) : pick(['b15', 's6']);
    const to = pick(SLOTS);
    await clickElement(page, b[from]);
    await settle(page);
    await clickElement(page, b[to]);
    return `move ${from} -> ${to}`;
  }
  if (r < 0.5) {
    const b = await board(page);
    const name = pick(Object.keys(b));
    await clickElement(page, b[name]);
    return `click ${name}`;
  }
  if (r < 0.6) {
    const x = Math.floor(random() * 700);
    const y = Math.floor(random() * 525);
    const button = pick(['left', 'left', 'right', 'middle']);
    await clickAt(page, x, y, button);
    return `${button} at ${x},${y}`;
  }
  if (r < 0.75) {
    const keys = pick(KEYS);
    for (const key of keys) await page.keyboard.press(key);
    return `keys ${keys.join(' ')}`;
  }
  if (r < 0.8) {
    const path = pick(MENU_CLICKS);
    if (await page.locator('.layer').count()) return answer(page); // the menu bar lies under the box
    // Clicked where the item is, as a mouse does: whatever lies on top
    // there (the help, say) takes the click instead.
    for (const text of path) {
      const box = await page.locator('#menubar').getByText(text, { exact: true }).first().boundingBox();
      if (!box) break;
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await settle(page);
    }
    return `menu ${path.join(' > ')}`;
  }
  return answer(page);
}

async function main() {
  await start();
  console.log(`soak: ${DURATION_S} s of the page in chromium, seed ${SEED} (SOAK_SEED=${SEED} repeats the choices)`);
  const session = await open({ seed: null });
  const { page, errors } = session;
  page.on('crash', () => fail('the page crashed'));
  page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) fail('the page started afresh'); });
  // Warm-up: every window, the help, the solver and the sounds once, so
  // that later growth means something kept.
  for (const keys of [['F2'], ['Enter'], ['F1'], ['Alt+s', 'h'], ['Escape'], ['Alt+s', 's'], ['Escape'], ['Alt+s', 'n']]) {
    for (const key of keys) await page.keyboard.press(key);
    await settle(page);
  }
  const pid = await rendererPid();
  // For the minute lines: what the page holds besides the renderer's size.
  const cdp = await session.ctx.newCDPSession(page);
  const held = async () => {
    const dom = await cdp.send('Memory.getDOMCounters');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const wasm = await page.evaluate(() => window.tiraluk.HEAPU8.length);
    return `JS heap ${mib(heap.usedSize / 1024)} MiB, game memory ${mib(wasm / 1024)} MiB, ${dom.documents} documents, ${dom.nodes} nodes, ${dom.jsEventListeners} listeners`;
  };

  const samples = []; // [seconds since start, KiB]
  const begun = Date.now();
  const elapsed = () => (Date.now() - begun) / 1000;
  const sampler = setInterval(async () => {
    await cdp.send('HeapProfiler.collectGarbage').catch(() => {}); // gone with the page at the end
    const rss = rssKiB(pid);
    if (rss === null) fail(`the renderer ${pid} is gone`);
    samples.push([elapsed(), rss, rssKiB(pid, 'RssAnon')]);
  }, 1000);

  let actions = 0;
  let nextReport = 60;
  while (elapsed() < DURATION_S) {
    const what = await act(page);
    actions++;
    lastActions.push(what);
    if (lastActions.length > 20) lastActions.shift();
    if (random() < 1 / 3) lastActions.push(await answer(page));
    await settle(page);
    if (errors.length) fail(`console error: ${errors.join(' | ')}`);
    if (elapsed() >= nextReport) {
      const minute = samples.filter(([t]) => t > nextReport - 60);
      const rss = minute.map(([, kib]) => kib);
      console.log(`soak: minute ${nextReport / 60}: renderer ${mib(median(rss))} MiB (${mib(Math.min(...rss))}..${mib(Math.max(...rss))}; anonymous ${mib(median(minute.map(([, , anon]) => anon)))}), ${await held()}; ${actions} actions so far`);
      nextReport += 60;
    }
  }
  clearInterval(sampler);
  if (errors.length) fail(`console error: ${errors.join(' | ')}`);
  // SOAK_SCREENSHOT=<file.png> keeps a picture of the last moment.
  if (process.env.SOAK_SCREENSHOT) await page.screenshot({ path: process.env.SOAK_SCREENSHOT });
  await session.finish();
  await stop();

  // The end of the warm-up against the end of the run, each the median of
  // 20 s of samples (between collections single samples swing by a quarter).
  const window = (from, to) => samples.filter(([t]) => t > from && t <= to).map(([, kib]) => kib);
  const early = median(window(WARM_UP_S - 10, WARM_UP_S + 10));
  const late = median(window(DURATION_S - 20, Infinity));
  console.log(`soak: ${actions} actions`);
  console.log(`soak: renderer ${mib(early)} MiB after ${WARM_UP_S} s, ${mib(late)} MiB at the end (${samples.length} samples)`);
  if (!(early > 0) || !(late > 0)) fail('too few memory samples');
  const growth = late / early - 1;
  if (growth > GROWTH_ALLOWED) fail(`the renderer's memory grew ${(growth * 100).toFixed(1)} % after the warm-up`);
  console.log(`soak: passed (${(growth * 100).toFixed(1)} %)`);
}

function median(values) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}
const mib = (kib) => (kib / 1024).toFixed(1);

main().catch((error) => fail(error.stack || String(error)));
