// What the page's benchmarks read from their command line: `--name value`
// options taken out of the arguments, and the site, the first argument
// left (by default $TIRALUK_WEB_BUILD/site, else build-web/site).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export function commandLine(argv = process.argv.slice(2)) {
  const args = [...argv];
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    const value = args[i + 1];
    args.splice(i, 2);
    return value;
  };
  const site = () => args[0] || join(process.env.TIRALUK_WEB_BUILD || join(here, '../../build-web'), 'site');
  return { option, site };
}
