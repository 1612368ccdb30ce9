// The page on a phone's connection: slow 4G as Chrome throttles it (1.6
// Mbit/s down, 150 ms round trip, the CPU 4 times slower), the page served by
// the plain server of `make web-serve`.
//   node stream_test.js WEB_DIR
// Checks that the first ring's ink comes within 3 s of navigation (the median
// of three visits, each with an empty cache), that a slow line delays the
// picture but never changes it (?seed=7&frames=150 as on a fast line, pixel
// for pixel, also when the dictionary's parts are held back until the tree
// has waited and said so), that a start word far from the default tree
// starts its own tree as on a fast line, and what the page does when the
// network fails, against tests/web/faulty_server.py: a server that refuses
// every connection for a minute, a part that answers 404, a part served as
// an HTML page and one cut in half; and that a phone that saves data is
// sent no part before its tree needs it. With --bench, prints the rows of
// `make bench` instead: the first ring on slow 4G against an unthrottled
// line, the bytes before it against the whole page's, and the bytes by the
// time the default tree is complete (with and without saving data).
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, serveWithFaults, launch, open, call, canvasPixels, runChecks, download, within } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const bench = process.argv.includes('--bench');
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                  uploadThroughput: 750e3 / 8 };
const CREAM = [255, 227, 176];

// In the page before its scripts: the time of the first animation frame at
// which the canvas holds ink (a pixel far from the cream), read from a small
// copy of it, and the bytes that had come by then.
function watchInk(cream) {
  const look = function () {
    const w = window.wordsnake;
    if (w && w.state === 'running' && w.module._wordsnake_frames && w.module._wordsnake_frames() >= 1) {
      const small = document.createElement('canvas');
      small.width = 64;
      small.height = 48;
      const context = small.getContext('2d');
      context.drawImage(document.getElementById('canvas'), 0, 0, 64, 48);
      const d = context.getImageData(0, 0, 64, 48).data;
      for (let i = 0; i < d.length; i += 4) {
        if (Math.abs(d[i] - cream[0]) + Math.abs(d[i + 1] - cream[1]) + Math.abs(d[i + 2] - cream[2]) > 60) {
          w.inkMs = performance.now();
          w.bytesBeforeInk = performance.getEntriesByType('navigation')
            .concat(performance.getEntriesByType('resource'))
            .filter((e) => e.responseEnd <= w.inkMs)
            .reduce((sum, e) => sum + e.transferSize, 0);
          return;
        }
      }
    }
    window.requestAnimationFrame(look);
  };
  window.requestAnimationFrame(look);
}

// A page with an empty cache, slow 4G unless fast (the CPU 4 times slower
// unless not cpu); `hold` (a function of a URL) holds back the requests it
// names until release() is called; `before` runs in the page before its
// scripts.
async function visit(browser, address, { fast = false, hold = null, cpu = true, before = '' } = {}) {
  let release = () => {};
  const page = await open(browser, address, {
    before: `${before}\n(${watchInk})(${JSON.stringify(CREAM)})`,
    setup: async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (!fast) {
        await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
        if (cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      }
      if (hold) {
        const held = [];
        let holding = true;
        await p.setRequestInterception(true);
        p.on('request', (r) => (holding && hold(r.url()) ? held.push(r) : r.continue()));
        release = () => {
          holding = false;
          for (const r of held.splice(0)) r.continue();
        };
      }
    },
  });
  page.release = () => release();
  return page;
}

const firstInk = async (page) => {
  await page.waitForFunction(() => wordsnake.inkMs > 0 || wordsnake.state === 'failed',
                             { timeout: 60000, polling: 50 });
  return page.evaluate(() => [wordsnake.inkMs, wordsnake.bytesBeforeInk, wordsnake.problem]);
};

const whenFrames = (page, n) =>
  page.waitForFunction((k) => wordsnake.module._wordsnake_frames() >= k, { timeout: 120000 }, n);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Three visits of address; the first ring's ink and the bytes before it.
