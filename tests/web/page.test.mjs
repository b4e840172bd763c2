// The page in headless Chromium as a phone shows it (390x844 CSS pixels at
// 3x, touch): it starts without an exception and draws, and touch input
// reaches the game: the list of bodies opened from its button, scrolled and
// picked from, a tap on Clear, a one-finger drag that throws a body, a pinch
// that zooms, and renaming through the phone's keyboard. What the page keeps
// in the browser's storage (the drawn looks, a save) is there after a reload.
//
// ACCRETION_WEB_BLOCK_TOUCH=1 runs the same checks with the page's touch
// events swallowed before the game sees them: every touch check must then
// fail. ACCRETION_WEB_SHOTS=DIR keeps screenshots of the phone and of a
// 1280x720 desktop page there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serveFolder, sleep } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const shots = process.env.ACCRETION_WEB_SHOTS;
const blockTouch = process.env.ACCRETION_WEB_BLOCK_TOUCH === '1';

let server;
let browser;
let page;
const exceptions = [];

const query = (question) => page.evaluate(`Module.ccall('accretionQuery', 'string', ['string'], [${JSON.stringify(question)}])`);
const frame = async () => Number(await query('frame'));
const dump = async () => JSON.parse(await query('dump'));

// Waits until the game has run `count` more frames (the software-drawn page
// is slow, so this waits on frames, not on time).
async function frames(count) {
  const target = (await frame()) + count;
  for (let i = 0; i < 600 && (await frame()) < target; ++i) await sleep(50);
}

const hasComponent = (object, type) => object.components.some((component) => component.type === type);
const component = (object, type) => object.components.find((c) => c.type === type);
const object = (state, name) => state.objects.find((o) => o.name === name);
const bodies = (state) => state.objects.filter((o) => hasComponent(o, 'GravityForce'));
const controller = (state) => component(object(state, 'inputInterface'), 'InputInterface');

// A control's centre in CSS pixels from the top left.
async function locate(name) {
  const answer = await query(`locate ${name}`);
  assert.notEqual(answer, '', `the control ${name} is on screen`);
  const [x, y] = answer.split(' ').map(Number);
  const { ratio, height } = await page.evaluate('({ ratio: devicePixelRatio, height: innerHeight })');
  return { x: x / ratio, y: height - y / ratio };
}

async function touch(type, points) {
  await page.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(at) {
  await touch('touchStart', [[at.x, at.y]]);
  await frames(2);
  await touch('touchEnd', []);
  await frames(3);
}

// One finger from `from` to `to` in steps, a frame or more apart.
async function drag(from, to, steps = 8) {
  await touch('touchStart', [[from.x, from.y]]);
  await frames(2);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch('touchMove', [[from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t]]);
    await frames(1);
  }
  await touch('touchEnd', []);
  await frames(4);
}

async function openPage(width, height, scale, mobile) {
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  await page.send('Emulation.setTouchEmulationEnabled', mobile ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  await page.send('Page.navigate', { url: `${server.url}index.html?seed=7&scene=main` });
  let firstFrame = null;
  for (let i = 0; i < 600 && firstFrame === null; ++i) {
    await sleep(50);
    firstFrame = await page.evaluate("typeof Module === 'object' && Module.firstFrameTime ? Module.firstFrameTime : null");
  }
  assert.ok(firstFrame !== null, 'the page drew a first frame');
  return firstFrame;
}

// Share of the screenshot's pixels that differ from its most common colour,
// worked out in the page from the PNG that Chromium took.
async function screenshotCoverage(name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  if (shots) writeFileSync(join(shots, `${name}.png`), Buffer.from(data, 'base64'));
  return page.evaluate(`(async () => {
    const image = new Image();
    image.src = 'data:image/png;base64,${data}';
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const background = Math.max(...counts.values());
    return 1 - background / (pixels.length / 4);
  })()`);
}

before(async () => {
  server = await serveFolder(join(root, 'build/web'));
  browser = await launchChromium();
  page = browser.page;
  page.on((method, params) => {
    if (method === 'Runtime.exceptionThrown') exceptions.push(params.exceptionDetails);
  });
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  if (blockTouch) {
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
                 window.addEventListener(type, (e) => { e.stopImmediatePropagation(); e.preventDefault(); },
                                         { capture: true, passive: false });
               }`,
    });
  }
  const firstFrame = await openPage(390, 844, 3, true);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation (390x844 at 3x)`);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the page starts without an exception and its first frame is not blank', async () => {
  await frames(3);
  assert.deepEqual(exceptions, []);
  assert.ok((await screenshotCoverage('phone-390x844')) > 0.05, 'more than a blank background');
  assert.equal(await page.evaluate("getComputedStyle(document.getElementById('canvas')).touchAction"), 'none');
});

