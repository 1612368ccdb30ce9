// The page on a phone's connection: slow 4G as Chrome throttles it (1.6
// Mbit/s down, 150 ms round trip, the CPU 4 times slower), the page served by
// the plain server of `make web-serve`.
//   node stream_test.js WEB_DIR
// Checks that the first ring's ink comes within 3 s of navigation (the median
// of three visits, each with an empty cache), that a slow line delays the
// picture but never changes it (?seed=7&frames=150 as on a fast line, pixel
// for pixel, also when the dictionary's parts are held back until the tree
// has waited and said so), and that a start word far from the default tree
// starts its own tree as on a fast line. With --bench, prints the rows of
// `make bench` instead: the first ring on slow 4G against an unthrottled
// line, and the bytes before it against the whole page's.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, open, call, canvasPixels, runChecks, download } = require('./browser');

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

// A page with an empty cache, slow 4G unless fast; `hold` (a function of a
// URL) holds back the requests it names until release() is called.
async function visit(browser, address, { fast = false, hold = null } = {}) {
  let release = () => {};
  const page = await open(browser, address, {
    before: `(${watchInk})(${JSON.stringify(CREAM)})`,
    setup: async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      if (!fast) {
        await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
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
  return ['index.html', 'page-reading.js', 'wordsnake-page.js', 'wordsnake.js.gz', 'wordsnake.wasm.gz', 'dicts.json',
          'wordnet/parts.json', 'wordnet/glyphs.bin.gz'].concat(parts).reduce((sum, f) => sum + size(f), 0);
}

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
      await page.waitForFunction(() => wordsnake.dictionaryComplete, { timeout: 120000 });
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
