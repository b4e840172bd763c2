// The page's start and frame costs in headless Chromium (build/web, served
// on 127.0.0.1), printed as medians; no assertion, only figures:
//   - the first frame after navigation, as a phone (390x844 at 3x, touch) and
//     as a desktop (1280x720), with where the start went: the script, the
//     wasm and the data downloaded, the runtime ready (wasm compiled), and
//     main to the first frame (the looks drawn, or read back from the
//     browser's storage on a later visit; the scene built and drawn);
//   - the CPU time of frames at 250 bodies (a saved sandbox opened with
//     --open), from the game's own frame profile: the whole frame, drawing,
//     and what lies outside drawing, each frame's slowest and median.
//
//   node --experimental-websocket bench/web_frame.mjs [--runs N] [--frames N] [--page FOLDER]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium, serveFolder, sleep } from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' },
                                          frames: { type: 'string', default: '600' },
                                          page: { type: 'string', default: join(root, 'build/web') } } });
const runs = Number(values.runs);
const profiledFrames = Number(values.frames);

// 250 bodies at rest on a 16-wide grid 500 apart (the benchmarks' spread),
// as a save the game opens: the one known-good save of the tree, filled.
function sandboxOf250() {
  const save = JSON.parse(readFileSync(join(root, 'tests/fuzz/corpus/sandbox_file/good.json'), 'utf8'));
  const template = save.bodies[0];
  const count = 250, side = 16, spacing = 500;
  save.bodies = Array.from({ length: count }, (_, i) => ({
    ...template, name: `B ${1000 + i}`, mass: 50 + ((i * 37) % 251), tier: -1,
    position: [spacing * ((i % side) - side / 2), 0, spacing * (Math.floor(i / side) - side / 2)],
    velocity: [0, 0, 0], angularVelocity: [0, 0, 0],
  }));
  Object.assign(save, { bodyCount: count, followed: -1, lastSpawn: -1, undo: [] });
  save.settings.maxObjects = count;
  save.view.orthographicSize = 5000;
  return JSON.stringify(save);
}

