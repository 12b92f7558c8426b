// The page's layout as a player meets it: laid out by the page itself before
// any script (the board's box, the menu bar in the player's language), the
// same boxes once the script has taken over, nothing moved from navigation
// through the first game's start, and on a desktop's screen the board as
// large as the window allows, drawn from the pictures at twice the size,
// with every click where its stone is drawn and every window on the board.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, stop, open, board, settle, menu, siteFile } from './support.mjs';

before(start);
after(stop);

const DESKTOP = { width: 1280, height: 800 };
const UPRIGHT = { width: 390, height: 844 };
const SIDE = { width: 844, height: 390 };
const phoneContext = (dpr) => ({ isMobile: true, hasTouch: true, deviceScaleFactor: dpr });

// Every layout shift from the navigation on, as the browser reports it.
function watchShifts() {
  window.__shifts = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      window.__shifts.push({ value: e.value, moved: e.sources.map((s) => s.node?.id || s.node?.className || String(s.node?.nodeName)) });
    }
  }).observe({ type: 'layout-shift', buffered: true });
}

// The boxes a player sees: the board, the bar and each menu title shown.
const boxes = (page) => page.evaluate(() => {
  const box = (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
  const shown = [...document.querySelectorAll('#menubar .menutitle')].filter((n) => n.offsetParent);
  return {
    board: box(document.getElementById('board')),
    bar: box(document.getElementById('menubar')),
    titles: shown.map((n) => ({ text: n.textContent, ...box(n) })),
  };
});

// The page with none of its own script files (the little inline script that
// picks the language still runs), or with JavaScript off altogether.
const scriptsBlocked = async (ctx) => ctx.route(/\.js(\?.*)?$/, (route) => route.abort());

const LANGUAGES = [
  { what: 'a German browser', locale: 'de-DE', titles: ['Spiel', 'Optionen', 'Hilfe'] },
  { what: 'an English browser', locale: 'en-US', titles: ['Game', 'Options', 'Help'] },
  { what: 'a browser of a language the game lacks', locale: 'fr-FR', titles: ['Spiel', 'Optionen', 'Hilfe'] },
  { what: 'English kept, German browser', locale: 'de-DE', kept: 'en', titles: ['Game', 'Options', 'Help'] },
  { what: 'German kept, English browser', locale: 'en-US', kept: 'de', titles: ['Spiel', 'Optionen', 'Hilfe'] },
];

for (const l of LANGUAGES) {
  test(`before any script file, ${l.what}: the menu bar in the page's language, in the boxes the script then keeps`, async () => {
    const init = l.kept ? `localStorage.setItem('tiraluk.settings', ${JSON.stringify(JSON.stringify({ language: l.kept }))})` : undefined;
    for (const [viewport, context] of [[DESKTOP, {}], [UPRIGHT, phoneContext(3)], [SIDE, phoneContext(3)]]) {
      const bare = await open({ viewport, context: { locale: l.locale, ...context }, init, before: scriptsBlocked, wait: false });
      await bare.page.waitForLoadState('load');
      const first = await boxes(bare.page);
      assert.deepEqual(first.titles.map((t) => t.text), l.titles, `${viewport.width} x ${viewport.height}: the titles before the script`);
      await bare.ctx.close();

      const s = await open({ viewport, context: { locale: l.locale, ...context }, init });
      const taken = await boxes(s.page);
      assert.deepEqual(taken, first, `${viewport.width} x ${viewport.height}: the same boxes once the script has the page`);
      await s.finish();
    }
  });
}

test('with JavaScript off the page still lays out the board and the menu bar, in German', async () => {
  const s = await open({ viewport: DESKTOP, context: { javaScriptEnabled: false, locale: 'en-US' }, wait: false });
  await s.page.waitForLoadState('load');
  const got = await boxes(s.page);
  assert.deepEqual(got.titles.map((t) => t.text), ['Spiel', 'Optionen', 'Hilfe']);
  assert.ok(got.board.w > 700 && Math.abs(got.board.w * 525 - got.board.h * 700) <= 700, JSON.stringify(got.board));
  await s.ctx.close();
});

// A slow phone may paint the page while it is still being read: the menu bar
// is in, the board's box after it not yet. The bar and its titles must stand
// where they stay, or the board's arrival moves them.
test('a frame painted before the board\'s box is read shows the menu bar where it stays, on every layout', async () => {
  for (const [viewport, context] of [[DESKTOP, {}], [UPRIGHT, phoneContext(3)], [SIDE, phoneContext(3)]]) {
    const s = await open({ viewport, context, before: scriptsBlocked, wait: false });
    await s.page.waitForLoadState('load');
    const whole = await boxes(s.page);
    await s.page.evaluate(() => document.getElementById('board').remove());
    const { bar, titles } = await s.page.evaluate(() => {
      const box = (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
      const shown = [...document.querySelectorAll('#menubar .menutitle')].filter((n) => n.offsetParent);
      return { bar: box(document.getElementById('menubar')), titles: shown.map((n) => ({ text: n.textContent, ...box(n) })) };
    });
    assert.deepEqual({ bar, titles }, { bar: whole.bar, titles: whole.titles }, `${viewport.width} x ${viewport.height}`);
    await s.ctx.close();
  }
});

// The largest 4:3 board under the bar: one board pixel is u CSS pixels, the
// bar 14 + 6u high (web/style.css).
const expectedWidth = ({ width, height }) => Math.floor(700 * Math.min(width / 700, (height - 14) / 531));

const SCREENS = [];
for (const viewport of [{ width: 1280, height: 800 }, { width: 1920, height: 1080 }, { width: 2560, height: 1440 }]) {
  for (const dpr of [1, 2]) SCREENS.push({ viewport, dpr });
}

for (const { viewport, dpr } of SCREENS) {
  const name = `${viewport.width} x ${viewport.height} at ${dpr} device pixel${dpr > 1 ? 's' : ''} per CSS pixel`;
  test(`a desktop's screen ${name}: the board as large as the window allows, crisp, every window on it, nothing moved`, async () => {
    const s = await open({ viewport, context: { deviceScaleFactor: dpr }, init: watchShifts, keepInfo: true });
    const { page } = s;
    const within = async (what) => {
      const got = await page.evaluate(() => {
        const n = document.querySelector('.layer .window, #help:not([hidden])');
        const r = n.getBoundingClientRect();
        const b = document.getElementById('board').getBoundingClientRect();
        return { win: [r.left, r.top, r.right, r.bottom], board: [b.left, b.top, b.right, b.bottom], scale: b.width / 700, height: r.height, own: n.offsetHeight,
          beside: n.classList.contains('beside'), page: [innerWidth, innerHeight] };
      });
      const [l, t, r, b] = got.win;
      const [bl, bt, br, bb] = got.board;
      if (got.beside) {
        // The help where the page has room beside the board: on the page,
        // over no more of the board than its title strip.
        const strip = bl + 60 * got.scale;
        assert.ok(l >= 0 && t >= bt - 0.5 && r <= got.page[0] && b <= bb + 0.5 && (r <= strip + 0.5 || l >= br - 0.5),
          `${what} ${JSON.stringify(got.win)} lies beside the board ${JSON.stringify(got.board)}`);
        return got;
      }
      assert.ok(l >= bl - 0.5 && t >= bt - 0.5 && r <= br + 0.5 && b <= bb + 0.5, `${what} ${JSON.stringify(got.win)} lies on the board ${JSON.stringify(got.board)}`);
      return got;
    };
    await page.waitForSelector('.window.fixed');
    const info = await within('the info window');
    // Scaled with the board, as it would be drawn on it.
    assert.ok(Math.abs(info.height - info.own * info.scale) <= 1, `the info window is ${info.height} px high, ${info.own} at 1:1, at a board scale of ${info.scale}`);
    await page.keyboard.press('Enter');

    const got = await boxes(page);
    const w = expectedWidth(viewport);
    assert.ok(Math.abs(got.board.w - w) <= 1 && Math.abs(got.board.h - (w * 525) / 700) <= 1, `the board is ${got.board.w} x ${got.board.h}, ${w} wide expected`);
    const left = got.board.x;
    const right = viewport.width - got.board.x - got.board.w;
    const above = got.board.y - got.bar.h;
    const below = viewport.height - got.board.y - got.board.h;
    assert.ok(Math.abs(left - right) <= 1 && Math.abs(above - below) <= 1, `centred: ${left} | ${right}, ${above} / ${below}`);
    const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
    assert.deepEqual(scroll, [viewport.width, viewport.height], 'nothing to scroll');
    const share = (got.board.w * got.board.h) / (viewport.width * viewport.height);
    console.log(`board share at ${name}: ${(share * 100).toFixed(1)} %`);
    const drawn = await page.evaluate(() => ({ w: document.getElementById('board').width, scale: window.tiraluk.pictureScale }));
    assert.equal(drawn.w, Math.round(got.board.w * dpr), 'the canvas has a pixel per device pixel');
    assert.equal(drawn.scale, 2, 'drawn from the pictures at twice the size');

    // A click at a stone's scaled centre, worked out here from the board's box.
    await menu(page, 'Spiel', 'Neu');
    const stones = await board(page);
    const u = got.board.w / 700;
    const at = (e) => [got.board.x + (e.x + e.w / 2) * u, got.board.y + (e.y + e.h / 2) * u];
    await page.mouse.click(...at(stones.b15));
    await settle(page);
    assert.equal((await board(page)).b15.visible, false, 'the click picked the stone: it is held');
    await page.mouse.click(...at(stones.p11));
    await settle(page);
    assert.equal((await board(page)).p11.picture, stones.b15.picture, 'and dropped it into the pool clicked');

    for (const [path, what] of [[['Spiel', 'Highscore anzeigen'], 'the highscore window'], [['Spiel', 'Statistik ...'], 'the statistics window'],
      [['Spiel', 'Beenden'], 'the box asking whether to quit']]) {
      await menu(page, ...path);
      await page.waitForSelector('.layer .window');
      await within(what);
      await page.keyboard.press('Escape');
      await page.waitForSelector('.layer', { state: 'detached' });
    }
    await page.keyboard.press('F1'); // the help's key
    await page.waitForSelector('#help:not([hidden]) iframe');
    await within('the help');

    const shifts = await page.evaluate(() => window.__shifts);
    assert.deepEqual(shifts, [], 'nothing moved once painted');
    await s.finish();
  });
}

// The first visit as a phone and a desktop make it (the phone's network and
// processor throttled, as the start-up figures are measured): from the
// navigation through the info window to the first game's start nothing moves.
for (const [what, viewport, context] of [['a phone upright', UPRIGHT, phoneContext(3)], ['a phone on its side', SIDE, phoneContext(3)],
  ['a desktop', DESKTOP, {}]]) {
  test(`the first visit on ${what}: no layout shift from the navigation to the first game`, async () => {
    const s = await open({ viewport, context, init: watchShifts, wait: false });
    const { page } = s;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 90000 });
    await s.reload();
    await page.waitForSelector('.window.fixed');
    await page.keyboard.press('Enter');
    await menu(page, 'Spiel', 'Neu');
    await page.waitForTimeout(200);
    const shifts = await page.evaluate(() => window.__shifts);
    assert.deepEqual(shifts, [], 'layout shifts');
    await s.finish();
  });
}

