// Writes the catalogue (i18n/tiraluk_<code>.ts, Qt's TS XML) as an ES
// module the page is bundled with: per language "<context>\u0004<German
// text>" -> translation. German is the source and has no table; a text
// without a finished translation is left out, so the page shows its German
// source.
//
//   node catalogue.mjs <catalogue.mjs to write> <tiraluk_<code>.ts...>
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const [out, ...catalogues] = process.argv.slice(2);
if (!out || catalogues.length === 0) {
  console.error('usage: node catalogue.mjs <catalogue.mjs> <tiraluk_<code>.ts...>');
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

writeFileSync(out, '// Written by web/tools/catalogue.mjs from i18n/ at build time.\nexport default ' + JSON.stringify(tables) + ';\n');