async function firstRings(browser, address, fast) {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const page = await visit(browser, address, { fast });
    const [ms, bytes, problem] = await firstInk(page);
    await page.close();
    assert.strictEqual(problem, null, problem);
    runs.push({ ms, bytes });
  }
  return runs;
}

// The last picture of ?seed=7&frames=150 (and what the page went through to
// it).
async function lastPicture(browser, address, options) {
  const page = await visit(browser, address, options);
  const frames = Number(new URL(address).searchParams.get('frames'));
  let waited = null;
  if (options.hold) {
    // The tree waits for a part held back, long enough for the page to say so.
    await page.waitForFunction(() => !document.getElementById('coming').hidden, { timeout: 60000 });
    waited = await page.evaluate(() => [wordsnake.module._wordsnake_frames(),
      wordsnake.module.ccall('wordsnake_waiting_for', 'string', [], []),
      document.getElementById('coming').textContent]);
    page.release();
  }
  await whenFrames(page, frames);
  const pixels = await canvasPixels(page);
  const state = await page.evaluate(() => [wordsnake.module._wordsnake_words(), wordsnake.dictionaryComplete,
    wordsnake.waitsSaid, document.getElementById('caption-start').textContent]);
  const complaints = page.consoleLines.filter((l) => /^(error|pageerror)/.test(l));
  await page.close();
  assert.deepStrictEqual(complaints, []);
  return { pixels, words: state[0], complete: state[1], waitsSaid: state[2], caption: state[3], waited };
}

function samePicture(a, b, what) {
  assert.deepStrictEqual([a.pixels.width, a.pixels.height], [b.pixels.width, b.pixels.height]);
  let differing = 0;
  for (let i = 0; i < a.pixels.rgba.length; i++) differing += a.pixels.rgba[i] !== b.pixels.rgba[i];
  assert.strictEqual(differing, 0, `${what}: ${differing} bytes of the picture differ`);
  assert.strictEqual(a.words, b.words, what);
}

// Resolves after n of the page's animation frames.
const animationFrames = (page, n) => page.evaluate((k) => new Promise((resolve) => {
  let seen = 0;
  const next = () => (++seen >= k ? resolve() : window.requestAnimationFrame(next));
  window.requestAnimationFrame(next);
}), n);

// Loses or restores the canvas's context.
const contextLoss = (page, what) => page.evaluate((call) => {
  if (!window.loseContext) window.loseContext = wordsnake.context.getExtension('WEBGL_lose_context');
  window.loseContext[call]();
}, what);

const inkOf = (pixels) => {
  let ink = 0;
  for (let i = 0; i < pixels.rgba.length; i += 4) {
    ink += Math.abs(pixels.rgba[i] - CREAM[0]) + Math.abs(pixels.rgba[i + 1] - CREAM[1]) +
           Math.abs(pixels.rgba[i + 2] - CREAM[2]) > 60;
  }
  return ink;
};

// A term far from the default tree: in the last part, a word of letters
// alone whose definition has at least six words.
const lastPart = () => JSON.parse(fs.readFileSync(path.join(webDir, 'wordnet', 'parts.json'))).parts - 1;
function farTerm() {
  const parts = lastPart() + 1;
  const list = zlib.gunzipSync(fs.readFileSync(path.join(webDir, 'wordnet', 'terms', '7a.gz'))).toString('latin1');
  for (const line of list.split('\n')) {
    const [term, part] = line.split('\t');
    if (Number(part) === parts - 1 && /^[a-z]{5,}$/.test(term)) return term;
  }
  throw new Error('no term of the last part begins with z');
}

