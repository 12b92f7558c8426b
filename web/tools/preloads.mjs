// Writes the page's preload lines into <site>/index.html (at @PRELOADS@):
// the scripts the bundler split out of tiraluk.js, which it would only ask
// for once it had arrived and been read, and the board's first pictures,
// each at the scale load.mjs will ask for -- 2x where the screen has more
// than one device pixel per CSS pixel and the site has 2x pictures.
//
// Usage: node preloads.mjs <site-dir> <tables.mjs> <pictures.mjs>
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { LOW_DENSITY, pictureFile } from '../js/picturefile.mjs';

const [site, tablesFile, picturesFile] = process.argv.slice(2);
const { elements, ElementKind } = await import(pathToFileURL(tablesFile));
const { default: pictures } = await import(pathToFileURL(picturesFile));

// Only what tiraluk.js imports: a chunk that start.js asks for only when
// tiraluk.js did not arrive is not fetched otherwise.
const main = readFileSync(join(site, 'tiraluk.js'), 'utf8');
const shared = [...new Set([...main.matchAll(/(?:from|import)\s*"\.\/(shared-[\w-]+\.js)"/g)].map((m) => m[1]))].sort();
if (shared.length === 0 && readdirSync(site).some((name) => name.startsWith('shared-'))) {
  throw new Error('preloads: no shared chunk found among the imports of tiraluk.js');
}
const lines = shared.map((name) => `<link rel="modulepreload" href="${name}">`);
for (const e of elements.filter((x) => x.kind === ElementKind.Background)) {
  if (pictures.scales.includes(2)) {
    lines.push(`<link rel="preload" as="image" href="${pictureFile(pictures.files, e.picture, 1)}" media="${LOW_DENSITY}">`);
    lines.push(`<link rel="preload" as="image" href="${pictureFile(pictures.files, e.picture, 2)}" media="not (${LOW_DENSITY})">`);
  } else {
    lines.push(`<link rel="preload" as="image" href="${pictureFile(pictures.files, e.picture, 1)}">`);
  }
}
const page = join(site, 'index.html');
const html = readFileSync(page, 'utf8');
if (!html.includes('@PRELOADS@')) throw new Error(`${page}: no @PRELOADS@`);
writeFileSync(page, html.replace('@PRELOADS@', lines.join('\n')));
