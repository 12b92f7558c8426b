// The page's first script. It starts fetching what the board's first
// picture needs (load.mjs, shared with tiraluk.js). The page loads
// tiraluk.js itself, beside this one; asking for the same module here only
// finds out whether it arrived, and says so in the page, with a way to try
// again, when it did not.
import { loadFailed } from './load.mjs';

import('./tiraluk.mjs').catch((error) => {
  console.error(error);
  loadFailed('tiraluk.js');
});
