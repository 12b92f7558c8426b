// The menu bar: the game's menus with their access letters, check marks
// and radio items, by mouse, touch and keys; built again when the player
// chooses another language.
import { caption, el } from './dom.mjs';
import { now, queued, state } from './game.mjs';
import { Level } from './tables.mjs';
import { languages, menuName, qsTranslate, QT_TRANSLATE_NOOP, currentLanguage } from './texts.mjs';
import { exportHighscores, importHighscores } from './storage.mjs';
import { box, showHelp, showHighscoreWindow, showInfoWindow } from './windows.mjs';
import { BoxKind } from './tables.mjs';
import { chooseGame, dailyGame } from './numbered.mjs';
import { practiceRunning, showHint } from './practice.mjs';
import { showStatisticsWindow } from './statistics.mjs';

const menuBar = [];
let openMenu = null; // index into menuBar
let actions = null; // what the page does for some items: {help, setLanguage, quit, barEnd}

async function quit() {
  if (await box(BoxKind.Confirmation, qsTranslate('Windows', 'Programm beenden?'), true, '')) {
    actions.quit();
  }
}

const MENUS = [
  { text: QT_TRANSLATE_NOOP('Menu', '&Spiel'), items: [
    { text: QT_TRANSLATE_NOOP('Menu', '&Neu'), run: () => queued('tl_new_game') },
    { text: QT_TRANSLATE_NOOP('Menu', 'Spiel &wählen ...'), run: chooseGame },
    { text: QT_TRANSLATE_NOOP('Menu', '&Tagesspiel'), run: dailyGame },
    { text: QT_TRANSLATE_NOOP('Menu', '&Übungsspiel'), run: () => queued('tl_start_practice') },
    { text: QT_TRANSLATE_NOOP('Menu', 'Ti&pp'), key: 'H', run: showHint, enabled: practiceRunning },
    { text: QT_TRANSLATE_NOOP('Menu', '&Highscore anzeigen'), run: showHighscoreWindow },
    { text: QT_TRANSLATE_NOOP('Menu', '&Statistik ...'), run: showStatisticsWindow },
    { text: QT_TRANSLATE_NOOP('Menu', 'Neues &Rätsel'), run: () => queued('tl_give_up_puzzle') },
    { separator: true },
    { text: QT_TRANSLATE_NOOP('Menu', 'Highscore e&xportieren …'), run: exportHighscores },
    { text: QT_TRANSLATE_NOOP('Menu', 'Highscore &importieren …'), run: importHighscores },
    { separator: true },
    { text: QT_TRANSLATE_NOOP('Menu', '&Beenden'), run: quit },
  ] },
  { text: QT_TRANSLATE_NOOP('Menu', '&Optionen'), items: [
    { text: QT_TRANSLATE_NOOP('Menu', 'Schwierigkeits&grad'), items: [
      { text: QT_TRANSLATE_NOOP('Menu', '&Leicht (3 Kreise voll)'), radio: Level.Easy },
      { text: QT_TRANSLATE_NOOP('Menu', '&Mittel (2 Kreise voll)'), radio: Level.Medium },
      { text: QT_TRANSLATE_NOOP('Menu', '&Schwer (1 Kreis voll)'), radio: Level.Hard },
    ] },
    { separator: true },
    { text: QT_TRANSLATE_NOOP('Menu', '&Soundeffekte'), check: () => !!now('tl_sound_on'), run: () => { now('tl_toggle_sound'); refreshMenu(); } },
    { separator: true },
    { text: QT_TRANSLATE_NOOP('Menu', '&Farbsymbole'), check: () => !!now('tl_symbols_on'), run: () => { now('tl_toggle_symbols'); refreshMenu(); } },
    { separator: true },
    // Each language under its own name, whatever the language shown.
    { text: QT_TRANSLATE_NOOP('Menu', 'S&prache'), items: languages.map((code) => ({ language: code })) },
  ] },
  { text: QT_TRANSLATE_NOOP('Menu', '&Hilfe'), items: [
    { text: QT_TRANSLATE_NOOP('Menu', '&Hilfe'), key: 'F1', run: () => actions.help() },
    { separator: true },
    { text: QT_TRANSLATE_NOOP('Menu', '&Programminfo'), key: 'F2', run: showInfoWindow },
  ] },
];

export function menuLetters() {
  return menuBar.map((m) => m.letter);
}

export function buildMenu(pageActions) {
  if (pageActions) actions = pageActions;
  const bar = document.getElementById('menubar');
  bar.textContent = '';
  menuBar.length = 0;
  MENUS.forEach((menu, index) => {
    const [label, letter] = caption(qsTranslate('Menu', menu.text));
    const title = el('button', { type: 'button', class: 'menutitle', 'aria-haspopup': 'true' }, label);
    const list = buildList(menu.items);
    const node = el('div', { class: 'menu' }, title, list);
    menuBar.push({ node, title, list, letter, items: menu.items });
    // A mouse opens and shuts a menu on the press, as on the desktop. A
    // finger or a pen toggles it on the click its tap ends with: its press
    // is cancelled, so the browser sends no compatibility mousedown that
    // would toggle it a second time. Keys activate the title by a click of
    // detail 0.
    title.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'mouse') e.preventDefault();
    });
    title.addEventListener('mousedown', (e) => {
      e.preventDefault();
      if (openMenu === index) closeMenus();
      else showMenu(index);
    });
    onMouseEnter(title, () => { if (openMenu !== null && openMenu !== index) showMenu(index); });
    title.addEventListener('click', (e) => {
      if (e.detail === 0 || (e.pointerType && e.pointerType !== 'mouse')) {
        if (openMenu === index) closeMenus();
        else showMenu(index);
      }
    });
    bar.append(node);
  });
  for (const end of actions.barEnd?.() || []) if (end) bar.append(end);
  refreshMenu();
}