test('a window made larger than the board grows the board with it, drawn from the pictures at twice the size from then on', async () => {
  const s = await open({ viewport: { width: 700, height: 600 } });
  const { page } = s;
  const sharp = ['board', 'stones', 'up'].map((name) => '/' + siteFile(`pictures/2x/${name}.webp`));
  const fetched = () => page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
  assert.deepEqual((await fetched()).filter((f) => f.startsWith('/pictures/2x/')), [], 'at its own size, the pictures at their own size');
  await page.setViewportSize(DESKTOP);
  await page.waitForFunction((files) => {
    const got = performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname);
    return files.every((f) => got.includes(f));
  }, sharp);
  const got = await boxes(page);
  assert.ok(Math.abs(got.board.w - expectedWidth(DESKTOP)) <= 1, `the board is ${got.board.w} wide`);
  assert.equal(await page.evaluate(() => document.getElementById('board').width), Math.round(got.board.w));
  await s.finish();
});

test('the full-screen button fills the screen with the board likewise', async () => {
  const s = await open({ viewport: DESKTOP });
  const { page } = s;
  await page.locator('#fullscreen').click();
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  await settle(page);
  const screen = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const got = await boxes(page);
  assert.ok(Math.abs(got.board.w - expectedWidth(screen)) <= 1, `the board is ${got.board.w} wide on a screen of ${JSON.stringify(screen)}`);
  assert.equal(await page.evaluate(() => document.getElementById('board').width), Math.round(got.board.w));
  await s.finish();
});

