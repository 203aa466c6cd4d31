// The settings of a page live in its local storage: a page opened with settings stored by an
// earlier visit (the music switched off at 30 %) reads them, the main menu's Music On switches
// the music on again at the volume kept, and the game writes the settings back at once, every
// field of them, under the data folder's key.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

const key = 'busgame:/home/web_user/.local/share/busgame/settings.json';
const script = ['at 6 press Canvas/MainCanvas/MusicOn', 'at 6.5 stop'].join('\n') + '\n';

test('a page keeps its settings in local storage and reads them back', () =>
  withGame({ trace: '-', step: 1 / 30, script: '/music.script' }, async (game) => {
    assert.strictEqual(await game.exitCode(60000), 0, game.lines.filter((l) => /^busgame: /.test(l)).join('\n'));
    const stored = JSON.parse(await game.page.evaluate((k) => localStorage.getItem(k), key));
    assert.strictEqual(stored.musicOn, true, JSON.stringify(stored));
    const near = (a, b) => Math.abs(a - b) < 1e-6;
    assert.ok(near(stored.musicVolume, 0.3), `the volume kept from the stored settings: ${stored.musicVolume}`);
    assert.strictEqual(stored.camera, 'cab', 'the other stored fields come back as they were');
    assert.ok(near(stored.effectsVolume, 0.8), 'a field the stored settings did not name has its default');
  }, {
    view: { width: 640, height: 360, ratio: 1 },
    files: { '/music.script': script },
    setup: (context) => context.addInitScript((k) => {
      if (!localStorage.getItem(k)) localStorage.setItem(k, JSON.stringify({ musicVolume: 0.3, musicOn: false, camera: 'cab' }));
    }, key),
  }));
