// Which file of a picture the page takes: the one drawn at twice the size
// (WebP) on screens with more than one device pixel per CSS pixel, where the
// site has it; the 1x PNG otherwise. The page asks by the media query, and
// web/tools/preloads.mjs writes the board's preloads with the same one, so
// a preload is always the file the page then asks for. Nothing here touches
// the page: the build imports it too.
export const LOW_DENSITY = '(max-resolution: 1dppx)';
export const pictureFile = (name, scale) => (scale === 2 ? 'pictures/2x/' + name + '.webp' : 'pictures/' + name + '.png');
