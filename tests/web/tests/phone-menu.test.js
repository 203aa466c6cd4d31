// A route level on a phone held sideways (844 x 390 CSS pixels at a pixel ratio of 2), played
// by fingers alone from the main menu: Play, City routes, Select, Level 1, then the full-screen
// ad that the level selection brings is closed by its own Close button, and the tap on the
// level's Start reaches Start (not the ad: its buttons lie where no panel has one). Then the
// engine and the throttle, to the level's first checkpoint. What each step did is read from
// the trace on the console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');
const { grown, groups } = require('../lib/touchSizes');

// Reference-screen (1280 x 720) rectangles as canvas pixels. While banners show, the UI is laid
// out below the band of the top banners (50 reference pixels of the plain fit); whether they
// show at a given moment is the ad networks' business, so a tap goes where a button lies in
// both layouts: the middle of what the two rectangles share.
function placer(width, height, ratio) {
  const plain = Math.min(width / 1280, height / 720);
  const band = Math.max(0, 50 * plain - (height - 720 * plain) / 2);
  const banded = Math.min(width / 1280, (height - band) / 720);
  const fit = (s, top) => (r, group) => {
    const [x, y, w, h] = group ? grown(r, group, s, ratio) : r;
    const ox = (width - 1280 * s) / 2, oy = top + (height - top - 720 * s) / 2;
    return [ox + x * s, oy + y * s, ox + (x + w) * s, oy + (y + h) * s];
  };
  const a = fit(plain, 0), b = fit(banded, band);
  return {
    button: (r, group) => {
      const [p, q] = [a(r, group), b(r, group)];
      const x0 = Math.max(p[0], q[0]), y0 = Math.max(p[1], q[1]), x1 = Math.min(p[2], q[2]), y1 = Math.min(p[3], q[3]);
      assert.ok(x1 - x0 > 8 && y1 - y0 > 8, `no place for a finger on ${r}`);
      return [(x0 + x1) / 2, (y0 + y1) / 2];
    },
    // The pedals keep their distance to the screen's right edge.
    pedal: ([x, y, w, h]) => [width - (1280 - x - w / 2) * banded, band + (y + h / 2) * banded],
  };
}

// Where the scenes, the ad overlay and the touch controls put them (scenes/*.json,
// AdOverlay.h, TouchControls.cpp), with the groups they grow with on a phone.
const { mainMenu, modes, levels, instructions } = groups;
const play = [490, 262, 300, 70];
const cityRoutes = [290, 178, 700, 70];
const select = [540, 620, 200, 80];
const selectAlone = groups.alone(select, 80);
const level1 = [230, 200, 150, 136];
const adClose = [1090, 16, 170, 88];
const start = [540, 480, 200, 60];
const engine = [1090, 600, 170, 90];
const engineAlone = groups.alone(engine, 90);
const gas = [1148, 260, 112, 280];

const clicked = (button) => new RegExp(`"button":"${button}","event":"click"`);
const ad = (what) => new RegExp(`"event":"ad".*"kind":"interstitial".*"what":"${what}"`);

test('fingers alone go from the main menu into a route level, close its ad and start it', () =>
  withGame({ trace: '-', step: 1 / 30 }, async (game) => {
    await game.waitForLine(/"event":"scene_load".*"scene":"FrontEnd"/);
    const [width, height] = await game.canvasSize();
    const at = placer(width, height, await game.pixelRatio());

    await game.tap(...at.button(play, mainMenu));
    await game.waitForLine(clicked('Canvas/MainCanvas/Play'));
    await game.tap(...at.button(cityRoutes, modes));
    await game.waitForLine(clicked('Canvas/ModePanal/M1'));
    await game.tap(...at.button(select, selectAlone));
    await game.waitForLine(clicked('Canvas/CarSelection/Select'));
    await game.tap(...at.button(level1, levels));
    await game.waitForLine(clicked('Canvas/LevelPanel/0'));

    // The ad comes up over the loading panel and stays over the level until closed.
    await game.waitForLine(ad('show'));
    await game.waitForLine(/"event":"scene_load".*"scene":"GamePlay"/);
    await game.tap(...at.button(adClose));
    await game.waitForLine(ad('closed'));
    assert.ok(!game.lines.some((l) => ad('click').test(l)), 'the close tap clicked the ad through');
    assert.ok(!game.lines.some((l) => clicked('Canvas/InstructionPanel/Skip').test(l)), 'the close tap reached Start');

    await game.tap(...at.button(start, instructions));
    await game.waitForLine(clicked('Canvas/InstructionPanel/Skip'));
    await game.tap(...at.button(engine, engineAlone));
    await game.waitForLine(/"event":"deactivate".*"object":"Canvas\/Hud\/TurnOnEngine"/);
    const foot = await game.press(...at.pedal(gas));
    await game.waitForLine(/"event":"destroy".*"object":"Level0\/Checkpoints\/CheckPoint0"/);
    await game.lift(foot);
    assert.ok(!game.lines.some((l) => /"event":"outcome"/.test(l)), 'the level ended on the way');
  }, { view: { width: 844, height: 390, ratio: 2 }, touch: true }));
