// Reading the words with the keys, and where the words of the picture are.
// Loaded before wordsnake-page.js, whose page object (window.wordsnake) it
// uses once the program runs; its key listener is registered on the window
// first, as the capture goes, so that it sees the keys before the page's own
// (which lets none but g and F1 through to the program).
//
// With the canvas focused (Tab; it shows an outline then): the arrow keys
// read the nearest word of the picture in their direction, from the word
// read or, when none is, from the middle; Enter grows the word read; Escape
// ends the reading (a second Escape is the browser's, leaving full screen).
// Each word read is shown in the panel (#reading), which screen readers
// announce (aria-live). page.frameWords() answers where the words of the last
// frame are, for the tests: [{ word, x, y, width, height }] in CSS pixels
// from the top left, each word drawn with an em of at least 4 pixels.
// page.placeReading(panel) puts the panel where it covers nothing the
// visitor needs, and the panel goes when the form is used or something else
// than the picture is touched.
(function () {
  'use strict';
  const STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

  function running() {
    const page = window.wordsnake;
    return page && page.state === 'running' && page.module ? page : null;
  }

  // The middle of the word marked, in CSS pixels, or null.
  function markedAt(page) {
    const box = page.module.ccall('wordsnake_reading_box', 'string', [], []);
    if (!box) return null;
    const [x, y, width, height] = box.split(' ').map(Number);
    return { x: x + width / 2, y: y + height / 2 };
  }

  window.addEventListener('keydown', function (event) {
    const page = running();
    const canvas = document.getElementById('canvas');
    if (!page || document.activeElement !== canvas || !page.showReading) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const m = page.module;
    let text = null;
    if (STEPS[event.key]) {
      const [dx, dy] = STEPS[event.key];
      text = m.ccall('wordsnake_read_step', 'string', ['number', 'number'], [dx, dy]);
    } else if (event.key === 'Enter') {
      text = m.ccall('wordsnake_grow_marked', 'string', [], []);
    } else if (event.key === 'Escape') {
      if (!markedAt(page)) return; // nothing read: the browser's Escape
      m._wordsnake_read_end();
      page.fadeReading();
    } else {
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    if (text) page.showReading(text, markedAt(page) || { x: window.innerWidth / 2, y: window.innerHeight / 2 });
  }, true);

  // ---- Where the panel stands ----------------------------------------------
  // Clear of everything the visitor may want besides it: the buttons, the
  // caption with its form, the hint, the note of what is still coming, and the
  // word read (its box and a margin). Of the places along the window's edges
  // and beside those, the one farthest from the word where the panel covers
  // none of them; where none has room for all of it, the panel grows shorter
  // (its text scrolls) until one has.
  const OBSTACLES = ['#caption', '#caption-button', '#play', '#fullscreen', '#poster', '#share', '#share-note', '#offline', '#hint', '#coming'];

  function shownBox(element) {
    if (!element || element.hidden) return null;
    const style = getComputedStyle(element);
    if (style.display === 'none' || style.visibility === 'hidden' || Number(style.opacity) === 0) return null;
    const r = element.getBoundingClientRect();
    return r.width > 0 && r.height > 0 ? { left: r.left, top: r.top, right: r.right, bottom: r.bottom } : null;
  }

  function overlaps(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  function place(panel, word) {
    const w = window.innerWidth, h = window.innerHeight;
    const margin = 13;
    const obstacles = OBSTACLES.map(function (id) { return shownBox(document.querySelector(id)); })
      .filter(Boolean);
    const around = word && { left: word.x - 8, top: word.y - 8, right: word.x + word.width + 8,
                             bottom: word.y + word.height + 8 };
    const avoid = around ? obstacles.concat([around]) : obstacles;
    const middle = around ? { x: (around.left + around.right) / 2, y: (around.top + around.bottom) / 2 }
                          : { x: w / 2, y: h / 2 };
    panel.style.left = '0px';
    panel.style.top = '0px';
    panel.style.right = '';
    panel.style.bottom = '';
    panel.style.maxHeight = '';
    const width = panel.offsetWidth, natural = panel.offsetHeight;
    const lefts = [margin, w - width - margin, (w - width) / 2].concat(
      avoid.map(function (o) { return o.right + margin; }),
      avoid.map(function (o) { return o.left - width - margin; }));
    for (const share of [1, 0.75, 0.55, 0.4, 0.3]) {
      const height = Math.max(60, Math.round(natural * share));
      const tops = [margin, h - height - margin].concat(
        avoid.map(function (o) { return o.bottom + margin; }),
        avoid.map(function (o) { return o.top - height - margin; }));
      let best = null, bestDistance = -1;
      for (const left of lefts) {
        for (const top of tops) {
          const box = { left: left, top: top, right: left + width, bottom: top + height };
          if (left < margin - 1 || top < margin - 1 || box.right > w - margin + 1 || box.bottom > h - margin + 1) continue;
          if (avoid.some(function (o) { return overlaps(box, o); })) continue;
          const d = Math.hypot((left + width / 2) - middle.x, (top + height / 2) - middle.y);
          if (d > bestDistance) { best = box; bestDistance = d; }
        }
      }
      if (best) {
        panel.style.left = Math.round(best.left) + 'px';
        panel.style.top = Math.round(best.top) + 'px';
        if (share < 1) panel.style.maxHeight = height + 'px';
        return true;
      }
    }
    // No room clear of the word too (a word grown over much of the window):
    // clear of the buttons, the caption and the rest, over the word.
    if (around && place(panel, null)) return true;
    // No room anywhere (a tiny window): the corner away from the word.
    panel.style.left = middle.x < w / 2 ? '' : margin + 'px';
    panel.style.right = middle.x < w / 2 ? margin + 'px' : '';
    panel.style.top = middle.y < h / 2 ? '' : margin + 'px';
    panel.style.bottom = middle.y < h / 2 ? margin + 'px' : '';
    return false;
  }

  // The box of the word marked, in CSS pixels from the top left, or null.
  function markedBox(page) {
    const box = page.module.ccall('wordsnake_reading_box', 'string', [], []);
    if (!box) return null;
    const [x, y, width, height] = box.split(' ').map(Number);
    return { x, y, width, height };
  }

  // The panel goes when the visitor turns to the form, or touches anything
  // but the panel and the picture (the picture's touches are the reading's).
  function leaveFor(event) {
    const page = running();
    const panel = document.getElementById('reading');
    if (!page || !page.fadeReading || !panel || panel.hidden) return;
    if (event.target instanceof Node && (panel.contains(event.target) || event.target.id === 'canvas')) return;
    page.module._wordsnake_read_end();
    page.fadeReading();
  }
  window.addEventListener('touchstart', leaveFor, { capture: true, passive: true });
  window.addEventListener('focusin', leaveFor, true);
  window.addEventListener('input', leaveFor, true);
  window.addEventListener('submit', leaveFor, true);

  function frameWords() {
    const page = running();
    if (!page) return [];
    const lines = page.module.ccall('wordsnake_frame_words', 'string', [], []).split('\n');
    return lines.filter(Boolean).map(function (line) {
      const [word, x, y, width, height] = line.split('\t');
      return { word, x: +x, y: +y, width: +width, height: +height };
    });
  }

  // The page object comes with wordsnake-page.js, just after this file.
  function attach() {
    if (!window.wordsnake) {
      setTimeout(attach, 0);
      return;
    }
    const page = window.wordsnake;
    page.frameWords = frameWords;
    page.placeReading = function (panel) {
      return place(panel, running() ? markedBox(page) : null);
    };
  }
  attach();
})();

// Reading with the hands (below): wordsnake-page.js calls take(page) before
// the touches of page-input.js, which let none through.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  let page = null;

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
      // A finger lifted holds no ring (the word read holds its own).
      if (!event.touches.length) { const m = module(); if (m) m._wordsnake_read_lift(); }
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

  window.wordsnakeReadingInput = {
    take(thePage) {
      page = thePage;
      takeReading();
    },
  };
})();
