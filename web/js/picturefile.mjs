// Which file of a picture the page takes: the one drawn at twice the size
// (WebP) where the board is drawn on more than one device pixel per board
// pixel -- a screen with more than one device pixel per CSS pixel, or a
// window where the board grows above its own size (wider than 700 and
// higher than 569 CSS pixels: the style sheet's room for the board and its
// bar) -- where the site has it; the 1x one otherwise; both WebP. The page
// asks by the media query, and web/tools/preloads.mjs writes the board's
// preloads with the same one, so a preload is always the file the page then
// asks for. Nothing here touches the page: the build imports it too.
export const LOW_DENSITY = '(max-resolution: 1dppx) and ((max-width: 700px) or (max-height: 569px))';
export const pictureFile = (files, name, scale) => files[name][scale === 2 ? 1 : 0];
