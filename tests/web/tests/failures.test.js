// Never a blank screen: each failure the page or the game meets shows the page's panel, saying
// what happened and what to do. One table of cases, each a small change to the browser or to
// what the server sends: no WebGL2, a file missing or damaged, storage turned off or full,
// another tab's save, and the main menu's Exit.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

const wasm = /busgame\.[0-9a-f]{16}\.wasm$/;
const data = /busgame\.[0-9a-f]{16}\.data$/;
const loader = /busgame\.[0-9a-f]{16}\.js$/;

// A file the server sends with one byte changed.
const damaged = (pattern) => (context) => context.route(pattern, async (route) => {
  const body = await (await route.fetch()).body();
  body[Math.floor(body.length / 2)] ^= 0xff;
  await route.fulfill({ status: 200, contentType: 'application/octet-stream', body });
});
const missing = (pattern) => (context) => context.route(pattern, (route) => route.fulfill({ status: 404, body: 'gone' }));
const script = (fn, arg) => (context) => context.addInitScript(fn, arg);

// From the front end (position 0): it is up 5 s in, where the main menu's Exit is pressed.
const exitScript = { '/exit.script': 'at 5.5 press Canvas/MainCanvas/Exit\n' };

const cases = [
  { name: 'no WebGL2', setup: script(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };
  }), panel: /no WebGL2.*hardware acceleration/ },
  { name: 'the wasm missing', setup: missing(wasm), panel: /busgame\.[0-9a-f]+\.wasm is not there: the server answered 404.*Reload/ },
  { name: 'the loader missing', setup: missing(loader), panel: /busgame\.[0-9a-f]+\.js is not there.*Reload/ },
  { name: 'the data damaged', setup: damaged(data), panel: /busgame\.[0-9a-f]+\.data arrived damaged.*Reload/ },
  { name: 'the wasm damaged', setup: damaged(wasm), panel: /busgame\.[0-9a-f]+\.wasm arrived damaged/ },
  { name: 'storage turned off', setup: script(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); } });
  }), panel: /cannot keep your progress.*Allow this site to store data/ },
  { name: 'storage full', setup: script(() => {
    Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }), panel: /storage for this site is full.*Free some space/ },
  { name: 'Exit', files: exitScript, panel: /The game has closed.*progress is saved/ },
  { name: 'another tab saved meanwhile', files: { '/exit.script': 'at 9 press Canvas/MainCanvas/Exit\n' },
    panel: /another tab.*Close the other tab, then reload/,
    // Another tab writes its own progress once this one has saved its first (the front end's
    // defaults as it opens); this one's Exit then writes again.
    during: async (game) => {
      await game.page.waitForFunction(() => Object.entries(localStorage).some(([k, v]) => /progress\.db$/.test(k) && /^Cash /m.test(v)),
        null, { timeout: 60000 });
      const other = await game.context.newPage();
      await other.goto(game.server.url + 'manifest.webmanifest');
      await other.evaluate(() => {
        for (const key of Object.keys(localStorage).filter((k) => /^busgame:.*progress\.db$/.test(k)))
          localStorage.setItem(key, localStorage.getItem(key).replace(/^Cash .*$/m, 'Cash 77'));
      });
    } },
];

for (const c of cases) {
  test(`a panel says what to do: ${c.name}`, () => withGame(c.files ? { script: Object.keys(c.files)[0] } : {}, async (game) => {
    if (c.during) await c.during(game);
    const text = await game.panel();
    assert.match(text, c.panel);
    // The page's own lines are the console's errors only for the failure itself.
    assert.deepStrictEqual(game.messages.filter((m) => m.type === 'error' && /^busgame: (?!warning)/.test(m.text)), []);
  }, { view: { width: 640, height: 360, ratio: 1 }, setup: c.setup, files: c.files || {} }));
}