// An object's rectangle in the dump (device pixels from the lower left) in CSS pixels from the top left.
async function cssRect(shown) {
  const [x, y, width, height] = component(shown, 'RectTransform').screenRect;
  const { ratio, innerHeight } = await page.evaluate('({ ratio: devicePixelRatio, innerHeight })');
  return { left: x / ratio, top: innerHeight - (y + height) / ratio, width: width / ratio, height: height / ratio };
}
const listOpen = (state) => component(object(state, 'listToggle'), 'ListDrawer').open;

test('touch: the list of bodies opens from its button, scrolls under a finger and follows a tapped row', async () => {
  assert.equal(listOpen(await dump()), false, 'closed on a phone held upright');
  await tap(await locate('listToggle'));
  let state = await dump();
  assert.equal(listOpen(state), true);
  if (shots) await screenshotCoverage('phone-390x844-list-open');
  // A finger pushes the list up from low in it to high in it.
  const list = await cssRect(object(state, 'scrollRect'));
  const x = list.left + list.width / 2;
  await drag({ x, y: list.top + list.height * 0.85 }, { x, y: list.top + list.height * 0.3 });
  state = await dump();
  const content = await cssRect(object(state, 'scrollRectContent'));
  assert.ok(content.top < list.top - 50, 'the list scrolled: its first rows went up out of sight');
  // A tap on a row shown whole, of a body not followed yet, follows that body.
  const followed = controller(state).followedObject;
  let row = null;
  for (const o of state.objects.filter((o) => o.name === 'objectButton' && o.active)) {
    const r = await cssRect(o);
    const body = component(o, 'ObjectSelectableButton').myObject;
    if (body !== followed && r.top >= list.top && r.top + r.height <= list.top + list.height) {
      row = { at: { x: r.left + r.width / 2, y: r.top + r.height / 2 }, body };
      break;
    }
  }
  assert.ok(row, 'a row of another body is on screen');
  await tap(row.at);
  assert.equal(controller(await dump()).followedObject, row.body);
  await tap(await locate('listToggle'));
  assert.equal(listOpen(await dump()), false, 'closed again: the world is free for the drags below');
});

test('touch: a tap on Clear leaves no body', async () => {
  assert.ok(bodies(await dump()).length > 0, 'the main scene starts with bodies');
  await tap(await locate('ClearAll'));
  assert.equal(bodies(await dump()).length, 0);
});

test('touch: a one-finger drag throws one body', async () => {
  const before = bodies(await dump()).length;
  await drag({ x: 200, y: 300 }, { x: 260, y: 300 });
  assert.equal(bodies(await dump()).length, before + 1);
});

test('touch: a two-finger pinch zooms', async () => {
  const zoomBefore = controller(await dump()).orthographicSize;
  const left = 140, right = 250, y = 380;
  await touch('touchStart', [[left, y]]);
  await touch('touchStart', [[left, y], [right, y]]);
  await frames(3);
  // Held past the pinch's recognition, then the fingers close in.
  for (let i = 1; i <= 12; ++i) {
    await touch('touchMove', [[left + i * 3, y], [right - i * 3, y]]);
    await frames(1);
  }
  await touch('touchEnd', [[left + 36, y]]);
  await touch('touchEnd', []);
  await frames(3);
  assert.notEqual(controller(await dump()).orthographicSize, zoomBefore);
});

