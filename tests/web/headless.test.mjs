// The browser build run headless under node gives the very bytes of the
// native build's dump for the same seeded run: no fused multiply-add, no
// library difference in float text or trigonometry, the same vectorised gravity.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const webBuild = join(root, 'build/web');
const nativeBinary = join(root, 'build/release/accretion');

const runs = [
  { name: 'the main scene, seed 7, 600 frames', args: ['--scene', 'main', '--seed', '7', '--frames', '600'] },
  { name: 'from the splash screen, seed 11, 900 frames', args: ['--seed', '11', '--frames', '900'] },
  // Touch, the phone's portrait layout, particle bursts and their rotations,
  // a scrolled list: dumped ten times along the way.
  { name: 'a phone from the splash screen with touch, seed 3', script: 'touch_seed3.txt',
    args: ['--size', '390x844', '--touch', '--seed', '3'] },
  { name: 'the list of the main scene turned by the wheel, seed 11', script: 'wheel_list_seed11.txt',
    args: ['--scene', 'main', '--seed', '11'] },
];

// Runs one build with the run's script (its @DIR@ naming `dumps`), writing
// its dumps there; returns the process's result.
function runBuild(run, dumps, command, prefix, options) {
  mkdirSync(dumps);
  // Neither build reads stellarium-data's maps, which the page never has:
  // the dumps name the textures bodies wear.
  const args = ['--headless', '--analytics', 'off', '--maps', `${prefix}${join(dumps, 'no-maps')}`, ...run.args,
                '--dump', `${prefix}${join(dumps, 'final.json')}`];
  if (run.script) {
    const text = readFileSync(join(root, 'tests/web', run.script), 'utf8').replaceAll('@DIR@', `${prefix}${dumps}`);
    writeFileSync(join(dumps, 'script.txt'), text);
    args.push('--script', `${prefix}${join(dumps, 'script.txt')}`);
  }
  return spawnSync(command[0], [...command.slice(1), ...args], { encoding: 'utf8', ...options });
}

for (const run of runs) {
  test(`wasm and native dumps are identical: ${run.name}`, () => {
    const dir = mkdtempSync(join(tmpdir(), 'accretion-wasm-'));
    try {
      const native = runBuild(run, join(dir, 'native'), [nativeBinary], '', {});
      assert.equal(native.status, 0, native.stderr);
      // The wasm run sees the machine's files under /host (web/node-pre.js)
      // and reads its packed data from the build folder.
      const wasm = runBuild(run, join(dir, 'wasm'), ['node', '--no-experimental-fetch', 'accretion.js'], '/host',
                            { cwd: webBuild });
      assert.equal(wasm.status, 0, wasm.stderr);
      const dumps = readdirSync(join(dir, 'native')).filter((name) => name.endsWith('.json'));
      assert.deepEqual(readdirSync(join(dir, 'wasm')).filter((name) => name.endsWith('.json')), dumps);
      for (const name of dumps) {
        const nativeDump = readFileSync(join(dir, 'native', name));
        const wasmDump = readFileSync(join(dir, 'wasm', name));
        assert.ok(nativeDump.length > 1000, `a real dump: ${name}`);
        assert.ok(nativeDump.equals(wasmDump), `byte-identical dumps: ${name}`);
      }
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
