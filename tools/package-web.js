#!/usr/bin/env node
// Puts the browser build's page together as it is deployed: every file but the page itself,
// its service worker and its manifest gets its content's hash in its name (served as cached for
// ever), the page and the worker learn those names, and every file that compresses is written
// beside itself precompressed, as NAME.br (brotli 11) and NAME.gz (gzip 9), for the server to
// send as they are. See docs/web.md.
//
//   node tools/package-web.js BUILD_DIR SITE_DIR
//
// BUILD_DIR holds emscripten's busgame.js, busgame.wasm, busgame.data and the files of web/;
// SITE_DIR is emptied and filled with nothing but what a web server serves.
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: package-web.js BUILD_DIR SITE_DIR');
  process.exit(2);
}

// Revalidated at every visit under their own names: what names the others.
const fixed = ['index.html', 'sw.js', 'manifest.webmanifest'];
// Versioned: the name changes with the content.
const versioned = ['page.js', 'busgame.js', 'busgame.wasm', 'busgame.data', 'icon-192.png', 'icon-512.png', 'favicon.png'];
const compressed = ['.html', '.js', '.wasm', '.data', '.webmanifest', '.json'];

function read(name) {
  const file = path.join(from, name);
  if (!fs.existsSync(file)) {
    console.error(`package-web: ${file} is missing`);
    process.exit(1);
  }
  return fs.readFileSync(file);
}

fs.rmSync(to, { recursive: true, force: true });
fs.mkdirSync(to, { recursive: true });
const written = [];
function write(name, bytes) {
  fs.writeFileSync(path.join(to, name), bytes);
  written.push(name);
  if (!compressed.includes(path.extname(name))) return;
  fs.writeFileSync(path.join(to, name + '.br'), zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
  fs.writeFileSync(path.join(to, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
}

// page.js -> page.0123456789abcdef.js; the hash is the first 16 hex digits of the SHA-256, so the
// page can check what it fetched against the name.
const names = {};
const hashes = {};
const sizes = {}; // what the page's bar counts: the game's three files

for (const name of versioned) {
  const bytes = read(name);
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  const ext = path.extname(name);
  names[name] = `${path.basename(name, ext)}.${hash}${ext}`;
  hashes[name] = hash;
  if (name.startsWith('busgame.')) sizes[name] = bytes.length;
  write(names[name], bytes);
}
const version = crypto.createHash('sha256').update(JSON.stringify(names)).digest('hex').slice(0, 16);
const replaceNames = (text) => text.replace(/\b(page\.js|busgame\.(?:js|wasm|data)|icon-(?:192|512)\.png|favicon\.png)\b/g, (n) => names[n]);

// The page: its links to the versioned files, and the table page.js fetches by.
let html = read('index.html').toString();
const table = `<script>self.busgameBuild = ${JSON.stringify({ version, files: names, hashes, sizes })};</script>`;
if (!html.includes('<!-- build -->')) {
  console.error('package-web: index.html has no <!-- build --> mark for the build table');
  process.exit(1);
}
html = replaceNames(html).replace('<!-- build -->', table);
write('index.html', Buffer.from(html));
write('manifest.webmanifest', Buffer.from(replaceNames(read('manifest.webmanifest').toString())));

// The worker keeps this version's files; a new build is a new worker (its bytes change).
const sw = read('sw.js').toString();
if (!sw.includes("'@VERSION@'") || !sw.includes('[/* @FILES@ */]')) {
  console.error('package-web: sw.js has no @VERSION@ or @FILES@ mark');
  process.exit(1);
}
const kept = ['./', 'manifest.webmanifest', ...Object.values(names)];
write('sw.js', Buffer.from(sw.replace("'@VERSION@'", JSON.stringify(version)).replace('[/* @FILES@ */]', JSON.stringify(kept))));

console.log(`package-web: ${written.length} files in ${to}, version ${version}`);