// The bytes of every file a visit fetches, the whole dictionary streamed.
function wholePage() {
  const size = (f) => fs.statSync(path.join(webDir, f)).size;
  const parts = fs.readdirSync(path.join(webDir, 'wordnet', 'parts')).map((f) => 'wordnet/parts/' + f);
  return ['index.html', 'accent-fold.js', 'page-stream.js', 'page-reading.js', 'page-canvas.js', 'page-input.js',
          'page-caption.js', 'wordsnake-page.js', 'page-share.js',
          'page-offline.js', 'wordsnake.js.gz', 'wordsnake.wasm.gz', 'dicts.json',
          'wordnet/parts.json', 'wordnet/glyphs.bin.gz'].concat(parts).reduce((sum, f) => sum + size(f), 0);
}


// The records of part n of the folder's WordNet: term -> definition.
function partTerms(n) {
  const bytes = zlib.gunzipSync(fs.readFileSync(path.join(webDir, 'wordnet', 'parts', n + '.gz')));
  const text = (b) => Buffer.from(b.toString('latin1').replace(/\r\n/g, '\n'), 'latin1');
  const length = bytes.readUInt32LE(0);
  const index = text(bytes.subarray(4, 4 + length)), data = text(bytes.subarray(4 + length));
  const terms = new Map();
  for (let at = 0; at < index.length;) {
    const lf = index.indexOf(10, at);
    const line = index.subarray(at, lf + 1), offset = index.readUInt32LE(lf + 1);
    at = lf + 5;
    if (line[line.length - 2] === 1) continue; // a settled word
    const end = data.indexOf(0, offset);
    terms.set(line.subarray(0, line.length - 2).toString('latin1'), data.subarray(offset, end).toString('latin1'));
  }
  return terms;
}

// The page's own lines on the console (the browser's "Failed to load
// resource" for each failed request aside), from line `from` on.
const ownLines = (page, from = 0) =>
  page.consoleLines.slice(from).filter((l) => /^(error|warn|pageerror)/.test(l) && !/Failed to load resource/.test(l));
const partRequests = (page, from = 0) => page.requests.slice(from).filter((r) => /\/parts\/\d+\.gz$/.test(r.url));
const bottomLine = (page) => page.$eval('#coming', (e) => (e.hidden ? '' : e.textContent));
// Resolves when the bottom line matches pattern (a RegExp's source), with
// the page's time then.
const whenSaid = (page, pattern, timeout) => page.waitForFunction((p) => {
  const e = document.getElementById('coming');
  return !e.hidden && new RegExp(p).test(e.textContent) && performance.now();
}, { timeout, polling: 100 }, pattern).then((h) => h.jsonValue());
// The browser as one that asks to save data.
const SAVE_DATA = `Object.defineProperty(Object.getPrototypeOf(navigator.connection), 'saveData',
  { get: () => true, configurable: true });`;

