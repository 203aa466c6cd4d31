// The touch sizes the game gives a group of widgets on a phone (UiZoom, docs/frontend.md): at
// least 44 CSS pixels a button and 14 a text, grown about the screen edge the group keeps to or
// its own centre, as far as it fits the screen, then moved back onto it. A group: its bounds,
// its smallest button side and its smallest text size (reference pixels, Infinity for none);
// `scale`: canvas pixels a reference pixel; `ratio`: canvas pixels a CSS pixel.
'use strict';

function grown(r, group, scale, ratio) {
  const [gx, gy, gw, gh] = group.bounds;
  const need = Math.max((44 * ratio) / scale / group.button, (14 * ratio) / scale / group.text);
  const z = Math.max(1, Math.min(need, (1280 - 16) / gw, (720 - 16) / gh));
  const anchor = (lo, hi, size) =>
    hi - lo < size / 2 && lo <= 130 ? 0 : hi - lo < size / 2 && hi >= size - 130 ? size : (lo + hi) / 2;
  const ax = anchor(gx, gx + gw, 1280), ay = anchor(gy, gy + gh, 720);
  const shift = (lo, hi, size) => (lo < 8 ? 8 - lo : hi > size - 8 ? Math.max(8 - lo, size - 8 - hi) : 0);
  const x0 = ax + (gx - ax) * z, y0 = ay + (gy - ay) * z;
  const dx = shift(x0, x0 + gw * z, 1280), dy = shift(y0, y0 + gh * z, 720);
  const [x, y, w, h] = r;
  return [ax + (x - ax) * z + dx, ay + (y - ay) * z + dy, w * z, h * z];
}

// The groups the page tests tap into (scenes/*.json).
const groups = {
  mainMenu: { bounds: [340, 170, 600, 380], button: 54, text: 24 },
  modes: { bounds: [240, 100, 800, 512], button: 70, text: 22 },
  levels: { bounds: [190, 120, 900, 468], button: 70, text: 26 },
  instructions: { bounds: [290, 130, 700, 430], button: 60, text: 18 },
  alone: (rect, button) => ({ bounds: rect, button, text: Infinity }),
};

module.exports = { grown, groups };