// The page around the board continues the board picture's outermost ring of
// pixels in their mean, as the desktop's margin does.
test("the page around the board is the board's own dark wood", async () => {
  const s = await open({ viewport: { width: 1920, height: 1080 }, context: { deviceScaleFactor: 1 } });
  const { page } = s;
  // The board's picture at its own size, as the page has it (it may be
  // lossy within a few levels of the drawn one).
  const got = await page.evaluate(async (file) => {
    const img = new Image();
    img.src = file;
    await img.decode();
    const c = document.createElement('canvas');
    [c.width, c.height] = [img.naturalWidth, img.naturalHeight];
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const sum = [0, 0, 0];
    let count = 0;
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        if (x !== 0 && y !== 0 && x !== c.width - 1 && y !== c.height - 1) continue;
        for (let k = 0; k < 3; k++) sum[k] += px[(y * c.width + x) * 4 + k];
        count++;
      }
    }
    return { ring: sum.map((v) => Math.floor(v / count)), page: getComputedStyle(document.body).backgroundColor };
  }, siteFile('pictures/board.webp'));
  const page_ = got.page.match(/\d+/g).slice(0, 3).map(Number);
  for (let k = 0; k < 3; k++) assert.ok(Math.abs(page_[k] - got.ring[k]) <= 3, `the page is ${got.page}, the ring's mean ${got.ring}`);
  // Beside the board the page itself shows, nothing laid over it.
  const beside = await page.evaluate(() => {
    const n = document.elementFromPoint(20, 500);
    return [n.id, getComputedStyle(n).backgroundColor];
  });
  assert.deepEqual(beside, ['app', 'rgba(0, 0, 0, 0)']);
  await s.finish();
});

