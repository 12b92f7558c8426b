// Writes the catalogue (i18n/tiraluk_<code>.ts, Qt's TS XML) as an ES
// module the page is bundled with: per language "<context>\u0004<German
// text>" -> translation. German is the source and has no table; a text
// without a finished translation is left out, so the page shows its German
// source. With --flat <dir>, each language's table also as <dir>/<code>.cat,
// for the build's native menu bar writer: records of context, German source
// and translation, each ended by a NUL byte.
//
//   node catalogue.mjs [--flat <dir>] <catalogue.mjs to write> <tiraluk_<code>.ts...>
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const args = process.argv.slice(2);
const flat = args[0] === '--flat' ? args.splice(0, 2)[1] : null;
const [out, ...catalogues] = args;
if (!out || catalogues.length === 0) {
  console.error('usage: node catalogue.mjs [--flat <dir>] <catalogue.mjs> <tiraluk_<code>.ts...>');
  process.exit(2);
}

function decode(xml) {
  return xml.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|lt|gt|amp|quot|apos);/g, (entity, name) => {
    if (name[0] === '#') return String.fromCodePoint(name[1] === 'x' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10));
    return { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" }[name];
  });
}

const tables = {};
for (const file of catalogues) {
  const match = /^tiraluk_([a-z]+)\.ts$/.exec(basename(file));
  if (!match) throw new Error(file + ': not a catalogue tiraluk_<code>.ts');
  const xml = readFileSync(file, 'utf8');
  const table = {};
  for (const context of xml.matchAll(/<context>([\s\S]*?)<\/context>/g)) {
    const name = decode(/<name>([\s\S]*?)<\/name>/.exec(context[1])[1]);
    for (const message of context[1].matchAll(/<message>([\s\S]*?)<\/message>/g)) {
      const source = /<source>([\s\S]*?)<\/source>/.exec(message[1]);
      const translation = /<translation>([\s\S]*?)<\/translation>/.exec(message[1]);
      if (source && translation && translation[1] !== '') table[name + '\u0004' + decode(source[1])] = decode(translation[1]);
    }
  }
  tables[match[1]] = table;
}

if (flat) {
  for (const [code, table] of Object.entries(tables)) {
    const records = Object.entries(table).map(([key, translation]) => key.replace('\u0004', '\0') + '\0' + translation + '\0');
    writeFileSync(join(flat, code + '.cat'), records.join(''));
  }
}

writeFileSync(out, '// Written by web/tools/catalogue.mjs from i18n/ at build time.\nexport default ' + JSON.stringify(tables) + ';\n');
