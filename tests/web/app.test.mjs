// The site as an app: installable, playable offline, under its strict
// Content-Security-Policy with no request leaving it, and laid out for a
// phone held upright.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { board, menu, open, settle, start, stop, url } from './support.mjs';

before(start);
after(stop);

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);

test('chromium finds the site installable once its worker runs', async () => {
  const s = await open();
  const { page, ctx } = s;
  await controlled(page);
  const cdp = await ctx.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  // The test's browser contexts are incognito ones, where chromium never
  // offers to install anything; every other reason counts.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const sizes = JSON.parse(manifest.data).icons.map((i) => i.sizes);
  for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), size);
  await s.finish();
});

test('with the network off, a reload starts the game, a deal plays and a practice game gets its chance', async () => {
  const s = await open();
  const { page, ctx } = s;
  await controlled(page);
  await ctx.setOffline(true);
  await s.reload();
  await page.locator('.window.fixed').waitFor();
  await page.keyboard.press('Enter');
  await menu(page, 'Spiel', 'Neu');
  const b = await board(page);
  assert.ok(b.b15.visible && b.b15.picture, 'the long track is dealt');
  // The solver's worker and module, never loaded before, come from the kept site.
  await menu(page, 'Optionen', 'Schwierigkeitsgrad', 'Schwer (1 Kreis voll)');
  await page.keyboard.press('j');
  await menu(page, 'Spiel', 'Übungsspiel');
  await page.keyboard.press('j');
  await page.waitForFunction(() => / - Übung - Chance \d+ %$/.test(document.title));
  await ctx.setOffline(false);
  await s.finish();
});

test('nothing breaks the policy and no request leaves the site, through menus, boxes, windows and help', async () => {
  const requests = [];
  const s = await open({
    init: () => document.addEventListener('securitypolicyviolation',
      (e) => (window.violations = (window.violations || []).concat(e.violatedDirective))),
    before: (ctx) => ctx.on('request', (r) => requests.push(r.url())),
  });
  const { page } = s;
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|data:|\*/);
  await menu(page, 'Spiel', 'Highscore anzeigen');
  await page.locator('.window.fixed').waitFor();
  await page.keyboard.press('Escape');
  await menu(page, 'Spiel', 'Beenden');
  await page.keyboard.press('n');
  await page.keyboard.press('F1');
  await page.locator('#help iframe').waitFor();
  await page.keyboard.press('F2');
  await page.locator('.window.fixed').waitFor();
  await page.keyboard.press('Enter');
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.violations || []), []);
  const origin = new URL(url()).origin;
  assert.deepEqual(requests.filter((r) => new URL(r).origin !== origin), []);
  await s.finish();
});

// The help shown in the page's frame stands under a policy of its own, as
// strict as the page's, and its style (from the site's help.css) still
// reaches it: the headings' colour is the help's own.
for (const { locale, file } of [{ locale: 'de-DE', file: 'help.html' }, { locale: 'en-US', file: 'help_en.html' }]) {
  test(`${file} in the page's frame: under a strict policy, styled, with no violation`, async () => {
    const s = await open({
      context: { locale },
      init: () => document.addEventListener('securitypolicyviolation',
        (e) => (window.violations = (window.violations || []).concat(`${e.violatedDirective} ${e.blockedURI}`))),
    });
    const { page } = s;
    await page.keyboard.press('F1');
    await page.locator(`#help iframe[src="${file}"]`).waitFor();
    const frame = page.frame({ url: new RegExp(`/${file}$`) }) ?? (await (await page.$('#help iframe')).contentFrame());
    await frame.waitForLoadState('load');
    const seen = await frame.evaluate(() => ({
      policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null,
      inline: document.querySelectorAll('style, script, [style]').length,
      heading: getComputedStyle(document.querySelector('h1')).color,
      sheets: [...document.styleSheets].map((sheet) => (sheet.href ? new URL(sheet.href).pathname : 'inline')),
      violations: window.violations || [],
    }));
    assert.ok(seen.policy, 'the help has a policy');
    assert.match(seen.policy, /default-src 'none';/);
    assert.match(seen.policy, /style-src 'self';/);
    assert.doesNotMatch(seen.policy, /'unsafe-inline'|'unsafe-eval'|data:|\*/);
    assert.equal(seen.inline, 0, 'no inline style or script');
    assert.deepEqual(seen.sheets, ['/help.css']);
    assert.equal(seen.heading, 'rgb(122, 31, 18)', 'the help\'s style applies');
    assert.deepEqual(seen.violations, []);
    assert.deepEqual(await page.evaluate(() => window.violations || []), []);
    await s.finish();
  });
}

const PHONES = [
  { width: 320, height: 568 },
  { width: 390, height: 844 },
];

for (const viewport of PHONES) {
  test(`a phone upright at ${viewport.width} px: board across the width, menu bar at the bottom, no sideways scroll`, async () => {
    const s = await open({ viewport, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } });
    const { page } = s;
    const shape = await page.evaluate(() => {
      const rect = (id) => document.getElementById(id).getBoundingClientRect();
      return {
        scroll: document.scrollingElement.scrollWidth,
        board: rect('board'),
        bar: rect('menubar'),
        status: rect('status'),
        statusText: document.getElementById('status').innerText,
      };
    });
    assert.ok(shape.scroll <= viewport.width, `scroll width ${shape.scroll}`);
    assert.equal(Math.round(shape.board.width), viewport.width);
    assert.ok(Math.abs(shape.bar.bottom - viewport.height) <= 1, `menu bar ends at ${shape.bar.bottom}`);
    assert.ok(shape.bar.top >= shape.board.bottom - 1, 'the bar is under the board');
    assert.ok(shape.status.height > 100, 'the space above the board is used');
    assert.match(shape.statusText, /Punkte/);
    if (process.env.TIRALUK_SHOTS) await page.screenshot({ path: `${process.env.TIRALUK_SHOTS}/portrait-${viewport.width}.png` });
    await s.finish();
  });
}

test('at 320 px a tap counts for the nearest place within a finger\'s reach, and not beyond it', async () => {
  const viewport = { width: 320, height: 568 };
  const s = await open({ viewport, context: { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } });
  const { page } = s;
  await menu(page, 'Spiel', 'Neu');
  const tapAt = async (x, y) => {
    const box = await page.locator('#board').boundingBox();
    await page.touchscreen.tap(box.x + x * box.width / 700, box.y + y * box.height / 525);
    await settle(page);
  };
  let b = await board(page);
  const colour = b.b15.picture;
  await tapAt(b.b15.x + 15, b.b15.y + 15);
  // Far from every place (over 40 CSS px): nothing happens.
  await tapAt(20, 20);
  b = await board(page);
  assert.deepEqual(['p11', 'p12', 'p13'].map((n) => b[n].picture), ['', '', ''], 'a far tap drops nothing');
  // 30 board px (14 CSS px) above the slot p11, nearer to it than to any other place.
  await tapAt(b.p11.x + 15, b.p11.y - 30);
  b = await board(page);
  assert.ok(['p11', 'p12', 'p13'].some((n) => b[n].picture === colour), 'the tap near the pool dropped the stone there');
  await s.finish();
});
