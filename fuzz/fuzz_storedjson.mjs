// Fuzzes the page's JSON readers of storage (web/js/storedjson.mjs) in Node:
// mutations of the corpus in fuzz/corpus-storedjson, kept when they reach a
// block of the readers no input reached before (V8's precise block
// coverage), for the given time. Each input is read as settings and as a
// step; a reader that throws, or gives a value outside what the game
// accepts, stops the run with the input written to the artifacts folder.
//   node fuzz/fuzz_storedjson.mjs [seconds] [artifacts-dir]
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { Session } from 'node:inspector/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const seconds = Number(process.argv[2] || 60);
const artifacts = process.argv[3] || join(here, '../build-fuzz/fuzz-artifacts');
const readers = pathToFileURL(join(here, '../web/js/storedjson.mjs')).href;

const session = new Session();
session.connect();
await session.post('Profiler.enable');
await session.post('Profiler.startPreciseCoverage', { callCount: true, detailed: true });
const { settingsFrom, stepFrom } = await import(readers);

const languages = ['de', 'en'];
const levels = [3, 2, 1];
const keys = ['tiraluk.Spielstand.tlk', 'tiraluk.Statistik.tlk', 'tiraluk.Ergebnisse.tlk'];

function check(text) {
  const s = settingsFrom(text, { languages, levels });
  for (const [name, value] of Object.entries(s)) {
    if (name === 'language') assert.ok(languages.includes(value));
    else if (name === 'level') assert.ok(levels.includes(value));
    else if (name === 'sound' || name === 'symbols' || name === 'introduced') assert.equal(typeof value, 'boolean');
    else assert.fail(`settings field ${name}`);
  }
  const step = stepFrom(text, { keys, version: 1 });
  if (step.kind === 'step') {
    assert.ok(step.parts.length >= 2);
    for (const [key, value] of step.parts) {
      assert.ok(keys.includes(key));
      assert.ok(typeof value === 'string' || value === null);
    }
  } else {
    assert.ok(step.kind === 'newer' || step.kind === 'unreadable');
  }
}

// Blocks of the readers' file as "start:end": every one V8 reported, and
// those that ran at least once so far.
const blocks = new Set();
const reached = new Set();
async function newBlocks() {
  const { result } = await session.post('Profiler.takePreciseCoverage');
  const before = reached.size;
  for (const script of result) {
    if (script.url !== readers) continue;
    for (const fn of script.functions) {
      for (const r of fn.ranges) {
        const id = `${r.startOffset}:${r.endOffset}`;
        blocks.add(id);
        if (r.count > 0) reached.add(id);
      }
    }
  }
  return reached.size - before;
}

// A small deterministic generator, so a run can be repeated from its seed.
let seed = Number(process.env.FUZZ_SEED || Date.now() % 2147483647) || 1;
const firstSeed = seed;
const random = (n) => { seed = (seed * 48271) % 2147483647; return seed % n; };
const tokens = ['{', '}', '[', ']', ',', ':', '"', '\\', 'null', 'true', 'false', '0', '-1', '1e999', '1.5', '2', '3',
  '"version"', '"parts"', '"level"', '"sound"', '"symbols"', '"introduced"', '"language"', '"en"', '"de"', '"__proto__"',
  '"tiraluk.Spielstand.tlk"', '"tiraluk.Statistik.tlk"', '"\\u0000"', '\u00fc', '\ud800'];

function mutate(text, corpus) {
  const at = random(text.length + 1);
  switch (random(6)) {
    case 0: return text.slice(0, at) + tokens[random(tokens.length)] + text.slice(at);
    case 1: return text.slice(0, at) + text.slice(at + 1 + random(8));
    case 2: return text.slice(0, at) + String.fromCharCode(random(0x250)) + text.slice(at + 1);
    case 3: { const other = corpus[random(corpus.length)]; return text.slice(0, at) + other.slice(random(other.length + 1)); }
    case 4: return text.slice(0, at) + text.slice(at, at + random(16)).repeat(2) + text.slice(at);
    default: return tokens[random(tokens.length)] + text;
  }
}

const dir = join(here, 'corpus-storedjson');
const corpus = readdirSync(dir).sort().map((f) => readFileSync(join(dir, f), 'utf8'));
corpus.push('', 'null');
let runs = 0;
const end = Date.now() + seconds * 1000;
function run(text) {
  runs += 1;
  try {
    check(text);
  } catch (e) {
    mkdirSync(artifacts, { recursive: true });
    const file = join(artifacts, `storedjson-crash-${runs}.json`);
    writeFileSync(file, text);
    console.error(`fuzz_storedjson: ${e.message}\n  input: ${file} (seed ${firstSeed})`);
    process.exit(1);
  }
}
// Storage answers null for a key it does not hold.
run(null);
for (const text of corpus) run(text);
await newBlocks();
while (Date.now() < end) {
  // Coverage is read once per batch: asking V8 costs far more than a run.
  const batch = [];
  for (let i = 0; i < 200; i++) {
    let text = corpus[random(corpus.length)];
    for (let m = 1 + random(4); m > 0; m--) text = mutate(text, corpus);
    if (text.length > 4096) text = text.slice(0, 4096);
    run(text);
    batch.push(text);
  }
  if (await newBlocks() > 0) {
    // Which input of the batch reached it is not known: keep the batch's
    // inputs one at a time until none adds anything.
    for (const text of batch) { run(text); if (await newBlocks() > 0) corpus.push(text); }
  }
}
// What the kept corpus leaves unrun: the ranges V8 counts as never entered
// once the whole corpus has been read again.
await session.post('Profiler.takePreciseCoverage');
check(null);
for (const text of corpus) check(text);
const { result } = await session.post('Profiler.takePreciseCoverage');
const source = readFileSync(fileURLToPath(readers), 'utf8');
const unrun = result.filter((script) => script.url === readers)
  .flatMap((script) => script.functions.flatMap((fn) => fn.ranges.filter((r) => r.count === 0)))
  .map((r) => JSON.stringify(source.slice(r.startOffset, r.endOffset).trim().slice(0, 40)));
console.log(`fuzz_storedjson: ${runs} runs in ${seconds} s, corpus ${corpus.length} (seed ${firstSeed}); ` +
  `blocks never run by the corpus: ${unrun.length ? unrun.join(', ') : 'none'}`);
