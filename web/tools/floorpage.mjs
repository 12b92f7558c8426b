// Writes the benchmark's floor page with the board's own fonts, so that it
// draws the texts the game's first frame draws.
// Usage: node floorpage.mjs <staged-js-dir> <floor.html template> <out file>
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [stage, template, out] = process.argv.slice(2);
const from = (name) => import(pathToFileURL(resolve(join(stage, name))));
const { boardFont, FONT_SIZES } = await from('boardfont.mjs');
const { TextStyle } = await from('tables.mjs');
const font = (style) => boardFont(FONT_SIZES[style]);
const fonts = JSON.stringify({ caption: font(TextStyle.Caption), counter: font(TextStyle.Counter), panel: font(TextStyle.Panel) });
const page = readFileSync(template, 'utf8');
if (!page.includes('@FONTS@')) throw new Error(`${template}: no @FONTS@ to fill`);
writeFileSync(out, page.replace('@FONTS@', () => fonts));
