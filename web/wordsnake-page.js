// The page's glue: fetches the program and its data files (the dictionary of
// ?dict=NAME and its baked glyphs) with a progress bar, puts the data files
// into the program's file system, sizes the canvas to the window, and starts
// the program, which draws and paces itself. Whatever stops it is said on the
// page in words, and in detail on the console. Every address is relative to
// the page, so the folder works from any path of any static web server.
//
// Options of the address: ?dict=NAME (a dictionary folder beside the page;
// "wordnet" by default), and for tests ?seed=N (a fixed random seed) and
// ?frames=N (the picture stops after N frames).
(function () {
  'use strict';

  const params = new URLSearchParams(window.location.search);
  // A layered dictionary's name joins its sources with "+", which an address
  // may also carry as a space.
  const dict = (params.get('dict') || 'wordnet').replace(/ /g, '+');
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const problem = document.getElementById('problem');
  const hint = document.getElementById('hint');
  const fullscreen = document.getElementById('fullscreen');

  // What the tests and the benchmarks read.
  const page = window.wordsnake = { state: 'loading', problem: null, module: null, startMs: 0 };

  function fail(words, detail) {
    if (page.state === 'failed') return;
    page.state = 'failed';
    page.problem = words;
    console.error('wordsnake: ' + words + (detail ? '\n' + detail : ''));
    loading.hidden = true;
    hint.hidden = true;
    canvas.hidden = true;
    fullscreen.hidden = true;
    problem.textContent = words;
    problem.hidden = false;
  }

  // Fetches name into an array of bytes, reporting its size when the server
  // announces it, and the bytes as they arrive.
  async function fetchBytes(name, announced, received) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      throw new Error("Can't load " + name + ': the server does not answer.', { cause: error });
    }
    if (!response.ok) {
      throw new Error("Can't load " + name + ' (' + response.status + ' ' +
                      response.statusText + ').');
    }
    announced(Number(response.headers.get('Content-Length')) || 0);
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      received(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function webglContext() {
    // Made here, and handed to the program (preinitializedWebGLContext):
    // WebGL 2 where the browser has it, else WebGL 1. Its drawing buffer is
    // kept after each frame, so that a grab (`g`) can read the picture
    // between frames.
    const attributes = { alpha: false, depth: true, stencil: false, antialias: false,
                         preserveDrawingBuffer: true };
    return canvas.getContext('webgl2', attributes) || canvas.getContext('webgl', attributes);
  }

  // When the screen's pixels per CSS pixel change (the window moved to
  // another screen, the page zoomed), the canvas is sized again: its drawing
  // buffer follows devicePixelRatio. Browsers do not always tell of a change
  // by an event (neither a resize nor a media query's change), so the ratio
  // is looked at on every animation frame, which costs a property's read.
  function followPixelRatio() {
    let ratio = window.devicePixelRatio;
    const look = function () {
      if (window.devicePixelRatio !== ratio) {
        ratio = window.devicePixelRatio;
        sizeCanvas();
      }
      window.requestAnimationFrame(look);
    };
    window.requestAnimationFrame(look);
  }

  // A lost WebGL context (the browser took it back) is said on the page; the
  // program makes its drawing again when the browser restores the context.
  function watchContext() {
    const lost = document.getElementById('lost');
    canvas.addEventListener('webglcontextlost', function () {
      if (page.state !== 'running') return;
      page.state = 'lost';
      lost.hidden = false;
      console.info('wordsnake: the WebGL context was lost; waiting for the browser to restore it');
    });
    canvas.addEventListener('webglcontextrestored', function () {
      if (page.state !== 'lost') return;
      page.state = 'running';
      lost.hidden = true;
      sizeCanvas();
      console.info('wordsnake: the WebGL context was restored');
    });
  }

  function sizeCanvas() {
    const width = Math.max(1, window.innerWidth), height = Math.max(1, window.innerHeight);
    if (page.module && page.state === 'running') {
      page.module._wordsnake_resize(width, height);
    } else {
      canvas.width = width;
      canvas.height = height;
    }
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    if (!document.documentElement.requestFullscreen) {
      console.warn('wordsnake: this browser has no full screen');
      return;
    }
    document.documentElement.requestFullscreen().catch(function (error) {
      console.warn('wordsnake: full screen refused: ' + error.message);
    });
  }

  // Until the pointer first moves, the program draws as if it stood near the
  // lower left corner, where little of the picture shows: the hint says what
  // to do until then.
  function hideHintOnFirstMove() {
    const moved = function () {
      hint.style.opacity = '0';
      setTimeout(function () { hint.hidden = true; }, 1000);
      for (const type of ['mousemove', 'touchstart']) window.removeEventListener(type, moved, true);
    };
    for (const type of ['mousemove', 'touchstart']) window.addEventListener(type, moved, true);
  }

  // The program's script, loaded beside the data.
  function loadScript() {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = 'wordsnake.js';
      script.onload = resolve;
      script.onerror = function () { reject(new Error("Can't load wordsnake.js.")); };
      document.head.appendChild(script);
    });
  }

  async function start() {
    if (!/^[a-z0-9][a-z0-9+_-]*$/.test(dict)) {
      fail('There is no dictionary "' + dict + '" here.',
           'the ?dict= name holds characters that no dictionary folder has');
      return;
    }
    page.startMs = performance.now();
    // Everything is asked for at once: the program, its script and the data;
    // WebGL is looked at while they come.
    const names = ['wordsnake.wasm', dict + '/index.def', dict + '/data.def', dict + '/glyphs.bin'];
    // The bar fills as the bytes arrive, out of the sizes the responses
    // announce (all requests go out at once, so all sizes are known early).
    let received = 0, total = 0;
    const onSize = function (count) {
      total += count;
      progress.max = total;
    };
    const onBytes = function (count) {
      received += count;
      if (total > 0) progress.value = Math.min(received, total);
    };
    // All settle before any is reported, so that a missing file is named in
    // the order above (the dictionary before its glyphs), whichever fails
    // first.
    const loaded = Promise.allSettled([loadScript()].concat(names.map(function (name) {
      return fetchBytes(name, onSize, onBytes);
    })));
    canvas.hidden = false;
    if (typeof WebAssembly !== 'object') {
      fail('This page needs WebAssembly, which this browser does not offer.');
      return;
    }
    const context = webglContext();
    if (!context) {
      fail('This page needs WebGL, which this browser does not offer (or has turned off).',
           'canvas.getContext("webgl2") and ("webgl") gave nothing');
      return;
    }
    const settled = await loaded;
    const failed = settled.find(function (r) { return r.status === 'rejected'; });
    if (failed) {
      fail(failed.reason.message, failed.reason.cause ? String(failed.reason.cause) : '');
      return;
    }
    const files = settled.slice(1).map(function (r) { return r.value; });
    if (typeof createWordsnake !== 'function') {
      fail("Can't load wordsnake.js.", 'the program script did not define createWordsnake');
      return;
    }
    sizeCanvas();
    const seed = params.get('seed'), frames = params.get('frames');
    let lastError = '';
    const module = {
      canvas: canvas,
      preinitializedWebGLContext: context,
      wasmBinary: files[0].buffer,
      toggleFullScreen: toggleFullScreen,
      print: function (text) { console.log(text); },
      printErr: function (text) { lastError = text; console.error(text); },
      preRun: [function (m) {
        m.FS.writeFile('index.def', files[1]);
        m.FS.writeFile('data.def', files[2]);
        m.FS.writeFile('glyphs.bin', files[3]);
        if (seed) m.ENV.WORDSNAKE_SEED = seed;
        if (frames) m.ENV.WORDSNAKE_FRAMES = frames;
      }],
      onRuntimeInitialized: function () {
        page.state = 'running';
        loading.hidden = true;
        hint.hidden = false;
        fullscreen.hidden = false;
        canvas.focus();
      },
      onExit: function (status) {
        fail('The program stopped' + (lastError ? ': ' + lastError : '.'), 'exit status ' + status);
      },
      onAbort: function (what) {
        fail('The program stopped' + (lastError ? ': ' + lastError : '.'), String(what));
      },
    };
    page.module = module;
    try {
      await createWordsnake(module);
    } catch (error) {
      if (error && error.name === 'ExitStatus') return; // said by onExit
      fail('The program could not start.', error && error.stack ? error.stack : String(error));
    }
  }

  window.addEventListener('resize', sizeCanvas);
  window.addEventListener('error', function (event) {
    if (page.state !== 'failed' && event.message) console.error('wordsnake: ' + event.message);
  });
  fullscreen.addEventListener('click', function () {
    toggleFullScreen();
    canvas.focus();
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  hideHintOnFirstMove();
  followPixelRatio();
  watchContext();
  start();
})();
