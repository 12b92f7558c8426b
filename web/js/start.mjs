// The page's first script, with nothing of its own to wait for. It starts
// compiling the game's module as its bytes arrive (the page preloads them),
// so the compile runs beside the rest of the page's code arriving and being
// read, not after it; load.mjs takes the result. And it says in the page,
// with a way to try again, when tiraluk.js -- which the page loads beside
// this one; asking for the same module here only finds out whether it
// arrived -- did not.
function get(path) {
  return fetch(path, { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error(path + ': ' + response.status);
    return response;
  });
}

// A host that sends another type than application/wasm gets the slower
// road through an ArrayBuffer.
globalThis.tiralukCompiled = get('tiraluk.wasm').then((response) =>
  WebAssembly.compileStreaming(response).catch(() =>
    get('tiraluk.wasm').then((again) => again.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))));

import('./tiraluk.mjs').catch(async (error) => {
  console.error(error);
  (await import('./load.mjs')).loadFailed('tiraluk.js');
});
