// The statistics window's lists as the desktop shows them: "–" for an empty
// list, a copy only where a day's first game has a line to share, the
// replay's line without one.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { menu, open, settle, start, stop } from './support.mjs';

before(start);
after(stop);

async function answerBoxes(page) {
  for (;;) {
    await settle(page);
    if (!(await page.locator('.layer .window.box, .layer .window.inputbox').count())) return;
    await page.keyboard.press('Enter');
  }
}

// The day's game played until its lives are gone.
async function loseDaysGame(page) {
  await menu(page, 'Spiel', 'Tagesspiel');
  await answerBoxes(page);
  for (let life = 0; life < 5; life++) {
    await menu(page, 'Spiel', 'Neues Rätsel');
    await answerBoxes(page);
  }
}

async function lists(page) {
  await menu(page, 'Spiel', 'Statistik ...');
  const win = page.locator('.window[aria-label="Statistik"]');
  await win.waitFor();
  const shown = await win.locator('.results > div:not(.heading)').evaluateAll((rows) => rows.map((row) => ({
    text: (row.querySelector('span') || row).textContent,
    copy: !!row.querySelector('button.copy'),
  })));
  await win.locator('button.close').click();
  await settle(page);
  return shown;
}

test('the statistics lists show "–" when empty and offer a copy only for a day\'s first game', async () => {
  const session = await open({ seed: 3 });
  const { page } = session;
  const none = { text: '–', copy: false };
  assert.deepEqual(await lists(page), [none, none]);

  const today = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
  await loseDaysGame(page);
  await loseDaysGame(page); // the replay
  assert.deepEqual(await lists(page), [
    { text: `${today}  0 Punkte, 0 Rätsel (Wiederholung)`, copy: false },
    { text: `${today}  0 Punkte, 0 Rätsel`, copy: true },
    none,
  ]);
  await session.finish();
});
