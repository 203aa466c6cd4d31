// A player's visits as the server sees them: the page opened (a phone's view, touch), its first
// frame, and every file nginx sent for it with the bytes of each body as sent (compressed when
// it was), from nginx's access log; then the same page opened again. `throttle` slows the
// browser's network through the DevTools protocol ({ mbits, latencyMs }).
//
//   const { visits } = require('../lib/visit');
//   const { first, again } = await visits({ throttle: { mbits: 9, latencyMs: 60 } });
//   first.files    [{ path, status, bytes, encoding }], first.bytes, first.frameMs
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { withGame } = require('./page');

const phone = { width: 844, height: 390, ratio: 2 };

function readLog(file) {
  if (!fs.existsSync(file)) return [];
  // GET only: the server's start-up check is a HEAD request.
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.startsWith('GET ')).map((line) => {
    const [, uri, status, bytes, encoding] = line.split(' ');
    return { path: uri, status: Number(status), bytes: Number(bytes), encoding: encoding === '-' ? '' : encoding };
  });
}

// What one load sent: the log's lines since `from`, and their sum.
function sent(file, from) {
  const files = readLog(file).slice(from);
  return { files, bytes: files.reduce((sum, f) => sum + f.bytes, 0) };
}

async function visits({ throttle = null, site } = {}) {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'busgame-visit-')), 'access.log');
  try {
    return await withGame({}, async (game) => {
      const frameMs = async () => Number(/(\d+) ms/.exec(await game.waitForLine(/^page: first frame/, 60000))[1]);
      // The first visit ends once the service worker holds the files (its install fetches them too).
      const firstFrame = await frameMs();
      await game.waitForLine(/^page: kept for offline play/, 60000);
      const first = { ...sent(log, 0), frameMs: firstFrame };
      const before = readLog(log).length;
      await game.page.reload();
      const again = { ...sent(log, before), frameMs: await frameMs() };
      return { first, again };
    }, {
      view: phone, touch: true, accessLog: log, ...(site ? { site } : {}),
      setup: async (context, page) => {
        if (!throttle) return;
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        const bytesPerSecond = (throttle.mbits * 1e6) / 8;
        await cdp.send('Network.emulateNetworkConditions', {
          offline: false, latency: throttle.latencyMs, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
        });
      },
    });
  } finally {
    fs.rmSync(path.dirname(log), { recursive: true, force: true });
  }
}

module.exports = { visits, readLog, phone };
