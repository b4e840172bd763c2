// The browser build run headless under node gives the very bytes of the
// native build's dump for the same seeded run: no fused multiply-add, no
// library difference in float text, the same vectorised gravity.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const webBuild = join(root, 'build/web');
const nativeBinary = join(root, 'build/release/accretion');

const runs = [
  { name: 'the main scene, seed 7, 600 frames', args: ['--scene', 'main', '--seed', '7', '--frames', '600'] },
  { name: 'from the splash screen, seed 11, 900 frames', args: ['--seed', '11', '--frames', '900'] },
];

for (const run of runs) {
  test(`wasm and native dumps are identical: ${run.name}`, () => {
    const dir = mkdtempSync(join(tmpdir(), 'accretion-wasm-'));
    try {
      const common = ['--headless', '--analytics', 'off', ...run.args];
      const native = spawnSync(nativeBinary, [...common, '--dump', join(dir, 'native.json')], { encoding: 'utf8' });
      assert.equal(native.status, 0, native.stderr);
      // The wasm run sees the machine's files under /host (web/node-pre.js)
      // and reads its packed data from the build folder.
      const wasm = spawnSync('node', ['--no-experimental-fetch', 'accretion.js', ...common, '--dump',
                                      `/host${join(dir, 'wasm.json')}`],
                             { cwd: webBuild, encoding: 'utf8' });
      assert.equal(wasm.status, 0, wasm.stderr);
      const nativeDump = readFileSync(join(dir, 'native.json'));
      const wasmDump = readFileSync(join(dir, 'wasm.json'));
      assert.ok(nativeDump.length > 1000, 'a real dump');
      assert.ok(nativeDump.equals(wasmDump), 'byte-identical dumps');
      assert.equal(wasm.stdout, native.stdout, 'the same closing line');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

test('the wasm build refuses bad input as the native one does', () => {
  const wasm = spawnSync('node', ['--no-experimental-fetch', 'accretion.js', '--headless', '--frames', 'many'],
                         { cwd: webBuild, encoding: 'utf8' });
  assert.equal(wasm.status, 2);
  assert.match(wasm.stderr, /--frames/);
});
