// Writes what the page shows before any of its scripts has run into
// <site>/index.html: the menu bar in every language (the build's
// tiraluk_menubar_html wrote it from the menu table) at @MENUBAR@, and the
// small script that picks the page's language (web/language.js, its comment
// lines dropped) inline at @LANGUAGE_SCRIPT@, allowed by its hash in the
// page's Content-Security-Policy, which otherwise keeps every inline script
// out.
//
//   node firstpaint.mjs <index.html> <language.js> <menubar.html> <code>...
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [page, scriptFile, menubarFile, ...codes] = process.argv.slice(2);
if (!page || !scriptFile || !menubarFile || codes.length === 0) {
  console.error('usage: node firstpaint.mjs <index.html> <language.js> <menubar.html> <code>...');
  process.exit(2);
}
const script = readFileSync(scriptFile, 'utf8').split('\n').filter((line) => !line.startsWith('//')).join('\n').trim()
  .replace('@LANGUAGES@', JSON.stringify(codes));
const hash = "'sha256-" + createHash('sha256').update(script, 'utf8').digest('base64') + "'";
let html = readFileSync(page, 'utf8');
for (const marker of ['@MENUBAR@', '@LANGUAGE_SCRIPT@', "script-src 'self'"]) {
  if (!html.includes(marker)) throw new Error(`${page}: no ${marker}`);
}
html = html.replace('@MENUBAR@', readFileSync(menubarFile, 'utf8').trim())
  .replace('@LANGUAGE_SCRIPT@', `<script>${script}</script>`)
  .replace("script-src 'self'", `script-src 'self' ${hash}`);
writeFileSync(page, html);
