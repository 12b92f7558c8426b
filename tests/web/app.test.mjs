// The site as an app: installable, playable offline, under its strict
// Content-Security-Policy with no request leaving it.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, test } from 'node:test';
import { board, click, menu, open, settle, siteFile, start, stop, url } from './support.mjs';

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

test('with the network off, a reload starts the game, a deal plays, both help pages open and a practice game gets its chance', async () => {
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
  await click(page, 'b15');
  await click(page, 'p11');
  assert.equal((await board(page)).p11.picture, b.b15.picture, 'a stone moved into a pool');
  // The help in German, then, the language switched, in English.
  await page.keyboard.press('F1');
  const help = page.frameLocator('#help iframe');
  assert.equal(await help.locator('h1').innerText(), 'Tiraluk – Inhalt');
  for (const key of ['Alt+o', 'p', 'e']) await page.keyboard.press(key);
  await page.locator('#help iframe[src="help_en.html"]').waitFor();
  assert.equal(await help.locator('h1').innerText(), 'Tiraluk – Contents');
  for (const key of ['Alt+o', 'l', 'd']) await page.keyboard.press(key);
  await page.locator('#help .close').click();
  await settle(page);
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
  // The one inline script, the language's before the first paint, by its hash.
  const inline = await page.evaluate(() => [...document.scripts].filter((n) => !n.src).map((n) => n.textContent));
  assert.equal(inline.length, 1, 'one inline script');
  const hash = createHash('sha256').update(inline[0], 'utf8').digest('base64');
  assert.ok(policy.includes(`script-src 'self' 'sha256-${hash}' 'wasm-unsafe-eval';`), policy);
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
    assert.deepEqual(seen.sheets, ['/' + siteFile('help.css')]);
    assert.equal(seen.heading, 'rgb(122, 31, 18)', 'the help\'s style applies');
    assert.deepEqual(seen.violations, []);
    assert.deepEqual(await page.evaluate(() => window.violations || []), []);
    await s.finish();
  });
}
