// The caption and the hint: their fading, the start word, the names, the
// form. wordsnake-page.js calls take(page, dict).
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const hint = document.getElementById('hint');
  const caption = document.getElementById('caption');
  const captionButton = document.getElementById('caption-button');
  const growWord = document.getElementById('grow-word');
  const growProblem = document.getElementById('grow-problem');
  const startNote = document.getElementById('start-note');
  let page = null, dict = '';

  // StartWord::acceptable mirrored, to check the address's word before the
  // program is fetched: 1 to 97 bytes of UTF-8, no space, control character
  // or DEL, every character beyond ASCII a letter, mark or digit of any
  // script (no emoji or symbol). The page's checks compare the two.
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

  // The hint and the caption fade at the first mouse move or touch, or after
  // IDLE_FADE_MS without (a kiosk); the caption comes back with `i` or its
  // button, and after a fade by time with a touch too (a visitor walking up),
  // to fade IDLE_FADE_MS after the last. A caption saying why the address's
  // start word was refused stays until faded or a tree is grown.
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

  // The names a visitor reads for the dictionary folders `make web` knows.
  const DICTIONARY_NAMES = { wordnet: 'WordNet', gcide: 'GCIDE (Webster\u2019s 1913)',
                             devil: 'The Devil\u2019s Dictionary', jargon: 'the Jargon File',
                             foldoc: 'FOLDOC' };
  function dictionaryName(folder) {
    return folder.split('+').map(function (part) { return DICTIONARY_NAMES[part] || part; })
      .join(' + ');
  }

  // The title and the caption name the dictionary and, once the program
  // runs, the term the first ring shows as the program finds it ("z" for
  // "zzzqqq", which the caption says).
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

  // Said of a refused start word on the loading screen and in the caption;
  // the form gets what it can take of the word.
  function sayRefused(asked) {
    const loadingNote = document.getElementById('loading-note');
    loadingNote.textContent = startNote.textContent = refusedStartWord(asked);
    loadingNote.hidden = startNote.hidden = false;
    growWord.value = Array.from(asked).filter(function (character) {
      const c = character.codePointAt(0);
      return c < 0x80 ? c >= 0x20 && c !== 0x7f : WORD_CHARACTER.test(character);
    }).join('').slice(0, 40);
  }

  // The form grows a tree from the word typed, without a reload, its part of
  // the dictionary fetched first, and puts it into the address (?start=).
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
    address.hash = '';
    history.replaceState(null, '', address);
    nameThePage(word);
  }

  function take(thePage, folder) {
    page = thePage;
    dict = folder;
    if (window.matchMedia('(pointer: coarse)').matches) hint.textContent = hint.dataset.touch;
    captionButton.addEventListener('click', toggleCaption);
    document.getElementById('grow').addEventListener('submit', growFromForm);
    fadeHintAndCaption();
  }

  window.wordsnakeCaption = { DEFAULT_START, startWordAcceptable, environmentBytes, nameThePage, sayRefused,
                              toggleCaption, take };
})();
