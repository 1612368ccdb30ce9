// The page's glue: looks for WebGL first (index.html has asked for the
// program already), then fetches what the first ring needs (the program,
// compiled as it arrives, the baked glyphs and the part of the dictionary of
// ?dict=NAME that holds the start word, kept gzipped beside the page and
// inflated here, so that they travel compressed whatever the server does)
// with a progress bar, puts the data files into the program's file system,
// sizes the canvas to the window, and starts the program, which draws and
// paces itself; the rest of the dictionary streams behind the first ring
// (DictionaryStream, with the fetches that retry, in page-stream.js). Whatever stops it is said on the
// page in words, and in detail on the console. Every address is relative to
// the page, so the folder works from any path of any static web server.
//
// The page takes only its own keys (g for the program's grab, i for the
// caption, p for a poster, F1 for full screen) and leaves every other key to
// the browser; it turns touches into the program's view (a finger turns and
// shifts within a band that keeps the tree on screen, two fingers pinch to
// zoom, a double tap returns to the starting view) and the wheel into zooms.
// A finger held or a pointer resting on a word shows its definition (#reading),
// and a double tap on a word grows it (takeReading).
//
// Options of the address: ?dict=NAME (a dictionary folder beside the page;
// "wordnet" by default; dicts.json lists the folder's dictionaries),
// ?start=WORD (the word the tree grows from, as WORDSNAKE_START; a word the
// program would refuse is found here, before anything is fetched, and the
// default tree grows with a note that says why),
// ?regrow=MINUTES (as WORDSNAKE_REGROW), ?text=smooth (smooth text, as
// WORDSNAKE_TEXT; its finer glyphs are fetched with the dictionary),
// ?motion=display (drawn at every animation frame, as WORDSNAKE_MOTION), and for
// tests ?seed=N (a fixed random seed) and ?frames=N (the picture stops after
// N frames); ?grown= is the Share control's (page-share.js).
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
  const caption = document.getElementById('caption');
  const captionButton = document.getElementById('caption-button');
  const growForm = document.getElementById('grow');
  const growWord = document.getElementById('grow-word');
  const growProblem = document.getElementById('grow-problem');
  const play = document.getElementById('play');
  const loadingNote = document.getElementById('loading-note');
  const startNote = document.getElementById('start-note');
  const posterButton = document.getElementById('poster');
  // The finer glyphs, for smooth text and posters (see makePoster).
  const FINER_GLYPHS = dict + '/glyphs-finer.bin.gz';
  const smoothText = params.get('text') === 'smooth';
  const touchScreen = window.matchMedia('(pointer: coarse)').matches;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)').matches;

  // The files over a network that may fail, and the dictionary in parts
  // (page-stream.js).
  const { fetchWithRetry, fetchStream, fetchBytes, readAll, DictionaryStream } = window.wordsnakeStream;

  // What the tests and the benchmarks read.
  const page = window.wordsnake = { state: 'loading', problem: null, module: null, startMs: 0,
                                    startWordAcceptable: startWordAcceptable, whenRunning: [] };

  // The program's rule for a start word (StartWord::acceptable in the
  // program), mirrored so that an address's word is checked before the
  // program is fetched: 1 to 97 bytes of UTF-8, none of them a space, a
  // control character (below 0x20) or DEL (0x7f), and every character beyond
  // ASCII a letter, a mark or a digit of any script (no emoji, no symbol).
  // The page's checks run a table of words through both.
  const START_WORD_MOST_BYTES = 97;
  const DEFAULT_START = 'Definition';
  const WORD_CHARACTER = /^[\p{L}\p{M}\p{N}]$/u;
  function startWordAcceptable(word) {
    const bytes = new TextEncoder().encode(word);
    if (bytes.length < 1 || bytes.length > START_WORD_MOST_BYTES) return false;
    for (const character of word) {
      const c = character.codePointAt(0);
      if (c < 0x80 ? c <= 0x20 || c === 0x7f : !WORD_CHARACTER.test(character)) return false;
    }
    return true;
  }
  // Why a start word is refused, in plain words.
  function whyRefused(word) {
    for (const character of word) {
      const c = character.codePointAt(0);
      if (c > 0x7f && !WORD_CHARACTER.test(character) && !/^\s$/u.test(character))
        return 'a start word is made of letters, not of emoji or other symbols';
    }
    return 'a start word is one word of at most ' + START_WORD_MOST_BYTES +
           ' bytes, without spaces';
  }
  // word as a visitor is shown it: control characters as \ufffd, symbols and
  // emoji beyond ASCII (which a font may lack) as their numbers, U+1F40D.
  function shownWord(word) {
    let shown = '';
    for (const character of word) {
      const c = character.codePointAt(0);
      if (c < 0x20 || c === 0x7f) shown += '\ufffd';
      else if (c > 0x7f && !WORD_CHARACTER.test(character))
        shown += 'U+' + c.toString(16).toUpperCase().padStart(4, '0');
      else shown += character;
    }
    return shown;
  }
  // The program reads its environment byte by byte: a word goes there as its
  // UTF-8 bytes, one character each.
  function environmentBytes(word) {
    return String.fromCharCode.apply(null, new TextEncoder().encode(word));
  }

  function fail(words, detail) {
    if (page.state === 'failed') return;
    page.state = 'failed';
    page.problem = words;
    console.error('wordsnake: ' + words + (detail ? '\n' + detail : ''));
    loading.hidden = true;
    hint.hidden = true;
    canvas.hidden = true;
    caption.hidden = true;
    captionButton.hidden = true;
    fullscreen.hidden = true;
    play.hidden = true;
    posterButton.hidden = true;
    document.getElementById('share').hidden = true;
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

  // The hint, and the caption with it, fade on the first move of the mouse or
  // the first touch, or after IDLE_FADE_MS with neither (a kiosk's browser,
  // which may never have one); the caption comes back with `i` or its
  // button, and after such a fade by time, with a touch too (a visitor who
  // walks up to a touch screen), to fade again IDLE_FADE_MS after the last
  // touch. A caption that says why the address's start word was not used
  // stays until the visitor fades it or grows a tree.
  const IDLE_FADE_MS = 20000;
  function fadeHintAndCaption() {
    let moved = false, byTime = false, timer = 0;
    const fade = function () {
      hint.style.opacity = '0';
      setTimeout(function () { hint.hidden = true; }, 1000);
      if (startNote.hidden || byTime) setCaptionFaded(true);
    };
    const fadeLater = function () {
      clearTimeout(timer);
      timer = setTimeout(function () {
        if (page.state !== 'running') return;
        byTime = true;
        fade();
        page.fadedByTime = performance.now();
      }, IDLE_FADE_MS);
    };
    const onInput = function (event) {
      if (page.state !== 'running') return;
      if (!moved) {
        moved = true;
        if (!byTime) {
          clearTimeout(timer);
          fade();
          return;
        }
      }
      if (byTime && event.type === 'touchstart') {
        setCaptionFaded(false);
        fadeLater();
      }
    };
    for (const type of ['mousemove', 'touchstart']) window.addEventListener(type, onInput, true);
    page.whenRunning.push(fadeLater);
  }

  function setCaptionFaded(faded) {
    caption.classList.toggle('faded', faded);
    captionButton.setAttribute('aria-expanded', String(!faded));
  }

  function toggleCaption() {
    setCaptionFaded(!caption.classList.contains('faded'));
  }

  // Keys: g goes on to the program (a grab), F1 too (full screen), i shows or
  // fades the caption, p makes a poster; no other key reaches the program
  // (not v, the desktop's film, which a page cannot make),
  // so each keeps its browser action (Tab, Enter on a button, Space, the
  // arrows, F5, F11, Escape leaving full screen). Keys typed into the page's
  // form, or held with Ctrl, Alt or Meta, are the browser's. Registered before
  // the program's own listener (on the window, as the capture goes), so that
  // it runs first.
  function takeOwnKeys() {
    const onKey = function (event) {
      const typing = event.target instanceof HTMLInputElement;
      const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (!typing && plain && (event.key === 'g' || event.key === 'F1')) return;
      event.stopImmediatePropagation();
      const own = !typing && plain && event.type === 'keydown' && page.state === 'running';
      if (own && event.key === 'i') toggleCaption();
      if (own && event.key === 'p' && !event.repeat) makePoster();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('keyup', onKey, true);
  }

  // Touches on the canvas, in place of the program's own treatment of them
  // (one held mouse button, that is, a zoom): one finger moves a resting
  // pointer by a third of its own movement (the program shifts the scene
  // three units for each of the pointer's, so the picture follows the
  // finger, where the mouse's full gain would throw it three times as far),
  // and the pointer stays within an eighth of the view of the middle each
  // way, so that however far a finger goes, the first ring's centre stays on
  // screen and the rings turn at most 45 degrees from facing the visitor
  // (never edge-on); a tap does not jump. Two fingers pinch the picture
  // nearer or farther; a second tap within 300 ms, near the first, returns to the
  // starting view. The wheel zooms, a notch about a tenth. Registered on the
  // window before the program's listeners, which never see a touch.
  function takeTouchesAndWheel() {
    const view = page.view = { x: 0, y: 0, fingers: new Map(), pinch: null, lastTap: null };
    // The program's view is in CSS pixels (the size sizeCanvas gives it),
    // whatever the drawing buffer holds at the screen's pixel ratio.
    const viewWidth = () => Math.max(1, window.innerWidth);
    const viewHeight = () => Math.max(1, window.innerHeight);
    const TOUCH_GAIN = 1 / 3, BAND = 1 / 8;
    const withinBand = function (at, extent) {
      return Math.min(Math.max(at, extent * (0.5 - BAND)), extent * (0.5 + BAND));
    };
    const scale = function () {
      const rect = canvas.getBoundingClientRect();
      return { x: viewWidth() / Math.max(rect.width, 1), y: viewHeight() / Math.max(rect.height, 1) };
    };
    page.viewPoint = function (at) {
      const s = scale();
      return { x: Math.round(at.x * s.x), y: Math.round(at.y * s.y) };
    };
    page.resetView = function () {
      view.x = viewWidth() / 2;
      view.y = viewHeight() / 2;
      if (page.state !== 'running') return;
      page.module._wordsnake_steer(Math.round(view.x), Math.round(view.y));
      page.module._wordsnake_zoom_reset();
    };
    const spread = function () {
      const [a, b] = Array.from(view.fingers.values());
      return Math.hypot(a.x - b.x, a.y - b.y);
    };
    const onTouch = function (event) {
      if (event.target !== canvas) return;
      event.stopImmediatePropagation();
      // No mouse events after the touch; a touchend may not be cancelable.
      if (event.cancelable) event.preventDefault();
      if (page.state !== 'running') return;
      const m = page.module, s = scale();
      for (const t of event.changedTouches) {
        const at = { x: t.clientX, y: t.clientY };
        if (event.type === 'touchstart') {
          view.fingers.set(t.identifier, { x: at.x, y: at.y, startX: at.x, startY: at.y,
                                            startMs: performance.now() });
          continue;
        }
        const finger = view.fingers.get(t.identifier);
        if (!finger) continue;
        if (event.type === 'touchmove') {
          if (view.fingers.size === 1) {
            view.x = withinBand(view.x + (at.x - finger.x) * s.x * TOUCH_GAIN, viewWidth());
            view.y = withinBand(view.y + (at.y - finger.y) * s.y * TOUCH_GAIN, viewHeight());
            m._wordsnake_steer(Math.round(view.x), Math.round(view.y));
          }
          finger.x = at.x;
          finger.y = at.y;
          continue;
        }
        view.fingers.delete(t.identifier);
        const tap = event.type === 'touchend' && view.fingers.size === 0 && !finger.pinched &&
                    performance.now() - finger.startMs < 300 &&
                    Math.hypot(at.x - finger.startX, at.y - finger.startY) < 20;
        if (tap && view.lastTap && performance.now() - view.lastTap.ms < 300 &&
            Math.hypot(at.x - view.lastTap.x, at.y - view.lastTap.y) < 40) {
          // A double tap on a word grows it (takeReading); elsewhere it
          // returns to the starting view.
          if (!page.growAt || !page.growAt(page.viewPoint(at))) page.resetView();
          view.lastTap = null;
        } else {
          view.lastTap = tap ? { x: at.x, y: at.y, ms: performance.now() } : null;
        }
      }
      if (view.fingers.size === 2) {
        if (!view.pinch) view.pinch = { spread: Math.max(spread(), 1), zoom: m._wordsnake_zoom() };
        for (const f of view.fingers.values()) f.pinched = true;
        m._wordsnake_zoom_scaled(view.pinch.zoom, spread() / view.pinch.spread);
      } else {
        view.pinch = null;
      }
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
      window.addEventListener(type, onTouch, { capture: true, passive: false });
    // A new size (a phone turned) puts the resting pointer back in the
    // middle, as the program does until the mouse has moved.
    window.addEventListener('resize', function () {
      view.x = viewWidth() / 2;
      view.y = viewHeight() / 2;
    });
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault();
      if (page.state !== 'running') return;
      const notches = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
      const m = page.module;
      m._wordsnake_zoom_scaled(m._wordsnake_zoom(), Math.pow(1.1, -notches));
    }, { passive: false });
  }

  // ---- Reading the words ---------------------------------------------------
  // A finger held still (0.5 s) or a mouse pointer resting (0.6 s) over a
  // word shows #reading: the word, how the dictionary found it ("running →
  // run" when it holds only a shorter beginning), why it can't grow after a
  // double tap that could not grow it, and its definition; the program marks
  // the word in the picture. The panel stands in the corner away from the
  // word, its text selectable and announced politely, and fades when the
  // pointer moves on or another touch begins. A double tap on a word grows it
  // at once (page.growAt, which the double tap of takeTouchesAndWheel asks
  // first); a double click is the program's own, and the panel then shows
  // what it made of it. Registered before takeTouchesAndWheel, whose
  // listeners let no touch through.
  function takeReading() {
    const panel = document.getElementById('reading');
    const HOLD_MS = 500, REST_MS = 600, STILL_PX = 10, FADE_MS = 400;
    let timer = null, fadeTimer = null, held = null;
    const module = function () { return page.state === 'running' ? page.module : null; };
    const toView = function (clientX, clientY) {
      const rect = canvas.getBoundingClientRect();
      return { x: Math.round((clientX - rect.left) * Math.max(1, window.innerWidth) / Math.max(rect.width, 1)),
               y: Math.round((clientY - rect.top) * Math.max(1, window.innerHeight) / Math.max(rect.height, 1)) };
    };
    const place = function (at) {
      const right = at.x < window.innerWidth / 2, bottom = at.y < window.innerHeight / 2;
      panel.style.left = right ? '' : '0.8em';
      panel.style.right = right ? '0.8em' : '';
      panel.style.top = bottom ? '' : '0.8em';
      panel.style.bottom = bottom ? '0.8em' : '';
    };
    const show = function (text, at) {
      if (!text) return false;
      const [word, found, note, definition] = text.split('\t');
      panel.querySelector('.reading-word').textContent = word;
      panel.querySelector('.reading-found').textContent = found;
      panel.querySelector('.reading-found').hidden = !found;
      panel.querySelector('.reading-note').textContent = note;
      panel.querySelector('.reading-note').hidden = !note;
      panel.querySelector('.reading-definition').textContent = definition || 'not in the dictionary';
      clearTimeout(fadeTimer);
      panel.classList.remove('fading');
      panel.hidden = false;
      // Clear of the buttons, the caption, its form and the word
      // (page-reading.js); else the corner away from the word.
      if (!page.placeReading || !page.placeReading(panel)) place(at);
      return true;
    };
    const fade = function () {
      const m = module();
      if (panel.hidden || panel.classList.contains('fading')) return;
      if (m) m._wordsnake_read_leave();
      panel.classList.add('fading');
      fadeTimer = setTimeout(function () { panel.hidden = true; }, FADE_MS);
    };
    const ask = function (name, at) {
      const m = module();
      return m ? m.ccall(name, 'string', ['number', 'number'], [at.x, at.y]) : '';
    };
    page.readAt = function (at) { return show(ask('wordsnake_read', at), at); };
    page.showReading = show; // the keys' reading (page-reading.js)
    page.fadeReading = fade;
    page.growAt = function (at) { return show(ask('wordsnake_grow_at', at), at); };
    // The program's own panel stays off: the page shows this one.
    const pageShowsPanel = function () {
      const m = module();
      if (m) m._wordsnake_reading_on_page();
    };

    // The word read is the one the pointer or finger was aimed at as it came
    // to rest (the program keeps it: wordsnake_read_aimed), and it stays read
    // while the pointer stays on it, though its ring turns.
    const readAimed = function (at) {
      const m = module();
      return show(m ? m.ccall('wordsnake_read_aimed', 'string', [], []) : '', at);
    };
    canvas.addEventListener('mousemove', function (event) {
      const at = toView(event.clientX, event.clientY);
      pageShowsPanel();
      clearTimeout(timer);
      // After the program has heard of the move: the panel goes once the
      // pointer has left the word.
      setTimeout(function () {
        const m = module();
        if (m && !m.ccall('wordsnake_reading_page', 'string', [], [])) fade();
      }, 0);
      timer = setTimeout(function () { readAimed(at); }, REST_MS);
    });
    canvas.addEventListener('mouseleave', function () { clearTimeout(timer); });
    canvas.addEventListener('dblclick', function (event) {
      const m = module();
      if (m) show(m.ccall('wordsnake_reading_page', 'string', [], []),
                  toView(event.clientX, event.clientY));
    });
    const onTouch = function (event) {
      if (event.target !== canvas) return;
      clearTimeout(timer);
      pageShowsPanel();
      if (event.type === 'touchstart') {
        if (event.touches.length !== 1) { fade(); held = null; return; }
        const t = event.changedTouches[0];
        held = { x: t.clientX, y: t.clientY };
        const m = module(), at = toView(held.x, held.y);
        // A touch on the word read keeps it (a double tap grows it); one
        // elsewhere ends its reading.
        if (m) m._wordsnake_read_aim(at.x, at.y);
        if (!m || !m.ccall('wordsnake_reading_page', 'string', [], [])) fade();
        timer = setTimeout(function () { readAimed(at); }, HOLD_MS);
        return;
      }
      if (event.type === 'touchmove' && held) {
        const t = event.changedTouches[0];
        if (Math.hypot(t.clientX - held.x, t.clientY - held.y) <= STILL_PX) {
          timer = setTimeout(function () { readAimed(toView(held.x, held.y)); }, HOLD_MS);
          return;
        }
        held = null;
        fade();
      }
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
      window.addEventListener(type, onTouch, { capture: true, passive: true });
  }
  // ---- End of reading the words -------------------------------------------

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

  // The names a visitor reads for the dictionary folders `make web` knows.
  const DICTIONARY_NAMES = { wordnet: 'WordNet', gcide: 'GCIDE (Webster\u2019s 1913)',
                             devil: 'The Devil\u2019s Dictionary', jargon: 'the Jargon File',
                             foldoc: 'FOLDOC' };
  function dictionaryName(folder) {
    return folder.split('+').map(function (part) { return DICTIONARY_NAMES[part] || part; })
      .join(' + ');
  }

  // The title and the caption name the program, the dictionary and the word
  // the tree grows from: the term whose definition the first ring shows, as
  // the program finds it (a word the dictionary holds only in part grows
  // from its longest beginning that it holds: "z" for "zzzqqq", which the
  // caption says), once the program runs.
  function nameThePage(startWord) {
    const shown = dictionaryName(dict);
    const module = page.state === 'running' ? page.module : null;
    const term = module ? module.ccall('wordsnake_shown_term', 'string', ['string'], [startWord])
                        : startWord;
    document.title = 'wordsnake \u2013 ' + shown;
    document.getElementById('caption-dict').textContent = shown;
    document.getElementById('caption-start').textContent = term;
    document.getElementById('caption-asked').textContent =
      term === startWord ? '' : ' (for \u201c' + startWord + '\u201d)';
    canvas.setAttribute('aria-label', 'wordsnake: the definitions of ' + shown +
                        ' as rings of words, grown from \u201c' + term + '\u201d. ' +
                        'Arrow keys read the words, Enter grows the word read, Escape ends reading.');
  }

  // Why the address's start word was not used, in a visitor's words (the
  // word shown with its control characters as \ufffd and cut to 40
  // characters).
  function refusedStartWord(word) {
    if (word === '') {
      return 'The address asks for an empty start word, so the tree grows from \u201c' +
             DEFAULT_START + '\u201d. Type a word below to grow another.';
    }
    let shown = shownWord(word);
    if (shown.length > 40) shown = shown.slice(0, 40) + '\u2026';
    return 'The tree grows from \u201c' + DEFAULT_START + '\u201d, not from \u201c' + shown +
           '\u201d: ' + whyRefused(word) + '. Type one below to grow another tree.';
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

  // The form grows a new tree from the word typed, without a reload, and puts
  // the word into the address (?start=), so that the link shows the same.
  // A word whose part of the dictionary has not come is fetched first.
  async function growFromForm(event) {
    event.preventDefault();
    if (page.state !== 'running') return;
    const word = growWord.value.trim();
    if (startWordAcceptable(word) && page.stream) {
      try {
        await page.stream.need(word);
      } catch (error) {
        growProblem.textContent = 'No tree grows from that now: ' + error.message;
        growProblem.hidden = false;
        return;
      }
    }
    if (!page.module.ccall('wordsnake_grow_from', 'number', ['string'], [word])) {
      growProblem.textContent = 'No tree grows from that: ' + whyRefused(word) + '.';
      growProblem.hidden = false;
      return;
    }
    growProblem.hidden = true;
    startNote.hidden = true;
    const address = new URL(window.location.href);
    address.searchParams.set('start', word);
    // The seed too, and no words grown by hand yet: the address grows this tree.
    address.searchParams.set('seed', String(page.module._wordsnake_seed() >>> 0));
    address.searchParams.delete('grown');
    history.replaceState(null, '', address);
    nameThePage(word);
  }

  // A poster: the picture of the moment at up to four times the canvas's
  // pixels each way, as far as the browser's WebGL allows, downloaded as
  // poster-NNNN.png. Its words are drawn from the finer glyphs, fetched the
  // first time (a poster without them magnifies the screen's glyphs).
  // Resolves to the poster's width in pixels (0: none made).
  let finerGlyphs = null;
  async function makePoster() {
    if (page.state !== 'running' || posterButton.disabled) return 0;
    const m = page.module;
    posterButton.disabled = true;
    try {
      if (!m.FS.analyzePath('glyphs-finer.bin').exists) {
        finerGlyphs = finerGlyphs || fetchBytes(FINER_GLYPHS, function () {}, function () {}, false,
                                               { tries: 4, failWhileDown: true });
        m.FS.writeFile('glyphs-finer.bin', await finerGlyphs);
      }
    } catch (error) {
      finerGlyphs = null;
      console.warn('wordsnake: ' + error.message + ' The poster magnifies the screen\'s glyphs.');
    }
    try {
      if (page.state !== 'running') return 0;
      const gl = page.context;
      const dims = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
      const most = Math.min(gl.getParameter(gl.MAX_RENDERBUFFER_SIZE), dims[0], dims[1]);
      const scale = Math.max(1, Math.min(4, Math.floor(most / Math.max(canvas.width, canvas.height))));
      return m._wordsnake_poster(scale);
    } finally {
      posterButton.disabled = false;
    }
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
      loadingNote.textContent = startNote.textContent = refusedStartWord(asked);
      loadingNote.hidden = startNote.hidden = false;
      growWord.value = Array.from(asked).filter(function (character) {
        const c = character.codePointAt(0);
        return c < 0x80 ? c >= 0x20 && c !== 0x7f : WORD_CHARACTER.test(character);
      }).join('').slice(0, 40);
    }
    nameThePage(startWord);
    // Everything the first ring needs is asked for at once: the program
    // (its WebAssembly compiled as it arrives), its script, the glyphs, the
    // list of the dictionary's parts and the part that holds the start
    // word. The rest of the dictionary comes after the first ring.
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
        canvas.hidden = false;
        loading.hidden = true;
        hint.hidden = false;
        fullscreen.hidden = false;
        posterButton.hidden = false;
        caption.hidden = false;
        captionButton.hidden = false;
        page.resetView();
        if (reducedMotion && !frames) stillUntilPlay(module);
        for (const then of page.whenRunning) then();
        canvas.focus();
      },
      // The program ends itself (exit) with its reason on its error output;
      // an abort carries its own message, and so does a fault of the
      // program in a frame (a WebAssembly trap), which also ends here.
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
  if (touchScreen) hint.textContent = hint.dataset.touch;
  window.addEventListener('resize', sizeCanvas);
  window.addEventListener('error', function (event) {
    if (page.state !== 'failed' && event.message) console.error('wordsnake: ' + event.message);
  });
  // A click of the mouse hands the keys back to the canvas; Enter or Space
  // on the button (a click of no detail) leaves the focus on it.
  fullscreen.addEventListener('click', function (event) {
    toggleFullScreen();
    if (event.detail > 0) canvas.focus();
  });
  captionButton.addEventListener('click', toggleCaption);
  posterButton.addEventListener('click', function (event) {
    makePoster();
    if (event.detail > 0) canvas.focus();
  });
  growForm.addEventListener('submit', growFromForm);
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  fadeHintAndCaption();
  followPixelRatio();
  watchContext();
  takeOwnKeys();
  takeReading();
  takeTouchesAndWheel();
  start();
})();