test('a language chosen in the menu is the bar\'s from the first paint of the next visit', async () => {
  const s = await open({ viewport: DESKTOP, context: { locale: 'de-DE' } });
  await menu(s.page, 'Optionen', 'Sprache', 'English');
  await s.page.route(/\.js(\?.*)?$/, (route) => route.abort());
  await s.page.reload({ waitUntil: 'load' });
  assert.deepEqual((await boxes(s.page)).titles.map((t) => t.text), ['Game', 'Options', 'Help']);
  await s.ctx.close();
});

// What a screen reader is told of the bar: a menu bar of menu items (the
// wrappers around them say nothing), each menu of items and separators;
// before the script and once it has the page.
const ITEM = /^menuitem(checkbox|radio)?$/;
const barRoles = (page) => page.evaluate(() => {
  const wrong = [];
  const walk = (node, inMenu) => {
    for (const child of node.children) {
      const role = child.getAttribute('role');
      const focusable = child.matches('button, a[href], input, [tabindex]');
      if (role === 'none' || (!role && !focusable)) walk(child, inMenu);
      else if (role === 'menu') walk(child, true);
      else if (/^menuitem(checkbox|radio)?$/.test(role) || (inMenu && role === 'separator')) walk(child, inMenu);
      else wrong.push(child.outerHTML.slice(0, 80));
    }
  };
  walk(document.getElementById('menubar'), false);
  return { wrong, titles: [...document.querySelectorAll('#menubar > .menu > .menutitle')].filter((n) => n.offsetParent).map((n) => n.getAttribute('role')) };
});

test('the menu bar is a menu bar of menu items to a screen reader, before and after the script', async () => {
  const bare = await open({ viewport: DESKTOP, before: scriptsBlocked, wait: false });
  await bare.page.waitForLoadState('load');
  const before_ = await barRoles(bare.page);
  await bare.ctx.close();
  const s = await open({ viewport: DESKTOP });
  const after_ = await barRoles(s.page);
  for (const got of [before_, after_]) {
    assert.deepEqual(got.wrong, [], 'nothing else in the bar or its menus');
    assert.ok(got.titles.length === 3 && got.titles.every((r) => ITEM.test(r)), JSON.stringify(got.titles));
  }
  await s.finish();
});