// Hover that only a mouse gives: a tap sends compatibility mouseenter
// events too, which must not open another menu or submenu under the finger
// before the tap's click decides.
function onMouseEnter(node, run) {
  node.addEventListener('pointerenter', (e) => { if (e.pointerType === 'mouse') run(); });
}

function itemText(item) {
  return item.language ? menuName(item.language) : qsTranslate('Menu', item.text);
}

function buildList(items) {
  const list = el('div', { class: 'menulist', role: 'menu' });
  for (const item of items) {
    if (item.separator) {
      list.append(el('div', { class: 'separator' }));
      continue;
    }
    const [label, letter] = caption(itemText(item));
    const row = el('div', { class: 'item', role: 'menuitem' },
      el('span', { class: 'mark' }), label, el('span', { class: 'key' }, item.key || (item.items ? '▸' : '')));
    item.node = row;
    item.letter = letter;
    if (item.items) {
      row.append(buildList(item.items));
      row.classList.add('submenu');
      onMouseEnter(row, () => openSub(item, true));
      row.addEventListener('click', (e) => {
        e.stopPropagation();
        highlight(item); // shuts a sibling's submenu that a tap left open
        openSub(item, true);
      });
    } else {
      row.addEventListener('click', (e) => {
        e.stopPropagation();
        activate(item);
      });
    }
    onMouseEnter(row, () => highlight(item));
    list.append(row);
  }
  return list;
}

function currentItems() {
  if (openMenu === null) return null;
  const top = menuBar[openMenu];
  const sub = top.items.find((i) => i.subOpen);
  return sub ? sub.items : top.items;
}

export function showMenu(index, hotFirst) {
  if (!state.boardShown) return; // its check marks come from the game
  closeMenus();
  openMenu = index;
  refreshMenu();
  menuBar[index].node.classList.add('open');
  if (hotFirst) menuBar[index].items.find((i) => !i.separator)?.node.classList.add('hot');
}

export const menuIsOpen = () => openMenu !== null;

export function closeMenus() {
  for (const m of menuBar) {
    m.node.classList.remove('open');
    for (const item of m.items) closeSub(item);
    m.items.forEach((i) => i.node && i.node.classList.remove('hot'));
  }
  openMenu = null;
}

function openSub(item, open) {
  item.subOpen = open;
  item.node.classList.toggle('subopen', open);
  if (open) item.items.forEach((i, k) => i.node && i.node.classList.toggle('hot', k === 0));
}
function closeSub(item) {
  if (item.items) {
    openSub(item, false);
    item.items.forEach((i) => i.node && i.node.classList.remove('hot'));
  }
}

function highlight(item) {
  if (!currentItems()) return;
  for (const i of menuBar[openMenu].items) {
    if (i.node) i.node.classList.toggle('hot', i === item || !!i.items?.includes(item));
    if (i.items && !i.items.includes(item) && i !== item) closeSub(i);
    if (i.items) for (const s of i.items) s.node.classList.toggle('hot', s === item);
  }
}

const disabled = (item) => item.enabled && !item.enabled();

function activate(item) {
  if (disabled(item)) return;
  closeMenus();
  if (item.radio) queued('tl_choose_level', item.radio);
  else if (item.language) actions.setLanguage(item.language);
  else if (item.run) item.run();
}

export function refreshMenu() {
  if (!state.boardShown) return;
  const level = now('tl_checked_level');
  for (const m of menuBar) {
    for (const item of m.items) {
      if (item.check) item.node.classList.toggle('checked', item.check());
      if (item.enabled) item.node.classList.toggle('disabled', disabled(item));
      for (const sub of item.items || []) {
        sub.node.classList.toggle('radio', sub.language ? sub.language === currentLanguage() : sub.radio === level);
      }
    }
  }
}

// Keys of an open menu: access letters, arrows, Return, Escape. True when
// the key was the menu's.
export function menuKey(e) {
  const live = currentItems().filter((i) => !i.separator && !disabled(i));
  const hot = live.findIndex((i) => i.node.classList.contains('hot'));
  const key = e.key.toLowerCase();
  const parent = menuBar[openMenu].items.find((i) => i.subOpen);
  if (e.key === 'Escape') {
    if (parent) closeSub(parent);
    else closeMenus();
  } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    const step = e.key === 'ArrowDown' ? 1 : -1;
    const next = live[(hot + step + live.length) % live.length];
    live.forEach((i) => i.node.classList.toggle('hot', i === next));
  } else if (e.key === 'ArrowRight') {
    const item = live[hot];
    if (item && item.items) openSub(item, true);
    else showMenu((openMenu + 1) % menuBar.length);
  } else if (e.key === 'ArrowLeft') {
    if (parent) closeSub(parent);
    else showMenu((openMenu + menuBar.length - 1) % menuBar.length);
  } else if (e.key === 'Enter' || key.length === 1) {
    const item = e.key === 'Enter' ? live[hot] : live.find((i) => i.letter === key);
    if (item && item.items) openSub(item, true);
    else if (item) activate(item);
    else if (e.key === 'Enter') return true;
    else return key.length === 1;
  } else {
    return false;
  }
  return true;
}
