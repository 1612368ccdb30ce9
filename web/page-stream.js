// The page's files over a network that may fail, and the dictionary that
// arrives in parts. Loaded by index.html before wordsnake-page.js, which
// takes what it needs from window.wordsnakeStream.
//
// Every file goes through fetchWithRetry: a request that fails (no answer,
// the connection dropped, a server error) is tried again after a wait drawn
// at random up to a ceiling that doubles from 1 s to a minute ("full
// jitter"), never under a second. While the server can't be reached, the
// files that wait share one try: one request goes out when it is due, and
// the others follow once it has an answer, so a failing server sees fewer
// requests the longer it fails. The console gets one line per file that
// fails, not one per try; the bottom line says that the server can't be
// reached and when the next try is due, and goes when a file arrives.
//
// The dictionary streams in parts (DictionaryStream): the program starts
// with the part of its start word, and the rest is fetched as the tree needs
// it: the parts that a tree from the default start word reaches (terms
// within four divisions, the first parts of the cut) a part or two ahead of
// the tree, the part of a word that divides within the next frames (its
// death phase) as it begins to, and any other part only when the tree waits
// for one of its words or a typed word needs it. Where the browser asks to save data
// (navigator.connection.saveData) nothing is fetched ahead. A part that is
// missing (404), that is damaged (not the bytes parts.json names: cut
// short, garbage, an error page served as the file) or that still fails
// after its tries is given up: the words that wait for it look up as if
// its terms were not in the dictionary, and the visitor is told once. It is
// tried again now and then, and taken in if it comes.
(function () {
  'use strict';

  const FIRST_WAIT_MS = 1000;
  const MOST_WAIT_MS = 60000;
  // A part gives up after so many failed tries (some 10 s of failures), so
  // that the tree goes on; it is tried again later all the same.
  const PART_TRIES = 4;
  // Parts on their way at once.
  const AT_ONCE = 2;
  // How long the visitor reads that part of the dictionary is missing.
  const MISSING_SAID_MS = 15000;

  // The server as the page last found it: the failures in a row of the
  // files asked for, and when the shared next try is due.
  const server = { failures: 0, retryAt: 0, probe: null, prober: null, requests: 0,
                   waiting: 0, said: new Set(), whenBack: [] };

  // Whether the server failed the last tries (more than a single one).
  const serverDown = function () { return server.failures >= 2; };

  const sleepUntil = function (time) {
    return new Promise(function (resolve) { setTimeout(resolve, Math.max(0, time - Date.now())); });
  };

  // The wait before the next try after `failures` failures in a row.
  function backoffMs(failures) {
    const ceiling = Math.min(MOST_WAIT_MS, FIRST_WAIT_MS * Math.pow(2, failures - 1));
    return Math.max(FIRST_WAIT_MS, Math.random() * ceiling);
  }

  // One request, its body read to the end (with `announced` told of the
  // response's size first, `received` of each chunk) unless `stream`.
  // Resolves to { response, bytes } or, when the network failed it, to
  // { failure }.
  async function attempt(url, announced, received, stream) {
    server.requests++;
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      return { failure: 'the server does not answer', error: error };
    }
    if (response.status >= 500 || response.status === 408 || response.status === 429) {
      return { failure: 'the server answers ' + response.status + ' ' + response.statusText };
    }
    if (stream || !response.ok) return { response: response, bytes: null };
    announced(Number(response.headers.get('Content-Length')) || 0);
    try {
      return { response: response, bytes: await readAll(response.body, received) };
    } catch (error) {
      return { failure: 'the connection was cut', error: error };
    }
  }

  // Fetches url, trying again while the network fails it (see above).
  // Resolves to { response, bytes }: the bytes of the whole body of an ok
  // response (null for another status, or with `stream`, where the body is
  // left to the caller). options: announced(size) once an ok response's
  // size is known, received(count) for each chunk of its body; tries, the
  // tries before it gives up (an Error whose `unreachable` is true; no end
  // by default); stream; failWhileDown, to give up at once, asking
  // nothing, while the server can't be reached.
  async function fetchWithRetry(url, options) {
    server.waiting++;
    try {
      return await fetchTrying(url, options);
    } finally {
      server.waiting--;
    }
  }

  async function fetchTrying(url, options) {
    const announced = (options && options.announced) || function () {};
    const received = (options && options.received) || function () {};
    const tries = (options && options.tries) || Infinity;
    const stream = Boolean(options && options.stream);
    let failed = 0, said = false;
    for (;;) {
      if (options && options.failWhileDown && serverDown()) throw unreachable(url);
      if (server.failures > 0) {
        // The server can't be reached: one try for all, when it is due.
        await sleepUntil(server.retryAt);
        if (server.probe) {
          const answered = await server.probe;
          if (!answered) {
            if (++failed >= tries) throw unreachable(url);
            continue;
          }
        }
      }
      let settle = null;
      if (server.failures > 0 && !server.probe) {
        server.probe = new Promise(function (resolve) { settle = resolve; });
      }
      const result = await attempt(url, announced, received, stream);
      if (settle) {
        server.probe = null;
        settle(!result.failure);
      }
      if (!result.failure) {
        const back = server.failures > 0;
        server.failures = 0;
        server.said.clear();
        if (back) for (const then of server.whenBack) then();
        return result;
      }
      server.failures++;
      server.retryAt = Date.now() + backoffMs(server.failures);
      if (!said && !server.said.has(url)) {
        said = true;
        server.said.add(url);
        console.warn('wordsnake: ' + url + ': ' + result.failure + '; trying again, less and less often' +
                     (result.error ? ' (' + result.error.message + ')' : ''));
      }
      if (++failed >= tries) throw unreachable(url);
    }
  }

  // While the server can't be reached and every file has given up, one
  // request at the backoff's pace finds out when it answers again (the body
  // of its answer is not read).
  function keepTrying(url) {
    if (server.prober || server.waiting > 0 || !serverDown()) return;
    server.prober = fetchWithRetry(url, { stream: true }).then(function ({ response }) {
      if (response.body) response.body.cancel();
    }).finally(function () { server.prober = null; });
  }

  function unreachable(url) {
    setTimeout(function () { keepTrying(url); }, 0);
    const error = new Error("Can't load " + url + ': the server does not answer.');
    error.unreachable = true;
    return error;
  }

  // The seconds until the server is tried again, 0 while it answers (or
  // failed a single try).
  function serverRetryIn() {
    if (server.failures < 2) return 0;
    return Math.max(1, Math.ceil((server.retryAt - Date.now()) / 1000));
  }

  // All the chunks a stream gives, joined; received(count) told of each.
  async function readAll(stream, received) {
    const reader = stream.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      if (received) received(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // A response that is not ok, as the visitor reads it.
  function notLoaded(name, response) {
    return new Error("Can't load " + name + ' (' + response.status + ' ' + response.statusText + ').');
  }

  // Fetches name and resolves to the body's stream (as sent: compressed for
  // a gzipped file), reporting its announced size and the bytes as they
  // arrive; a failing network is tried again (fetchWithRetry).
  async function fetchStream(name, announced, received) {
    const { response } = await fetchWithRetry(name, { stream: true });
    if (!response.ok) throw notLoaded(name, response);
    announced(Number(response.headers.get('Content-Length')) || 0);
    return response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received(chunk.length);
        controller.enqueue(chunk);
      },
    }));
  }

  function damaged(name, cause) {
    return new Error("Can't read " + name + ': the file is damaged or cut short.', { cause: cause });
  }

  // Fetches name into an array of bytes; a failing network is tried again.
  // A name ending in ".gz" is inflated here, unless the browser has done it
  // already (a server that marks such files as gzip-encoded): only bytes
  // that begin as gzip's do are inflated. Resolves to null for a file the
  // server does not have when missingIsNull; retry, if given, holds
  // fetchWithRetry's tries and failWhileDown.
  async function fetchBytes(name, announced, received, missingIsNull, retry) {
    const { response, bytes } = await fetchWithRetry(name, {
      announced: announced, received: received, tries: retry && retry.tries,
      failWhileDown: retry && retry.failWhileDown });
    if (missingIsNull && response.status === 404) return null;
    if (!response.ok) throw notLoaded(name, response);
    return inflated(name, bytes);
  }

  // The bytes of file name, inflated when they are gzip's (see fetchBytes).
  async function inflated(name, bytes) {
    try {
      const gzipped = bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;
      if (!name.endsWith('.gz') || !gzipped) return bytes;
      return await readAll(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip')));
    } catch (error) {
      throw damaged(name, error);
    }
  }

  // CRC-32 (as zlib's crc32) of bytes.
  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // A text as the dictionary holds it: its UTF-8 bytes, one character a byte,
  // A to Z lower-cased and cut to 254 bytes, as the program's lookups fold it.
  function dictionaryBytes(text) {
    const bytes = new TextEncoder().encode(text).subarray(0, 254);
    let folded = '';
    for (const b of bytes) folded += String.fromCharCode(b >= 0x41 && b <= 0x5a ? b + 32 : b);
    return folded;
  }

  // The spellings Dictionary::lookup tries for word (as dictionaryBytes), in
  // its order (lookup_test.js): at each length, as it is, then accent-fold.js's.
  function* spellings(word) {
    for (let w = word; w.length > 0; w = w.slice(0, -1)) {
      yield w;
      yield* window.wordsnakeAccentFold.alternatives(w);
    }
  }

  function byteString(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }

  // The dictionary, in parts: `make web` cuts it (build/tools/cutdict) in the
  // order a tree grown from the default start word needs it, the start term
  // alone first, then breadth first through the definitions, then the rest;
  // term lists (terms/HH.gz, the terms beginning with the byte of hex HH)
  // give the part of every term, and parts.json the count of parts, each
  // one's bytes and CRC-32, and how many of the first parts hold the terms
  // a default tree reaches. The program starts with the part of its start
  // word; once the first ring is drawn, the parts come as described at the
  // top, at most two at a time, each merged into the running dictionary as
  // it arrives. A word that the tree waits for (wordsnake_waiting_for) has
  // its part fetched before the others; a wait of more than a second is said
  // on the page. `page` is the page's window.wordsnake, `defaultStart` the
  // default start word.
  function DictionaryStream(dict, announced, received, page, defaultStart) {
    const noBytes = function () {};
    const termLists = new Map(); // first byte -> promise of a Map term -> part
    const merged = new Set();
    const missing = new Set(); // parts given up, until they come after all
    const arrivals = new Map(); // part -> promise of its merge
    const wanted = new Set(); // parts some word has waited for
    const unreached = new Set(); // parts given up while the server could not be reached
    let count = 0, reach = 0, next = 0, inFlight = 0, module = null, flowing = false, ended = false;
    let bytesOf = [], sumsOf = [], listsOf = null; // listsOf: the HH of the term lists there are
    let partsList = Promise.resolve(); // parts.json read, asked for by startPart
    let missingSaidAt = 0;
    const coming = document.getElementById('coming');
    const saveData = Boolean(navigator.connection && navigator.connection.saveData);
    const stillComing = coming.textContent;
    page.dictionaryComplete = false;
    // What the checks read: every part asked for, with why.
    page.partsAsked = [];

    const partName = function (n) { return dict + '/parts/' + n + '.gz'; };

    // The part that holds the term a lookup of word (as dictionaryBytes)
    // finds among the parts not given up, -1 for none.
    const partOf = async function (word) {
      if (!word) return -1;
      for (const spelling of spellings(word)) {
        const terms = await termList(spelling.charCodeAt(0));
        if (terms.has(spelling) && !missing.has(terms.get(spelling))) return terms.get(spelling);
      }
      return -1;
    };

    // The terms that begin with the byte key, and their parts (none, without
    // asking, for a byte that parts.json lists no term list of).
    const termList = async function (key) {
      await partsList.catch(noBytes);
      const hex = key.toString(16).padStart(2, '0');
      if (listsOf !== null && !listsOf.includes(hex)) return new Map();
      if (!termLists.has(key)) {
        const name = dict + '/terms/' + key.toString(16).padStart(2, '0') + '.gz';
        // Before the first ring the page can do nothing else: no end of
        // tries; after it, while the server can't be reached, the word
        // looks up with what there is.
        const list = (module ? fetchWithRetry(name, { tries: PART_TRIES, failWhileDown: true })
                             : fetchWithRetry(name)).then(async function ({ response, bytes }) {
          if (response.status === 404) return null;
          if (!response.ok) throw notLoaded(name, response);
          return await inflated(name, bytes);
        }).then(function (bytes) {
          const terms = new Map();
          if (bytes === null) return terms; // no term begins with that byte
          let from = 0;
          for (let i = 0; i < bytes.length; i++) {
            if (bytes[i] !== 10) continue;
            const line = bytes.subarray(from, i);
            from = i + 1;
            const tab = line.lastIndexOf(9);
            if (tab > 0) {
              terms.set(byteString(line.subarray(0, tab)), Number(byteString(line.subarray(tab + 1))));
            }
          }
          return terms;
        });
        termLists.set(key, list);
        list.catch(function () { termLists.delete(key); });
      }
      return termLists.get(key);
    };

    // Whether bytes are part n as parts.json names it; the reason if not.
    const unsound = function (n, bytes) {
      if (bytesOf[n] !== undefined && bytes.length !== bytesOf[n]) {
        return bytes.length + ' bytes, not ' + bytesOf[n];
      }
      if (sumsOf[n] !== undefined && crc32(bytes) !== sumsOf[n]) return 'its CRC-32 differs';
      return '';
    };

    const merge = function (n, bytes) {
      const at = module._malloc(bytes.length);
      module.HEAPU8.set(bytes, at);
      const ok = module._wordsnake_merge(at, bytes.length);
      module._free(at);
      if (!ok) throw damaged(partName(n), 'the program refused it');
      merged.add(n);
      missing.delete(n);
      endIfComplete();
    };

    const endIfComplete = function () {
      if (merged.size === count && !ended) {
        ended = true;
        module._wordsnake_stream_end();
        page.dictionaryComplete = true;
      }
    };

    // Part n not to be had now. A part that a word waits for is given up:
    // the word looks up without it. One that can't be reached is asked for
    // again once the server answers (and, till then, one small file asks
    // for the server at the backoff's pace); one missing or damaged is said
    // once, and tried again in a minute. A part fetched ahead waits for the
    // flow to come back to it.
    const giveUp = function (n, error) {
      waitingFor = ''; // the word it waited for is looked at again
      if (error.unreachable) {
        if (!wanted.has(n)) {
          next = Math.min(next, n);
          return;
        }
        missing.add(n);
        unreached.add(n);
        return;
      }
      if (!missing.has(n)) {
        console.warn('wordsnake: ' + error.message + ' The tree goes on without its words.');
        if (!missingSaidAt) missingSaidAt = performance.now();
      }
      missing.add(n);
      setTimeout(function () {
        if (!merged.has(n) && !arrivals.has(n)) arrive(n, 'again').catch(noBytes);
      }, MOST_WAIT_MS);
    };

    // Fetches part n (once at a time) and merges it; resolves when it is
    // merged, rejects when it can't be had now (see giveUp).
    const arrive = function (n, why) {
      if (!arrivals.has(n)) {
        inFlight++;
        page.partsAsked.push([n, why]);
        const arrival = fetchBytes(partName(n), noBytes, noBytes, false, { tries: PART_TRIES })
          .then(function (bytes) {
            const fault = unsound(n, bytes);
            if (fault) throw damaged(partName(n), fault);
            merge(n, bytes);
          })
          .then(function () {
            inFlight--;
            arrivals.delete(n);
            pump();
          }, function (error) {
            inFlight--;
            arrivals.delete(n);
            giveUp(n, error);
            pump();
            throw error;
          });
        arrivals.set(n, arrival);
      }
      return arrivals.get(n);
    };

    // Once the server answers again: the parts given up meanwhile, and the
    // parts ahead.
    server.whenBack.push(function () {
      for (const n of unreached) {
        if (!merged.has(n) && !arrivals.has(n)) arrive(n, 'again').catch(noBytes);
      }
      unreached.clear();
      pump();
    });

    // Sends for the next of the parts a default tree reaches, at most two on
    // their way at once (unless the browser saves data, or the server can't
    // be reached); a part that a word needs goes at once (need).
    const pump = function () {
      while (inFlight < AT_ONCE) {
        let n = -1;
        while (n < 0 && flowing && !saveData && !serverDown() && next < reach) {
          const f = next++;
          if (!arrivals.has(f) && !merged.has(f) && !missing.has(f)) n = f;
        }
        if (n < 0) return;
        arrive(n, 'ahead').catch(noBytes);
      }
    };

    // The part of word, fetched before the rest; resolves once it is merged
    // (to its number; -1 when no part holds a term the word finds), rejects
    // when it is given up.
    const need = async function (word, why) {
      const n = await partOf(dictionaryBytes(word));
      if (n < 0 || merged.has(n)) return n;
      wanted.add(n);
      if (missing.has(n)) throw new Error('the part of the dictionary that holds it could not be loaded.');
      if (!arrivals.has(n) && serverDown()) {
        // The tree goes on with the words it has.
        giveUp(n, unreachable(partName(n)));
        throw new Error("the server can't be reached.");
      }
      // Sent at once, whatever is on its way ahead.
      await arrive(n, why || 'wait');
      return n;
    };

    // The word the tree waits for: its part first; a word whose part has
    // come (or that no term begins, or whose part is given up) looks up
    // now as it ever will.
    let waitingFor = '', waitingSince = 0, said = false;
    page.waitsSaid = 0; // waits long enough to be said, for the checks
    const demand = function (word) {
      const settle = function () {
        if (module.ccall('wordsnake_waiting_for', 'string', [], []) === word) {
          module.ccall('wordsnake_settle', null, ['string'], [word]);
        }
      };
      need(word).then(function (n) {
        if (n < 0 || merged.has(n)) settle();
      }, function () {
        // Its part, or its term list, given up: it looks up without them,
        // unless a part that is there holds a shorter beginning of it.
        partOf(dictionaryBytes(word)).then(function (n) {
          if (n < 0 || merged.has(n)) settle();
          else waitingFor = '';
        }, settle);
      });
    };
    // The words that divide within the next frames (their death phase): their
    // parts are sent for now, one beside those ahead, so that the tree need
    // not wait for them.
    const soonAsked = new Set();
    const fetchSoon = function () {
      if (saveData || serverDown() || inFlight > AT_ONCE) return;
      const soon = module.ccall('wordsnake_dividing_soon', 'string', [], []);
      for (const word of soon.split('\n')) {
        if (!word || soonAsked.has(word)) continue;
        soonAsked.add(word);
        partOf(dictionaryBytes(word)).then(function (n) {
          if (n >= 0 && !merged.has(n) && !arrivals.has(n) && !missing.has(n) && inFlight <= AT_ONCE) {
            arrive(n, 'soon').catch(noBytes);
          }
        }, noBytes);
      }
    };
    const watch = function () {
      if (ended || page.state === 'failed') return;
      fetchSoon();
      const word = module.ccall('wordsnake_waiting_for', 'string', [], []);
      const now = performance.now();
      if (!word) {
        waitingFor = '';
        waitingSince = 0;
      } else if (word !== waitingFor) {
        waitingFor = word;
        waitingSince = waitingSince || now;
        demand(word);
      }
      const waitSaid = Boolean(waitingSince) && now - waitingSince >= 1000;
      if (waitSaid && !said) page.waitsSaid++;
      said = waitSaid;
      window.requestAnimationFrame(watch);
    };

    // The bottom line: the server that can't be reached, a part given up
    // (once, for a while), or a wait for the rest of the dictionary.
    const say = function () {
      if (page.state === 'failed') return;
      const retryIn = serverRetryIn();
      const now = performance.now();
      let text = '';
      if (retryIn > 0) {
        text = "Can't reach the server: " +
               (module ? 'the tree goes on with the words it has; ' : '') +
               'trying again in ' + retryIn + ' s';
      } else if (missingSaidAt && now - missingSaidAt < MISSING_SAID_MS) {
        text = 'Part of the dictionary could not be loaded: the tree goes on without its words.';
      } else if (!ended && said) {
        text = stillComing;
      }
      if (coming.textContent !== text && text) coming.textContent = text;
      coming.hidden = !text;
      window.requestAnimationFrame(say);
    };
    window.requestAnimationFrame(say);

    // Resolves to the start word's part, split into the two dictionary
    // files the program starts with.
    this.startPart = async function (word) {
      const list = partsList = fetchBytes(dict + '/parts.json', noBytes, noBytes).then(function (bytes) {
        const parts = JSON.parse(new TextDecoder().decode(bytes));
        count = parts.parts;
        reach = Math.min(count, parts.reach === undefined ? count : parts.reach);
        bytesOf = parts.bytes || [];
        sumsOf = parts.sums || [];
        listsOf = Array.isArray(parts.terms) ? parts.terms : null;
      });
      list.catch(noBytes); // said below, in its turn
      const n = word === defaultStart ? 0 : Math.max(0, await partOf(dictionaryBytes(word)));
      page.partsAsked.push([n, 'start']);
      const bytes = await fetchBytes(partName(n), announced, received);
      try {
        await list;
      } catch (error) {
        throw damaged(dict + '/parts.json', error);
      }
      const fault = unsound(n, bytes);
      if (fault) throw damaged(partName(n), fault);
      merged.add(n);
      const length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
      return { index: bytes.subarray(4, 4 + length), data: bytes.subarray(4 + length) };
    };

    // Once the program has drawn its first frame, the parts come (the ones
    // ahead only for a tree of the default start word).
    this.afterFirstFrame = function (m, fromDefault) {
      module = m;
      endIfComplete();
      const look = function () {
        if (page.state === 'failed') return;
        if (m._wordsnake_frames() < 1) {
          window.requestAnimationFrame(look);
          return;
        }
        page.firstFrameMs = performance.now();
        performance.mark('wordsnake-first-frame');
        flowing = fromDefault;
        pump();
        watch();
      };
      window.requestAnimationFrame(look);
    };

    // Before a tree grows from word: its part.
    this.need = function (word) { return need(word, 'form'); };
    // Every part, one after another (for the checks of what the whole
    // dictionary does).
    this.fetchAll = function () {
      flowing = true;
      reach = count;
      pump();
    };
    this.progress = function () {
      return { parts: count, reach: reach, merged: merged.size, arrived: Array.from(merged).sort((a, b) => a - b),
               missing: Array.from(missing).sort((a, b) => a - b),
               saveData: saveData };
    };
  }

  window.wordsnakeStream = {
    fetchWithRetry: fetchWithRetry, fetchStream: fetchStream, fetchBytes: fetchBytes,
    readAll: readAll, DictionaryStream: DictionaryStream, dictionaryBytes: dictionaryBytes, spellings: spellings,
    server: function () {
      return { failures: server.failures, retryInS: serverRetryIn(), requests: server.requests };
    },
  };
})();
