// The game page: what the page can set up without the game runs at once, while
// the game's code is still being compiled (the menu bar, the canvas, the
// fonts); the game starts once its module is instantiated, the board is
// drawn once its picture is here, and everything else follows the first
// painted frame.
import createGame from './loader.mjs';
import * as tables from './tables.mjs';
import { BoxKind, MenuCommand, quitQuestion } from './tables.mjs';
import { compiled, loadFailed, pictureScale, stopWithBox } from './load.mjs';
import { afterEveryCall, now, onTrap, pump, queued, state } from './game.mjs';
import { calloutShown, changed, draw, infoPictureLoaded, laterPicturesLoaded, drawnTextSizes, onDrawn, pagePoint, pictures, picturesLoaded, prepareBoard, sizeCanvas, startLaterPictures, view, lines } from './board.mjs';
import { buildReader, readerLanguageChanged, tellGuide, tellReader } from './reader.mjs';
import { fetchSounds, play, soundsForTests, unlockAudio } from './sound.mjs';
import { exportHighscores, importHighscores, storageLoad, storageSave } from './storage.mjs';
import { box, helpLanguageChanged, modalOpen, onModalOpening, refitModals, reportError, showBox, showHelp, showHighscoreWindow, showInfoWindow } from './windows.mjs';
import { buildMenu, closeMenus, menuIsOpen, refreshMenu } from './menus.mjs';
import { onKey, setupPointer } from './input.mjs';
import { currentLanguage, languages, menuName, qsTranslate, setLanguage } from './texts.mjs';
import { fullScreenButton, keepForOffline, noticeNewVersion } from './app.mjs';
import { refreshUndoButton, undoButton } from './undobutton.mjs';
import { afterInfo, applyLanguageSetting, applySettings, commandDone, languageChosen, saveSettings, takeOwnership } from './keep.mjs';
import { chooseGame, dailyGame, openLinkedGame } from './numbered.mjs';
import { followPractice, practiceRunning, practiceTitle, showHint } from './practice.mjs';
import { followReview, reviewTimes } from './review.mjs';
import { reviewShown } from './reviewview.mjs';
import { showStatisticsWindow } from './statistics.mjs';
import { chanceFrom, gameCaption, showProgramTitle, showTitle } from './title.mjs';

const BLINK_MS = 500;
const params = new URLSearchParams(location.search);
showProgramTitle();

// The layout is the style sheet's (web/style.css), set before any script
// ran: which of its three holds (a desktop's screen, a phone upright, a
// phone on its side) and the board's box. The page only follows it here:
// the game's title where that layout shows it, the classes the rest of the
// page asks by, the canvas's pixels for its box and the board's scale for
// the windows over it.
const titleLine = document.getElementById('titleline');
function layout() {
  const body = document.body;
  const kind = getComputedStyle(document.documentElement).getPropertyValue('--layout').trim();
  const upright = kind === 'upright';
  const side = kind === 'side';
  body.classList.toggle('phone', upright || side);
  body.classList.toggle('upright', upright);
  body.classList.toggle('side', side);
  const bar = document.getElementById('menubar');
  const caption = gameCaption();
  if (upright || side) {
    if (caption.parentNode !== titleLine) titleLine.append(caption);
  } else if (caption.parentNode !== bar) {
    bar.insertBefore(caption, document.getElementById('fullscreen'));
  }
  sizeCanvas({ turned: upright, phone: upright || side });
  document.documentElement.style.setProperty('--s', String(view.cssScale));
}

// Ticks go straight in, also while a box waits: on the desktop the timer
// runs on under a modal box too.
let blinker = null;
function setBlink(enabled) {
  if (!enabled) {
    clearInterval(blinker);
    blinker = null;
  } else if (blinker === null) {
    blinker = setInterval(() => now('tl_blink_tick'), BLINK_MS);
  }
}

// The player's choice of language is kept with the settings.
function chooseLanguage(code) {
  setLanguage(code);
  languageChosen(code);
  buildMenu();
  layout(); // the title back in its place on a phone
  readerLanguageChanged();
  now('tl_language_changed');
  changed();
  showTitle();
  helpLanguageChanged(onKey);
}

// The page's side, as the game's module calls it.
const page = {
  changed,
  setBlink,
  // The first frame of a flight comes with the display's next one.
  setAnimating: (running) => { if (running) changed(); },
  play,
  showBox,
  reportError,
  storageLoad,
  storageSave,
  translate: qsTranslate,
  // A practice game's worker learns the position once the call has returned.
  commandDone: () => {
    commandDone();
    queueMicrotask(followPractice);
  },
  // Read once the call that changed it has returned.
  titleChanged: () => queueMicrotask(showTitle),
  // A control of the board's invitation does what its menu item does.
  offerChosen: (command) => queueMicrotask(() => menuCommands[command].run()),
  // Read once the call that changed it has returned.
  guideChanged: () => {
    changed();
    queueMicrotask(tellGuide);
  },
  // The review's worker learns of it once the call has returned.
  reviewChanged: () => {
    changed();
    queueMicrotask(followReview);
  },
};

// This module wires the others: what a lower module must ask of a higher
// one reaches it as a hook set here, so no two modules import each other.
onModalOpening(closeMenus);
chanceFrom(practiceTitle);

// A page cannot end itself; it starts afresh, as the program would.
async function quit() {
  if (await box(BoxKind.Confirmation, qsTranslate('Windows', quitQuestion), true, '')) {
    setBlink(false);
    location.reload();
  }
}

