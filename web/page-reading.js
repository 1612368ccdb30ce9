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
    if (window.wordsnake) window.wordsnake.frameWords = frameWords;
    else setTimeout(attach, 0);
  }
  attach();
})();
