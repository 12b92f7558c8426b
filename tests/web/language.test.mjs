// The page in the player's language: the browser's language list chooses
// it, "Sprache" changes it for the visit, and every English text the page
// shows fits where it stands.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { board, box, click, menu, open, settle, start, stop } from './support.mjs';

before(start);
after(stop);

// The menu bar as shown: each menu's title and items, captions with '&'
// before the access letter, submenus opened one after the other.
async function menuTexts(page) {
  return page.evaluate(() => {
    // The caption's own span: not the check mark's, not the key's.
    const text = (node) => {
      const span = node.querySelector(':scope > span:not(.mark):not(.key)');
      const u = span.querySelector('u');
      return u ? span.textContent.replace(u.textContent, '&' + u.textContent) : span.textContent;
    };
    const lists = [];
    const walk = (list, title) => {
      const items = [...list.querySelectorAll(':scope > .item')];
      lists.push({ title, items: items.map(text) });
      for (const item of items) {
        const sub = item.querySelector(':scope > .menulist');
        if (sub) walk(sub, text(item));
      }
    };
    const titles = [...document.querySelectorAll('#menubar .menutitle')];
    lists.push({ title: 'bar', items: titles.map(text) });
    for (const title of titles) walk(title.parentElement.querySelector(':scope > .menulist'), text(title));
    return lists;
  });
}

const letterOf = (caption) => (caption.includes('&') ? caption[caption.indexOf('&') + 1].toLowerCase() : '');

for (const [languages, expected] of [
  [['en-US'], 'en'],
  [['en-GB', 'de-DE'], 'en'],
  [['fr-FR', 'en'], 'en'],
  [['fr-FR'], 'de'],
  [['de-AT', 'en-US'], 'de'],
]) {
  test(`the browser's languages ${languages.join(', ')} give ${expected}`, async () => {
    const s = await open({ init: `Object.defineProperty(navigator, 'languages', { get: () => ${JSON.stringify(languages)} });` });
    const bar = (await menuTexts(s.page))[0].items;
    assert.deepEqual(bar, expected === 'en' ? ['&Game', '&Options', '&Help'] : ['&Spiel', '&Optionen', '&Hilfe']);
    assert.equal(await s.page.evaluate(() => document.documentElement.lang), expected);
    await s.finish();
  });
}

test('in English: board, boxes answered by Y and N, the help, the screen reader', async () => {
  const s = await open({ context: { locale: 'en-US' } });
  const { page } = s;
  const b = await board(page);
  assert.equal(b.Label1.text, 'Points:');
  assert.equal(b.Label2.text, 'Lives:');
  assert.equal(await page.locator('#places').getAttribute('aria-label'), 'Game board');
  assert.equal(await page.locator('#place-3').innerText(), 'Circle 1, place 2: empty');

  await menu(page, 'Game', 'New');
  await click(page, 'b15');
  await click(page, 'p11');
  for (const [key, yes] of [['n', false], ['y', true]]) {
    await menu(page, 'Game', 'New');
    assert.deepEqual(await box(page), { caption: 'Confirmation', kind: 3,
      text: 'Do you really want to abandon the current game?' });
    assert.deepEqual(await page.locator('.layer .window.box button').allInnerTexts(), ['Yes', 'No']);
    await page.keyboard.press(key);
    await settle(page);
    assert.equal(!(await board(page)).p11.picture, yes, `${key}: ${yes ? 'a new game' : 'the game goes on'}`);
  }

  await page.keyboard.press('F1');
  const frame = page.locator('#help iframe');
  await frame.waitFor();
  assert.equal(await frame.getAttribute('src'), 'help_en.html');
  assert.equal(await page.frameLocator('#help iframe').locator('h1').innerText(), 'Tiraluk – Contents');
  await s.finish();
});

