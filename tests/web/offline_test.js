// The page once visited, and the tree it shares: one table of checks, each a
// sentence, against a copy of the built page served by the plain server of
// `make web-serve`, each check in a browser context of its own (its own
// service worker and caches). Prints each check's result and figures; fails
// when any check fails.
//   node offline_test.js WEB_DIR
// OFFLINE_CHECKS=REGEX runs only the checks whose sentence matches.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { ROOT, serve, launch, open, canvasPixels, runChecks, within } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const SEED = 7;
// A word whose tree divides often within the steps that the form's check compares.
const FORM_WORD = 'song';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const BLUE = [54, 104, 179]; // the first ring's colour
const CREAM = [255, 227, 176];

// A folder of its own holding the built page: links to the build's files,
// with the page, its worker and the dictionary's whole files copied, so that
// a check can make a new release of it (web/release.sh, as `make web` does).
function pageFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-offline-'));
  const copied = new Set(['index.html', 'sw.js', 'data.def.gz', 'index.def.gz']);
  const fill = (from, to) => {
    for (const f of fs.readdirSync(from)) {
      const source = path.join(from, f);
      if (f === 'wordnet') {
        fs.mkdirSync(path.join(to, f));
        fill(source, path.join(to, f));
      } else if (copied.has(f)) {
        fs.copyFileSync(source, path.join(to, f));
      } else {
        fs.symlinkSync(source, path.join(to, f));
      }
    }
  };
  fill(webDir, dir);
  return dir;
}

// The server of a folder, which may be stopped more than once.
async function serveOnce(dir) {
  const server = await serve(dir);
  let closing = null;
  return { url: server.url, close: () => closing || (closing = server.close()) };
}

const release = (dir) =>
  execFileSync(path.join(ROOT, 'web', 'release.sh'), [dir]).toString().match(/release (\w+)/)[1];

function count(pixels, colour, within) {
  let n = 0;
  for (let i = 0; i < pixels.rgba.length; i += 4) {
    n += Math.abs(pixels.rgba[i] - colour[0]) <= within && Math.abs(pixels.rgba[i + 1] - colour[1]) <= within &&
         Math.abs(pixels.rgba[i + 2] - colour[2]) <= within;
  }
  return n;
}

// The names of the page's own files that it has fetched, all kept by the
// worker (the worker says so).
const allKept = (page) => page.waitForFunction(() => {
  const off = wordsnake.offline;
  if (!off) return false;
  const folder = new URL('./', location.href);
  const names = performance.getEntriesByType('resource').map((e) => new URL(e.name))
    .filter((u) => u.origin === folder.origin && u.pathname.startsWith(folder.pathname) && !u.search)
    .map((u) => u.pathname.slice(folder.pathname.length));
  return names.length > 3 && names.every((n) => off.kept.has(n)) && off.kept.has('index.html');
}, { timeout: 30000, polling: 200 });

const cacheNames = (page) => page.evaluate(() => caches.keys());
const whenFrames = (page, n, timeout = 30000) =>
  page.waitForFunction((k) => wordsnake.module && wordsnake.module._wordsnake_frames() >= k, { timeout }, n);
const running = (page) =>
  page.waitForFunction(() => window.wordsnake && wordsnake.state === 'running', { timeout: 30000 });

// Waits for fn in the page across the page's own reloads.
async function acrossReloads(page, fn, arg, ms) {
  const until = Date.now() + ms;
  for (;;) {
    try {
      return await page.waitForFunction(fn, { timeout: Math.max(1, until - Date.now()), polling: 200 }, arg);
    } catch (error) {
      if (Date.now() >= until || !/context|navigat|detached/i.test(error.message)) throw error;
    }
  }
}

const touch = (cdp, type, points) =>
  cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', [[x, y]]);
  await touch(cdp, 'touchEnd', []);
}
// The largest words of the picture, largest first (a probe of the program).
const wordSpots = async (page) =>
  (await page.evaluate(() => wordsnake.module.ccall('wordsnake_word_spots', 'string', ['number'], [12])))
    .split('\n').filter(Boolean).map((line) => {
      const [x, y, ...word] = line.split(' ');
      return { x: Number(x), y: Number(y), word: word.join(' ') };
    });
