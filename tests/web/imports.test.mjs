// The page's modules import one another without a circle: a module that
// needs something of a module above it gets a hook set by tiraluk.mjs. In a
// circle, which module's top-level code runs first depends on who is
// imported first, and a binding used before its module ran throws.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const JS = join(dirname(fileURLToPath(import.meta.url)), '../../web/js');

// Each module's static imports of the page's own modules (written at build
// time ones, tables.mjs and the like, import nothing of these).
function importGraph(files) {
  const graph = new Map();
  for (const [name, source] of files) {
    const targets = [...source.matchAll(/^\s*import\s[^'"]*?from\s+['"]\.\/([^'"]+)['"]/gm)].map((m) => m[1]);
    graph.set(name, targets.filter((t) => files.has(t)));
  }
  return graph;
}

// The modules of one circle, or null.
function findCircle(graph) {
  const state = new Map(); // name -> 'open' | 'done'
  const path = [];
  const visit = (name) => {
    if (state.get(name) === 'done') return null;
    if (state.get(name) === 'open') return path.slice(path.indexOf(name));
    state.set(name, 'open');
    path.push(name);
    for (const next of graph.get(name) || []) {
      const circle = visit(next);
      if (circle) return circle;
    }
    path.pop();
    state.set(name, 'done');
    return null;
  };
  for (const name of graph.keys()) {
    const circle = visit(name);
    if (circle) return circle;
  }
  return null;
}

test('the import graph finds a circle of three and none in a chain', () => {
  const files = (pairs) => new Map(pairs.map(([name, imports]) => [name, imports.map((i) => `import { x } from './${i}';\n`).join('')]));
  const cases = [
    { modules: [['a.mjs', ['b.mjs']], ['b.mjs', ['c.mjs']], ['c.mjs', ['a.mjs']]], circle: true },
    { modules: [['a.mjs', ['b.mjs', 'c.mjs']], ['b.mjs', ['c.mjs']], ['c.mjs', []]], circle: false },
    { modules: [['a.mjs', ['b.mjs']], ['b.mjs', ['a.mjs']]], circle: true },
  ];
  for (const { modules, circle } of cases) assert.equal(findCircle(importGraph(files(modules))) !== null, circle);
});

test('the page\'s modules import one another without a circle', () => {
  const files = new Map(readdirSync(JS).filter((f) => f.endsWith('.mjs')).map((f) => [f, readFileSync(join(JS, f), 'utf8')]));
  assert.ok(files.size > 1);
  assert.equal(findCircle(importGraph(files))?.join(' -> ') ?? null, null);
});
