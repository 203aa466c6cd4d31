// A route level in the page under the autopilot plays to its end; the outcome is the trace's
// line on the browser's console. The frames are fixed so the level plays as natively.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

test('level 0 under the autopilot is completed, the outcome read from the console', () =>
  withGame({ scene: 'GamePlay', level: 0, bus: 0, autopilot: true, trace: '-', step: 1 / 30 }, async (game) => {
    const line = await game.waitForLine(/"event":"outcome"/, 240000);
    assert.strictEqual(JSON.parse(line).result, 'completed', line);
  }, { view: { width: 640, height: 360, ratio: 1 } }));

test('a bad option in the query is the desktop parser\'s message and exit code', () =>
  withGame({ scene: 'GamePlay', level: 'x' }, async (game) => {
    assert.strictEqual(await game.exitCode(60000), 2);
    const said = await game.waitForLine(/^busgame: /);
    assert.match(said, /--level/);
  }));
