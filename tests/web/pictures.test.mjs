// The site's pictures as the browser decodes them, against the generator's:
// the stones cut from their sheet and the flush button pixel for pixel,
// alpha too; the board's first picture and the info window's within 8 in
// every channel and at least 40 dB; and the info window opens as soon as
// its own picture is in, whatever else is still on its way.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { holdBack, start, stop, open, SITE } from './support.mjs';

// The generator's pictures as the build staged them (1x from its BMPs) and
// as it wrote them (2x).
const STAGED = join(process.env.TIRALUK_WEB_BUILD || dirname(SITE), 'pictures');
// The site lies in <native build>/web-site/site when run.sh built it.
const GENERATED = join(process.env.TIRALUK_NATIVE_BUILD || join(SITE, '../..'), 'assets/pictures/generated');
const source = (name, scale) => (scale === 2 ? join(GENERATED, name + '@2x.png') : join(STAGED, name + '.png'));

before(start);
after(stop);

// The page's decoded picture of `name` against the source served beside it:
// the largest difference in any channel (alpha too) and the PSNR of the
// colour channels.
function compare(page, name) {
  return page.evaluate(async (n) => {
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.naturalWidth ?? img.width;
      c.height = img.naturalHeight ?? img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const src = new Image();
    src.src = '/__source/' + n;
    await src.decode();
    const a = pixels(src);
    const b = pixels(window.tiraluk.pictures[n].img);
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    let most = 0, squares = 0, count = 0;
    for (let i = 0; i < a.data.length; i++) {
      const d = Math.abs(a.data[i] - b.data[i]);
      most = Math.max(most, d);
      if (i % 4 !== 3) { squares += d * d; count++; }
    }
    return { most, psnr: squares === 0 ? Infinity : 10 * Math.log10((255 * 255 * count) / squares) };
  }, name);
}

for (const scale of [1, 2]) {
  test(`at ${scale}x the stones and the button are exact, the board and the info window within the bound`, async () => {
    // The board at its own size, so that the screen's density alone picks the set.
    const s = await open({
      viewport: { width: 700, height: 600 },
      context: { deviceScaleFactor: scale },
      // A source that cannot be read fails the request, so the test fails
      // instead of waiting for a picture that never comes.
      before: (ctx) => ctx.route('**/__source/*', (route) => {
        let body;
        try {
          body = readFileSync(source(new URL(route.request().url()).pathname.split('/').pop(), scale));
        } catch {
          return route.abort();
        }
        return route.fulfill({ contentType: 'image/png', body });
      }),
    });
    const names = await s.page.evaluate(() => Object.keys(window.tiraluk.pictures));
    for (const name of ['z1', 'z4sym', 'z7', 'up', 'down']) {
      assert.ok(names.includes(name), name);
      assert.deepEqual(await compare(s.page, name), { most: 0, psnr: Infinity }, `${name} at ${scale}x: exact`);
    }
    for (const name of ['board', 'info']) {
      const { most, psnr, size } = await compare(s.page, name);
      assert.equal(size, undefined, `${name}: the source's size`);
      assert.ok(most <= 8 && psnr >= 40, `${name} at ${scale}x: channels within ${most}, ${psnr.toFixed(1)} dB`);
    }
    await s.finish();
  });
}

test('the info window opens while the stones and the other windows\' pictures are still on their way', async () => {
  const later = holdBack(/\/pictures\/(2x\/)?(stones|up|down|highscore)-[0-9a-f]+\.webp$/);
  const s = await open({ wait: false, before: later.route });
  const { page } = s;
  await page.locator('.window[aria-label="Programminfo"]').waitFor();
  assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined, 'the rest is not in yet');
  later.release();
  await page.waitForSelector('body[data-ready="1"]');
  await page.keyboard.press('Enter');
  await s.finish();
});
