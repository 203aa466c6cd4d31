// Installed and offline: after one visit the service worker holds the version's files and the
// game starts offline; a new build deployed over it is taken at the next online visit, its
// worker replaces the old files with its own, and it too then starts offline. Two builds: the
// real site, and a copy packaged again (tools/package-web.js) with a page.js that says so.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { withGame, root, pageDir } = require('../lib/page');

test('the game starts offline after one visit, and a new build replaces the old one cleanly', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'busgame-offline-'));
  try {
    // Build B: the build folder's files with one line more in page.js, packaged as a site.
    const buildDir = path.dirname(pageDir);
    const rawB = path.join(work, 'raw');
    fs.mkdirSync(rawB);
    for (const f of fs.readdirSync(buildDir)) {
      const from = path.join(buildDir, f);
      if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(rawB, f));
    }
    fs.appendFileSync(path.join(rawB, 'page.js'), "console.log('page: build B');\n");
    execFileSync(process.execPath, [path.join(root, 'tools/package-web.js'), rawB, path.join(work, 'b')]);
    // The server's folder is a link: deploying B is pointing it there.
    const current = path.join(work, 'current');
    fs.symlinkSync(pageDir, current);

    await withGame({}, async (game) => {
      const { page, context } = game;
      const started = () => game.waitForLine(/^page: first frame/, 60000);
      const version = async () => /version (\w+)/.exec(await game.waitForLine(/^page: kept for offline play/, 60000))[1];
      const a = await version();

      await context.setOffline(true);
      await page.reload();
      await started();
      assert.ok(!game.lines.includes('page: build B'));
      await game.frames(30); // it plays on
      assert.strictEqual(await page.locator('#overlay.problem').count(), 0, 'no panel offline');

      await context.setOffline(false);
      fs.unlinkSync(current);
      fs.symlinkSync(path.join(work, 'b'), current);
      await page.reload();
      await game.waitForLine(/^page: build B$/);
      await started();
      const b = await version();
      assert.notStrictEqual(b, a);
      // B's worker has taken over and only B's files are kept.
      assert.deepStrictEqual(await page.evaluate(() => caches.keys()), ['busgame-' + b]);

      await context.setOffline(true);
      await page.reload();
      await game.waitForLine(/^page: build B$/);
      await started();
    }, { site: current, view: { width: 640, height: 360, ratio: 1 } });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