test("touch: renaming opens the phone's keyboard and what is typed names the body", async () => {
  await tap(await locate('objectName'));
  const focused = await page.evaluate("document.activeElement && document.activeElement.id");
  assert.equal(focused, 'keyboard', 'the hidden text field has the focus');
  await page.send('Input.insertText', { text: 'Nova' });
  await frames(2);
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await frames(3);
  const state = await dump();
  const followed = object(state, controller(state).followedObject);
  assert.ok(followed, 'a body is followed');
  assert.match(component(followed, 'ObjectData').name, /Nova/);
});

// The names of the files the page has written out to the browser's storage.
const storedFiles = `new Promise((resolve, reject) => {
  const request = indexedDB.open('/storage');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const names = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    names.onsuccess = () => resolve(names.result);
  };
})`;
const sandboxPopUp = (state) => component(object(state, 'sandboxPopUp'), 'SandboxPopUp');
const popUpShown = (state) => object(state, 'sandboxPopUp').active;

test("the drawn looks are kept in the browser's storage and a later visit starts from them", async () => {
  // Written after the first frame; the game keeps one file per look.
  let looks = 0;
  for (let i = 0; i < 100 && looks === 0; ++i) {
    await sleep(100);
    if (!(await page.evaluate('storageWriting'))) {
      looks = (await page.evaluate(storedFiles)).filter((name) => name.endsWith('.look')).length;
    }
  }
  assert.ok(looks > 10, `the looks are in the storage (${looks})`);
  await openPage(390, 844, 3, true);
  await frames(3);
  assert.deepEqual(exceptions, []);
  assert.ok(bodies(await dump()).length > 0, 'the main scene runs again');
});

test("a save made in the page is in the browser's storage and opens after a reload", async () => {
  // One thrown body: a sandbox unlike the one a visit starts with.
  await tap(await locate('ClearAll'));
  await drag({ x: 200, y: 300 }, { x: 260, y: 300 });
  await tap(await locate('ToggleSandboxPopup'));
  assert.ok(popUpShown(await dump()), 'the Saves button opens the popup');
  await tap(await locate('saveNameField'));
  await page.send('Input.insertText', { text: 'Kept' });
  await frames(2);
  await tap(await locate('saveButton'));
  let popup = sandboxPopUp(await dump());
  const saved = popup.entries.find((entry) => entry.name === 'Kept');
  assert.ok(saved, `the save is listed (${popup.status})`);
  // Copied out to IndexedDB by the save itself: the page is neither hidden nor left.
  let kept = false;
  for (let i = 0; i < 100 && !kept; ++i) {
    await sleep(100);
    kept = (await page.evaluate(storedFiles)).some((name) => name.endsWith('/accretion/saves/Kept.json'));
  }
  assert.ok(kept, "the save reached the browser's storage");

  await openPage(390, 844, 3, true);
  await frames(3);
  const started = bodies(await dump()).length;
  assert.notEqual(started, saved.bodies, 'the fresh sandbox differs from the save');
  await tap(await locate('ToggleSandboxPopup'));
  popup = sandboxPopUp(await dump());
  const index = popup.entries.findIndex((entry) => entry.name === 'Kept');
  assert.ok(index >= 0, `the save is listed after the reload (${JSON.stringify(popup.entries)})`);
  await tap(await locate(`saveRow${index}`));
  await frames(3);
  const state = await dump();
  assert.equal(popUpShown(state), false, 'opening the save closes the popup');
  assert.equal(bodies(state).length, saved.bodies, 'the sandbox is the saved one');
  assert.deepEqual(exceptions, []);
});

test('the desktop page (1280x720) draws too', { skip: !shots && 'only when keeping screenshots' }, async () => {
  const firstFrame = await openPage(1280, 720, 1, false);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation (1280x720)`);
  await frames(5);
  assert.ok((await screenshotCoverage('desktop-1280x720')) > 0.05);
});
