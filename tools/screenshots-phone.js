#!/usr/bin/env node
// tools/screenshots-phone.js NAME AT OUT.png SCRIPT [OPTION...]: one picture of the browser build
// as a phone shows it (844 x 390 CSS pixels at a pixel ratio of 2, a touch screen), for
// tools/screenshots.sh's lines marked --phone. The packaged site is served with nginx through
// tools/serve-web.sh, the page opened in headless Debian chromium (playwright-core from
// tests/web's node_modules) with the options as its query, SCRIPT put into the page's file system
// and run, and the canvas taken AT seconds into the run: when the script's last line, a
// "release handbrake" at AT that screenshots.sh adds, shows in the page's trace. The frames have
// a fixed step, so the moment is the same on every machine.
//
//   BUSGAME_WEB_DIR      the site folder (default build/web/src/app/window/site)
//   BUSGAME_PHONE_PORT   the port nginx serves it on (default 8088)
//   CHROMIUM             the browser (default /usr/bin/chromium)
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { spawn } = require('node:child_process');

const root = path.resolve(__dirname, '..');
const [name, at, out, scriptFile, ...options] = process.argv.slice(2);
if (!name || !at || !out || !scriptFile) {
  console.error('usage: tools/screenshots-phone.js NAME AT OUT.png SCRIPT [OPTION...]');
  process.exit(2);
}
const site = process.env.BUSGAME_WEB_DIR || path.join(root, 'build/web/src/app/window/site');
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`screenshots: no page in ${site} (cmake --preset web && cmake --build --preset web --target busgame_site)`);
  process.exit(2);
}
let chromium;
try {
  ({ chromium } = require(require.resolve('playwright-core', { paths: [path.join(root, 'tests/web/node_modules')] })));
} catch {
  console.error('screenshots: no playwright-core (cd tests/web && npm ci)');
  process.exit(2);
}

// "--scene X --autopilot" is "scene=X&autopilot": the page reads its query as the command line.
function query(words) {
  const parts = [];
  for (let i = 0; i < words.length; ++i) {
    const key = words[i].replace(/^--/, '');
    if (i + 1 < words.length && !words[i + 1].startsWith('--')) parts.push(`${key}=${encodeURIComponent(words[++i])}`);
    else parts.push(key);
  }
  return parts.join('&');
}

async function up(url) {
  for (let tries = 0; tries < 400; ++tries) {
    const ok = await new Promise((resolve) => {
      const req = http.request(url, { method: 'HEAD' }, (res) => { res.resume(); resolve(true); });
      req.on('error', () => resolve(false));
      req.end();
    });
    if (ok) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`nginx did not answer on ${url}`);
}

(async () => {
  const port = process.env.BUSGAME_PHONE_PORT || '8088';
  const server = spawn(path.join(root, 'tools/serve-web.sh'), [port], {
    env: { ...process.env, BUSGAME_WEB_DIR: site }, detached: true, stdio: 'ignore',
  });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const url = `http://127.0.0.1:${port}/`;
    await up(url);
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    // The script goes into the page's file system before the game starts.
    await context.addInitScript((text) => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          module = m;
          if (!m || m.screenshotScript) return;
          m.screenshotScript = true;
          m.preRun = [].concat(m.preRun || [], () => m.FS.writeFile('/screenshot.script', text));
        },
      });
    }, fs.readFileSync(scriptFile, 'utf8'));
    const page = await context.newPage();
    const moment = /"action":"release".*"input":"handbrake"/;
    const reached = new Promise((resolve, reject) => {
      page.on('console', (m) => {
        const text = m.text();
        if (moment.test(text)) resolve();
        if (/page: busgame exited/.test(text)) reject(new Error(`the game ended before ${at} s: ${text}`));
      });
    });
    await page.goto(`${url}?${query(options)}&script=/screenshot.script&step=0.03333333333333333&trace=-`);
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`not ${at} s into the run after 10 minutes`)), 600000);
    });
    try {
      await Promise.race([reached, late]);
    } finally {
      clearTimeout(timer);
    }
    await page.locator('#canvas').screenshot({ path: out });
  } finally {
    await browser.close();
    try { process.kill(-server.pid, 'SIGTERM'); } catch { /* gone already */ }
  }
})().catch((e) => {
  console.error(`screenshots: ${name}: ${e.message}`);
  process.exit(1);
});
