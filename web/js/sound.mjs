// Sound: one channel, a new sound cuts off the last. Browsers let a page
// make sound only after the player's first gesture, so the audio context is
// made then; the recordings are fetched once the board is up.
import { soundNames } from './tables.mjs';

let audio = null;
let playing = null;
const soundData = {}; // NAME -> ArrayBuffer, not decoded yet
const soundBuffers = {};

// The recordings are filed under their names in capitals.
const fileName = (name) => name.toUpperCase();

export function fetchSounds() {
  for (const name of soundNames.map(fileName)) {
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
  for (const [name, data] of Object.entries(soundData)) {
    delete soundData[name];
    audio.decodeAudioData(data).then((buffer) => { soundBuffers[name] = buffer; }, () => {});
  }
}

export function unlockAudio() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  if (!audio) {
    audio = new Context();
    decodeSounds();
  }
  if (audio.state === 'suspended') audio.resume().catch(() => {});
}

export function play(name) {
  if (!audio) return;
  if (playing) {
    try { playing.stop(); } catch (e) { /* already ended */ }
    playing = null;
  }
  const buffer = soundBuffers[fileName(name)];
  if (!buffer) return; // no sound and no message, as on the desktop
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  source.onended = () => { if (playing === source) playing = null; };
  source.start();
  playing = source;
}