// Runs in the page before its own script: marks the start's steps, and with
// `save` adds --open (the file written before main) and records every
// frame's profile after the frame, outside its own timing.
function instrumentation(save) {
  return `(() => {
    const save = ${JSON.stringify(save)};
    const marks = (window.benchMarks = { documentStart: performance.now() });
    window.benchFrames = [];
    // Every WebGL context asked for, and how long the browser took to give it.
    marks.contexts = [];
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      const start = performance.now();
      const context = getContext.apply(this, args);
      if (String(args[0]).startsWith('webgl')) marks.contexts.push([start, performance.now() - start]);
      return context;
    };
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get() { return module; }, set(value) {
      if (value === module) return;
      module = value;
      value.preRun = [].concat(value.preRun || [], () => {
        marks.preRun = performance.now();
        if (save) FS.writeFile('/bench-sandbox.json', save);
      });
      value.onRuntimeInitialized = () => { marks.runtimeInitialized = performance.now(); };
      if (save) value.arguments = [...value.arguments, '--open', '/bench-sandbox.json'];
    } });
    if (!save) return;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      callback(time);
      if (!window.benchRecording) return;
      const [total, render, steps] = module.ccall('accretionQuery', 'string', ['string'], ['profile']).split(' ').map(Number);
      window.benchFrames.push({ total, render, steps });
    });
  })();`;
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (value) => `${value.toFixed(0).padStart(5)} ms`;

async function open(page, url, width, height, scale, mobile) {
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  await page.send('Emulation.setTouchEmulationEnabled', mobile ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  await page.send('Page.navigate', { url: 'about:blank' });
  await page.send('Page.navigate', { url });
  for (let i = 0; i < 1200; ++i) {
    await sleep(25);
    if (await page.evaluate("typeof Module === 'object' && !!Module && !!Module.firstFrameTime")) return;
  }
  throw new Error(`no first frame at ${width}x${height}`);
}

// The start's steps in ms after navigation.
async function startSteps(page) {
  return page.evaluate(`(() => {
    const resource = (suffix) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(suffix)) || {};
    const end = (suffix) => resource(suffix).responseEnd;
    return { page: performance.getEntriesByType('navigation')[0].responseEnd, document: benchMarks.documentStart,
             asked: resource('accretion.js').startTime,
             script: end('accretion.js'), wasm: end('accretion.wasm'), data: end('accretion.data'),
             runtime: benchMarks.runtimeInitialized, firstFrame: Module.firstFrameTime,
             contexts: benchMarks.contexts.map(([at, took]) => \`\${at.toFixed(0)}+\${took.toFixed(0)}\`).join(' ') };
  })()`);
}

const server = await serveFolder(resolve(values.page));
const browser = await launchChromium();
const { page } = browser;
try {
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  let script = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: instrumentation(null) });
  const url = `${server.url}index.html?seed=7&scene=main`;
  const origin = new URL(server.url).origin;
  console.log(`first frame, ${runs} loads each (medians, ms after navigation): a first visit (the browser's`);
  console.log('storage emptied) and the next one, which reads the looks back from it:');
  console.log('                               page  document  script asked  script    wasm    data  runtime ready  first frame   main to frame');
  for (const [width, height, scale, mobile] of [[390, 844, 3, true], [1280, 720, 1, false]]) {
    const visits = { first: [], next: [] };
    for (let run = 0; run < runs; ++run) {
      await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await open(page, url, width, height, scale, mobile);
      visits.first.push(await startSteps(page));
      await sleep(1500);  // the looks written to the storage
      await open(page, url, width, height, scale, mobile);
      visits.next.push(await startSteps(page));
    }
    for (const [visit, steps] of Object.entries(visits)) {
      const pick = (key) => median(steps.map((s) => s[key]));
      console.log(`  ${`${width}x${height}@${scale} ${visit}`.padEnd(20)} ${ms(pick('page'))}  ${ms(pick('document'))}      ${ms(pick('asked'))} ${ms(pick('script'))} ${ms(pick('wasm'))} ${ms(pick('data'))}` +
                  `       ${ms(pick('runtime'))}     ${ms(pick('firstFrame'))}        ${ms(median(steps.map((s) => s.firstFrame - s.runtime)))}` +
                  `   (first frames: ${steps.map((s) => s.firstFrame.toFixed(0)).join(', ')};` +
                  ` WebGL contexts at+took: ${steps.map((s) => s.contexts).join(', ')})`);
    }
  }

  await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: script.identifier });
  script = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: instrumentation(sandboxOf250()) });
  for (const [width, height, scale, mobile] of [[1280, 720, 1, false], [390, 844, 3, true]]) {
    await open(page, url, width, height, scale, mobile);
    const bodies = await page.evaluate(`JSON.parse(Module.ccall('accretionQuery', 'string', ['string'], ['dump']))
      .objects.filter((o) => o.components.some((c) => c.type === 'GravityForce')).length`);
    await sleep(1000);  // past the frames that open the save
    await page.evaluate('window.benchRecording = true');
    while ((await page.evaluate('benchFrames.length')) < profiledFrames) await sleep(200);
    const frames = (await page.evaluate('benchFrames')).slice(0, profiledFrames);
    const outside = frames.map((f) => (f.total - f.render) * 1000);
    const whole = frames.map((f) => f.total * 1000);
    const drawing = frames.map((f) => f.render * 1000);
    const fmt = (list) => `median ${median(list).toFixed(2)} ms, slowest ${Math.max(...list).toFixed(2)} ms`;
    console.log(`${width}x${height}@${scale}, ${bodies} bodies, ${frames.length} frames:`);
    console.log(`  outside drawing: ${fmt(outside)}`);
    console.log(`  drawing:         ${fmt(drawing)}`);
    console.log(`  whole frame:     ${fmt(whole)}`);
    console.log(`  physics steps per frame: median ${median(frames.map((f) => f.steps))}, most ${Math.max(...frames.map((f) => f.steps))}`);
  }
} finally {
  await browser.close();
  server.close();
}