test('"Sprache" switches the menu, the board, the boxes and an open help for the visit', async () => {
  const s = await open();
  const { page } = s;
  await page.keyboard.press('F1');
  await page.locator('#help iframe[src="help.html"]').waitFor();
  // The help panel covers the language menu: the keys choose it.
  for (const key of ['Alt+o', 'p', 'e']) await page.keyboard.press(key);
  await settle(page);
  assert.deepEqual((await menuTexts(page))[0].items, ['&Game', '&Options', '&Help']);
  assert.equal((await board(page)).Label1.text, 'Points:');
  await page.locator('#help iframe[src="help_en.html"]').waitFor();
  for (const key of ['Alt+o', 'l', 'd']) await page.keyboard.press(key);
  await settle(page);
  assert.equal((await board(page)).Label1.text, 'Punkte:');
  await menu(page, 'Spiel', 'Beenden');
  assert.equal((await box(page)).text, 'Programm beenden?');
  await page.keyboard.press('n');
  await s.finish();
});

test('access letters are unique within each menu, in every language', async () => {
  const s = await open();
  const { page } = s;
  const plain = (caption) => caption.replace('&', '');
  const languages = await page.evaluate(() => tiraluk.texts.languages.map((code) => tiraluk.texts.menuName(code)));
  for (const name of languages) {
    // Options is the bar's second menu, the language menu its last item.
    const shown = await menuTexts(page);
    const options = shown.find((l) => l.title === shown[0].items[1]);
    await menu(page, plain(options.title), plain(options.items[options.items.length - 1]), plain(name));
    for (const list of await menuTexts(page)) {
      const letters = list.items.map(letterOf);
      assert.ok(letters.every((l) => l !== ''), `${name}, ${list.title}: every item has an access letter`);
      assert.equal(new Set(letters).size, letters.length, `${name}, ${list.title}: ${list.items.join(' | ')}`);
    }
  }
  await s.finish();
});

test('English texts fit: board captions, window buttons, menus and the page', async () => {
  const s = await open({ context: { locale: 'en-US' } });
  const { page } = s;
  // The board's captions, measured in the canvas's own font.
  const b = await board(page);
  for (const name of ['Label1', 'Label2']) {
    const width = await page.evaluate((text) => {
      const ctx = document.createElement('canvas').getContext('2d');
      ctx.font = 'bold 13px Arial, "Liberation Sans", Helvetica, sans-serif';
      return ctx.measureText(text).width;
    }, b[name].text);
    assert.ok(width <= b[name].w, `${b[name].text}: ${width} px in ${b[name].w}`);
  }
  // Every menu opened: no item wider than its list, the bar within the board.
  const bar = await page.evaluate(() => [...document.querySelectorAll('#menubar .menu')].reduce((w, m) => w + m.offsetWidth, 0));
  assert.ok(bar <= 700, `menu bar ${bar} px`);
  for (const path of [['Game'], ['Options', 'Difficulty'], ['Options', 'Language'], ['Help']]) {
    await menu(page, ...path);
    // Every caption and key of an open list ends inside its row.
    const cut = await page.evaluate(() => [...document.querySelectorAll('.menu.open .item')]
      .filter((item) => item.offsetParent !== null)
      .filter((item) => [...item.children].some((c) => !c.classList.contains('menulist') &&
        c.getBoundingClientRect().right > item.getBoundingClientRect().right + 0.5))
      .map((item) => item.textContent));
    assert.deepEqual(cut, [], path.join(' > '));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  }
  // The windows' flat buttons and titles.
  for (const [path, title] of [[['Game', 'High Scores'], 'High Scores'], [['Help', 'Program Info'], 'Program Info']]) {
    await menu(page, ...path);
    const win = page.locator(`.window[aria-label="${title}"]`);
    await win.waitFor();
    const overflow = await win.evaluate((w) => [...w.querySelectorAll('.flat, .titlebar')]
      .filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight).map((e) => e.textContent));
    assert.deepEqual(overflow, [], title);
    await page.keyboard.press('Escape');
    await win.waitFor({ state: 'detached' });
  }
  await s.finish();
});