const growths = (page) => page.evaluate(() => wordsnake.module.ccall('wordsnake_hand_growths', 'string', [], []));

// Double taps the largest word of the picture that has not grown yet, as a
// visitor does; the growths the program has recorded after it.
async function growByDoubleTap(page, cdp, tried) {
  const before = await growths(page);
  for (let i = 0; i < 20; i++) {
    // Words near the edges are left: a finger does not reach them well.
    const spot = (await wordSpots(page)).find((w) => !tried.has(w.word) && w.x > 30 && w.x < PHONE.width - 30 &&
                                                   w.y > 60 && w.y < PHONE.height - 60);
    if (spot) {
      tried.add(spot.word);
      await tap(cdp, spot.x, spot.y);
      await tap(cdp, spot.x, spot.y);
      const after = await growths(page);
      if (after !== before) return { word: spot.word, growths: after };
    }
    await whenFrames(page, (await page.evaluate(() => wordsnake.module._wordsnake_frames())) + 2);
  }
  throw new Error('no word grew by a double tap; tried ' + Array.from(tried).join(', '));
}

// The number of pixels that differ between two pictures of one size.
function differing(a, b) {
  assert.deepStrictEqual([a.width, a.height], [b.width, b.height], 'the pictures differ in size');
  let n = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    n += a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2];
  }
  return n;
}

