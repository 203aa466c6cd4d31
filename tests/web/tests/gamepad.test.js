// A route level played with a gamepad alone, through the browser's Gamepad API: A presses the
// opening panel's Start, then starts the engine; the right trigger drives to the first stop and
// the left one brakes there; Start pauses, B closes the pause's ad, the d-pad moves the focus
// down the pause panel and A presses the button in focus. What each step did is read from the trace on the console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withGame } = require('../lib/page');

const A = 0, B = 1, LEFT_TRIGGER = 6, RIGHT_TRIGGER = 7, START = 9, DOWN = 13;

// A trace line of `event` about `what` (the keys are written in order: button, event, ...).
const traced = (event, what) => new RegExp(`"event":"${event}".*"object":"${what}"`);
const clicked = (button) => new RegExp(`"button":"${button}","event":"click"`);

test('a gamepad alone starts the level, drives to the first stop and works the pause panel', () =>
  withGame({ scene: 'GamePlay', level: 1, bus: 0, trace: '-', step: 1 / 30 }, async (game) => {
    await game.waitForLine(/^page: first frame/);
    // A press is a button held down for some frames, then let go.
    const tap = async (button, waitFor) => {
      await game.padButton(button, 1);
      await game.waitForLine(waitFor);
      await game.padButton(button, 0);
    };

    await tap(A, clicked('Canvas/InstructionPanel/Skip'));
    await tap(A, traced('deactivate', 'Canvas/Hud/TurnOnEngine'));

    await game.padButton(RIGHT_TRIGGER, 1);
    await game.waitForLine(traced('destroy', 'Level1/Checkpoints/CheckPoint0'));
    await game.waitForLine(traced('deactivate', 'BusController'));
    await game.padButton(RIGHT_TRIGGER, 0);
    await tap(LEFT_TRIGGER, traced('activate', 'Canvas/Hud/DoorButton'));

    await tap(START, clicked('Canvas/Hud/Pause'));
    await game.waitForLine(traced('activate', 'Canvas/PausedPanel'));
    // The pause shows an interstitial first; B closes it.
    await game.waitForLine(/HandleAdOpened event received/);
    await tap(B, /HandleAdClosed event received/);
    // The first press of the d-pad puts the focus on Resume, the second moves it to Restart.
    for (let i = 0; i < 2; ++i) {
      await game.padButton(DOWN, 1);
      await game.frames(3);
      await game.padButton(DOWN, 0);
      await game.frames(3);
    }
    await tap(A, clicked('Canvas/PausedPanel/PausedRestart'));
    assert.ok(!game.lines.some((l) => clicked('Canvas/PausedPanel/Resume').test(l)), 'Resume was passed over');
  }, { gamepad: true }));
