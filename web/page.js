// The page around busgame.js: the command line from the URL query, the download of the game's
// files (checked against the hashes in their names), the loading bar, the panels that say what
// went wrong and what to do, the console, the exit code, full screen on the first tap, pause and
// save when the page is hidden, the service worker, and frame timings. See docs/web.md.
//
//   ?scene=GamePlay&level=0&bus=0&autopilot   the game's options: key=value is --key value,
//                                             a bare key is --key
//   &frametimes=N                             the page's own: log frame times after N frames
'use strict';

(function () {
  // The build's table, written into index.html by tools/package-web.js: the versioned names of
  // the files, their hashes and sizes.
  const build = self.busgameBuild || { version: 'unpackaged', files: {}, hashes: {}, sizes: {} };
  const nameOf = (file) => build.files[file] || file;

  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const canvas = document.getElementById('canvas');
  let panelShown = false;

  // A plain panel over everything: what happened, what to do, and one button (reload unless
  // told otherwise). The first problem stays: a later one is only logged.
  function problem(what, todo, { button = 'Try again', action = () => location.reload(), dismiss = false } = {}) {
    console.error('page: ' + what + ' ' + todo);
    if (panelShown) return;
    panelShown = true;
    document.getElementById('what').textContent = what;
    document.getElementById('todo').textContent = todo;
    const again = document.getElementById('again');
    again.textContent = button;
    again.onclick = () => {
      if (dismiss) {
        panelShown = false;
        overlay.className = 'gone';
        canvas.focus();
      }
      action();
    };
    overlay.className = 'problem';
  }

  // The page's own options; every other query key is the game's.
  const pageOptions = ['frametimes'];

  // ?a=1&b&c=x%20y -> ['--a', '1', '--b', '--c', 'x y'], in the query's order, so the game's
  // own parser reads and judges them exactly as on the desktop.
  function queryToArguments(query) {
    const args = [];
    for (const part of query.replace(/^\?/, '').split('&')) {
      if (!part) continue;
      const eq = part.indexOf('=');
      const decode = (s) => decodeURIComponent(s.replace(/\+/g, ' '));
      const key = decode(eq < 0 ? part : part.slice(0, eq));
      if (pageOptions.includes(key)) continue;
      args.push('--' + key);
      if (eq >= 0) args.push(decode(part.slice(eq + 1)));
    }
    return args;
  }
  const params = new URLSearchParams(location.search);

  // Frame timings: the game's frames are the page's animation frames; each callback's own time
  // is the work of a frame (the GPU's part runs after it), the interval between callbacks the
  // frame rate the player sees.
  const timings = { started: 0, firstFrame: 0, work: [], intervals: [], last: 0 };
  const wanted = Number(params.get('frametimes') || 0);
  const percentile = (values, p) => {
    const sorted = values.slice().sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  };
  const nativeFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => nativeFrame((stamp) => {
    const begin = performance.now();
    callback(stamp);
    const end = performance.now();
    if (!timings.started) return;
    if (!timings.firstFrame) {
      timings.firstFrame = end;
      console.log('page: first frame ' + Math.round(end) + ' ms after navigation');
      keepOffline();
    }
    timings.work.push(end - begin);
    if (timings.last) timings.intervals.push(begin - timings.last);
    timings.last = begin;
    if (wanted && timings.work.length === wanted) {
      const ms = (v) => v.toFixed(1);
      console.log('page: frame times over ' + wanted + ' frames at ' + canvas.width + 'x' + canvas.height +
                  ': work p50 ' + ms(percentile(timings.work, 0.5)) + ' ms, p95 ' + ms(percentile(timings.work, 0.95)) +
                  ' ms; interval p50 ' + ms(percentile(timings.intervals, 0.5)) + ' ms, p95 ' +
                  ms(percentile(timings.intervals, 0.95)) + ' ms');
    }
  });
  window.busgameTimings = timings;

  // ---- the game's lines and how it ends -------------------------------------------------------

  // The game's standard error: its ordinary lines (logged at the console's log level), warnings,
  // and before a failed exit the message that names the failure. The last few are kept for the
  // panel.
  const recent = [];
  const storageAdvice = (line) => {
    if (/another tab/.test(line)) {
      return ['Your progress is not being saved.',
        'The game is open in another tab, which has saved since this one started. Close the other tab, then reload this one.'];
    }
    if (/quota|exceeded|full/i.test(line)) {
      return ['Your progress cannot be saved: the browser\'s storage for this site is full.',
        'Free some space (the browser\'s settings: site data), then reload the game.'];
    }
    if (/turned off|blocked|SecurityError|denied/i.test(line)) {
      return ['The game cannot keep your progress in this browser.',
        'Allow this site to store data (the browser\'s settings: cookies and site data; a private window may refuse it), then try again.'];
    }
    return null;
  };
  function gameLine(line) {
    recent.push(line);
    if (recent.length > 5) recent.shift();
    if (/^busgame: warning: /.test(line)) {
      console.warn(line);
      if (/saved progress not written yet/.test(line)) {
        const [what, todo] = storageAdvice(line) || ['Your progress is not being saved.', line.replace(/^busgame: warning: /, '')];
        problem(what, todo, { button: 'Keep playing', dismiss: true, action: () => {} });
      }
    } else {
      console.log(line);
    }
  }

  function exited(code) {
    window.busgameExitCode = code;
    console.log('page: busgame exited with code ' + code);
    const last = recent.filter((l) => /^busgame: /.test(l)).pop() || '';
    if (code === 0) {
      problem('The game has closed.', 'Start it again whenever you like: your progress is saved.', { button: 'Play again' });
    } else if (storageAdvice(last) && /saved progress/.test(last)) {
      const [what, todo] = storageAdvice(last);
      problem(what, todo);
    } else if (code === 2) {
      problem('The game did not start: ' + last.replace(/^busgame: /, ''),
        'The page\'s address holds an option the game does not take. Open the game without it.',
        { button: 'Open the game', action: () => { location.href = location.pathname; } });
    } else {
      problem('The game stopped' + (last ? ': ' + last.replace(/^busgame: /, '') : ' (code ' + code + ').'),
        'Reload the page to start it again; your progress up to the last completed level is kept.');
    }
  }

  // ---- downloading the game's files -----------------------------------------------------------

  // Fetches one of the game's files whole, for the bar as it comes, and checks it against the
  // hash in its name where the browser can (a secure context: https or the loopback address).
  const received = {};
  const expected = () => Object.values(build.sizes || {}).reduce((a, b) => a + b, 0);
  function showProgress() {
    const total = expected();
    if (!total) return;
    const got = Object.values(received).reduce((a, b) => a + b, 0);
    fill.style.width = Math.min(100, (100 * got) / total) + '%';
  }
  const offlineHint = () => (navigator.onLine === false ? ' This device is offline: connect it and try again.' : '');
  const downloads = new AbortController();
  async function download(file) {
    const url = nameOf(file);
    let response;
    try {
      response = await fetch(url, { signal: downloads.signal });
    } catch (e) {
      throw new Error(`${url} could not be downloaded (${e.message}).${offlineHint()}`);
    }
    if (!response.ok) throw new Error(`${url} is not there: the server answered ${response.status} ${response.statusText}.`);
    const chunks = [];
    let size = 0;
    const reader = response.body.getReader();
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch (e) {
        throw new Error(`${url} stopped downloading (${e.message}).${offlineHint()}`);
      }
      if (part.done) break;
      chunks.push(part.value);
      size += part.value.length;
      received[file] = size;
      showProgress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    const hash = build.hashes[file];
    if (hash && self.crypto && crypto.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      const hex = Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
      if (hex !== hash) throw new Error(`${url} arrived damaged (its content does not match its name).`);
    }
    return bytes;
  }

  function failedDownload(e) {
    problem('The game could not be loaded: ' + e.message, 'Reload the page. If it happens again, the site may be updating: try again in a minute.');
  }

  // ---- full screen, hiding, the drawing context ------------------------------------------------

  // The first tap on a phone asks for full screen and landscape (a browser allows either only in
  // answer to a tap, and may refuse: the game plays as it is then). Installed, the manifest's
  // full-screen display already holds.
  function onFirstTap(event) {
    if (event.pointerType && event.pointerType !== 'touch') return;
    window.removeEventListener('pointerup', onFirstTap, true);
    window.removeEventListener('touchend', onFirstTap, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen || matchMedia('(display-mode: fullscreen)').matches) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => {
        console.log('page: full screen');
        return screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null;
      })
      .then(() => console.log('page: landscape locked'), (e) => console.log('page: stays as it is (' + e.message + ')'));
  }
  window.addEventListener('pointerup', onFirstTap, true);
  window.addEventListener('touchend', onFirstTap, true);

  // Out of sight (another app, the tab switched or closed) the frames stop: the game pauses a
  // level and writes its progress and settings now, while the page still runs.
  const hidden = () => {
    if (window.Module && Module._busgame_page_hidden && Module.calledRun) Module._busgame_page_hidden();
  };
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') hidden(); });
  window.addEventListener('pagehide', hidden);

  // A lost drawing context (a GPU reset, the browser reclaiming memory) cannot be drawn on again
  // by the game's GL objects: the progress is saved, and once the browser gives the context back
  // the page starts the game again.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault(); // lets the browser restore it
    hidden();
    problem('The game\'s graphics were lost (the device reset them).',
      'Your progress is saved. The game starts again by itself as soon as the graphics are back, or now:',
      { button: 'Restart now' });
  });
  canvas.addEventListener('webglcontextrestored', () => {
    console.log('page: the graphics are back: starting again');
    location.reload();
  });

  // ---- offline play ----------------------------------------------------------------------------

  // After the first frame the service worker keeps this version's files, so the next start
  // works offline; a new version's worker replaces it and its files (sw.js).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !build.files['busgame.wasm']) return;
    // Said once the worker that holds this version's files is the active one: at once when it
    // already was, or when a new version's worker has taken over.
    let said = false;
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (said || !e.data || e.data.active !== build.version) return;
      said = true;
      console.log('page: kept for offline play (version ' + build.version + ')');
    });
    // The version in the worker's address: a new version registers a new script at once (the
    // same address would wait for the browser's own update check), and offline the kept one stays.
    navigator.serviceWorker.register('sw.js?v=' + build.version).then(
      () => navigator.serviceWorker.ready.then((ready) => ready.active.postMessage('version?')),
      (e) => console.log('page: no offline play (' + e.message + ')'));
  }

  // ---- starting --------------------------------------------------------------------------------

  // The downloads go first: making a WebGL context to see whether there is one takes a while.
  // The wasm compiles as soon as it is there, while the rest still comes.
  const wasm = download('busgame.wasm').then((bytes) => WebAssembly.compile(bytes).catch((e) => {
    throw new Error(`${nameOf('busgame.wasm')} does not compile in this browser (${e.message}).`);
  }));
  const data = download('busgame.data');
  const loader = download('busgame.js'); // the script tag below then finds it in the browser's cache

  // Without WebGL2 the game cannot draw: say so, and download nothing more.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (probe) probe.getExtension('WEBGL_lose_context')?.loseContext();
  if (!probe) {
    downloads.abort();
    problem('This browser cannot run the game: it has no WebGL2.',
      'Try a current Chrome, Firefox or Safari, or switch on hardware acceleration in the browser\'s settings.');
    return;
  }

  // The pointer is over the canvas (GLFW 3.2 in the browser cannot tell).
  canvas.addEventListener('pointerenter', () => { Module.pointerInside = true; });
  canvas.addEventListener('pointerleave', () => { Module.pointerInside = false; });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  window.addEventListener('error', (e) => {
    if (!timings.firstFrame) problem('The game could not start: ' + e.message, 'Reload the page to try again.');
  });

  Promise.all([wasm, data, loader]).then(([wasmModule, dataBytes]) => {
    message.textContent = 'Starting…';
    window.Module = {
      canvas: canvas,
      arguments: queryToArguments(location.search),
      pointerInside: false,
      // The game's standard output (the trace, the runner's lines) and error reach the console.
      print: (line) => console.log(line),
      printErr: gameLine,
      locateFile: (file) => nameOf(file),
      // The files fetched above, handed over instead of fetched again.
      getPreloadedPackage: () => dataBytes.buffer,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasmModule, imports).then(
          (instance) => receive(instance, wasmModule),
          (e) => problem('The game could not be started: ' + e.message, 'Reload the page; if it happens again, this browser may be too old for the game.'));
        return {};
      },
      setStatus: () => {}, // the bar is the page's own download's
      preRun: [() => { timings.started = performance.now(); }],
      onRuntimeInitialized: () => {
        if (!panelShown) overlay.className = 'gone';
        canvas.focus();
      },
      onExit: exited,
      onAbort: (what) => problem('The game stopped because of an error in it: ' + what, 'Reload the page to start it again.'),
    };
    window.busgameArguments = window.Module.arguments;
    const script = document.createElement('script');
    script.src = nameOf('busgame.js');
    script.onerror = () => problem(`The game could not be loaded: ${nameOf('busgame.js')} did not load.`, 'Reload the page.');
    document.body.appendChild(script);
  }, failedDownload);
})();
