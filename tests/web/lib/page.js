// The page tests' helpers: the packaged site served by nginx as it is hosted (serve()), headless
// Debian chromium with software WebGL (SwiftShader), and the game's page opened with query
// options. A test reads:
//
//   const { withGame } = require('../lib/page');
//   test('...', () => withGame({ scene: 'GamePlay', level: 0, autopilot: true }, async (game) => {
//     await game.waitForLine(/"event":"outcome"/);
//     await game.tap(640, 360);             // canvas pixels, as the game sees them
//     const png = await game.screenshot();  // the canvas as the player sees it
//   }));
//
// `game.reload(options)` loads the page again in the same tab (same origin, same local storage)
// with other query options, and `files` puts text files into the page's file system before the
// game starts (a --script). A touch screen page (`{ touch: true }`) also has fingers that stay
// down: `game.press(x, y)` puts one down and gives its id, `game.lift(id)` lifts it. A page with
// a gamepad (`{ gamepad: true }`) has one "standard" pad the browser reports as connected:
// `game.padButton(index, value)` holds (1) or lets go (0) one of its buttons.
//
// `site` is the folder served (default the build's), `accessLog` nginx's log of it (serve());
// `setup(context, page)` runs before the page opens (init scripts, routes that break a file);
// `game.context` and `game.server` are the browser context and the server. `autoplay: false`
// leaves chromium's autoplay policy as a phone's (sound only after a tap).
//
// BUSGAME_WEB_DIR names the site folder (default build/web/src/app/window/site), CHROMIUM the
// browser (default /usr/bin/chromium).
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const { spawn } = require('node:child_process');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../../..');
const pageDir = process.env.BUSGAME_WEB_DIR || path.join(root, 'build/web/src/app/window/site');

// A port nobody listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The site as it is hosted: nginx through tools/serve-web.sh (the configuration docs/web.md
// describes) on 127.0.0.1 and a free port, until close(). `dir` is the site folder.
// With `accessLog` (a file) nginx writes a line per request there: method, path, status, body bytes,
// encoding.
async function serve(dir = pageDir, accessLog = '') {
  const port = await freePort();
  const child = spawn(path.join(root, 'tools/serve-web.sh'), [String(port)], {
    env: { ...process.env, BUSGAME_WEB_DIR: dir, BUSGAME_WEB_ACCESS_LOG: accessLog }, detached: true, stdio: ['ignore', 'pipe', 'pipe'],
  });
  let said = '';
  child.stdout.on('data', (d) => { said += d; });
  child.stderr.on('data', (d) => { said += d; });
  const url = `http://127.0.0.1:${port}/`;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  // Up once it answers.
  for (let tries = 0; ; ++tries) {
    const code = child.exitCode;
    if (code !== null) throw new Error(`tools/serve-web.sh ended with code ${code}: ${said}`);
    const up = await new Promise((resolve) => {
      const req = http.request(url, { method: 'HEAD' }, (res) => { res.resume(); resolve(true); });
      req.end();
      req.on('error', () => resolve(false));
    });
    if (up) break;
    if (tries > 200) throw new Error(`nginx did not answer on ${url}: ${said}`);
    await new Promise((resolve) => setTimeout(resolve, 25)); // nginx binds its port within a few ms
  }
  return {
    url,
    port,
    close: async () => {
      try { process.kill(-child.pid, 'SIGTERM'); } catch { /* gone already */ }
      await ended;
    },
  };
}

// { scene: 'GamePlay', level: 0, autopilot: true } -> "?scene=GamePlay&level=0&autopilot"
function query(options) {
  return '?' + Object.entries(options)
    .filter(([, v]) => v !== false && v !== undefined)
    .map(([k, v]) => (v === true ? encodeURIComponent(k) : `${encodeURIComponent(k)}=${encodeURIComponent(String(v))}`))
    .join('&');
}

