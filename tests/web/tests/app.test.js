// The page as an app on a phone: its manifest and icons, a page that neither scrolls, zooms,
// selects nor opens a long-press menu and keeps clear of notches, full screen on the first tap,
// a level paused and saved when the page is hidden, a lost drawing context brought back, and a
// console whose ordinary lines are not errors, with no audio warning before the first touch.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

const phone = { view: { width: 844, height: 390, ratio: 2 }, touch: true };

test('the manifest installs a full-screen landscape app with its icons, and the page is still as an app', () =>
  withGame({}, async (game) => {
    const { page } = game;
    await game.waitForLine(/^page: first frame/);
    const found = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const img = new Image();
        img.src = new URL(icon.src, link.href).href;
        await img.decode();
        icons.push({ sizes: icon.sizes, real: `${img.naturalWidth}x${img.naturalHeight}`, purpose: icon.purpose });
      }
      const body = getComputedStyle(document.body);
      return {
        manifest, icons,
        viewport: document.querySelector('meta[name=viewport]').content,
        favicon: !!document.querySelector('link[rel=icon]'),
        style: { overscroll: body.overscrollBehaviorY, touch: body.touchAction, select: body.userSelect, overflow: body.overflow },
      };
    });
    assert.strictEqual(found.manifest.display, 'fullscreen');
    assert.strictEqual(found.manifest.orientation, 'landscape');
    assert.match(found.manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.deepStrictEqual(found.icons.map((i) => [i.sizes, i.real]), [['192x192', '192x192'], ['512x512', '512x512']]);
    assert.ok(found.icons.every((i) => /maskable/.test(i.purpose)));
    assert.ok(found.favicon, 'a favicon');
    assert.match(found.viewport, /viewport-fit=cover/);
    assert.match(found.viewport, /user-scalable=no/);
    assert.deepStrictEqual(found.style, { overscroll: 'none', touch: 'none', select: 'none', overflow: 'hidden' });
  }, phone));

test('the first tap goes full screen, with no audio warning and no error line before it', () =>
  withGame({}, async (game) => {
    await game.waitForLine(/^busgame: HandleAdLoaded/);
    const before = game.messages.concat(game.browserMessages);
    assert.deepStrictEqual(before.filter((m) => /AudioContext|audio/i.test(m.text) && m.type !== 'log'), []);
    assert.deepStrictEqual(before.filter((m) => m.type === 'error'), []);
    const [w, h] = await game.canvasSize();
    await game.tap(w / 2, h - 4);
    await game.waitForLine(/^page: full screen/);
    assert.ok(await game.page.evaluate(() => !!document.fullscreenElement));
  }, { ...phone, autoplay: false }));

test('hiding the page pauses a level; a lost drawing context restarts the game', () =>
  withGame({ scene: 'GamePlay', level: 0, bus: 0, autopilot: true, trace: '-' }, async (game) => {
    const { page } = game;
    // The autopilot presses the opening panel's Start; then a few frames of the level running.
    await game.waitForLine(/"event":"click"/);
    await game.frames(10);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await game.waitForLine(/"event":"time_scale".*"scale":0\b/);

    // The extension object is the one way back: a lost context gives no extension.
    await page.evaluate(() => {
      window.testLose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.testLose.loseContext();
    });
    assert.match(await game.panel(), /graphics were lost.*progress is saved/);
    await page.evaluate(() => window.testLose.restoreContext());
    await page.waitForEvent('load');
    await game.waitForLine(/^page: first frame/);
  }, { view: { width: 640, height: 360, ratio: 1 } }));