const checks = [
  ['After one visit, the page reloaded with the network down (offline, and no server) runs from what its worker kept: words on the canvas, and a line that says it is offline',
    async ({ browser }) => {
      const folder = pageFolder();
      const id = release(folder);
      const server = await serveOnce(folder);
      try {
        const page = await open(browser, server.url + '?seed=' + SEED, { viewport: PHONE, worker: true });
        await whenFrames(page, 60);
        // A visit of a minute fetches what the tree from the start word
        // reaches (the first parts), not the whole dictionary.
        await page.waitForFunction(() => {
          const p = wordsnake.stream.progress();
          return p.reach > 0 && p.arrived.filter((n) => n < p.reach).length === p.reach;
        }, { timeout: 60000 });
        await allKept(page);
        const onlineSaid = await page.evaluate(() => [wordsnake.offline.said, document.getElementById('offline').hidden]);
        const kept = await page.evaluate(() => wordsnake.offline.kept.size);
        assert.deepStrictEqual(await cacheNames(page), ['wordsnake-' + id]);
        await server.close();
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions',
                       { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        await page.reload();
        await running(page);
        await whenFrames(page, 60);
        await page.waitForFunction(() => !document.getElementById('offline').hidden, { timeout: 10000 });
        const seen = await page.evaluate(() => ({
          line: document.getElementById('offline').textContent, words: wordsnake.module._wordsnake_words(),
          served: Boolean(navigator.serviceWorker.controller), problem: wordsnake.problem }));
        const blue = count(await canvasPixels(page), BLUE, 12);
        // A word double tapped grows its ring from the kept dictionary.
        const grown = await growByDoubleTap(page, await page.createCDPSession(), new Set());
        const firstRing = seen.words;
        await page.waitForFunction((n) => wordsnake.module._wordsnake_words() > n, { timeout: 20000 }, firstRing);
        const words = await page.evaluate(() => wordsnake.module._wordsnake_words());
        await page.close();
        assert.deepStrictEqual(onlineSaid, [false, true], 'the offline line shows while online');
        assert.ok(seen.served, 'the reloaded page is not served by the worker');
        assert.match(seen.line, /^Offline/);
        assert.ok(seen.words > 10 && blue > 1000, `words ${seen.words}, blue pixels ${blue}`);
        return `${kept} files kept; offline: ${seen.words} words, ${blue} blue pixels; "${grown.word}" grown ` +
               `by a double tap: ${words} words`;
      } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    }],

  ['A new build on the server: the old worker refuses a file of the new release rather than mix it with its own, the new worker takes over, its cache replaces the old one and the page runs the new release',
    async ({ browser }) => {
      const folder = pageFolder();
      const first = release(folder);
      const server = await serveOnce(folder);
      try {
        const page = await open(browser, server.url + '?seed=' + SEED, { worker: true });
        await whenFrames(page, 30);
        await allKept(page);
        // Served by the first release's worker, which has looked for a new one.
        await page.reload();
        await running(page);
        await page.waitForFunction(() => wordsnake.offline.checked, { timeout: 10000 });
        // The new build: another page and another whole dictionary file.
        const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
        fs.writeFileSync(path.join(folder, 'index.html'), html.replace('</body>', '<!-- the second build -->\n</body>'));
        fs.writeFileSync(path.join(folder, 'wordnet', 'data.def.gz'), zlib.gzipSync('another release\n'));
        const second = release(folder);
        assert.notStrictEqual(first, second);
        // A file the page does not fetch itself, asked of the old worker.
        const refused = await page.evaluate(() => fetch('wordnet/data.def.gz').then((r) => r.status));
        await acrossReloads(page, () => document.documentElement.innerHTML.includes('the second build') &&
          window.wordsnake && wordsnake.state === 'running', null, 30000);
        await acrossReloads(page, (name) => caches.keys().then((k) => k.length === 1 && k[0] === name),
                            'wordsnake-' + second, 20000);
        await whenFrames(page, 30);
        const words = await page.evaluate(() => wordsnake.module._wordsnake_words());
        await page.close();
        assert.strictEqual(refused, 503, 'the old worker served a file of the new release');
        assert.ok(words > 10, `${words} words`);
        return `release ${first} refused a file of ${second} (503), then ${second} alone is kept; ${words} words`;
      } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    }],

  ['Share: the shared address of a tree on a phone with two words grown by double tap, opened in a new browser context with &frames=300, gives a picture identical pixel for pixel to the original at frame 300',
    async ({ root, url }) => {
      const context = await root.createBrowserContext();
      const other = await root.createBrowserContext();
      try {
        await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const page = await open(context, url + '?seed=' + SEED + '&frames=300', { viewport: PHONE });
        const cdp = await page.createCDPSession();
        const tried = new Set();
        await whenFrames(page, 40);
        const one = await growByDoubleTap(page, cdp, tried);
        await whenFrames(page, 130);
        const two = await growByDoubleTap(page, cdp, tried);
        // A tap elsewhere lets go of the word read, whose mark fades.
        await tap(cdp, 195, 700);
        const atTwo = await page.evaluate(() => wordsnake.module._wordsnake_frames());
        assert.ok(atTwo < 260, `the second word grew at frame ${atTwo}, too late for its mark to fade`);
        // The Share button, tapped as a visitor taps it once the word's
        // panel, which may stand over it, has gone.
        await page.waitForFunction(() => document.getElementById('reading').hidden, { timeout: 5000 });
        const box = await page.$eval('#share', (b) => b.getBoundingClientRect().toJSON());
        await tap(cdp, box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => !document.getElementById('share-note').hidden, { timeout: 5000 });
        const said = await page.evaluate(() => document.getElementById('share-note').textContent);
        const link = await page.evaluate(() => navigator.clipboard.readText());
        await page.waitForFunction(() => wordsnake.module._wordsnake_frames() >= 300, { timeout: 30000 });
        const original = await canvasPixels(page);
        await page.close();
        const address = new URL(link);
        assert.strictEqual(address.searchParams.get('seed'), String(SEED));
        assert.strictEqual(address.searchParams.get('grown'), two.growths);
        assert.strictEqual(address.searchParams.get('frames'), null, 'the shared address stops the picture');
        assert.strictEqual(two.growths.split('-').length, 2, two.growths);
        assert.match(said, /copied/);
        // What held the rings for the reader (the words tapped held theirs)
        // comes after the #.
        const held = address.hash.match(/^#held=(.+)$/);
        assert.ok(held, 'the address holds no rings: ' + link);
        const stopped = new URL(link);
        stopped.searchParams.set('frames', '300');
        const shared = await open(other, stopped.href, { viewport: PHONE });
        await shared.waitForFunction(() => wordsnake.module._wordsnake_frames() >= 300, { timeout: 30000 });
        const again = await shared.evaluate(() => wordsnake.module.ccall('wordsnake_hand_growths', 'string', [], []));
        const replayed = await canvasPixels(shared);
        await shared.close();
        // Without the words grown by hand, the seed alone grows another
        // picture; without the holds, the same tree turned otherwise.
        const pictureOf = async (address) => {
          const p = await open(other, address.href, { viewport: PHONE });
          await p.waitForFunction(() => wordsnake.module._wordsnake_frames() >= 300, { timeout: 30000 });
          const pixels = await canvasPixels(p);
          await p.close();
          return pixels;
        };
        const bare = new URL(stopped);
        bare.searchParams.delete('grown');
        bare.hash = '';
        const without = await pictureOf(bare);
        const unheld = new URL(stopped);
        unheld.hash = '';
        const turned = differing(original, await pictureOf(unheld));
        assert.strictEqual(again, two.growths, 'the words grown by hand were not grown again');
        const differ = differing(original, replayed);
        assert.strictEqual(differ, 0, `${differ} pixels differ`);
        const unlike = differing(original, without);
        assert.ok(unlike > 10000, `without the growths only ${unlike} pixels differ`);
        assert.ok(turned > 1000, `without the holds only ${turned} pixels differ`);
        return `"${one.word}" and "${two.word}" grown (${two.growths}), held ${held[1].length} characters; ` +
               `${original.width}x${original.height} pixels alike at frame 300; ${unlike} differ without the ` +
               `growths, ${turned} without the holds`;
      } finally {
        await context.close();
        await other.close();
      }
    }],

  ['Share where the browser has a share sheet (a phone\'s Web Share API, which headless chromium lacks: one that takes what it is given stands in): the sheet gets the address of the tree, and nothing is copied or said; where the page may not copy, the note shows the link',
    async ({ root, url }) => {
      const context = await root.createBrowserContext();
      try {
        await context.overridePermissions(url, []); // no clipboard
        const page = await open(context, url + '?seed=' + SEED + '&dict=wordnet', {
          viewport: PHONE,
          before: () => {
            window.sheet = [];
            navigator.share = (data) => { window.sheet.push(data); return Promise.resolve(); };
          },
        });
        await whenFrames(page, 5);
        const cdp = await page.createCDPSession();
        const box = await page.$eval('#share', (b) => b.getBoundingClientRect().toJSON());
        await tap(cdp, box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => window.sheet.length === 1, { timeout: 5000 });
        const [sheet, address, noteHidden] = await page.evaluate(() =>
          [window.sheet[0], wordsnake.share.address(), document.getElementById('share-note').hidden]);
        // No sheet, and no leave to copy (the context grants no clipboard).
        await page.evaluate(() => { delete navigator.share; });
        await tap(cdp, box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => !document.getElementById('share-note').hidden, { timeout: 5000 });
        const shown = await page.$eval('#share-note a', (a) => a.href).catch(() => null);
        await page.close();
        assert.strictEqual(sheet.url, address);
        assert.match(sheet.title, /wordsnake/);
        const shared = new URL(sheet.url);
        assert.deepStrictEqual([shared.searchParams.get('seed'), shared.searchParams.get('dict')], [String(SEED), 'wordnet']);
        assert.ok(noteHidden, 'the page spoke over the share sheet');
        assert.strictEqual(shown, address, 'the note does not show the link');
        return `the sheet got ${sheet.url.replace(url, '')}`;
      } finally {
        await context.close();
      }
    }],

  ['The form\'s address keeps the seed: on a page whose address gave none, the clock\'s; and a tree grown from a typed word, opened at the address the form wrote in a new browser context, is the same picture pixel for pixel 300 steps on',
    async ({ root, url }) => {
      const context = await root.createBrowserContext();
      const other = await root.createBrowserContext();
      // Types word into the form, the picture standing still meanwhile so
      // that the step at which the form grows the tree is known; resolves to
      // the frames drawn then and the first ring's words.
      const typeWord = async (page, word) => {
        await page.evaluate(() => wordsnake.module._wordsnake_stop_after(wordsnake.module._wordsnake_frames()));
        await page.focus('#grow-word');
        await page.keyboard.type(word);
        await page.keyboard.press('Enter');
        await page.waitForFunction((w) => document.getElementById('caption-start').textContent === w,
                                   { timeout: 10000 }, word);
        const [steps, frames, ring] = await page.evaluate(() =>
          [wordsnake.module._wordsnake_steps(), wordsnake.module._wordsnake_frames(), wordsnake.module._wordsnake_words()]);
        assert.strictEqual(steps, frames);
        return { frames, ring };
      };
      try {
        const unseeded = await open(context, url);
        await whenFrames(unseeded, 10);
        await typeWord(unseeded, FORM_WORD);
        const [clockSeed, written] = await unseeded.evaluate(() =>
          [String(wordsnake.module._wordsnake_seed() >>> 0), new URL(location.href).searchParams.get('seed')]);
        await unseeded.close();
        assert.strictEqual(written, clockSeed, 'the form did not write the clock\'s seed');

        const page = await open(context, url + '?seed=' + SEED);
        await whenFrames(page, 30);
        const { frames, ring } = await typeWord(page, FORM_WORD);
        await page.evaluate((n) => wordsnake.module._wordsnake_stop_after(n), frames + 301);
        await whenFrames(page, frames + 301);
        const grown = await canvasPixels(page);
        const words = await page.evaluate(() => wordsnake.module._wordsnake_words());
        const address = new URL(await page.evaluate(() => location.href));
        await page.close();
        assert.deepStrictEqual([address.searchParams.get('start'), address.searchParams.get('seed')],
                               [FORM_WORD, String(SEED)]);
        const fresh = await open(other, address.href + '&frames=301');
        await whenFrames(fresh, 301);
        const again = await canvasPixels(fresh);
        await fresh.close();
        // Its tree grows within the steps compared, and is seen.
        assert.ok(words > ring + 100, `${ring} words, then ${words}`);
        const ink = grown.rgba.length / 4 - count(grown, CREAM, 0);
        assert.ok(ink > 5000, `only ${ink} pixels of ink`);
        const differ = differing(grown, again);
        assert.strictEqual(differ, 0, `${differ} pixels differ`);
        return `the clock's seed ${clockSeed} written; the form's tree of "${FORM_WORD}" from frame ${frames} on ` +
               `(${ring} words, then ${words}; ${ink} pixels of ink) and the address's tree alike at their 301st frames`;
      } finally {
        await context.close();
        await other.close();
      }
    }],
];

(async () => {
  const folder = pageFolder();
  release(folder);
  const server = await serve(folder);
  const chromium = await launch();
  let failed = 0, run = 0;
  const started = Date.now();
  try {
    const only = process.env.OFFLINE_CHECKS ? new RegExp(process.env.OFFLINE_CHECKS) : null;
    ({ ran: run, failed } = await runChecks(checks, only, async (check) => {
      const context = await chromium.browser.createBrowserContext();
      try {
        return await within(check({ browser: context, root: chromium.browser, url: server.url }), 150000,
                            'the check did not end');
      } finally {
        await context.close();
      }
    }));
  } finally {
    await chromium.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log(`${run - failed} of ${run} offline and share checks passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  if (run === 0) console.log('FAIL  OFFLINE_CHECKS matches no check');
  process.exit(failed || run === 0 ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
