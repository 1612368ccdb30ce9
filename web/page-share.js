// The Share control: the address of the tree on screen, which grows the same
// tree on another device (the same words at the same steps): the page's
// address with its start word, the run's seed (?seed=, the clock's when the
// address gave none), the words grown by hand so far (?grown=STEP.WORD-…:
// the step of the tree at which each was grown and its place among the
// tree's words; see HandGrowths in the program) and what held its rings for
// readers (#held=, after the # as it grows with the reading: see HoldRecord).
// Where the browser has a share sheet (the Web Share API, a phone's) the
// address goes to it; else it is copied, and the page says so (#share-note);
// where neither can be done, the note shows the address to copy by hand.
//
// A page opened at such an address grows those words at their steps again
// and holds its rings as they were held. ?frames=, for tests, is not shared.
//
// What the tests read: wordsnake.share.address(), .said (the note's words)
// and .shared (the address handed to the share sheet).
(function () {
  'use strict';

  const page = window.wordsnake;
  const button = document.getElementById('share');
  const note = document.getElementById('share-note');
  if (!page || !button || !note) return;
  const params = new URLSearchParams(window.location.search);
  const state = page.share = { address: address, said: '', replayed: null, shared: null };

  function address() {
    const m = page.module;
    const url = new URL(window.location.href);
    url.hash = '';
    url.searchParams.delete('frames');
    url.searchParams.set('seed', String(m._wordsnake_seed() >>> 0));
    const grown = m.ccall('wordsnake_hand_growths', 'string', [], []);
    if (grown) url.searchParams.set('grown', grown);
    else url.searchParams.delete('grown');
    const held = m.ccall('wordsnake_holds', 'string', [], []);
    if (held) url.hash = 'held=' + held;
    return url.href;
  }

  // The note goes after a while: longer when it holds the link to copy.
  const NOTE_MS = 8000, LINK_MS = 30000;
  let noteTimer = 0;
  function say(words, link) {
    state.said = words + (link ? ' ' + link : '');
    note.textContent = words;
    if (link) {
      const shown = document.createElement('a');
      shown.href = shown.textContent = link;
      note.append(' ', shown);
    }
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () { note.hidden = true; }, link ? LINK_MS : NOTE_MS);
  }

  async function share() {
    if (page.state !== 'running') return;
    const link = address();
    const title = document.title;
    state.shared = null;
    if (typeof navigator.share === 'function' &&
        (!navigator.canShare || navigator.canShare({ title: title, url: link }))) {
      try {
        await navigator.share({ title: title, url: link });
        state.shared = link;
        return;
      } catch (error) {
        if (error && error.name === 'AbortError') return; // the visitor closed the sheet
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      say('The link to this tree is copied: paste it to share it.');
    } catch (error) {
      say('The link to this tree:', link);
    }
  }

  button.addEventListener('click', function (event) {
    share();
    if (event.detail > 0) document.getElementById('canvas').focus();
  });

  // The address's words grown by hand, handed to the program before its
  // first step.
  const grown = params.get('grown');
  const held = new URLSearchParams(window.location.hash.slice(1)).get('held');
  page.whenRunning.push(function () {
    button.hidden = false;
    if (held !== null && page.module.ccall('wordsnake_replay_holds', 'number', ['string'], [held]) !== 1) {
      console.warn('wordsnake: #held=' + held + ' is not of the form STEPc.SLOT-STEP_; no ring is held');
    }
    if (grown === null) return;
    state.replayed = page.module.ccall('wordsnake_replay', 'number', ['string'], [grown]) === 1;
    if (!state.replayed) {
      console.warn('wordsnake: ?grown=' + grown + ' is not of the form STEP.WORD-STEP.WORD; ' +
                   'no word is grown by hand');
    }
  });
})();
