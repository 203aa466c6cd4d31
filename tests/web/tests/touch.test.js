// A route level played with fingers alone on a phone-shaped touch screen (19.5:9 at a pixel
// ratio of 2, so the page's CSS pixels are not the canvas's): no keyboard, no autopilot, no
// script. The taps press the game's own buttons (Start, Engine, Open door); the pedals are held
// fingers on the touch controls. Level 1's first stop is a short straight run: the bus that
// reaches the bay is taken by the game, which shows the door button, the game's own sign that
// the bus stands at the stop. What each step did is read from the trace on the console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');
const { grown, groups } = require('../lib/touchSizes');

// Reference-screen (1280 x 720) points as canvas pixels: the game's buttons are scaled and
// centred like the whole UI, and grown with their group to their touch size; the pedals keep
// their distance to the screen's right edge.
function placer(width, height, ratio) {
  const s = Math.min(width / 1280, height / 720);
  const ox = (width - 1280 * s) / 2, oy = (height - 720 * s) / 2;
  return {
    button: (r, group) => {
      const [x, y, w, h] = grown(r, group, s, ratio);
      return [ox + (x + w / 2) * s, oy + (y + h / 2) * s];
    },
    pedal: ([x, y, w, h]) => [width - (1280 - x - w / 2) * s, oy + (y + h / 2) * s],
  };
}

// Where the scene and the touch controls put them (scenes/GamePlay.json, TouchControls.cpp).
const start = [540, 480, 200, 60];
const engine = [1090, 600, 170, 90];
const door = [880, 600, 190, 90];
const gas = [1148, 260, 112, 280];
const brake = [1016, 384, 112, 156];

// A trace line of `event` about `what` (the keys are written in order: button, event, ...).
const traced = (event, what) => new RegExp(`"event":"${event}".*"object":"${what}"`);
const clicked = (button) => new RegExp(`"button":"${button}","event":"click"`);

test('fingers alone start the engine, drive off and stop at the first bus stop', () =>
  withGame({ scene: 'GamePlay', level: 1, bus: 0, trace: '-', step: 1 / 30 }, async (game) => {
    await game.waitForLine(/^page: first frame/);
    const [width, height] = await game.canvasSize();
    assert.deepStrictEqual([width, height], [1688, 780], 'the canvas follows the page times its pixel ratio');
    const at = placer(width, height, await game.pixelRatio());

    await game.tap(...at.button(start, groups.instructions));
    await game.waitForLine(clicked('Canvas/InstructionPanel/Skip'));
    await game.tap(...at.button(engine, groups.alone(engine, 90)));
    await game.waitForLine(traced('deactivate', 'Canvas/Hud/TurnOnEngine'));

    const foot = await game.press(...at.pedal(gas));
    await game.waitForLine(traced('destroy', 'Level1/Checkpoints/CheckPoint0'));
    // In the bay the game takes the bus (its controller off) and puts it on the stop's mark.
    await game.waitForLine(traced('deactivate', 'BusController'));
    await game.lift(foot);
    const stopping = await game.press(...at.pedal(brake));
    await game.waitForLine(traced('activate', 'Canvas/Hud/DoorButton'));
    await game.lift(stopping);

    await game.tap(...at.button(door, groups.alone(door, 90)));
    await game.waitForLine(clicked('Canvas/Hud/DoorButton'));
    await game.waitForLine(/"event":"animator","flag":"Open".*"object":"Bus0\/Door".*"value":true/);
    // Nothing else moved the bus or failed the level on the way.
    assert.ok(!game.lines.some((l) => /"event":"outcome"/.test(l)), game.lines.filter((l) => /outcome/.test(l)).join('\n'));
  }, { view: { width: 844, height: 390, ratio: 2 }, touch: true }));
