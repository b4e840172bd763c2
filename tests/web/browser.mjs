// Headless Chromium driven through its DevTools protocol, with node's own
// WebSocket (node --experimental-websocket) and no npm package; and a static
// server for the page's folder on 127.0.0.1.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };

// Serves `folder` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serveFolder(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// The flags that make Chromium draw WebGL2 without a GPU or a display, and
// keep it off the network.
function chromiumArguments(profile) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--no-default-browser-check', '--mute-audio',
                `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
  // Its sandbox refuses to start as root (as on CI), and only then is it dropped.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  return args;
}

// A command the browser has not answered in this long has failed (a crashed
// browser answers nothing).
const kCommandTimeoutMs = 60000;

class Session {
  constructor(socket, describeBrowser) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.addEventListener('close', () => {
      for (const { reject } of this.pending.values()) reject(new Error(`the browser went away\n${describeBrowser()}`));
      this.pending.clear();
    });
    socket.addEventListener('message', (message) => {
      const data = JSON.parse(message.data);
      if (data.id && this.pending.has(data.id)) {
        const { resolve, reject } = this.pending.get(data.id);
        this.pending.delete(data.id);
        if (data.error) reject(new Error(`${data.error.message} (${data.error.code})`));
        else resolve(data.result);
      } else if (data.method) {
        for (const listener of this.listeners) listener(data.method, data.params);
      }
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from the browser`));
      }, kCommandTimeoutMs);
      this.pending.set(id, {
        resolve: (value) => { clearTimeout(timer); resolve(value); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  on(listener) { this.listeners.push(listener); }

  // The value of a page expression (awaited when it is a promise).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description}`);
    return result.result.value;
  }
}

// Starts Chromium with a fresh profile; resolves to { page, close } where
// `page` is a Session on its first tab.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'accretion-chromium-'));
  const browser = spawn('chromium', chromiumArguments(profile), { stdio: ['ignore', 'ignore', 'pipe'] });
  let seen = '';
  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Chromium did not start:\n${seen}`)), 30000);
    browser.stderr.on('data', (chunk) => {
      seen += chunk;
      const match = /DevTools listening on (ws:\/\/[^\s]+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    browser.on('exit', (code) => reject(new Error(`Chromium exited (${code}):\n${seen}`)));
  });
  const port = new URL(endpoint).port;
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const tab = targets.find((target) => target.type === 'page');
  const socket = new WebSocket(tab.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.addEventListener('open', resolve);
    socket.addEventListener('error', reject);
  });
  const page = new Session(socket, () => `Chromium's last words:\n${seen.slice(-2000)}`);
  const close = async () => {
    socket.close();
    browser.kill();
    await new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.on('exit', resolve)));
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (error) {
      // A helper process of Chromium's may outlive it and still be writing
      // there: the profile is left in the temporary folder.
      console.warn(`left ${profile} behind: ${error.message}`);
    }
  };
  return { page, close };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
