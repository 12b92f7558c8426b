// Shrinks the compiled script for the site: emscripten's output only has its
// whitespace removed, so its local names and dead branches still travel and
// must still be parsed before the game can start. Debian's terser renames
// the script's own names and folds what is constant; property names stay as
// they are, since the page's head and the tests reach the game through
// Module's properties. Module itself is the one global shared with the page.
// Usage: node minify.mjs <in.js> <out.js>   (terser found through NODE_PATH)
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
const source = readFileSync(input, 'utf8');
const result = await minify(source, {
  ecma: 2020,
  toplevel: true,
  compress: { passes: 2 },
  mangle: { reserved: ['Module'] },
});
writeFileSync(output, result.code);
console.log(`web: ${input.split('/').pop()} ${source.length} -> ${result.code.length} bytes`);
