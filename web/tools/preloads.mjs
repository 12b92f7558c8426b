// Writes the page's preload lines into <site>/index.html (at @PRELOADS@):
// the scripts the bundler split out, which the first script would only ask
// for once it had arrived and been read, and the board's first pictures,
// each at the scale load.mjs will ask for -- 2x where the screen has more
// than one device pixel per CSS pixel and the site has 2x pictures.
//
// Usage: node preloads.mjs <site-dir> <tables.mjs> <pictures.mjs>
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, tablesFile, picturesFile] = process.argv.slice(2);
const { elements, ElementKind } = await import(pathToFileURL(tablesFile));
const { default: pictures } = await import(pathToFileURL(picturesFile));

const lines = readdirSync(site).filter((name) => /^shared-.*\.js$/.test(name)).sort()
  .map((name) => `<link rel="modulepreload" href="${name}">`);
const LOW = '(max-resolution: 1dppx)';
for (const e of elements.filter((x) => x.kind === ElementKind.Background)) {
  if (pictures.scales.includes(2)) {
    lines.push(`<link rel="preload" as="image" href="pictures/${e.picture}.png" media="${LOW}">`);
    lines.push(`<link rel="preload" as="image" href="pictures/2x/${e.picture}.webp" media="not all and ${LOW}">`);
  } else {
    lines.push(`<link rel="preload" as="image" href="pictures/${e.picture}.png">`);
  }
}
const page = join(site, 'index.html');
const html = readFileSync(page, 'utf8');
if (!html.includes('@PRELOADS@')) throw new Error(`${page}: no @PRELOADS@`);
writeFileSync(page, html.replace('@PRELOADS@', lines.join('\n')));
