// The other spellings the program's lookup tries for a word beyond ASCII
// (AccentFold in the program), mirrored for the page's stream of the
// dictionary, so that the part the page fetches for a word ("café") holds
// the term the program will find ("cafe"). Words here are byte strings: each
// character one byte of the UTF-8 text, A to Z lower-cased, as the term lists
// hold them. A word of plain ASCII has no other spelling.
'use strict';
(function () {
  const LIGATURES = {
    '\u00e6': 'ae', '\u0153': 'oe', '\u00df': 'ss', '\u00f8': 'o', '\u0142': 'l', '\u0111': 'd',
    '\u00fe': 'th', '\u00f0': 'd', '\u0131': 'i', '\u0127': 'h', '\u014b': 'ng', '\u0138': 'k',
    '\u0140': 'l', '\u017f': 's',
  };
  // The letters the program lower-cases and folds (tools/unicode_tables.py).
  const latin = (c) => (c >= 0xc0 && c <= 0x24f) || (c >= 0x1e00 && c <= 0x1eff);
  const cased = (c) => latin(c) || (c >= 0x370 && c <= 0x52f);

  function lowerOf(character) {
    const c = character.codePointAt(0);
    if (c < 0x80) return character.toLowerCase();
    if (!cased(c)) return character;
    const lower = character.toLowerCase();
    return Array.from(lower).length === 1 ? lower : character;
  }

  function foldOf(character) {
    const c = character.codePointAt(0);
    if (c >= 0x300 && c <= 0x36f) return '';
    const lower = lowerOf(character);
    if (!latin(lower.codePointAt(0))) return lower;
    if (LIGATURES[lower]) return LIGATURES[lower];
    const plain = lower.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
    return plain !== '' && /^[\x00-\x7f]+$/.test(plain) ? plain.toLowerCase() : lower;
  }

  // The UTF-8 text of a byte string, or null when it is not valid UTF-8.
  function text(bytes) {
    const array = Uint8Array.from(bytes, (b) => b.charCodeAt(0));
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(array);
    } catch (error) {
      return null;
    }
  }

  function bytesOf(word) {
    return String.fromCharCode.apply(null, new TextEncoder().encode(word));
  }

  // The spellings to try after word as it stands, in the program's order:
  // its lower case, then its folded form, each only when it differs.
  function alternatives(word) {
    if (!/[\x80-\xff]/.test(word)) return [];
    // A word cut inside a character keeps its bytes: it has no other spelling.
    const whole = text(word);
    if (whole === null) return [];
    const characters = Array.from(whole);
    const lower = bytesOf(characters.map(lowerOf).join(''));
    const folded = bytesOf(characters.map(foldOf).join(''));
    const others = [];
    if (lower !== word) others.push(lower);
    if (folded !== word && folded !== lower) others.push(folded);
    return others;
  }

  window.wordsnakeAccentFold = { alternatives: alternatives };
})();
