// The menu bar: the game's menus with their access letters, check marks
// and radio items, by mouse, touch and keys; built again when the player
// chooses another language. What the bar holds comes from the game's menu
// table (menuRows); what an item does, whether it is checked and whether it
// may be chosen, from the commands the page's wiring hands to buildMenu.
// The page stands with the same bar written in at build time (in every
// language, assets/menubar): what is built here must lay out as that does,
// element for element, so that nothing moves when the script takes over.
import { caption, el } from './dom.mjs';
import { state } from './game.mjs';
import { menuRows, MenuCommand, MenuKind } from './tables.mjs';
import { languages, menuName, qsTranslate } from './texts.mjs';

const menuBar = [];
let openMenu = null; // index into menuBar
let actions = null; // {commands, barEnd}: commands by MenuCommand, {run(value), checked?(value), enabled?()}

// The table's rows as a tree: the bar's menus, each with its items; a
// submenu's items under it. The language row stands for one radio item per
// language, each under its own name whatever the language shown.
function menuTree() {
  const bar = [];
  const menus = new Map();
  for (const row of menuRows) {
    const parent = row.menu === MenuCommand.None ? bar : menus.get(row.menu).items;
    if (row.kind === MenuKind.Separator) {
      parent.push({ separator: true });
    } else if (row.command === MenuCommand.Language) {
      for (const code of languages) parent.push({ row, language: code, value: code });
    } else {
      const item = { row, text: row.text, key: row.key, value: row.value };
      if (row.kind === MenuKind.Submenu) {
        item.items = [];
        menus.set(row.command, item);
      }
      parent.push(item);
    }
  }
  return bar;
}
const MENUS = menuTree();
const command = (item) => actions.commands[item.row.command] || {};

export function menuLetters() {
  return menuBar.map((m) => m.letter);
}

export function buildMenu(wiring) {
  if (wiring) actions = wiring;
  const bar = document.getElementById('menubar');
  bar.textContent = '';
  menuBar.length = 0;
  MENUS.forEach((menu, index) => {
    const [label, letter] = caption(qsTranslate('Menu', menu.text));
    const title = el('button', { type: 'button', class: 'menutitle', role: 'menuitem', 'aria-haspopup': 'menu', 'aria-expanded': 'false' }, label);
    const list = buildList(menu.items);
    const node = el('div', { class: 'menu', role: 'none' }, title, list);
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

const ITEM_ROLES = { [MenuKind.Check]: 'menuitemcheckbox', [MenuKind.Radio]: 'menuitemradio' };

function buildList(items) {
  const list = el('div', { class: 'menulist', role: 'menu' });
  for (const item of items) {
    if (item.separator) {
      list.append(el('div', { class: 'separator', role: 'separator' }));
      continue;
    }
    const [label, letter] = caption(itemText(item));
    const row = el('div', { class: 'item', role: ITEM_ROLES[item.row.kind] || 'menuitem' },
      el('span', { class: 'mark' }), label, el('span', { class: 'key' }, item.key || (item.items ? '▸' : '')));
    item.node = row;
    item.letter = letter;
    if (ITEM_ROLES[item.row.kind]) row.setAttribute('aria-checked', 'false');
    if (item.items) {
      row.setAttribute('aria-haspopup', 'menu');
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
  menuBar[index].title.setAttribute('aria-expanded', 'true');
  if (hotFirst) menuBar[index].items.find((i) => !i.separator)?.node.classList.add('hot');
}

export const menuIsOpen = () => openMenu !== null;

export function closeMenus() {
  for (const m of menuBar) {
    m.node.classList.remove('open');
    m.title.setAttribute('aria-expanded', 'false');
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

const disabled = (item) => !!item.row && !!command(item).enabled && !command(item).enabled();

function activate(item) {
  if (disabled(item)) return;
  closeMenus();
  command(item).run?.(item.value);
  if (item.row.kind === MenuKind.Check) refreshMenu();
}

export function refreshMenu() {
  if (!state.boardShown) return;
  const marks = (items) => {
    for (const item of items) {
      if (item.separator) continue;
      const { checked, enabled } = command(item);
      if (item.row.kind === MenuKind.Check || item.row.kind === MenuKind.Radio) {
        const on = !!checked?.(item.value);
        item.node.classList.toggle(item.row.kind === MenuKind.Check ? 'checked' : 'radio', on);
        item.node.setAttribute('aria-checked', String(on));
      }
      if (enabled) item.node.classList.toggle('disabled', disabled(item));
      if (item.items) marks(item.items);
    }
  };
  for (const m of menuBar) marks(m.items);
}

// Whether the key event is the shortcut as the menu table names it ("H",
// "F1", "Ctrl+Z", "Ctrl+Shift+Z"; Ctrl is also the Mac's command key). A
// function key counts with any modifier; a letter only with the modifiers
// named, and not while the help window has the keys.
function isShortcut(name, e) {
  if (!name) return false;
  const parts = name.split('+');
  const key = parts.pop();
  if (key.length > 1) return e.key === key;
  const ctrl = parts.includes('Ctrl');
  if ((e.ctrlKey || e.metaKey) !== ctrl || e.shiftKey !== parts.includes('Shift') || e.altKey) return false;
  if (document.activeElement?.closest?.('#help')) return false;
  return e.key.toLowerCase() === key.toLowerCase();
}

// An item's shortcut key: true when the key was one and its item could be
// chosen.
export function menuShortcut(e) {
  const row = menuRows.find((r) => isShortcut(r.key, e) || isShortcut(r.alsoKey, e));
  const item = row && { row, value: row.value };
  if (!item || disabled(item)) return false;
  command(item).run?.(item.value);
  return true;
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
