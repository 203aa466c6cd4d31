// The frame the native window's route level test takes ("driving": level 2, bus 0, the
// autopilot, 8 s of fixed frames), drawn by the page and compared with the native picture.
// The browser's rasteriser differs from Mesa's in the last bits, so the pictures are compared
// by their mean difference, over the whole frame and over the road ahead of the bus alone: a
// frame without its road differs there by far more than the tolerance.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withGame, root } = require('../lib/page');
const { decode, difference } = require('../lib/png');

const shotOptions = { scene: 'GamePlay', level: 2, bus: 0, autopilot: true, at: 8 };
const nativeBinary = process.env.BUSGAME_NATIVE || path.join(root, 'build/debug/src/app/window/busgame');

function nativeShot() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'busgame-shot-'));
  const png = path.join(dir, 'native.png');
  const args = ['-a', '-s', '-screen 0 1280x720x24', nativeBinary, '--data-dir', path.join(dir, 'data'), '--screenshot', png];
  for (const [k, v] of Object.entries(shotOptions)) args.push('--' + k, ...(v === true ? [] : [String(v)]));
  execFileSync('xvfb-run', args, { env: { ...process.env, ALSOFT_DRIVERS: 'null' }, stdio: 'inherit' });
  return fs.readFileSync(png);
}

test('the driving frame of a route level matches the native window\'s, road included', { skip: !fs.existsSync(nativeBinary) && `no native busgame at ${nativeBinary} (BUSGAME_NATIVE)` }, () =>
  withGame({ ...shotOptions, screenshot: '/shot.png' }, async (game) => {
    assert.strictEqual(await game.exitCode(120000), 0);
    const webPng = await game.readFile('/shot.png');
    // BUSGAME_WEB_KEEP=DIR keeps the page's picture for a look.
    if (process.env.BUSGAME_WEB_KEEP) fs.writeFileSync(path.join(process.env.BUSGAME_WEB_KEEP, 'driving-web.png'), webPng);
    const web = decode(webPng), native = decode(nativeShot());
    assert.deepStrictEqual([web.width, web.height], [1280, 720]);
    // The asphalt and its markings between the bus and the buildings, left of the bus.
    const road = { x: 300, y: 330, w: 220, h: 300 };
    const whole = difference(web, native), ahead = difference(web, native, road);
    assert.ok(whole < 3, `the frames differ by ${whole.toFixed(2)} on average`);
    assert.ok(ahead < 4, `the road differs by ${ahead.toFixed(2)} on average`);
  }));
