// The page around busgame.js: the command line from the URL query, the loading bar, the
// console, the exit code, and frame timings. Everything here is static; see docs/web.md.
//
//   ?scene=GamePlay&level=0&bus=0&autopilot   the game's options: key=value is --key value,
//                                             a bare key is --key
//   &frametimes=N                             the page's own: log frame times after N frames
'use strict';

(function () {
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const canvas = document.getElementById('canvas');

  function problem(text) {
    message.textContent = text;
    message.className = 'problem';
    document.getElementById('bar').style.display = 'none';
    overlay.className = '';
    console.error('page: ' + text);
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

  // Without WebGL2 the game cannot draw: say so rather than load 10 MB for nothing.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (probe) probe.getExtension('WEBGL_lose_context')?.loseContext();
  if (!probe) {
    problem('This browser cannot run the game: it has no WebGL2. Try a current Chrome, Firefox or Safari, ' +
            'or switch on hardware acceleration in the browser\'s settings.');
    return;
  }

  // The pointer is over the canvas (GLFW 3.2 in the browser cannot tell).
  canvas.addEventListener('pointerenter', () => { Module.pointerInside = true; });
  canvas.addEventListener('pointerleave', () => { Module.pointerInside = false; });

  window.Module = {
    canvas: canvas,
    arguments: queryToArguments(location.search),
    pointerInside: false,
    // The game's standard output and error reach the browser's console line by line.
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    // "Downloading data... (12345/67890)" while the data package comes.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      if (text) message.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    preRun: [() => { timings.started = performance.now(); }],
    onRuntimeInitialized: () => {
      overlay.className = 'gone';
      canvas.focus();
    },
    onExit: (code) => {
      window.busgameExitCode = code;
      console.log('page: busgame exited with code ' + code);
    },
    onAbort: (what) => problem('The game stopped: ' + what),
  };
  window.busgameArguments = window.Module.arguments;

  const script = document.createElement('script');
  script.src = 'busgame.js';
  script.onerror = () => problem('busgame.js could not be loaded.');
  document.body.appendChild(script);
})();
