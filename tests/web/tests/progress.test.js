// Saved progress in the page outlives the page: level 0 is completed under the autopilot, the
// page is loaded again at once (the frame that traces the outcome commits the level's pay and
// the unlock at its end, and nothing waits longer than that), and the game itself reads the
// progress back: the front end's cash text, and level 1's button, which starts the level only
// when it is open (a locked button refuses the press).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

// From scene-list position 0: the front end is up 5 s in, then Play, the first mode, the bus.
const afterReload = [
  'at 5.5 expect text Canvas/Cash "$5000"',
  'at 6 press Canvas/MainCanvas/Play',
  'at 6.5 press Canvas/ModePanal/M1',
  'at 7.5 press Canvas/CarSelection/Select',
  'at 8 expect active Canvas/LevelPanel true',
  'at 8 press Canvas/LevelPanel/1',
  'at 8.5 expect active Canvas/LoadingPanel true',
  'at 8.5 expect store LevelsUnlocked 1',
  'at 8.5 stop',
].join('\n') + '\n';

test('cash and the unlocked level are there after a reload right after a completed level', () =>
  withGame({ scene: 'GamePlay', level: 0, bus: 0, autopilot: true, trace: '-', step: 1 / 30 }, async (game) => {
    const outcome = await game.waitForLine(/"event":"outcome"/, 240000);
    assert.strictEqual(JSON.parse(outcome).result, 'completed', outcome);
    await game.reload({ trace: '-', step: 1 / 30, script: '/after-reload.script' });

    const code = await game.exitCode(120000);
    assert.strictEqual(code, 0, `the script's checks: ${game.lines.filter((l) => /^busgame: |"ok":false/.test(l)).join('\n')}`);
    const trace = game.lines.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    assert.deepStrictEqual(trace.filter((e) => e.event === 'press_refused'), []);
    assert.ok(trace.some((e) => e.event === 'click' && e.button === 'Canvas/LevelPanel/1'), 'level 1 was started');
  }, { view: { width: 640, height: 360, ratio: 1 }, files: { '/after-reload.script': afterReload } }));
