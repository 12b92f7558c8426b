// The page's first script: it starts fetching what the board's first
// picture needs (load.mjs) and then the rest of the page's code, which is
// said in the page, with a way to try again, when it does not arrive.
import { loadFailed } from './load.mjs';

import('./tiraluk.mjs').catch((error) => {
  console.error(error);
  loadFailed('tiraluk.js');
});