class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.messages = []; // { type, text }: the console's level of each line too
    this.waiters = [];
    page.on('console', (msg) => {
      this.messages.push({ type: msg.type(), text: msg.text() });
      this.heard(msg.text());
    });
    page.on('pageerror', (err) => this.heard('pageerror: ' + err.message));
    // A new document says its own lines: the old one's never answer a wait after a reload.
    page.on('framenavigated', (frame) => {
      if (frame !== page.mainFrame()) return;
      this.lines = [];
      this.messages = [];
    });
    this.fingers = new Map(); // id -> the finger's page point, for touches that stay down
    this.nextFinger = 1;
  }

  heard(line) {
    this.lines.push(line);
    if (process.env.BUSGAME_WEB_VERBOSE) console.log('  | ' + line);
    this.waiters = this.waiters.filter((w) => !(w.pattern.test(line) && (w.resolve(line), true)));
  }

  // The first console line (said already or to come) that matches, or a failure after
  // `timeoutMs` of waiting that lists the last lines heard.
  waitForLine(pattern, timeoutMs = 120000) {
    const seen = this.lines.find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no console line matching ${pattern} within ${timeoutMs} ms; ` +
        `the last lines:\n${this.lines.slice(-15).join('\n')}`)), timeoutMs);
      this.waiters.push({ pattern, resolve: (l) => { clearTimeout(timer); resolve(l); } });
    });
  }

  // The game's exit code once it has ended.
  async exitCode(timeoutMs = 120000) {
    const line = await this.waitForLine(/^page: busgame exited with code \d+/, timeoutMs);
    return Number(/code (\d+)/.exec(line)[1]);
  }

  // The page's problem panel once it shows: its title and its advice, as one text.
  async panel(timeoutMs = 60000) {
    await this.page.locator('#overlay.problem').waitFor({ state: 'visible', timeout: timeoutMs });
    return (await this.page.locator('#panel').innerText()).replace(/\s+/g, ' ');
  }

  // A touch (or click) at canvas pixel (x, y): the coordinates the game's input sees.
  async tap(x, y) {
    const p = await this.toPage(x, y);
    if (this.page.context()._options.hasTouch) await this.page.touchscreen.tap(p.x, p.y);
    else await this.page.mouse.click(p.x, p.y);
  }

  // Canvas pixels to the page's CSS pixels.
  async toPage(x, y) {
    const box = await this.page.locator('#canvas').boundingBox();
    const size = await this.canvasSize();
    return { x: box.x + (x * box.width) / size[0], y: box.y + (y * box.height) / size[1] };
  }

  // The canvas's own pixels (its CSS size times the pixel ratio once the game has sized it).
  canvasSize() {
    return this.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  }

  // Canvas pixels a CSS pixel (the game sizes its canvas at the device's pixel ratio).
  pixelRatio() {
    return this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.height / c.getBoundingClientRect().height;
    });
  }

  // The touch screen's state after a change: every finger down, as the browser sends it.
  async touchEvent(type) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    const touchPoints = [...this.fingers].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // A finger put down at canvas pixel (x, y) that stays there until lift(id).
  async press(x, y) {
    const id = this.nextFinger++;
    this.fingers.set(id, await this.toPage(x, y));
    await this.touchEvent('touchStart');
    return id;
  }

  async lift(id) {
    if (!this.fingers.delete(id)) throw new Error(`no finger ${id} is down`);
    // touchEnd lists the fingers still down; the one missing is the one lifted.
    await this.touchEvent('touchEnd');
  }

  // Holds (value > 0) or lets go (0) button `index` of the page's gamepad (the standard
  // mapping: 0 A, 6 and 7 the triggers, 9 Start, 12 to 15 the d-pad).
  padButton(index, value) {
    return this.page.evaluate(([i, v]) => window.testGamepad.set(i, v), [index, value]);
  }

  // Resolves after `count` of the page's animation frames (the game draws one a frame): for an
  // input that leaves no trace line, held long enough for the game to see it.
  frames(count) {
    return this.page.evaluate((n) => new Promise((resolve) => {
      const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
      next(n);
    }), count);
  }

  // The page loaded again in this tab with `options` as its query: the same origin and so the
  // same local storage; the lines heard start afresh.
  async reload(options) {
    await this.page.goto(this.page.url().replace(/\?.*$/, '') + query(options));
  }

  // The canvas as shown, as PNG bytes.
  screenshot() {
    return this.page.locator('#canvas').screenshot();
  }

  // A file the game wrote into the page's file system (a --screenshot PNG), as bytes.
  async readFile(file) {
    const bytes = await this.page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
    return Buffer.from(bytes);
  }
}

// Opens the page with `options` as its query in a fresh headless chromium, runs `body(game)`,
// and closes everything. `view` is the page's size in CSS pixels and its pixel ratio; `touch`
// gives the page a touch screen and `gamepad` a gamepad; `files` ({ path: text }) are written
// into the page's file system before the game starts, at every load of the page.
async function withGame(options, body,
  { view = { width: 1280, height: 720, ratio: 1 }, touch = false, gamepad = false, files = {}, setup, autoplay = true, site = pageDir, accessLog = '' } = {}) {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no page in ${site}: build the web preset`);
  const server = await serve(site, accessLog);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'user-gesture-required'}`],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: view.width, height: view.height },
      deviceScaleFactor: view.ratio,
      hasTouch: touch,
    });
    // page.js hands the game its Module object; one more step before the game's own start
    // writes the files. busgame.js assigns Module again: once per object is enough.
    if (Object.keys(files).length) {
      await context.addInitScript((files) => {
        let module;
        const given = new WeakSet();
        Object.defineProperty(window, 'Module', {
          configurable: true,
          get: () => module,
          set: (m) => {
            module = m;
            if (!m || given.has(m)) return;
            given.add(m);
            m.preRun = [].concat(m.preRun || [], () => {
              for (const [file, text] of Object.entries(files)) m.FS.writeFile(file, text);
            });
          },
        });
      }, files);
    }
    if (gamepad) {
      // The Gamepad API as a connected pad would answer it: a fresh snapshot at every poll.
      await context.addInitScript(() => {
        const buttons = Array.from({ length: 17 }, () => 0);
        let timestamp = 0;
        window.testGamepad = { set: (i, v) => { buttons[i] = v; timestamp += 1; } };
        Object.defineProperty(Navigator.prototype, 'getGamepads', {
          configurable: true,
          value: () => [{
            id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp,
            axes: [0, 0, 0, 0],
            buttons: buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0, value: v })),
          }],
        });
      });
    }
    const page = await context.newPage();
    if (setup) await setup(context, page);
    const game = new Game(page);
    // The browser's own warnings (an audio context refused, a blocked feature) reach the
    // DevTools protocol's log, not the page's console.
    const cdp = await context.newCDPSession(page);
    game.browserMessages = [];
    cdp.on('Log.entryAdded', ({ entry }) => game.browserMessages.push({ type: entry.level, text: entry.text }));
    await cdp.send('Log.enable');
    game.context = context;
    game.server = server;
    await page.goto(server.url + query(options));
    return await body(game);
  } finally {
    await browser.close();
    await server.close();
  }
}

module.exports = { withGame, serve, query, root, pageDir };