const checks = [
  ['On slow 4G the first ring has ink within 3 s of navigation (median of three visits, empty cache)',
    async (browser, url) => {
      const runs = await firstRings(browser, url, false);
      const ms = median(runs.map((r) => r.ms));
      assert.ok(ms <= 3000, `the first ring after ${runs.map((r) => r.ms.toFixed(0)).join(', ')} ms`);
      return `${runs.map((r) => (r.ms / 1000).toFixed(2)).join(', ')} s; ${median(runs.map((r) => r.bytes))} bytes before it`;
    }],
  ['A slow line delays the picture but never changes it: ?seed=7&frames=150 on slow 4G, and with the rest of the dictionary held back until the tree has waited and said so, ends as on a fast line, pixel for pixel',
    async (browser, url) => {
      const address = url + '?seed=7&frames=150';
      const fast = await lastPicture(browser, address, { fast: true });
      const slow = await lastPicture(browser, address, {});
      const held = await lastPicture(browser, address, { hold: (u) => /\/parts\/([1-9]\d*)\.gz$/.test(u) });
      samePicture(slow, fast, 'slow 4G');
      samePicture(held, fast, 'parts held back');
      assert.ok(fast.words > 16, 'no division in 150 frames: nothing to wait for');
      assert.ok(held.waited[1] !== '', 'the tree did not wait');
      assert.match(held.waited[2], /still coming/);
      assert.ok(held.waitsSaid >= 1, 'the wait was not said');
      return `${fast.words} words; slow 4G: the dictionary ${slow.complete ? 'whole' : 'still coming'} at frame 150; ` +
             `held back: the tree waited at frame ${held.waited[0]} for "${held.waited[1]}"`;
    }],
  ['A start word far from the default tree (in the last part) starts its own tree on slow 4G as on a fast line',
    async (browser, url) => {
      const word = farTerm();
      const address = url + '?seed=7&frames=60&start=' + word;
      const fast = await lastPicture(browser, address, { fast: true });
      const slow = await lastPicture(browser, address, {});
      samePicture(slow, fast, word);
      assert.strictEqual(slow.caption, word);
      assert.ok(slow.words >= 6, `the first ring of ${word} has ${slow.words} words`);
      return `"${word}": ${slow.words} words after 60 frames`;
    }],
  ['While the tree waits for a part held back on slow 4G the picture holds; a lost and restored WebGL context and a window that changes size show it again, a poster is made of it, and the form grows a tree from a word of the last part',
    async (browser, url) => {
      const word = farTerm(), last = lastPart();
      const held = (u) => { const m = u.match(/\/parts\/(\d+)\.gz$/); return m && +m[1] > 0 && +m[1] !== last; };
      const page = await visit(browser, url + '?seed=7', { hold: held });
      await page.waitForFunction(() => !document.getElementById('coming').hidden, { timeout: 60000 });
      const frames = await call(page, 'frames');
      const picture = await canvasPixels(page);
      await animationFrames(page, 10);
      const after = [await call(page, 'frames'), await canvasPixels(page)];
      await contextLoss(page, 'loseContext');
      await page.waitForFunction(() => wordsnake.state === 'lost', { timeout: 10000 });
      await contextLoss(page, 'restoreContext');
      await page.waitForFunction(() => wordsnake.state === 'running', { timeout: 10000 });
      await animationFrames(page, 3);
      const restored = await canvasPixels(page);
      await page.setViewport({ width: 800, height: 500 });
      await page.waitForFunction(() => document.getElementById('canvas').width === 800, { timeout: 10000 });
      await animationFrames(page, 3);
      const smaller = await canvasPixels(page);
      await page.setViewport({ width: 1024, height: 768 });
      await page.waitForFunction(() => document.getElementById('canvas').width === 1024, { timeout: 10000 });
      await animationFrames(page, 3);
      const poster = await download(page, 'poster-0000.png', () => page.click('#poster'));
      const stillWaiting = await page.evaluate(() => [wordsnake.module._wordsnake_frames(),
        wordsnake.dictionaryComplete, wordsnake.module.ccall('wordsnake_waiting_for', 'string', [], [])]);
      await page.$eval('#grow-word', (e) => { e.value = ''; });
      await page.type('#grow-word', word);
      await page.keyboard.press('Enter');
      await page.waitForFunction((w) => document.getElementById('caption-start').textContent === w,
                                 { timeout: 30000 }, word);
      await animationFrames(page, 3);
      const grown = await page.evaluate(() => [wordsnake.module._wordsnake_words(), wordsnake.dictionaryComplete]);
      page.release();
      // The parts held back come, and the tree grows on from the typed word.
      await page.waitForFunction(() => wordsnake.module._wordsnake_words() > 0 &&
        wordsnake.module.ccall('wordsnake_waiting_for', 'string', [], []) === '', { timeout: 120000 });
      await within(page.allLoaded(), 120000, 'requests still on their way');
      const complaints = page.consoleLines.filter((l) => /^(error|pageerror)/.test(l));
      await page.close();
      assert.deepStrictEqual(complaints, []);
      assert.strictEqual(after[0], frames, 'the tree stepped while it waited');
      assert.ok(after[1].rgba.equals(picture.rgba), 'the held picture changed');
      assert.ok(restored.rgba.equals(picture.rgba), 'the restored context does not show the held picture');
      assert.deepStrictEqual([smaller.width, smaller.height], [800, 500]);
      assert.ok(inkOf(smaller) > inkOf(picture) / 4, `the smaller canvas shows ${inkOf(smaller)} pixels of ink`);
      assert.deepStrictEqual([poster.readUInt32BE(16), poster.readUInt32BE(20)], [4096, 3072]);
      assert.deepStrictEqual(stillWaiting.slice(0, 2), [frames, false], 'the wait ended before the poster');
      assert.strictEqual(grown[1], false, 'the whole dictionary had come before the form grew its tree');
      return `held at frame ${frames} for "${stillWaiting[2]}"; ${inkOf(picture)} pixels of ink held, ` +
             `${inkOf(smaller)} at 800x500; "${word}" grown: ${grown[0]} words`;
    }],

  ['The server refuses every connection once the first ring is drawn on slow 4G: while the tree draws 1,500 frames (a minute at its pace) the page asks at most 40 times and has at most 5 lines of its own on the console, the bottom line says that the server can\'t be reached and the tree goes on; once the server listens again, parts arrive within the backoff\'s next try and the line goes',
    async (browser) => {
      const server = await serveWithFaults(webDir);
      try {
        const page = await visit(browser, server.url + '?seed=7', { cpu: false });
        await firstInk(page);
        await server.command('refuse');
        const from = page.requests.length, lines = page.consoleLines.length;
        const t0 = Date.now(), f0 = await call(page, 'frames');
        await whenSaid(page, "Can't reach the server", 60000);
        await page.waitForFunction((f) => wordsnake.module._wordsnake_frames() >= f, { timeout: 240000, polling: 500 }, f0 + 1500);
        const seconds = (Date.now() - t0) / 1000;
        const asked = page.requests.length - from, said = ownLines(page, lines);
        const line = await bottomLine(page);
        const [retry, before, words] = await page.evaluate(() => [wordsnakeStream.server(), wordsnake.stream.progress(),
                                                                  wordsnake.module._wordsnake_words()]);
        await server.command('accept');
        const t1 = Date.now();
        const state = () => page.evaluate(() => JSON.stringify([wordsnakeStream.server(), wordsnake.stream.progress(),
                                                                document.getElementById('coming').textContent]));
        await page.waitForFunction((m) => {
          const line = document.getElementById('coming');
          return wordsnake.stream.progress().merged > m && (line.hidden || !/reach the server/.test(line.textContent));
        },
          { timeout: retry.retryInS * 1000 + 30000, polling: 100 }, before.merged)
          .catch(async (error) => { throw new Error(error.message + ': ' + await state()); });
        const back = (Date.now() - t1) / 1000;
        const after = await page.evaluate(() => [wordsnake.stream.progress(), document.getElementById('coming').hidden]);
        await page.close();
        assert.ok(asked <= 40, `${asked} requests in ${seconds.toFixed(0)} s`);
        assert.ok(said.length <= 5, `${said.length} lines on the console:\n${said.join('\n')}`);
        assert.match(line, /^Can't reach the server: the tree goes on with the words it has; trying again in \d+ s$/);
        assert.ok(words > 16, `the tree stopped at ${words} words`);
        return `refused for ${seconds.toFixed(0)} s: ${asked} requests, ${said.length} lines of the page, ` +
               `${words} words, the next try due in ${retry.retryInS} s; back: parts merged ${before.merged} -> ` +
               `${after[0].merged} after ${back.toFixed(1)} s`;
      } finally {
        await server.close();
      }
    }],
  ['A program that does not come at first (wordsnake.wasm.gz dropped four times): the loading screen says that the server can\'t be reached, and the page starts once it comes, the line gone',
    async (browser) => {
      const server = await serveWithFaults(webDir);
      try {
        await server.command('rule /wordsnake\\.wasm\\.gz$ drop 4');
        const page = await browser.newPage();
        page.consoleLines = [];
        page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
        const asked = [];
        page.on('request', (r) => asked.push(r.url()));
        await page.goto(server.url + '?seed=7');
        const said = await page.waitForFunction(() => {
          const e = document.getElementById('coming');
          return !e.hidden && !document.getElementById('loading').hidden && e.textContent;
        }, { timeout: 30000, polling: 50 }).then((h) => h.jsonValue());
        await page.waitForFunction(() => window.wordsnake && wordsnake.state === 'running' &&
                                   wordsnake.module._wordsnake_frames() >= 10, { timeout: 120000 });
        const line = await bottomLine(page);
        const wasm = asked.filter((u) => u.endsWith('wordsnake.wasm.gz')).length;
        const lines = ownLines(page);
        await page.close();
        assert.match(said, /^Can't reach the server: trying again in \d+ s$/);
        assert.strictEqual(line, '', 'the line stays');
        assert.ok(wasm >= 5 && wasm <= 6, `wordsnake.wasm.gz asked for ${wasm} times`);
        assert.strictEqual(lines.length, 1, lines.join('\n'));
        return `"${said}"; wordsnake.wasm.gz asked for ${wasm} times (the preload's among them)`;
      } finally {
        await server.close();
      }
    }],
  ['Connections dropped under the page\'s files (parts/1.gz cut half way twice, parts.json and glyphs.bin.gz closed before any answer once): each is asked for again and comes, the console has one line for each, and ?seed=7&frames=150 ends as on a fast line, pixel for pixel',
    async (browser, url) => {
      const server = await serveWithFaults(webDir);
      try {
        await server.command('rule /wordnet/parts/1\\.gz$ cut 2');
        await server.command('rule /wordnet/parts\\.json$ drop 1');
        await server.command('rule /wordnet/glyphs\\.bin\\.gz$ drop 1');
        const address = '?seed=7&frames=150';
        const fast = await lastPicture(browser, url + address, { fast: true });
        const page = await visit(browser, server.url + address, { fast: true });
        await whenFrames(page, 150);
        const pixels = await canvasPixels(page);
        const words = await call(page, 'words');
        // Part 1 comes at its third asking, after two waits of the backoff,
        // which may fall after frame 150 on a busy machine.
        await page.waitForFunction(() => wordsnake.stream.progress().arrived.includes(1), { timeout: 120000 });
        const asked = (name) => page.requests.filter((r) => r.url.endsWith(name)).length;
        const counts = ['parts/1.gz', 'parts.json', 'glyphs.bin.gz'].map(asked);
        const said = ownLines(page);
        await page.close();
        samePicture({ pixels, words }, fast, 'connections dropped');
        assert.deepStrictEqual(counts, [3, 2, 2], 'requests of parts/1.gz, parts.json, glyphs.bin.gz');
        assert.strictEqual(said.length, 3, said.join('\n'));
        return `${words} words; asked for ${counts.join(', ')} times; ${said.length} lines on the console`;
      } finally {
        await server.close();
      }
    }],
  ['parts/7.gz answers 404: the visitor is told within 20 s, and at frame 1,125 (45 s at the tree\'s pace) the tree holds at least half the words of a visit with the same seed and every part',
    async (browser, url) => {
      const server = await serveWithFaults(webDir);
      try {
        await server.command('rule /wordnet/parts/7\\.gz$ 404');
        const address = server.url + '?seed=7';
        const FRAMES = 1125;
        const at = async (page) => {
          await page.waitForFunction((f) => wordsnake.module._wordsnake_frames() >= f, { timeout: 240000, polling: 200 }, FRAMES)
            .catch(async (e) => { throw new Error(`frame ${await call(page, 'frames')} of ${FRAMES} (${await page.evaluate(() => wordsnake.problem)}): ${e.message}`); });
          return page.evaluate(() => [wordsnake.module._wordsnake_words(), wordsnake.stream.progress()]);
        };
        // One visit after the other: a page in the background draws no frame.
        const control = await visit(browser, url + '?seed=7', { fast: true });
        const [controlWords] = await at(control);
        await control.close();
        const missing = await visit(browser, address, { fast: true });
        const told = await whenSaid(missing, 'Part of the dictionary could not be loaded', 20000)
          .catch((e) => { throw new Error('not told: ' + e.message); });
        const [words, progress] = await at(missing);
        const said = ownLines(missing);
        const asked7 = missing.requests.filter((r) => /\/parts\/7\.gz$/.test(r.url)).length;
        await missing.close();
        assert.ok(told < 20000, `told after ${told} ms`);
        assert.deepStrictEqual(progress.missing, [7]);
        assert.ok(words >= controlWords / 2, `${words} words against ${controlWords}`);
        assert.ok(asked7 <= 2, `parts/7.gz asked for ${asked7} times`);
        assert.strictEqual(said.length, 1, said.join('\n'));
        return `told ${(told / 1000).toFixed(1)} s after navigation; at frame ${FRAMES}: ${words} words against ` +
               `${controlWords}; parts/7.gz asked for ${asked7} time(s)`;
      } finally {
        await server.close();
      }
    }],
  ['A part served as an HTML page with status 200, and one cut in half: both are refused as missing parts, said once, the tree goes on, and every term of the parts that came looks up as in the whole dictionary',
    async (browser) => {
      const server = await serveWithFaults(webDir);
      try {
        await server.command('rule /wordnet/parts/5\\.gz$ html');
        await server.command('rule /wordnet/parts/6\\.gz$ half');
        const page = await visit(browser, server.url + '?seed=7', { fast: true });
        await whenSaid(page, 'Part of the dictionary could not be loaded', 30000);
        await whenFrames(page, 600);
        const progress = await page.evaluate(() => wordsnake.stream.progress());
        const came = progress.arrived;
        const expected = [];
        for (const n of came) for (const [term, definition] of partTerms(n)) expected.push([term, definition]);
        const wrong = await page.evaluate((list) => {
          const m = wordsnake.module, out = [];
          for (const [term, definition] of list) {
            const bytes = Uint8Array.from(term, (c) => c.charCodeAt(0));
            const at = m._malloc(bytes.length + 1);
            m.HEAPU8.set(bytes, at);
            m.HEAPU8[at + bytes.length] = 0;
            const answer = m._wordsnake_read_definition(at);
            let text = '';
            for (let p = answer; m.HEAPU8[p]; p++) text += String.fromCharCode(m.HEAPU8[p]);
            m._free(at);
            if (text !== definition) out.push(term);
          }
          return out;
        }, expected);
        const [words, said] = [await call(page, 'words'), ownLines(page)];
        await page.close();
        assert.deepStrictEqual(progress.missing, [5, 6]);
        assert.deepStrictEqual(wrong.slice(0, 5), [], `${wrong.length} terms look up otherwise`);
        assert.ok(words > 100, `${words} words at frame 600`);
        assert.strictEqual(said.length, 2, said.join('\n'));
        return `${expected.length} terms of parts ${came.join(', ')} look up as in the whole dictionary; ${words} words at frame 600; ` +
               `${said.map((l) => l.replace(/^warn: wordsnake: /, '')).join(' / ')}`;
      } finally {
        await server.close();
      }
    }],
  ['A phone that asks to save data on slow 4G: its first ring within 3 s (median of three), and no part fetched before the tree waits for it',
    async (browser, url) => {
      const runs = [];
      let page;
      for (let i = 0; i < 3; i++) {
        page = await visit(browser, url + '?seed=7', { before: SAVE_DATA });
        const [ms, , problem] = await firstInk(page);
        assert.strictEqual(problem, null, problem);
        runs.push(ms);
        if (i < 2) await page.close();
      }
      await whenFrames(page, 300);
      const [asked, progress, words] = await page.evaluate(() => [wordsnake.partsAsked, wordsnake.stream.progress(),
                                                                 wordsnake.module._wordsnake_words()]);
      const requested = partRequests(page).length;
      const bytes = page.requests.reduce((sum, r) => sum + r.bytes, 0);
      await page.close();
      const ms = median(runs);
      assert.ok(progress.saveData, 'the page did not see saveData');
      assert.ok(ms <= 3000, `the first ring after ${runs.map((r) => r.toFixed(0)).join(', ')} ms`);
      assert.deepStrictEqual(asked.filter(([, why]) => why !== 'start' && why !== 'wait'), []);
      assert.strictEqual(requested, asked.length, 'parts requested that the stream did not ask for');
      return `${runs.map((r) => (r / 1000).toFixed(2)).join(', ')} s; by frame 300 (${words} words) ` +
             `${asked.length} parts asked for (${asked.map(([n]) => n).join(', ')}), ${(bytes / 1000).toFixed(0)} KB received`;
    }],
];

(async () => {
  const server = await serve(webDir);
  const chromium = await launch();
  let failed = 0;
  try {
    // The browser's GPU process starts with its first WebGL page: a visit
    // that is not counted.
    const warm = await visit(chromium.browser, server.url, { fast: true });
    await firstInk(warm);
    await warm.close();
    if (bench) {
      const slow = await firstRings(chromium.browser, server.url, false);
      const fast = await firstRings(chromium.browser, server.url, true);
      const slowMs = median(slow.map((r) => r.ms)), fastMs = median(fast.map((r) => r.ms));
      const bytes = median(slow.map((r) => r.bytes));
      const whole = wholePage();
      const row = (...cells) => console.log(['ROW', ...cells].join('\t'));
      row('page: first ring on slow 4G', `${slowMs.toFixed(0)} ms`, `${fastMs.toFixed(0)} ms unthrottled`,
          (slowMs / fastMs).toFixed(2), `${slowMs <= 3000 ? '<= 3000 ms met' : '<= 3000 ms NOT met'}`,
          'navigation to the first ring\'s ink, median of 3 visits with an empty cache; slow 4G: 1.6 Mbit/s, ' +
          '150 ms round trip, CPU 4x (Chrome\'s throttling)');
      row('page: bytes before the first ring', `${(bytes / 1000).toFixed(0)} KB`,
          `${(whole / 1000).toFixed(0)} KB whole page`, (bytes / whole).toFixed(2), '',
          'transferred, headers included, until the first ring\'s ink; the whole page: every file of the ' +
          'program and of WordNet\'s parts');
      // A phone that stays until the default tree is complete.
      for (const saveData of [false, true]) {
        const page = await visit(chromium.browser, server.url, { cpu: false, before: saveData ? SAVE_DATA : '' });
        await page.waitForFunction(() => window.wordsnake && wordsnake.state === 'running', { timeout: 60000 });
        const done = () => page.consoleLines.find((l) => /tree complete|word registry full/.test(l));
        while (!done()) await new Promise((resolve) => page.once('console', resolve));
        const received = page.requests.reduce((sum, r) => sum + r.bytes, 0);
        const parts = partRequests(page).length;
        await page.close();
        row(`page: bytes by the default tree's completion${saveData ? ', saving data' : ''}`,
            `${(received / 1000).toFixed(0)} KB`, `${(whole / 1000).toFixed(0)} KB whole page`,
            (received / whole).toFixed(2), '',
            `slow 4G (network only), transferred until "${done().replace(/^\w+: /, '')}", ${parts} part requests`);
      }
      return;
    }
    // STREAM_CHECKS=REGEX runs only the checks whose sentence it matches.
    const only = process.env.STREAM_CHECKS ? new RegExp(process.env.STREAM_CHECKS) : null;
    ({ failed } = await runChecks(checks, only, (check) => check(chromium.browser, server.url)));
  } finally {
    await chromium.close();
    await server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
