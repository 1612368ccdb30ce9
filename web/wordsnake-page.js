// The page's start-up: looks for WebGL, fetches what the first ring needs
// (the program, compiled as it arrives, the glyphs and the start word's part
// of the dictionary, gzipped whatever the server does) with a progress bar,
// and starts the program; the rest of the dictionary streams behind
// (page-stream.js). What stops it is said in words, and in detail on the
// console. Addresses are relative: the folder works from any static server.
// Its modules come before it in index.html (docs/architecture.md), the
// options of the address are docs/web.md's table.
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
  const play = document.getElementById('play');
  // The controls, shown as the program runs.
  const CONTROLS = ['hint', 'fullscreen', 'poster', 'caption', 'caption-button'];
  // The finer glyphs, for smooth text and posters (see makePoster).
  const FINER_GLYPHS = dict + '/glyphs-finer.bin.gz';
  const smoothText = params.get('text') === 'smooth';
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)').matches;

  // The files over a network that may fail, and the dictionary in parts
  // (page-stream.js).
  const { fetchWithRetry, fetchStream, fetchBytes, readAll, DictionaryStream } = window.wordsnakeStream;
  const { webglContext, sizeCanvas, toggleFullScreen } = window.wordsnakeCanvas;
  const caption = window.wordsnakeCaption, input = window.wordsnakeInput;
  const { DEFAULT_START, startWordAcceptable, environmentBytes, nameThePage } = caption;

  // What the tests and the benchmarks read.
  const page = window.wordsnake = { state: 'loading', problem: null, module: null, startMs: 0,
                                    startWordAcceptable: startWordAcceptable, whenRunning: [] };

  function fail(words, detail) {
    if (page.state === 'failed') return;
    page.state = 'failed';
    page.problem = words;
    console.error('wordsnake: ' + words + (detail ? '\n' + detail : ''));
    for (const id of CONTROLS.concat(['loading', 'canvas', 'play', 'share'])) document.getElementById(id).hidden = true;
    problem.textContent = words;
    problem.hidden = false;
  }

  // Fetches the program's WebAssembly and compiles it as it arrives,
  // inflated on the way when its first bytes are gzip's (see fetchBytes).
  async function compileProgram(name, announced, received) {
    const reader = (await fetchStream(name, announced, received)).getReader();
    try {
      const first = await reader.read();
      const head = first.value || new Uint8Array(0);
      let body = new ReadableStream({
        start(controller) {
          if (head.length) controller.enqueue(head);
          if (first.done) controller.close();
        },
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) controller.close();
          else controller.enqueue(value);
        },
      });
      if (head.length >= 2 && head[0] === 0x1f && head[1] === 0x8b) {
        body = body.pipeThrough(new DecompressionStream('gzip'));
      }
      if (typeof WebAssembly.compileStreaming === 'function') {
        return await WebAssembly.compileStreaming(
          new Response(body, { headers: { 'Content-Type': 'application/wasm' } }));
      }
      return await WebAssembly.compile(await readAll(body));
    } catch (error) {
      throw new Error("Can't read " + name + ': the file is damaged or cut short.', { cause: error });
    }
  }

  // The program's script, fetched gzipped beside the data and run from the
  // inflated text.
  function runScript(bytes) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      script.onload = function () {
        URL.revokeObjectURL(script.src);
        resolve();
      };
      script.onerror = function () { reject(new Error("Can't run wordsnake.js.")); };
      document.head.appendChild(script);
    });
  }

  // The folder's list of dictionaries (dicts.json, written by `make web`);
  // null when it has none.
  async function dictionaryList() {
    try {
      const { response, bytes } = await fetchWithRetry('dicts.json');
      if (!response.ok) return null;
      const list = JSON.parse(new TextDecoder().decode(bytes));
      return Array.isArray(list) ? list.filter(function (n) { return typeof n === 'string'; }) : null;
    } catch (error) {
      return null;
    }
  }

  function unknownDictionary(list) {
    const held = !list ? '' : ' The dictionaries here: ' + (list.length ? list.join(', ') : 'none') + '.';
    fail('There is no dictionary "' + dict + '" here.' + held,
         list ? 'dicts.json lists ' + JSON.stringify(list) : 'the folder has no dicts.json');
  }

  // With reduced motion asked for, the picture stands still once the first
  // ring has drawn; Play lets it move, and stops it again.
  function stillUntilPlay(module) {
    const STILL_AFTER = 25;
    module._wordsnake_stop_after(STILL_AFTER);
    play.hidden = false;
    play.addEventListener('click', function () {
      const moving = play.getAttribute('aria-pressed') === 'true';
      module._wordsnake_stop_after(moving ? Math.max(module._wordsnake_frames(), 1) : 0);
      play.setAttribute('aria-pressed', String(!moving));
      play.textContent = moving ? 'Play' : 'Pause';
    });
  }

  async function start() {
    // WebGL and WebAssembly are looked at before anything is fetched. The
    // canvas shows once the program runs (until it draws, it is black).
    if (typeof WebAssembly !== 'object') {
      fail('This page needs WebAssembly, which this browser does not offer.');
      return;
    }
    if (typeof DecompressionStream !== 'function') {
      fail('This page needs a newer browser: this one cannot inflate compressed files ' +
           '(DecompressionStream).');
      return;
    }
    const context = webglContext();
    if (!context) {
      fail('This page needs WebGL, which this browser does not offer (or has turned off).',
           'canvas.getContext("webgl2") and ("webgl") gave nothing');
      return;
    }
    page.context = context;
    page.startMs = performance.now();
    if (!/^[a-z0-9][a-z0-9+_-]*$/.test(dict)) {
      unknownDictionary(await dictionaryList());
      return;
    }
    // A start word that the program would refuse is said now, before the
    // program and the data are fetched, and the default tree grows.
    const asked = params.get('start');
    const refused = asked !== null && !startWordAcceptable(asked);
    const startWord = asked === null || refused ? DEFAULT_START : asked;
    if (refused) {
      caption.sayRefused(asked);
    }
    nameThePage(startWord);
    // What the first ring needs is asked for at once (the program, its
    // script, the glyphs, the parts' list and the start word's part); the
    // bar fills out of the sizes announced, all known early.
    let received = 0, total = 0;
    const onSize = function (count) {
      total += count;
      progress.max = total;
    };
    const onBytes = function (count) {
      received += count;
      if (total > 0) progress.value = Math.min(received, total);
    };
    const stream = page.stream = new DictionaryStream(dict, onSize, onBytes, page, DEFAULT_START);
    // The program's script runs as soon as it has come.
    const program = [compileProgram('wordsnake.wasm.gz', onSize, onBytes),
                     fetchBytes('wordsnake.js.gz', onSize, onBytes).then(runScript)];
    const list = await dictionaryList();
    if (list && !list.includes(dict)) {
      unknownDictionary(list);
      return;
    }
    const names = [dict + '/glyphs.bin.gz'];
    if (smoothText) names.push(FINER_GLYPHS);
    const loads = program.concat([stream.startPart(startWord)], names.map(function (name) {
      return fetchBytes(name, onSize, onBytes);
    }));
    // All settle before any is reported, so that a missing file is named in
    // the order above (the dictionary before its glyphs), whichever fails
    // first.
    const settled = await Promise.allSettled(loads);
    const failed = settled.find(function (r) { return r.status === 'rejected'; });
    if (failed) {
      fail(failed.reason.message, failed.reason.cause ? String(failed.reason.cause) : '');
      return;
    }
    performance.mark('wordsnake-files');
    const [compiled, , startPart] = settled.map(function (r) { return r.value; });
    const files = settled.slice(3).map(function (r) { return r.value; });
    if (typeof createWordsnake !== 'function') {
      fail("Can't load wordsnake.js.", 'the program script did not define createWordsnake');
      return;
    }
    sizeCanvas();
    const seed = params.get('seed'), frames = params.get('frames');
    // The program's last line on its error output: what it says before it
    // ends (a start word or a regrow time refused, a file it cannot read).
    let lastError = '';
    const stopped = function (what) {
      const own = what || lastError;
      fail(own ? 'The program stopped: ' + own : 'The program stopped.', what || '');
    };
    const module = {
      canvas: canvas,
      preinitializedWebGLContext: context,
      // The program compiled as it arrived, made an instance of here.
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(compiled, imports).then(function (instance) {
          receive(instance, compiled);
        }, function (error) {
          fail('The program could not start.', String(error));
        });
        return {};
      },
      toggleFullScreen: toggleFullScreen,
      print: function (text) { console.log(text); },
      printErr: function (text) { lastError = text; console.error(text); },
      preRun: [function (m) {
        // The start word's part is the dictionary the program starts with.
        m.FS.writeFile('index.def', startPart.index);
        m.FS.writeFile('data.def', startPart.data);
        m.FS.writeFile('glyphs.bin', files[0]);
        if (smoothText) m.FS.writeFile('glyphs-finer.bin', files[1]);
        if (params.has('text')) m.ENV.WORDSNAKE_TEXT = params.get('text');
        if (seed) m.ENV.WORDSNAKE_SEED = seed;
        if (frames) m.ENV.WORDSNAKE_FRAMES = frames;
        if (asked !== null && !refused) m.ENV.WORDSNAKE_START = environmentBytes(asked);
        if (params.has('regrow')) m.ENV.WORDSNAKE_REGROW = params.get('regrow');
        if (params.has('motion')) m.ENV.WORDSNAKE_MOTION = params.get('motion');
        // The page reads the words: a held finger or a resting pointer.
        m.ENV.WORDSNAKE_READ = '1';
      }],
      // After main: the program has its dictionary, which finds the term
      // that the caption names; the rest of it streams once the first ring
      // is drawn.
      postRun: [function () {
        if (page.state !== 'running') return;
        performance.mark('wordsnake-main');
        module._wordsnake_stream_begin();
        nameThePage(startWord);
        stream.afterFirstFrame(module, startWord === DEFAULT_START);
      }],
      onRuntimeInitialized: function () {
        performance.mark('wordsnake-runtime');
        page.state = 'running';
        for (const id of CONTROLS.concat(['canvas'])) document.getElementById(id).hidden = false;
        loading.hidden = true;
        page.resetView();
        if (reducedMotion && !frames) stillUntilPlay(module);
        for (const then of page.whenRunning) then();
        canvas.focus();
      },
      // The program ends itself (exit) with its reason on its error output;
      // an abort, or a trap in a frame, carries its own message.
      quit: function (status, toThrow) {
        const exited = toThrow && toThrow.name === 'ExitStatus';
        stopped(exited || !toThrow ? '' : String(toThrow.message || toThrow));
        throw toThrow;
      },
      onExit: function () { stopped(''); },
      onAbort: function (what) {
        const text = String(what || '').replace(/^Aborted\((.*)\)$/s, '$1');
        stopped(/native code called abort/.test(text) ? '' : text);
      },
    };
    page.module = module;
    try {
      await createWordsnake(module);
    } catch (error) {
      if (error && error.name === 'ExitStatus') return; // said by quit
      if (page.state !== 'failed') {
        fail('The program could not start.', error && error.stack ? error.stack : String(error));
      }
    }
  }

  // The loading screen is the script's: without it, the page's <noscript>
  // says what is missing.
  loading.hidden = false;
  window.addEventListener('error', function (event) {
    if (page.state !== 'failed' && event.message) console.error('wordsnake: ' + event.message);
  });
  wordsnakeCanvas.take(page, FINER_GLYPHS);
  caption.take(page, dict);
  input.takeKeys(page, { caption: caption.toggleCaption, poster: wordsnakeCanvas.makePoster });
  window.wordsnakeReadingInput.take(page);
  input.takeTouchesAndWheel();
  start();
})();