// What each menu item does, whether it is checked, whether it may be chosen.
const toggled = (toggle, on) => ({ run: () => now(toggle), checked: () => !!now(on) });
const menuCommands = {
  [MenuCommand.NewGame]: { run: () => queued('tl_new_game') },
  [MenuCommand.ChooseGame]: { run: chooseGame },
  [MenuCommand.DailyGame]: { run: dailyGame },
  [MenuCommand.Practice]: { run: () => queued('tl_start_practice') },
  [MenuCommand.Introduction]: { run: () => queued('tl_start_guide') },
  [MenuCommand.Hint]: { run: showHint, enabled: practiceRunning },
  [MenuCommand.Highscores]: { run: showHighscoreWindow },
  [MenuCommand.Statistics]: { run: showStatisticsWindow },
  [MenuCommand.NewPuzzle]: { run: () => queued('tl_give_up_puzzle') },
  [MenuCommand.Review]: { run: () => queued('tl_open_review'), enabled: () => !!now('tl_can_open_review') },
  [MenuCommand.Undo]: { run: () => queued('tl_undo'), enabled: () => !!now('tl_can_undo') },
  [MenuCommand.Redo]: { run: () => queued('tl_redo'), enabled: () => !!now('tl_can_redo') },
  [MenuCommand.ExportHighscores]: { run: exportHighscores },
  [MenuCommand.ImportHighscores]: { run: importHighscores },
  [MenuCommand.Quit]: { run: quit },
  [MenuCommand.Level]: { run: (level) => queued('tl_choose_level', level), checked: (level) => now('tl_checked_level') === level },
  [MenuCommand.Sound]: toggled('tl_toggle_sound', 'tl_sound_on'),
  [MenuCommand.Symbols]: toggled('tl_toggle_symbols', 'tl_symbols_on'),
  [MenuCommand.Animation]: { run: (speed) => { now('tl_set_animation_speed', speed); saveSettings(); }, checked: (speed) => now('tl_animation_speed') === speed },
  [MenuCommand.Language]: { run: (code) => chooseLanguage(code), checked: (code) => code === currentLanguage() },
  [MenuCommand.Help]: { run: () => showHelp(onKey) },
  [MenuCommand.Info]: { run: showInfoWindow },
};

onTrap((message) => {
  setBlink(false);
  stopWithBox(message);
});
afterEveryCall(() => {
  refreshMenu();
  refreshUndoButton();
});
onDrawn(tellReader);

applyLanguageSetting();
prepareBoard();
buildMenu({
  commands: menuCommands,
  barEnd: () => [gameCaption(), undoButton(menuCommands[MenuCommand.Undo]), fullScreenButton()],
});
document.addEventListener('mousedown', (e) => {
  if (menuIsOpen() && !e.target.closest('#menubar')) closeMenus();
});
layout();
window.addEventListener('resize', layout);
window.addEventListener('resize', refitModals);

async function boot(game) {
  state.instance = game;
  // For the tests and the browser's console: the running game.
  window.tiraluk = game;
  game.tables = tables;
  game.texts = { languages, menuName };
  game.pagePoint = pagePoint;
  game.sounds = soundsForTests;
  game.pictures = pictures;
  game.lines = () => lines;
  game.drawnTextSizes = drawnTextSizes;
  game.pictureScale = pictureScale;
  game.calloutShown = () => calloutShown;
  game.review = { times: reviewTimes, shown: () => reviewShown };
  performance.mark('tiraluk-runtime-ready');
  // A fixed seed makes every deal repeatable: for tests only.
  const seed = params.get('seed');
  now('tl_start', seed !== null ? Number(seed) : 0, seed !== null ? 1 : 0);
  now('tl_set_turned', view.turned ? 1 : 0);
  applySettings();
  await picturesLoaded;
  state.boardShown = true;
  draw();
  // The board counts as shown once the frame holding it is painted (a task
  // queued from the next animation frame runs after that frame's paint);
  // what follows waits for that, so it cannot hold the first picture back.
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  setupPointer();
  document.addEventListener('keydown', onKey);
  performance.mark('tiraluk-board-shown');
  buildReader(() => !modalOpen() && !document.activeElement.closest('#help'));
  refreshMenu();
  document.addEventListener('pointerdown', unlockAudio, true);
  document.addEventListener('keydown', unlockAudio, true);
  // One tab at a time keeps the game: asked once the board is up (the lock
  // manager's first use costs the first picture a few milliseconds),
  // answered long before the info window closes.
  const owned = takeOwnership();
  startLaterPictures();
  // The sounds only once every picture is in: they never hold one back.
  laterPicturesLoaded.then(fetchSounds, () => {});
  keepForOffline();
  noticeNewVersion();
  pump();
  await queued('tl_check_table');
  laterPicturesLoaded.then(() => { document.body.dataset.ready = '1'; }); // for the tests: everything is in
  // The first activation shows the info window, once, as soon as its
  // picture is in.
  await infoPictureLoaded;
  if (now('tl_take_show_info')) await showInfoWindow();
  // As on the desktop: the kept game once the info window is closed, then
  // the game a link asks for.
  await afterInfo(owned);
  // A kept game may have steps to take back and redo.
  refreshMenu();
  refreshUndoButton();
  followPractice(); // a kept practice game
  await openLinkedGame(params);
}

createGame({
  page,
  instantiateWasm(imports, receive) {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => {
        console.error(error);
        loadFailed('tiraluk.wasm');
      });
    return {};
  },
}).then(boot).catch((error) => {
  console.error(error);
  stopWithBox(String(error));
});
