// The page side of the web build: draws the board from the element table,
// turns mouse, touch and keys into the game's events, and shows the menu,
// the boxes, the name box, the info, highscore and help windows, and plays
// the sounds. Every rule lives in the compiled game; this file only asks it.
//
// Appended to the emscripten output, so Module, FS, ccall and friends are in
// scope. Board coordinates are the desktop's client pixels (700 x 525); the
// canvas is scaled to fit, never above 1:1.
(function () {
  'use strict';

  const BOARD_W = 700;
  const BOARD_H = 525;
  const BLINK_MS = 500;
  const LONG_PRESS_MS = 500;
  const TAP_SLOP_PX = 10; // a finger that moves further is neither tap nor long press
  const STORAGE_KEY = 'tiraluk.Highscore.hsf';
  const ARIAL = 'Arial, "Liberation Sans", Helvetica, sans-serif';
  const SANS = '"MS Sans Serif", "Microsoft Sans Serif", Tahoma, "DejaVu Sans", sans-serif';
  const SOUND_NAMES = ['AUFNEHMEN', 'ABLEGEN', 'FEHLER', 'UNDO', 'FLUSH', 'SIEG', 'VERLOREN'];

  const page = (Module.tiraluk = {});
  const params = new URLSearchParams(location.search);

  // --- Texts ----------------------------------------------------------------

  // Every text the page writes stands here in German, as the catalogue's
  // source, and is shown through the catalogue (Module.texts, index.html):
  // qsTranslate(context, text) where it is shown; QT_TRANSLATE_NOOP marks a
  // text in a table that is translated later. lupdate reads both.
  const qsTranslate = (context, source) => Module.texts.tr(context, source);
  const QT_TRANSLATE_NOOP = (context, source) => source;
  // %1, %2, ... replaced in one pass, so a file name holding "%1" stays.
  const fill = (text, ...values) => text.replace(/%([1-9])/g, (marker, n) => (n <= values.length ? values[n - 1] : marker));

  // --- Small helpers ------------------------------------------------------

  function el(tag, attrs, ...children) {
    const node = document.createElement(tag);
    // No destructuring in for-of: emscripten's optimizer drops it.
    for (const k of Object.keys(attrs || {})) {
      const v = attrs[k];
      if (k === 'class') node.className = v;
      else if (k === 'style') node.style.cssText = v;
      else if (k.startsWith('on')) node.addEventListener(k.slice(2), v);
      else node.setAttribute(k, v);
    }
    for (const c of children) node.append(c);
    return node;
  }

  // "&Neu" -> "Neu" with the access letter underlined; returns [node, letter].
  function caption(text) {
    const span = el('span');
    const i = text.indexOf('&');
    if (i < 0 || i === text.length - 1) {
      span.textContent = text;
      return [span, ''];
    }
    span.append(text.slice(0, i), el('u', {}, text[i + 1]), text.slice(i + 2));
    return [span, text[i + 1].toLowerCase()];
  }

  const str = (ptr) => UTF8ToString(ptr);

  // Calls into the game one at a time. A call never waits for the player,
  // but one that opens a box counts as done only once every box it led to
  // has been answered, so what the page does next (a window, the next
  // queued call) follows the boxes as it would on the desktop.
  let gameBusy = false;
  const pending = [];
  function game(name, types, args) {
    return new Promise((resolve) => {
      pending.push({ name, types: types || [], args: args || [], resolve });
      pump();
    });
  }
  function pump() {
    if (gameBusy || pending.length === 0 || !boardShown) return;
    const job = pending.shift();
    gameBusy = true;
    Promise.resolve()
      .then(() => ccall(job.name, 'number', job.types, job.args))
      .then((result) => whenNoBox().then(() => result))
      .then((result) => job.resolve(result), (error) => {
        console.error(error);
        job.resolve(0);
      })
      .finally(() => {
        gameBusy = false;
        refreshMenu();
        pump();
      });
  }

  // --- Pictures -------------------------------------------------------------

  // The page's head has started fetching the board's own
  // pictures (Module.firstPictures) before this script arrived.
  const pictures = {}; // name -> {img, keyedImg, w, h}; w, h in board pixels
  const pictureScale = Module.pictureScale;

  function addPicture(name, img) {
    pictures[name] = {
      img,
      keyedImg: null,
      w: img.naturalWidth / pictureScale,
      h: img.naturalHeight / pictureScale,
    };
  }

  // The colour of a picture's bottom-left pixel lets the background show
  // through, as on the desktop.
  function keyed(img) {
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height);
    const px = data.data;
    const k = ((c.height - 1) * c.width) * 4;
    const [r, gr, b] = [px[k], px[k + 1], px[k + 2]];
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] === r && px[i + 1] === gr && px[i + 2] === b) px[i + 3] = 0;
    }
    g.putImageData(data, 0, 0);
    return c;
  }

  const picturesLoaded = Promise.all(Object.keys(Module.firstPictures).map(
    (name) => Module.firstPictures[name].then((img) => addPicture(name, img))));
  // The rest (the stones and the flush button, hidden until a deal, the
  // windows' backgrounds, the symbol stones) load once the board is up, so
  // they do not hold its first picture back. Whatever was drawn without its
  // picture meanwhile is drawn again when they are here.
  let startLaterPictures;
  const laterPicturesLoaded = new Promise((resolve) => { startLaterPictures = resolve; })
    .then(() => Promise.all(Module.laterPictures.map(
      (name) => Module.picture(name).then((img) => addPicture(name, img)))))
    .then(() => page.changed());

  function pictureFor(name, transparent) {
    const p = pictures[name];
    if (!p) return null;
    if (!transparent) return p.img;
    if (!p.keyedImg) p.keyedImg = keyed(p.img);
    return p.keyedImg;
  }

  // --- The board --------------------------------------------------------------

  let canvas, ctx, elements = [];
  // The game has its first values and the board's pictures are here: from
  // now on the board is drawn and the page's calls reach the game.
  let boardShown = false;
  let frameRequested = false;
  let boardScale = 1; // CSS pixels per board pixel

  function readTable() {
    const n = Module._tl_element_count();
    elements = [];
    for (let i = 0; i < n; i++) {
      const f = (k) => Module._tl_element_field(i, k);
      elements.push({
        name: str(Module._tl_element_name(i)),
        x: f(0), y: f(1), w: f(2), h: f(3),
        transparent: !!f(4), hand: !!f(5), textStyle: f(6),
      });
    }
  }

  page.changed = function () {
    if (frameRequested || !boardShown) return;
    frameRequested = true;
    requestAnimationFrame(draw);
  };

  function backingScale() {
    return Math.max(1, Math.min(3, window.devicePixelRatio || 1));
  }

  function layout() {
    const bar = document.getElementById('menubar');
    const availW = document.documentElement.clientWidth;
    const availH = window.innerHeight - bar.offsetHeight;
    boardScale = Math.min(1, availW / BOARD_W, availH / BOARD_H);
    const cssW = Math.floor(BOARD_W * boardScale);
    const cssH = Math.floor(BOARD_H * boardScale);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    const dpr = backingScale();
    canvas.width = Math.round(cssW * dpr);
    canvas.height = Math.round(cssH * dpr);
    document.getElementById('app').style.width = Math.max(cssW, 0) + 'px';
    page.changed();
  }

  function draw() {
    frameRequested = false;
    const s = canvas.width / BOARD_W;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#f0f0f0';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(s, 0, 0, s, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    for (let i = 0; i < elements.length; i++) {
      if (!Module._tl_element_visible(i)) continue;
      const e = elements[i];
      ctx.save();
      ctx.beginPath();
      ctx.rect(e.x, e.y, e.w, e.h);
      ctx.clip();
      let name = str(Module._tl_element_drawn_picture(i));
      // Until the symbol stones have loaded, the plain stones stand in.
      if (name && !pictures[name]) name = str(Module._tl_element_picture(i));
      if (name) {
        const p = pictures[name];
        const img = pictureFor(name, e.transparent);
        if (img) ctx.drawImage(img, e.x, e.y, p.w, p.h);
      }
      if (e.textStyle) drawText(e, str(Module._tl_element_text(i)));
      ctx.restore();
    }
    drawKeyRing();
    if (readerEntries) tellReader();
    document.body.dataset.frames = String(Number(document.body.dataset.frames || 0) + 1);
  }

  // --- What a screen reader finds ---------------------------------------------

  // The canvas is one picture to a screen reader; beside it, out of sight,
  // stand the keyboard places as a list box whose active option follows the
  // yellow ring, and the counter and the two panels as lines of text. Every
  // name carries its value ("Kreis 1, Platz 2: leer"), in the game's own
  // words. What changes without the ring moving (a stone picked up, the
  // points) is said once through a polite live region.
  const PLACE_COUNT = 12; // the keyboard places; the panels follow them
  // Built once the board is shown: the first frame does not wait for it.
  let readerEntries = null; // {places, spoken, nodes, names, active, flushElement}

  function buildReaderEntries() {
    const offscreen = 'position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap';
    const places = el('div', { id: 'places', role: 'listbox', 'aria-label': qsTranslate('Board', 'Spielbrett'), tabindex: '-1', style: offscreen });
    const panels = el('div', { id: 'panels', style: offscreen });
    const spoken = el('div', { id: 'spoken', 'aria-live': 'polite', style: offscreen });
    const nodes = [];
    const n = Module._tl_board_entry_count();
    for (let i = 0; i < n; i++) {
      const node = i < PLACE_COUNT ? el('div', { id: 'place-' + i, role: 'option' }) : el('div');
      (i < PLACE_COUNT ? places : panels).append(node);
      nodes.push(node);
    }
    document.getElementById('app').append(places, panels, spoken);
    const flushElement = elements.findIndex((e) => e.name === 'switch');
    readerEntries = { places, spoken, nodes, names: [], active: -1, flushElement };
  }

  function tellReader() {
    const r = readerEntries;
    const active = Module._tl_key_ring(4) ? Module._tl_key_ring(6) : -1;
    const flushShown = !!Module._tl_element_visible(r.flushElement);
    const news = [];
    r.nodes.forEach((node, i) => {
      const name = str(Module._tl_board_entry_name(i));
      if (name === r.names[i]) return;
      node.textContent = name;
      // Said once when it changes under the ring or in a panel; a move of
      // the ring is said by the list box itself.
      const first = r.names[i] === undefined;
      if (!first && (i >= PLACE_COUNT || (i === active && active === r.active))) news.push(name);
      r.names[i] = name;
    });
    r.nodes[PLACE_COUNT - 1].hidden = !flushShown;
    if (active !== r.active) {
      if (active >= 0) {
        r.places.setAttribute('aria-activedescendant', 'place-' + active);
        r.nodes.forEach((node, i) => node.setAttribute('aria-selected', String(i === active)));
        // The list box needs the focus for its active option to be read;
        // the page's keys still arrive, since they are heard on the document.
        if (!modalOpen() && !document.activeElement.closest('#help')) r.places.focus({ preventScroll: true });
      } else {
        r.places.removeAttribute('aria-activedescendant');
      }
      r.active = active;
    }
    if (news.length) r.spoken.textContent = news.join('. ');
  }

  // The keyboard cursor: a light band with a dark edge on both sides, so it
  // reads on the dark wood, the light wood and every stone colour alike;
  // 3 px outside the place, round over stones, a rounded square over the
  // flush button. Same measures as the desktop's ring.
  const RING_GAP = 3;
  const RING_BAND = 3;
  const RING_EDGE = 1.5;
  function drawKeyRing() {
    const f = (k) => Module._tl_key_ring(k);
    if (!f(4)) return;
    const x = f(0) - RING_GAP, y = f(1) - RING_GAP, w = f(2) + 2 * RING_GAP, h = f(3) + 2 * RING_GAP;
    const r = f(5) ? w / 2 : 8;
    const outline = () => {
      ctx.beginPath();
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    };
    ctx.save();
    outline();
    ctx.lineWidth = RING_BAND + 2 * RING_EDGE;
    ctx.strokeStyle = 'rgb(20, 12, 8)';
    ctx.stroke();
    ctx.lineWidth = RING_BAND;
    ctx.strokeStyle = 'rgb(255, 236, 96)';
    ctx.stroke();
    ctx.restore();
  }

  function bevel(x, y, w, h, topLeft, bottomRight, width) {
    for (let k = 0; k < width; k++) {
      ctx.fillStyle = topLeft;
      ctx.fillRect(x + k, y + k, w - 2 * k, 1);
      ctx.fillRect(x + k, y + k, 1, h - 2 * k);
      ctx.fillStyle = bottomRight;
      ctx.fillRect(x + k, y + h - 1 - k, w - 2 * k, 1);
      ctx.fillRect(x + w - 1 - k, y + k, 1, h - 2 * k);
    }
  }

  function drawText(e, text) {
    ctx.textBaseline = 'top';
    if (e.textStyle === 1) { // caption: white, left and top
      ctx.font = 'bold 13px ' + ARIAL;
      ctx.fillStyle = '#ffffff';
      ctx.textAlign = 'left';
      ctx.fillText(text, e.x, e.y + 1);
      return;
    }
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'center';
    if (e.textStyle === 2) { // the centre counter
      ctx.font = 'bold 64px ' + ARIAL;
      ctx.fillStyle = '#ffffff';
      ctx.fillText(text, e.x + e.w / 2, e.y + e.h / 2 + 3);
      return;
    }
    // Panel: raised outer and lowered inner bevel, 2 px each, black inside.
    const light = '#ffffff', dark = '#a0a0a0';
    bevel(e.x, e.y, e.w, e.h, light, dark, 2);
    bevel(e.x + 2, e.y + 2, e.w - 4, e.h - 4, dark, light, 2);
    ctx.fillStyle = '#000000';
    ctx.fillRect(e.x + 4, e.y + 4, e.w - 8, e.h - 8);
    ctx.font = 'bold 19px ' + ARIAL;
    ctx.fillStyle = '#00ff00';
    ctx.fillText(text, e.x + e.w / 2, e.y + e.h / 2 + 1);
  }

  function boardPoint(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((clientX - r.left) * BOARD_W / r.width), Math.floor((clientY - r.top) * BOARD_H / r.height)];
  }

  // --- Mouse, touch and pen ---------------------------------------------------

  const BUTTON = { 0: 0, 1: 1, 2: 2 }; // DOM button -> game: 0 left, 1 middle, 2 right
  const down = new Set(); // mouse buttons pressed on the board

  function press(button, [x, y], second) {
    return game('tl_press', ['number', 'number', 'number', 'number'], [button, x, y, second ? 1 : 0]);
  }
  function release(button, [x, y]) {
    return game('tl_release', ['number', 'number', 'number'], [button, x, y]);
  }

  function setupPointer() {
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('mousedown', (e) => {
      if (!(e.button in BUTTON) || modalOpen()) return;
      e.preventDefault();
      closeMenus();
      down.add(e.button);
      // Even counts are the second press of a double-click; a third press
      // starts afresh.
      press(BUTTON[e.button], boardPoint(e.clientX, e.clientY), e.button === 0 && e.detail >= 2 && e.detail % 2 === 0);
    });
    // Released anywhere: the press captured the mouse for its element.
    window.addEventListener('mouseup', (e) => {
      if (!down.delete(e.button)) return;
      release(BUTTON[e.button], boardPoint(e.clientX, e.clientY));
    });
    canvas.addEventListener('mousemove', (e) => updateCursor(e.clientX, e.clientY));

    // Touch and pen: a tap is a left click; a long press without moving, or
    // a tap with two fingers, is a right press (it puts a held stone back).
    const fingers = new Map();
    let gesture = null;
    canvas.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' || modalOpen()) return;
      e.preventDefault(); // no mouse events after this touch
      closeMenus();
      fingers.set(e.pointerId, [e.clientX, e.clientY]);
      if (fingers.size === 1) {
        const start = [e.clientX, e.clientY];
        gesture = { id: e.pointerId, start, kind: 'tap' };
        gesture.timer = setTimeout(() => {
          if (gesture && gesture.kind === 'tap') {
            gesture.kind = 'long';
            press(2, boardPoint(...start), false);
          }
        }, LONG_PRESS_MS);
      } else if (gesture && gesture.kind === 'tap') {
        clearTimeout(gesture.timer);
        gesture.kind = 'two';
      }
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerType === 'mouse' || !gesture || e.pointerId !== gesture.id) return;
      const [sx, sy] = gesture.start;
      if (gesture.kind === 'tap' && Math.hypot(e.clientX - sx, e.clientY - sy) > TAP_SLOP_PX) {
        clearTimeout(gesture.timer);
        gesture.kind = 'moved';
      }
    });
    const lift = (e, cancelled) => {
      if (e.pointerType === 'mouse' || !fingers.delete(e.pointerId) || !gesture) return;
      const g = gesture;
      const at = boardPoint(e.clientX, e.clientY);
      if (g.kind === 'tap' && e.pointerId === g.id) {
        clearTimeout(g.timer);
        gesture = null;
        if (!cancelled) {
          press(0, at, false);
          release(0, at);
        }
      } else if (g.kind === 'long' && e.pointerId === g.id) {
        gesture = null;
        release(2, at);
      } else if (g.kind === 'two' && fingers.size === 0) {
        gesture = null;
        if (!cancelled) {
          press(2, boardPoint(...g.start), false);
          release(2, boardPoint(...g.start));
        }
      } else if (fingers.size === 0) {
        clearTimeout(g.timer);
        gesture = null;
      }
    };
    canvas.addEventListener('pointerup', (e) => lift(e, false));
    canvas.addEventListener('pointercancel', (e) => lift(e, true));
  }

  function updateCursor(clientX, clientY) {
    const [x, y] = boardPoint(clientX, clientY);
    const i = Module._tl_element_at(x, y);
    canvas.style.cursor = i >= 0 && elements[i].hand ? 'pointer' : 'default';
  }

  // --- Blink timer ----------------------------------------------------------------

  let blinker = null;
  page.setBlink = function (enabled) {
    if (!enabled) {
      if (blinker !== null) clearInterval(blinker);
      blinker = null;
    } else if (blinker === null) {
      // Ticks go straight in, also while a box waits: on the desktop the
      // timer runs on under a modal box too.
      blinker = setInterval(() => Module._tl_blink_tick(), BLINK_MS);
    }
  };

  // --- Sound ------------------------------------------------------------------------

  // One channel: a new sound cuts off the last. Browsers let a page make
  // sound only after the player's first gesture, so the context is made then.
  let audio = null;
  let playing = null;
  const soundData = {}; // NAME -> ArrayBuffer, fetched after the board is up
  const soundBuffers = {};

  function fetchSounds() {
    for (const name of SOUND_NAMES) {
      fetch('sounds/' + name + '.wav')
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((data) => {
          if (!data) return;
          soundData[name] = data;
          decodeSounds();
        })
        .catch(() => {});
    }
  }

  function decodeSounds() {
    if (!audio) return;
    for (const name of Object.keys(soundData)) {
      const data = soundData[name];
      delete soundData[name];
      audio.decodeAudioData(data).then((buffer) => { soundBuffers[name] = buffer; }, () => {});
    }
  }

  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      audio = new Context();
      decodeSounds();
    }
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  page.play = function (name) {
    if (!audio) return;
    if (playing) {
      try { playing.stop(); } catch (e) { /* already ended */ }
      playing = null;
    }
    const buffer = soundBuffers[name.toUpperCase()];
    if (!buffer) return; // no sound and no message, as on the desktop
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => { if (playing === source) playing = null; };
    source.start();
    playing = source;
  };

  // --- Highscore storage ------------------------------------------------------------

  function storage() {
    return window.localStorage; // may throw where storage is switched off
  }

  page.storageLoad = function (path) {
    let text;
    try {
      text = storage().getItem(STORAGE_KEY);
    } catch (e) {
      return -1; // the file in memory stays as it is for this visit
    }
    if (text === null) {
      try { FS.unlink(path); } catch (e) { /* not there */ }
      return 0;
    }
    let bytes;
    try {
      const raw = atob(text);
      bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    } catch (e) {
      bytes = new Uint8Array(0); // damaged storage reads as an empty file
    }
    FS.writeFile(path, bytes);
    return 1;
  };

  page.storageSave = function (path) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return 2;
    }
    let raw = '';
    for (let i = 0; i < bytes.length; i++) raw += String.fromCharCode(bytes[i]);
    try {
      storage().setItem(STORAGE_KEY, btoa(raw));
      return 0;
    } catch (e) {
      // 101 "Zu wenig Speicherplatz" for a full store, 5 "Dateizugriff
      // verweigert" where the page may not keep anything.
      return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 101 : 5;
    }
  };

  // --- Modal layer: boxes and fixed windows ---------------------------------------

  const modals = [];
  function modalOpen() {
    return modals.length > 0;
  }

  // Fixed windows keep their client size and are scaled down as a whole
  // where the page is smaller.
  function fitWindow(win, w, h) {
    const s = Math.min(1, (window.innerWidth - 8) / w, (window.innerHeight - 8) / (h + 22));
    win.style.transform = s < 1 ? 'scale(' + s + ')' : '';
  }

  // Shows a window on the modal layer; onKey(e) gets every key while it is
  // the topmost. Returns a function that closes it.
  // A modal window takes the keyboard focus, as a new window does on the
  // desktop (also from the help's frame), and gives it back when it closes.
  function openModal(win, onKey, fit) {
    const layer = el('div', { class: 'layer' }, win);
    const before = document.activeElement;
    document.body.append(layer);
    win.tabIndex = -1;
    win.focus();
    const entry = { layer, onKey, fit };
    modals.push(entry);
    if (fit) fit();
    closeMenus();
    return () => {
      layer.remove();
      const i = modals.indexOf(entry);
      if (i >= 0) modals.splice(i, 1);
      if (before && before.isConnected && before !== document.body) before.focus();
    };
  }

  const ICONS = {
    0: '<svg viewBox="0 0 32 32" width="32" height="32"><path d="M16 2 L31 29 H1 Z" fill="#f5c400" stroke="#8a6d00"/><rect x="14.5" y="10" width="3" height="11" fill="#000"/><rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
    1: Module.errorIcon, // also the page's own message when a file does not arrive
    2: '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#1c5fc4" stroke="#0b3478"/><rect x="14.3" y="13" width="3.4" height="12" fill="#fff"/><circle cx="16" cy="8.5" r="2.2" fill="#fff"/></svg>',
    3: '<svg viewBox="0 0 32 32" width="32" height="32"><circle cx="16" cy="16" r="15" fill="#1c5fc4" stroke="#0b3478"/><path d="M11.5 12 a4.5 4.5 0 1 1 6.5 4 c-1.6 0.9 -2 1.6 -2 3.5" fill="none" stroke="#fff" stroke-width="3"/><circle cx="16" cy="24" r="2" fill="#fff"/></svg>',
  };
  const CAPTIONS = {
    0: QT_TRANSLATE_NOOP('Box', 'Warnung'),
    1: QT_TRANSLATE_NOOP('Box', 'Fehler'),
    2: QT_TRANSLATE_NOOP('Box', 'Information'),
    3: QT_TRANSLATE_NOOP('Box', 'Bestätigung'),
  };

  function windowFrame(title, cls) {
    const body = el('div', { class: 'client' });
    const win = el('div', { class: 'window ' + (cls || ''), role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
      el('div', { class: 'titlebar' }, title), body);
    return [win, body];
  }

  function button(text, cls) {
    const [label, letter] = caption(text);
    const b = el('button', { type: 'button', class: cls || 'push' }, label);
    b.dataset.letter = letter;
    return b;
  }

  // A message box; resolves 1 for Yes or OK, 0 for No.
  page.box = function (kind, text, yesNo, title) {
    return new Promise((resolve) => {
      const [win, body] = windowFrame(title || qsTranslate('Box', CAPTIONS[kind]), 'box');
      win.dataset.kind = String(kind);
      const icon = el('div', { class: 'icon' });
      icon.innerHTML = ICONS[kind];
      const message = el('div', { class: 'message' });
      message.textContent = text;
      const row = el('div', { class: 'buttons' });
      body.append(el('div', { class: 'boxbody' }, icon, message), row);
      let close;
      const answer = (value) => { close(); resolve(value); };
      const buttons = yesNo
        ? [button(qsTranslate('Box', '&Ja')), button(qsTranslate('Box', '&Nein'))]
        : [button(qsTranslate('Box', 'OK'))];
      buttons[0].classList.add('default');
      buttons.forEach((b, i) => {
        b.addEventListener('click', () => answer(yesNo && i === 1 ? 0 : 1));
        row.append(b);
      });
      close = openModal(win, (e) => {
        const key = e.key.toLowerCase();
        if (e.key === 'Enter') {
          const focused = buttons.indexOf(document.activeElement);
          answer(focused === 1 ? 0 : 1);
        } else if (e.key === 'Escape') {
          answer(yesNo ? 0 : 1);
        } else if (yesNo && key === buttons[0].dataset.letter) {
          answer(1); // J in German, Y in English: the access letters alone answer
        } else if (yesNo && key === buttons[1].dataset.letter) {
          answer(0);
        } else if (e.key === ' ' && buttons.includes(document.activeElement)) {
          return false; // the button clicks itself
        } else if (e.key === 'Tab' || e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
          const i = buttons.indexOf(document.activeElement);
          const step = e.key === 'ArrowLeft' || (e.key === 'Tab' && e.shiftKey) ? -1 : 1;
          buttons[(i + step + buttons.length) % buttons.length].focus();
        }
        return true;
      });
      buttons[0].focus();
    });
  };

  // Boxes open now, and who waits for them all to close.
  let openBoxes = 0;
  const noBoxWaiters = [];
  function whenNoBox() {
    return openBoxes === 0 ? Promise.resolve() : new Promise((resolve) => noBoxWaiters.push(resolve));
  }
  // Shows a box and, once the player has answered, hands the answer on; the
  // answer may open the next box before this one counts as closed.
  function trackBox(shown, answer) {
    openBoxes++;
    shown.then((value) => {
      try {
        answer(value);
      } finally {
        openBoxes--;
        if (openBoxes === 0) noBoxWaiters.splice(0).forEach((resolve) => resolve());
      }
    });
  }

  // A box the model waits for (request 1 question, 2 message, 3 name box).
  page.showBox = function (request, kind, text, errorReport, caption, defaultText, maxLength) {
    if (request === 3) {
      trackBox(page.askName(caption, text, defaultText, maxLength), (name) => {
        const size = lengthBytesUTF8(name) + 1;
        const ptr = Module._malloc(size);
        stringToUTF8(name, ptr, size);
        Module._tl_enter_name(ptr);
        Module._free(ptr);
      });
    } else if (request === 1) {
      trackBox(page.box(kind, text, true, ''), (yes) => Module._tl_answer(yes));
    } else {
      trackBox(page.box(kind, text, false, errorReport ? 'Tiraluk' : ''), () => Module._tl_acknowledge());
    }
  };
  // An error of the page's own calls into the table: nothing to hand back.
  page.reportError = function (text) {
    trackBox(page.box(1, text, false, 'Tiraluk'), () => {});
  };

  // The name box: at most maxLength characters, each one Windows-1252 can
  // hold; resolves to the text, or to the default when cancelled.
  page.askName = function (title, prompt, defaultText, maxLength) {
    return new Promise((resolve) => {
      const [win, body] = windowFrame(title, 'inputbox');
      const input = el('input', { type: 'text', maxlength: String(maxLength), autocomplete: 'off', spellcheck: 'false',
        'aria-label': prompt });
      input.value = defaultText;
      const ok = button(qsTranslate('Box', 'OK'));
      ok.classList.add('default');
      const cancel = button(qsTranslate('Box', 'Abbrechen'));
      body.append(el('label', { class: 'prompt' }, prompt), input,
        el('div', { class: 'buttons right' }, ok, cancel));
      const holdable = (text) => [...text].every((ch) => Module._tl_name_char_ok(ch.codePointAt(0)));
      input.addEventListener('beforeinput', (e) => {
        if (e.data && !holdable(e.data)) e.preventDefault();
      });
      // What slips past beforeinput (composition, drag and drop) is taken
      // out again, so the box never holds a name the file cannot store.
      input.addEventListener('input', () => {
        const cleaned = [...input.value].filter((ch) => holdable(ch)).join('').slice(0, maxLength);
        if (cleaned !== input.value) input.value = cleaned;
      });
      let close;
      const answer = (value) => { close(); resolve(value); };
      ok.addEventListener('click', () => answer(input.value));
      cancel.addEventListener('click', () => answer(defaultText));
      close = openModal(win, (e) => {
        if (e.key === 'Enter') {
          if (document.activeElement === cancel) answer(defaultText);
          else answer(input.value);
        } else if (e.key === 'Escape') {
          answer(defaultText);
        } else {
          return false;
        }
        return true;
      });
      input.focus();
      input.select();
    });
  };

  // A fixed window with a picture background and flat buttons; closes with
  // its button, Return or Escape.
  async function fixedWindow(title, w, h, build) {
    await picturesLoaded;
    await laterPicturesLoaded;
    return new Promise((resolve) => {
      const [win, body] = windowFrame(title, 'fixed');
      body.style.width = w + 'px';
      body.style.height = h + 'px';
      let close;
      const done = () => { close(); resolve(); };
      build(body, done);
      close = openModal(win, (e) => {
        if (e.key === 'Enter' || e.key === 'Escape') {
          done();
          return true;
        }
        return false;
      }, () => fitWindow(win, w, h));
    });
  }

  function flat(text, x, y, w, h, px, colour, onClick) {
    const b = el('button', { type: 'button', class: 'flat',
      style: `left:${x}px;top:${y}px;width:${w}px;height:${h}px;font:bold ${px}px ${SANS};color:${colour}` }, text);
    b.addEventListener('click', onClick);
    return b;
  }

  function pictureImg(name, x, y) {
    const p = pictures[name];
    const img = el('img', { alt: '', draggable: 'false', style: `position:absolute;left:${x}px;top:${y}px;width:${p.w}px;height:${p.h}px` });
    img.src = p.img.src;
    return img;
  }

  function showInfoWindow() {
    return fixedWindow(qsTranslate('Windows', 'Programminfo'), 400, 361, (body, done) => {
      body.style.background = '#000';
      body.append(pictureImg('info', 50, 0),
        el('div', { class: 'label', style: `left:320px;top:88px;font:bold 11px ${SANS};color:#00ffff` }, 'V1.05'),
        flat(qsTranslate('Box', 'OK'), 144, 320, 105, 33, 24, '#00ff00', done));
    });
  }

  async function showHighscoreWindow() {
    const rows = [];
    // "leer" is the default entries' stored name: data, as stored.
    for (let place = 1; place <= 5; place++) rows.push({ name: 'leer', points: '0' });
    if (await game('tl_highscore_read')) {
      for (let place = 1; place <= 5; place++) {
        rows[place - 1].name = str(Module._tl_highscore_name(place));
      }
      for (let place = 1; place <= 5; place++) {
        rows[place - 1].points = String(Module._tl_highscore_points(place));
      }
    }
    await fixedWindow(qsTranslate('Windows', 'Highscore'), 450, 337, (body, done) => {
      body.append(pictureImg('highscore', 0, 0));
      const tops = [128, 158, 188, 218, 248];
      const style = `font:bold 13px ${ARIAL};color:#00ffff;height:13px;line-height:13px`;
      rows.forEach((row, i) => {
        body.append(
          el('div', { class: 'label', style: `left:104px;top:${tops[i]}px;width:12px;${style}` }, (i + 1) + '.'),
          el('div', { class: 'label name', 'data-row': String(i + 1), style: `left:128px;top:${tops[i]}px;width:104px;${style}` }, row.name),
          el('div', { class: 'label points', 'data-row': String(i + 1), style: `left:240px;top:${tops[i]}px;width:80px;text-align:right;${style}` }, row.points));
      });
      body.append(flat(qsTranslate('Windows', 'Schließen'), 367, 304, 81, 25, 13, '#ffffff', done));
    });
  }

  // --- Export and import of Highscore.hsf ------------------------------------------

  async function exportHighscores() {
    const size = await game('tl_export');
    if (!size) return;
    const bytes = HEAPU8.slice(Module._tl_export_data(), Module._tl_export_data() + size);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = el('a', { href: url, download: 'Highscore.hsf' });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function importHighscores() {
    const input = el('input', { type: 'file', accept: '.hsf', style: 'display:none' });
    input.addEventListener('change', async () => {
      const file = input.files[0];
      input.remove();
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const ptr = Module._malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, ptr);
      const result = await game('tl_import', ['number', 'number'], [ptr, bytes.length]);
      Module._free(ptr);
      // 1 taken over, 0 refused as damaged, -1 storage fault (reported).
      if (result === 1) {
        await page.box(2, fill(qsTranslate('Page', 'Die Highscore-Liste wurde aus „%1“ übernommen.'), file.name), false, '');
      } else if (result === 0) {
        await page.box(1, fill(qsTranslate('Page', '„%1“ ist keine gültige Highscore-Datei. Die Highscore-Liste bleibt unverändert.'), file.name), false, '');
      }
    });
    document.body.append(input);
    input.click();
  }

  // --- Help -------------------------------------------------------------------------

  // The help of the player's language: help.html in German, help_<code>.html
  // in another.
  function helpFile() {
    const language = Module.texts.language();
    return language === 'de' ? 'help.html' : 'help_' + language + '.html';
  }

  function showHelp() {
    let help = document.getElementById('help');
    if (help && help.dataset.file !== helpFile()) {
      help.remove(); // made afresh in the language now chosen
      help = null;
    }
    if (!help) {
      const caption = qsTranslate('Help', 'Tiraluk-Hilfe');
      const close = qsTranslate('Windows', 'Schließen');
      const frame = el('iframe', { title: caption, src: helpFile() });
      const closeButton = el('button', { type: 'button', class: 'close', 'aria-label': close, title: close }, '×');
      help = el('div', { id: 'help', class: 'window', role: 'dialog', 'aria-label': caption },
        el('div', { class: 'titlebar' }, caption, closeButton), el('div', { class: 'client' }, frame));
      help.dataset.file = helpFile();
      closeButton.addEventListener('click', () => { help.hidden = true; });
      // F1 and F2 reach the game while the player reads the help, as they
      // would from the help window on the desktop.
      frame.addEventListener('load', () => {
        frame.contentDocument.addEventListener('keydown', (e) => {
          if (e.key === 'F1' || e.key === 'F2') onKey(e);
        });
      });
      document.body.append(help);
    } else {
      help.hidden = false;
      const frame = help.querySelector('iframe');
      try {
        frame.contentWindow.location.hash = '';
        frame.contentWindow.scrollTo(0, 0);
      } catch (e) {
        frame.src = helpFile();
      }
    }
  }

  // --- Menu ---------------------------------------------------------------------------

  const menuBar = [];
  let openMenu = null; // index into menuBar

  async function quit() {
    if (await page.box(3, qsTranslate('Windows', 'Programm beenden?'), true, '')) {
      page.setBlink(false);
      // A page cannot end itself; it starts afresh, as the program would.
      location.reload();
    }
  }

  // Each language under its own name, whatever the language shown.
  const LANGUAGE_ITEMS = Module.texts.languages.map((code) => ({ language: code }));

  const MENUS = [
    { text: QT_TRANSLATE_NOOP('Menu', '&Spiel'), items: [
      { text: QT_TRANSLATE_NOOP('Menu', '&Neu'), run: () => game('tl_new_game') },
      { text: QT_TRANSLATE_NOOP('Menu', '&Highscore anzeigen'), run: showHighscoreWindow },
      { text: QT_TRANSLATE_NOOP('Menu', 'Neues &Rätsel'), run: () => game('tl_give_up_puzzle') },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', 'Highscore e&xportieren …'), run: exportHighscores },
      { text: QT_TRANSLATE_NOOP('Menu', 'Highscore &importieren …'), run: importHighscores },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', '&Beenden'), run: quit },
    ] },
    { text: QT_TRANSLATE_NOOP('Menu', '&Optionen'), items: [
      { text: QT_TRANSLATE_NOOP('Menu', 'Schwierigkeits&grad'), items: [
        { text: QT_TRANSLATE_NOOP('Menu', '&Leicht (3 Kreise voll)'), radio: 3 },
        { text: QT_TRANSLATE_NOOP('Menu', '&Mittel (2 Kreise voll)'), radio: 2 },
        { text: QT_TRANSLATE_NOOP('Menu', '&Schwer (1 Kreis voll)'), radio: 1 },
      ] },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', '&Soundeffekte'), check: () => !!Module._tl_sound_on(), run: () => { Module._tl_toggle_sound(); refreshMenu(); } },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', '&Farbsymbole'), check: () => !!Module._tl_symbols_on(),
        run: () => { Module._tl_toggle_symbols(); refreshMenu(); } },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', 'S&prache'), items: LANGUAGE_ITEMS },
    ] },
    { text: QT_TRANSLATE_NOOP('Menu', '&Hilfe'), items: [
      { text: QT_TRANSLATE_NOOP('Menu', '&Hilfe'), key: 'F1', run: showHelp },
      { separator: true },
      { text: QT_TRANSLATE_NOOP('Menu', '&Programminfo'), key: 'F2', run: showInfoWindow },
    ] },
  ];

  // Built again in the new language when the player chooses one.
  function buildMenu() {
    const bar = document.getElementById('menubar');
    bar.textContent = '';
    menuBar.length = 0;
    MENUS.forEach((menu, index) => {
      const [label, letter] = caption(qsTranslate('Menu', menu.text));
      const title = el('button', { type: 'button', class: 'menutitle', 'aria-haspopup': 'true' }, label);
      const list = buildList(menu.items);
      const node = el('div', { class: 'menu' }, title, list);
      menuBar.push({ node, title, list, letter, items: menu.items });
      title.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (openMenu === index) closeMenus();
        else showMenu(index);
      });
      title.addEventListener('mouseenter', () => { if (openMenu !== null && openMenu !== index) showMenu(index); });
      title.addEventListener('click', (e) => {
        // Touch and keyboard activation arrive as a click alone.
        if (e.detail === 0 || e.pointerType === 'touch') {
          if (openMenu === index) closeMenus();
          else showMenu(index);
        }
      });
      bar.append(node);
    });
  }

  function itemText(item) {
    return item.language ? Module.texts.menuName(item.language) : qsTranslate('Menu', item.text);
  }

  // The player's choice of language holds for this visit.
  function setLanguage(code) {
    Module.texts.setLanguage(code);
    buildMenu();
    refreshMenu();
    if (readerEntries) readerEntries.places.setAttribute('aria-label', qsTranslate('Board', 'Spielbrett'));
    Module._tl_language_changed();
    page.changed();
    const help = document.getElementById('help');
    if (help) {
      if (help.hidden) help.remove();
      else showHelp();
    }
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
        item.sub = buildList(item.items);
        row.append(item.sub);
        row.classList.add('submenu');
        row.addEventListener('mouseenter', () => openSub(item, true));
        row.addEventListener('click', (e) => { e.stopPropagation(); openSub(item, true); });
      } else {
        row.addEventListener('click', (e) => {
          e.stopPropagation();
          activate(item);
        });
      }
      row.addEventListener('mouseenter', () => highlight(item));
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

  function showMenu(index) {
    if (!boardShown) return; // its check marks come from the game
    closeMenus();
    openMenu = index;
    refreshMenu();
    menuBar[index].node.classList.add('open');
  }

  function closeMenus() {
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
    const items = currentItems();
    if (!items) return;
    const menu = menuBar[openMenu];
    for (const i of menu.items) {
      if (i.node) i.node.classList.toggle('hot', i === item || (i.items && i.items.includes(item)));
      if (i.items && !i.items.includes(item) && i !== item) closeSub(i);
      if (i.items) for (const s of i.items) s.node.classList.toggle('hot', s === item);
    }
  }

  function activate(item) {
    closeMenus();
    if (item.radio) {
      game('tl_choose_level', ['number'], [item.radio]);
      return;
    }
    if (item.language) {
      setLanguage(item.language);
      return;
    }
    if (item.run) item.run();
  }

  function refreshMenu() {
    const level = Module._tl_checked_level();
    for (const m of menuBar) {
      for (const item of m.items) {
        if (item.check) item.node.classList.toggle('checked', item.check());
        if (item.items) {
          for (const sub of item.items) {
            sub.node.classList.toggle('radio', sub.language ? sub.language === Module.texts.language() : sub.radio === level);
          }
        }
      }
    }
  }

  // Keys of an open menu: access letters, arrows, Return, Escape.
  function menuKey(e) {
    const items = currentItems();
    const live = items.filter((i) => !i.separator);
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
    } else if (e.key === 'Enter') {
      const item = live[hot];
      if (item && item.items) openSub(item, true);
      else if (item) activate(item);
    } else if (key.length === 1) {
      const item = live.find((i) => i.letter === key);
      if (item && item.items) openSub(item, true);
      else if (item) activate(item);
    } else {
      return false;
    }
    return true;
  }

  function onKey(e) {
    if (modals.length) {
      if (modals[modals.length - 1].onKey(e)) e.preventDefault();
      return;
    }
    const key = e.key.toLowerCase();
    if (openMenu !== null) {
      if (menuKey(e)) e.preventDefault();
      return;
    }
    if (e.altKey && !e.ctrlKey && key.length === 1) {
      const index = menuBar.findIndex((m) => m.letter === key);
      if (index >= 0) {
        e.preventDefault();
        showMenu(index);
        const first = menuBar[index].items.find((i) => !i.separator);
        if (first) first.node.classList.add('hot');
      }
      return;
    }
    if (e.key === 'F1') {
      e.preventDefault();
      showHelp();
    } else if (e.key === 'F2') {
      e.preventDefault();
      showInfoWindow();
    } else {
      const action = boardKey(e);
      if (action !== null) {
        e.preventDefault();
        game('tl_key', ['number', 'number'], [action, e.repeat ? 1 : 0]);
      }
    }
  }

  // The game's keys on the board, as tl_key numbers them; null for a key
  // that is not one (it keeps what the browser does with it). Only plain
  // keys count, and Shift only with Tab. Keys typed into the help window
  // stay there.
  const BOARD_KEYS = {
    Tab: 0, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, 1: 6, 2: 7, 3: 8,
    ' ': 9, Enter: 9, Escape: 10, Backspace: 10,
  };
  function boardKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return null;
    const focus = document.activeElement;
    if (focus && focus.closest && focus.closest('#help')) return null;
    if (!(e.key in BOARD_KEYS)) return null;
    if (e.key === 'Tab') return e.shiftKey ? 1 : 0;
    return e.shiftKey ? null : BOARD_KEYS[e.key];
  }

  // --- Start ---------------------------------------------------------------------------

  // What the page can set up without the game runs at once, while the
  // game's code is still being compiled: the menu bar, the canvas's size
  // and the fonts of the board's texts.
  function prepare() {
    canvas = document.getElementById('board');
    ctx = canvas.getContext('2d');
    buildMenu();
    document.addEventListener('mousedown', (e) => {
      if (openMenu !== null && !e.target.closest('#menubar')) closeMenus();
    });
    layout();
    for (const size of [13, 19, 64]) {
      ctx.font = 'bold ' + size + 'px ' + ARIAL;
      ctx.measureText('0123456789');
    }
    window.addEventListener('resize', layout);
    window.addEventListener('resize', () => modals.forEach((m) => m.fit && m.fit()));
  }

  async function boot() {
    performance.mark('tiraluk-runtime-ready');
    readTable();
    // A fixed seed makes every deal repeatable: for tests only.
    const seed = params.get('seed');
    Module._tl_start(seed !== null ? Number(seed) : 0, seed !== null ? 1 : 0);
    performance.mark('tiraluk-game-started');
    await picturesLoaded;
    performance.mark('tiraluk-pictures-ready');
    boardShown = true;
    draw();
    // The board counts as shown once the frame holding it is painted (a task
    // queued from the next animation frame runs after that frame's paint);
    // what follows waits for that, so it cannot hold the first picture back.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    performance.mark('tiraluk-board-shown');
    buildReaderEntries();
    tellReader();
    refreshMenu();
    setupPointer();
    document.addEventListener('keydown', onKey);
    document.addEventListener('pointerdown', unlockAudio, true);
    document.addEventListener('keydown', unlockAudio, true);
    startLaterPictures();
    fetchSounds();
    await game('tl_check_table');
    await laterPicturesLoaded;
    document.body.dataset.ready = '1'; // for the tests: everything is in
    // The first activation shows the info window, once.
    if (Module._tl_take_show_info()) await showInfoWindow();
  }

  prepare();
  Module.onRuntimeInitialized = () => {
    boot().catch((error) => {
      console.error(error);
    });
  };
})();
