// The web page in Debian's chromium: one table of checks, each a sentence,
// against the page served as `make web-serve` serves it. Prints each check's
// result and figures; fails when any check fails.
//   node page_test.js WEB_DIR BUILD_DIR
'use strict';
const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { ROOT, serve, launch, open, call, canvasPixels, sleep, runChecks, within,
  download } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const buildDir = path.resolve(process.argv[3]);
const FONT = '/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb';
const SAME_PICTURE_FRAMES = 50;
const SEED = 7;

// The served folder: the built page, its WordNet data, a dictionary whose
// glyph file is missing, one whose index is cut short and one whose glyph
// file is no glyph file, all in its list of dictionaries.
const DICTIONARIES = ['wordnet', 'noglyphs', 'damaged', 'badglyphs'];
function servedFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-web-'));
  for (const f of fs.readdirSync(webDir)) {
    if (f !== 'dicts.json') fs.symlinkSync(path.join(webDir, f), path.join(dir, f));
  }
  fs.writeFileSync(path.join(dir, 'dicts.json'), JSON.stringify(DICTIONARIES));
  const wordnet = (f) => path.join(webDir, 'wordnet', f);
  const dictionaryParts = ['parts', 'terms', 'parts.json'];
  fs.mkdirSync(path.join(dir, 'noglyphs'));
  for (const f of dictionaryParts)
    fs.symlinkSync(wordnet(f), path.join(dir, 'noglyphs', f));
  fs.mkdirSync(path.join(dir, 'damaged', 'parts'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'damaged', 'parts', '0.gz'), fs.readFileSync(wordnet('parts/0.gz')).subarray(0, 60));
  for (const f of ['terms', 'parts.json', 'glyphs.bin.gz'])
    fs.symlinkSync(wordnet(f), path.join(dir, 'damaged', f));
  fs.mkdirSync(path.join(dir, 'badglyphs'));
  for (const f of dictionaryParts)
    fs.symlinkSync(wordnet(f), path.join(dir, 'badglyphs', f));
  fs.writeFileSync(path.join(dir, 'badglyphs', 'glyphs.bin.gz'), zlib.gzipSync('no glyphs here\n'));
  return dir;
}

// WordNet's data files as the desktop reads them, inflated into dir.
function inflateWordnet(dir) {
  for (const f of ['index.def', 'data.def']) {
    fs.writeFileSync(path.join(dir, f),
                     zlib.gunzipSync(fs.readFileSync(path.join(webDir, 'wordnet', f + '.gz'))));
  }
}

const CREAM = [255, 227, 176];
const BLUE = [54, 104, 179]; // the first ring's colour, HSB 0.6 0.7 0.7

function near(rgba, i, colour, within) {
  return Math.abs(rgba[i] - colour[0]) <= within && Math.abs(rgba[i + 1] - colour[1]) <= within &&
         Math.abs(rgba[i + 2] - colour[2]) <= within;
}

function count(pixels, colour, within) {
  let n = 0;
  for (let i = 0; i < pixels.rgba.length; i += 4) n += near(pixels.rgba, i, colour, within);
  return n;
}

const middle = (page) => page.mouse.move(512, 384);
// The form's tree grows once the word's part of the dictionary has come.
const grownFrom = (page, word) => page.waitForFunction(
  (w) => document.getElementById('caption-start').textContent === w, { timeout: 10000 }, word)
  .catch(() => assert.fail(`the tree was not grown from "${word}"`));
const whenFrames = (page, n) =>
  page.waitForFunction((k) => wordsnake.module._wordsnake_frames() >= k, { timeout: 20000 }, n);
// Drags the mouse from (x, y) by dx (a multiple of 12) in steps of 12 pixels
// and gives the turn once the program has heard of the drag (under load the
// browser may hand the events over frames later). The page reads the words,
// so a pointer that moves points, and a drag steers: the scene follows the
// hand, the view's point moving a third of the drag (a full turn across
// three windows).
async function turnAfterDrag(page, x, y, dx) {
  const before = await call(page, 'turn');
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let moved = 12; moved <= Math.abs(dx); moved += 12) await page.mouse.move(x + Math.sign(dx) * moved, y);
  await page.mouse.up();
  await page.waitForFunction((t) => wordsnake.module._wordsnake_turn() !== t, { timeout: 10000 }, before)
    .catch(() => assert.fail('the turn stayed at ' + before + ' after a drag of ' + dx + ' from ' + x));
  // The drag's last events may come frames after its first: the turn once it
  // has held for three frames.
  let turn = await call(page, 'turn');
  for (;;) {
    await whenFrames(page, (await call(page, 'frames')) + 3);
    const now = await call(page, 'turn');
    if (now === turn) return turn;
    turn = now;
  }
}
// Waits until the program has drawn n more frames: inputs given before it
// began have been heard and shown.
const framesMore = async (page, n) => whenFrames(page, (await call(page, 'frames')) + n);
// Waits for n of the browser's animation frames, where the program's own
// count stands still (a picture that does not move).
const animationFrames = (page, n) => page.evaluate((k) => new Promise((resolve) => {
  let left = k;
  const look = () => (--left <= 0 ? resolve() : requestAnimationFrame(look));
  requestAnimationFrame(look);
}), n);
// The zoom once it has stopped moving: the same over three frames drawn
// after its last change (a busy browser may hand a release over late).
async function settledZoom(page) {
  await page.evaluate(() => { window.zoomSeen = null; });
  const settled = await page.waitForFunction(() => {
    const m = wordsnake.module, frame = m._wordsnake_frames(), zoom = m._wordsnake_zoom();
    if (!window.zoomSeen || window.zoomSeen.zoom !== zoom) window.zoomSeen = { zoom, frame };
    return frame - window.zoomSeen.frame >= 3 && window.zoomSeen;
  }, { polling: 'raf', timeout: 10000 }).catch(() => assert.fail('the zoom did not stop'));
  return (await settled.jsonValue()).zoom;
}
// Waits until the zoom is no longer `from`, and gives it.
async function zoomAfter(page, from, what) {
  await page.waitForFunction((z) => wordsnake.module._wordsnake_zoom() !== z, { timeout: 10000 }, from)
    .catch(() => assert.fail(`the zoom stayed at ${from} after ${what}`));
  return call(page, 'zoom');
}
// Waits until a line on the page's console matches pattern.
const saidOnConsole = (page, pattern, ms) => within(new Promise((resolve) => {
  const look = () => (page.consoleLines.some((l) => pattern.test(l)) ? resolve() : setTimeout(look, 50));
  look();
}), ms, `nothing on the console matches ${pattern}`);

// The desktop program's last frame after `frames` frames, pointer in the
// middle, with the environment's settings and `settings` added; with grow,
// the tree grown to that many words after the first frame.
function desktopPicture(frames, settings = {}, grow = 0, holds = '') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-desktop-'));
  try {
    inflateWordnet(dir);
    fs.symlinkSync(FONT, path.join(dir, 'SCALS___.PFB'));
    execFileSync(path.join(ROOT, 'tests', 'xrun.sh'),
                 [path.join(buildDir, 'tests', 'web', 'desktop_frames'), String(frames), 'out.ppm',
                  String(grow), holds],
                 { cwd: dir, env: { ...process.env, ...settings, WORDSNAKE_SEED: String(SEED) },
                   stdio: 'pipe' });
    const ppm = fs.readFileSync(path.join(dir, 'out.ppm'));
    const header = ppm.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    return { width: +header[1], height: +header[2], rgb: ppm.subarray(header[0].length) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const checks = [
  ['Until the pointer first moves, the page shows a hint to move it, and then hides it',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      assert.strictEqual(await page.$eval('#hint', (e) => !e.hidden), true, 'no hint at the start');
      await middle(page);
      await page.waitForFunction(() => document.getElementById('hint').hidden, { timeout: 3000 });
      await page.close();
    }],
  ['The first ring shows once the pointer is in the middle: blue text on cream',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 30);
      const pixels = await canvasPixels(page);
      assert.deepStrictEqual([pixels.width, pixels.height], [1024, 768]);
      const cream = count(pixels, CREAM, 2), blue = count(pixels, BLUE, 12);
      assert.ok(cream > 0.5 * 1024 * 768, 'cream pixels: ' + cream);
      assert.ok(blue > 1000, 'blue text pixels: ' + blue);
      await page.close();
      return `${cream} cream and ${blue} blue pixels`;
    }],
  // The rate itself (25 a second on a quiet machine) is the bench's to
  // measure; here, frame by frame, the pacing never runs ahead of it.
  ['Frames are paced: at most one frame an animation frame, and over any ten frames or more of 100 animation frames, at least 36 ms of the browser\'s frame clock a frame',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 5);
      const seen = await page.evaluate(() => new Promise((resolve) => {
        const list = [];
        const look = (time) => {
          list.push([time, wordsnake.module._wordsnake_frames()]);
          if (list.length < 100) requestAnimationFrame(look);
          else resolve(list);
        };
        requestAnimationFrame(look);
      }));
      await page.close();
      const [t0, f0] = seen[0], [t1, f1] = seen[seen.length - 1];
      const steps = seen.slice(1).map(([, f], i) => f - seen[i][1]);
      assert.ok(steps.every((d) => d === 0 || d === 1), 'frames a browser frame: ' + steps.join(' '));
      // A frame falls on the first browser frame at or after its step, so
      // that n frames span at least n - 1 steps less one browser frame's
      // lateness: over any run of 10 frames or more, at least 36 ms a step.
      let worst = Infinity;
      for (let i = 0; i < seen.length; i++) {
        for (let j = i + 1; j < seen.length; j++) {
          const drawn = seen[j][1] - seen[i][1];
          if (drawn >= 10) worst = Math.min(worst, (seen[j][0] - seen[i][0]) / (drawn - 1));
        }
      }
      assert.ok(f1 - f0 >= 12, `${f1 - f0} frames in 100 browser frames`);
      assert.ok(worst >= 36, `frames ${worst.toFixed(1)} ms apart at the closest`);
      return `${f1 - f0} frames in ${seen.length} browser frames (${(t1 - t0).toFixed(0)} ms); ` +
             `${worst.toFixed(1)} ms a step at the closest`;
    }],
  ['?motion=display draws at every animation frame, each between the last two steps, while the tree keeps a step every 40 ms',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?motion=display&seed=' + SEED);
      await middle(page);
      // Once the whole dictionary is there no step waits for a definition.
      await page.evaluate(() => wordsnake.stream.fetchAll());
      await page.waitForFunction(() => wordsnake.dictionaryComplete, { timeout: 60000 });
      await whenFrames(page, 5);
      const seen = await page.evaluate(() => new Promise((resolve) => {
        const list = [];
        const look = (time) => {
          list.push([time, wordsnake.module._wordsnake_frames(), wordsnake.module._wordsnake_steps()]);
          if (list.length < 100) requestAnimationFrame(look);
          else resolve(list);
        };
        requestAnimationFrame(look);
      }));
      await page.close();
      const [t0, f0, s0] = seen[0], [t1, f1, s1] = seen[seen.length - 1];
      const ms = t1 - t0, steps = s1 - s0, frames = f1 - f0;
      // A frame at each animation frame but those the browser itself skipped.
      assert.ok(frames >= seen.length - 1 - 5, `${frames} frames in ${seen.length - 1} animation frames`);
      // A step on the first animation frame at or after each 40 ms, and a
      // step late by more than one starts the count afresh (a busy machine's
      // animation frames come late): the steps of that rule over the frames
      // seen, give or take the phase of the program's clock.
      let due = t0, expected = 0;
      for (const [t] of seen.slice(1)) {
        if (t < due) continue;
        expected++;
        due = due + 40 > t ? due + 40 : t + 40;
      }
      assert.ok(Math.abs(steps - expected) <= 2 && steps <= ms / 40 + 1,
                `${steps} steps in ${ms.toFixed(0)} ms, where the rule takes ${expected}`);
      return `${frames} frames and ${steps} steps (${expected} by the rule) in ${seen.length - 1} animation frames (${ms.toFixed(0)} ms)`;
    }],
  ['Dragging the pointer turns the scene, a full turn across three windows; moving it without a button points and turns nothing',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      const turns = [await turnAfterDrag(page, 900, 384, -768)];
      const drawn = await call(page, 'frames');
      for (const [x, y] of [[600, 300], [100, 700], [1000, 50]]) await page.mouse.move(x, y);
      await whenFrames(page, drawn + 5);
      turns.push(await call(page, 'turn'));
      turns.push(await turnAfterDrag(page, 120, 384, 768), await turnAfterDrag(page, 120, 384, 768));
      await page.close();
      assert.deepStrictEqual(turns, [90, 90, 180, 270]);
    }],
  ['Holding the left button zooms in, and letting go stops the zoom',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 3);
      const before = await call(page, 'zoom');
      // Held for 12 frames (about half a second), counted by the page, so
      // that a busy machine's slower frames still zoom as far.
      await page.mouse.down({ button: 'left' });
      await whenFrames(page, (await call(page, 'frames')) + 12);
      await page.mouse.up({ button: 'left' });
      const after = await settledZoom(page);
      await whenFrames(page, (await call(page, 'frames')) + 10);
      const later = await call(page, 'zoom');
      await page.close();
      assert.ok(after >= before + 10 * 50, `zoom depth ${before} then ${after}`);
      assert.strictEqual(later, after, 'the zoom went on after the button was let go');
      return `zoom depth ${before} to ${after}`;
    }],
  ['g delivers a PNG, screen-0000.png, that decodes to the canvas size',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 5);
      const png = await download(page, 'screen-0000.png', () => page.keyboard.press('g'));
      assert.strictEqual(png.subarray(1, 4).toString(), 'PNG');
      const size = await page.evaluate((data) => new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
        image.onerror = () => reject(new Error('the PNG does not decode'));
        image.src = 'data:image/png;base64,' + data;
      }), png.toString('base64'));
      await page.close();
      assert.deepStrictEqual(size, [1024, 768]);
      return png.length + ' bytes';
    }],
  ['F1 and the page\'s button each switch the browser\'s full screen on and off',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      const states = [];
      const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
      for (const press of [() => page.click('#fullscreen'), () => page.keyboard.press('F1')]) {
        for (const wanted of [true, false]) {
          await press();
          await page.waitForFunction((w) => (document.fullscreenElement !== null) === w,
                                     { timeout: 3000 }, wanted).catch(() => {});
          states.push(await fullScreen());
        }
      }
      await page.close();
      assert.deepStrictEqual(states, [true, false, true, false]);
    }],
  ['The canvas follows the size of the browser window',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await page.setViewport({ width: 800, height: 500 });
      await page.waitForFunction(() => document.getElementById('canvas').width === 800, { timeout: 3000 });
      const drawn = await call(page, 'frames');
      await whenFrames(page, drawn + 2);
      const pixels = await canvasPixels(page);
      const turn = await turnAfterDrag(page, 100, 250, 600);
      await page.close();
      assert.deepStrictEqual([pixels.width, pixels.height], [800, 500]);
      assert.strictEqual(turn, 270, 'the turn does not follow the new width');
    }],
  ['A dictionary that is not there, a missing or damaged data file: the page says which in words, asks for no file of a dictionary it does not hold, and the console has it',
    async ({ url, browser }) => {
      const cases = [
        ['nosuch', 'There is no dictionary "nosuch" here. The dictionaries here: ' +
                   DICTIONARIES.join(', ') + '.'],
        ['../wordnet', 'There is no dictionary "../wordnet" here. The dictionaries here: ' +
                       DICTIONARIES.join(', ') + '.'],
        ['noglyphs', "Can't load noglyphs/glyphs.bin.gz (404 File not found)."],
        ['damaged', "Can't read damaged/parts/0.gz: the file is damaged or cut short."],
        ['badglyphs', /^The program stopped: \S*glyphs\.bin is not a whole glyph file$/],
      ];
      for (const [dict, words] of cases) {
        const page = await open(browser, url + '?dict=' + encodeURIComponent(dict));
        await page.waitForFunction(() => wordsnake.state === 'failed', { timeout: 10000 });
        const shown = await page.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
        if (words instanceof RegExp)
          assert.match(shown, words);
        else
          assert.strictEqual(shown, words);
        assert.ok(await page.$eval('#canvas', (e) => e.hidden), 'the canvas still shows');
        assert.ok(page.consoleLines.some((l) => l.includes(shown)), 'not on the console');
        if (dict.includes('nosuch') || dict.includes('..')) {
          const asked = page.requests.filter((r) => /(nosuch|wordnet)\//.test(r.url)).map((r) => r.url);
          assert.deepStrictEqual(asked, [], 'files asked for an unknown dictionary');
        }
        await page.close();
      }
    }],
  ['Without WebGL the page says so in words, before it asks for any data file',
    async ({ url, browser }) => {
      const page = await open(browser, url, {
        before: () => {
          const original = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
            return /webgl/.test(type) ? null : original.call(this, type, ...rest);
          };
        },
      });
      const shown = await page.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
      // The browser's next 20 frames, in which a page that went on would ask
      // for its data.
      await animationFrames(page, 20);
      const asked = page.requests.map((r) => r.url.replace(url, ''));
      await page.close();
      assert.match(shown, /^This page needs WebGL/);
      // The page, its scripts (index.html's own order), and the manifest with
      // an icon, which the browser fetches itself: no program, no data.
      const pageFiles = ['', 'accent-fold.js', 'page-stream.js', 'page-reading.js', 'page-canvas.js', 'page-input.js',
                         'page-caption.js', 'wordsnake-page.js', 'page-share.js', 'page-offline.js'];
      assert.deepStrictEqual(asked.filter((n) => !/^(wordsnake\.webmanifest|icon-\d+\.png)$/.test(n)), pageFiles,
                             'asked for: ' + asked.join(' '));
    }],
];

// The page draws the desktop program's picture in each look of the text
// (?text=smooth as WORDSNAKE_TEXT=smooth), and in a tree grown at once to
// 3,000 words after the first frame (its rings reach far past the window),
// also with a visitor whose pointer comes to rest on it (the picture calms,
// rings hold: the desktop's hold as the page's did, from what the page
// recorded): after the same frames with the same seed, at most 1% of pixels
// differ by more than 8/255.
for (const [look, option, settings, grow, visitor] of [['plain text', '', {}, 0],
                                              ['smooth text', '&text=smooth', { WORDSNAKE_TEXT: 'smooth' }, 0],
                                              ['a tree of 3,000 words', '', {}, 3000],
                                              ['a tree of 3,000 words and a visitor who points at it', '', {}, 3000, true]]) {
  checks.push([`The page draws the desktop program's picture with ${look}: after the same frames with the same seed, at most 1% of pixels differ by more than 8/255`,
    async ({ url, browser }) => {
      // Nobody points: the page's resting pointer is nobody's, as the
      // desktop's here is. What held the page's rings all the same (a stray
      // event of a busy browser) holds the desktop's too.
      const page = await open(browser, url + `?seed=${SEED}&frames=${grow ? 1 : SAME_PICTURE_FRAMES}${option}`);
      if (grow) {
        await whenFrames(page, 1);
        await page.evaluate((n, last) => {
          wordsnake.module._wordsnake_grow(n);
          wordsnake.module._wordsnake_stop_after(last);
        }, grow, SAME_PICTURE_FRAMES);
      }
      if (visitor) {
        // A visitor comes, and rests the pointer near the middle: the
        // picture calms and the rings there hold.
        await whenFrames(page, 10);
        for (let step = 1; step <= 5; step++) await page.mouse.move(300 + 40 * step, 500 - 20 * step);
      }
      await whenFrames(page, SAME_PICTURE_FRAMES);
      // The program stops after its frames: the browser's next two frames
      // have shown the last.
      await animationFrames(page, 2);
      const web = await canvasPixels(page);
      const holds = await page.evaluate(() => wordsnake.module.ccall('wordsnake_holds', 'string', [], []));
      const words = await call(page, 'words');
      const asked = page.requests.map((r) => r.url.replace(url, ''));
      const complained = complaints(page);
      await page.close();
      assert.deepStrictEqual(complained, []);
      const smooth = look === 'smooth text';
      assert.strictEqual(asked.includes('wordnet/glyphs-finer.bin.gz'), smooth,
                         'the finer glyphs were ' + (smooth ? 'not ' : '') + 'fetched');
      if (grow) assert.ok(words >= grow, `the tree has ${words} words`);
      const desktop = desktopPicture(SAME_PICTURE_FRAMES, settings, grow, holds);
      assert.deepStrictEqual([web.width, web.height], [desktop.width, desktop.height]);
      let differing = 0, text = 0;
      for (let p = 0; p < web.width * web.height; p++) {
        const a = p * 4, b = p * 3;
        let most = 0;
        for (let c = 0; c < 3; c++) most = Math.max(most, Math.abs(web.rgba[a + c] - desktop.rgb[b + c]));
        differing += most > 8;
        text += !near(desktop.rgb, b, CREAM, 2);
      }
      const share = (100 * differing) / (web.width * web.height);
      assert.ok(text > 1000, 'the desktop picture shows little: ' + text + ' pixels that are not cream');
      assert.ok(share <= 1, share.toFixed(3) + '% of pixels differ by more than 8/255; the page\'s holds: ' +
                (holds || 'none'));
      return `${differing} pixels (${share.toFixed(3)}%) differ by more than 8/255; ${text} not cream on the desktop` +
             (holds ? `; the page's rings held (${holds}), the desktop's alike` : '');
    }]);
}

// ---- The drawing buffer, the WebGL context and the console ----

// Compares a picture with another of the same view whose pixels are `scale`
// times smaller each way (each of its pixels against the mean of a scale ×
// scale block of the larger): the pixels that differ by more than `within`
// in a channel, and of the smaller picture's pixels that are not cream (its
// text), those that the larger matches within `within`.
function compareScaled(small, large, scale, within) {
  let differing = 0, text = 0, textMatched = 0;
  for (let y = 0; y < small.height; y++) {
    for (let x = 0; x < small.width; x++) {
      let most = 0;
      const at = (y * small.width + x) * 4;
      for (let c = 0; c < 3; c++) {
        let sum = 0;
        for (let dy = 0; dy < scale; dy++)
          for (let dx = 0; dx < scale; dx++)
            sum += large.rgba[((y * scale + dy) * large.width + x * scale + dx) * 4 + c];
        most = Math.max(most, Math.abs(sum / (scale * scale) - small.rgba[at + c]));
      }
      differing += most > within;
      if (!near(small.rgba, at, CREAM, 2)) {
        text++;
        textMatched += most <= within;
      }
    }
  }
  return { differing, text, textMatched };
}

// The pixels of a PNG of 8-bit RGB or RGBA (as browsers write canvases),
// as RGBA.
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const [depth, type, interlace] = [png[24], png[25], png[28]];
  assert.ok(depth === 8 && (type === 2 || type === 6) && interlace === 0, `PNG type ${type}, depth ${depth}`);
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride), up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = up ? up[i] : 0;
      const c = up && i >= channels ? up[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      row[i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let p = 0; p < width * height; p++) rows.copy(rgba, p * 4, p * channels, p * channels + 3);
  return { width, height, rgba };
}

// The size of the PNG that `g` downloads.
async function grabSize(page) {
  const png = await download(page, 'screen-0000.png', () => page.keyboard.press('g'));
  return [png.readUInt32BE(16), png.readUInt32BE(20)]; // the IHDR chunk's width and height
}

const complaints = (page) => page.consoleLines.filter((l) => /^(error|warn|warning|pageerror|assert)/.test(l));

// Loses or restores the canvas's context (the extension, asked for while the
// context is there, is kept for the restore).
const contextLoss = (page, call) => page.evaluate((what) => {
  if (!window.loseContext) {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    window.loseContext = gl.getExtension('WEBGL_lose_context');
  }
  window.loseContext[what]();
}, call);

const glChecks = [
  ['At devicePixelRatio 2 the canvas holds twice the pixels each way, frames the same words as at 1x, and a grab holds all its pixels',
    async ({ url, browser }) => {
      const frames = 30;
      const address = url + `?seed=${SEED}&frames=${frames}`;
      const pictures = [];
      for (const ratio of [1, 2]) {
        const page = await open(browser, address,
                                { viewport: { width: 1024, height: 768, deviceScaleFactor: ratio } });
        await whenFrames(page, frames);
        await animationFrames(page, 2);
        pictures.push(await canvasPixels(page));
        pictures.sizes = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return [c.width, c.height, c.clientWidth, c.clientHeight];
        });
        if (ratio === 2) pictures.grab = await grabSize(page);
        await page.close();
      }
      const [one, two] = pictures;
      assert.deepStrictEqual([one.width, one.height], [1024, 768]);
      assert.deepStrictEqual(pictures.sizes, [2048, 1536, 1024, 768]);
      assert.deepStrictEqual(pictures.grab, [2048, 1536], 'the grab is not the drawing buffer');
      const { differing, text, textMatched } = compareScaled(one, two, 2, 48);
      const share = (100 * differing) / (one.width * one.height);
      const matched = (100 * textMatched) / Math.max(text, 1);
      const blueOne = count(one, BLUE, 12), blueTwo = count(two, BLUE, 12);
      assert.ok(blueOne > 1000, 'blue text pixels at 1x: ' + blueOne);
      // The same text covers four times the pixels.
      assert.ok(blueTwo > 3 * blueOne && blueTwo < 5 * blueOne, `blue pixels ${blueOne} at 1x, ${blueTwo} at 2x`);
      assert.ok(matched >= 80, matched.toFixed(1) + '% of the text pixels of 1x are where 2x has them');
      assert.ok(share <= 1, share.toFixed(3) + '% of pixels differ by more than 48/255 from 1x');
      return `${two.width}x${two.height}; ${matched.toFixed(1)}% of the ${text} text pixels of 1x match, ` +
             `${share.toFixed(3)}% of all pixels differ by more than 48/255; blue pixels ${blueOne} at 1x, ${blueTwo} at 2x`;
    }],
  ['Changing devicePixelRatio while the page runs sizes the drawing buffer again, the view staying in CSS pixels',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 3);
      const sizes = [];
      for (const ratio of [3, 4, 1.5]) {
        await page.setViewport({ width: 800, height: 500, deviceScaleFactor: ratio });
        const wanted = Math.round(800 * Math.min(ratio, 3));
        await page.waitForFunction((w) => document.getElementById('canvas').width === w,
                                   { timeout: 3000 }, wanted).catch(() => {});
        const drawn = await call(page, 'frames');
        await whenFrames(page, drawn + 2);
        // The pointer moves once, from the middle; later sizes keep it there.
        const turn = sizes.length === 0 ? await turnAfterDrag(page, 100, 250, 600) : await call(page, 'turn');
        sizes.push(await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return [c.width, c.height];
        }), turn);
      }
      await page.close();
      assert.deepStrictEqual(sizes, [[2400, 1500], 270, [2400, 1500], 270, [1200, 750], 270]);
      return 'drawing buffers ' + sizes.filter((s) => Array.isArray(s)).map((s) => s.join('x')).join(', ');
    }],
  ['A lost WebGL context is said on the page, and once the browser restores it the page draws the words again, with their glyphs',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 30);
      const before = count(await canvasPixels(page), BLUE, 12);
      await contextLoss(page, 'loseContext');
      await page.waitForFunction(() => wordsnake.state === 'lost', { timeout: 3000 });
      const said = await page.$eval('#lost', (e) => (e.hidden ? '' : e.textContent));
      await contextLoss(page, 'restoreContext');
      await page.waitForFunction(() => wordsnake.state === 'running', { timeout: 3000 });
      const hidden = await page.$eval('#lost', (e) => e.hidden);
      const drawn = await call(page, 'frames');
      await whenFrames(page, drawn + 5);
      const pixels = await canvasPixels(page);
      const after = count(pixels, BLUE, 12), cream = count(pixels, CREAM, 2);
      const complained = complaints(page);
      await page.close();
      assert.match(said, /WebGL context was lost/);
      assert.ok(hidden, 'the message stays after the restore');
      assert.ok(cream > 0.5 * pixels.width * pixels.height, 'cream pixels after the restore: ' + cream);
      // Glyphs drawn without their textures would be solid blue boxes: many
      // times the blue of the text.
      assert.ok(after > 0.5 * before && after < 2 * before,
                `blue text pixels ${before} before the loss, ${after} after the restore`);
      assert.deepStrictEqual(complained, []);
      return `blue text pixels ${before} before the loss, ${after} after the restore`;
    }],
  ['Glyph textures given mipmaps draw the words with them, also after a lost context is restored',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 30);
      await call(page, 'mipmap_textures');
      const blues = [], blacks = [];
      for (const lose of [false, true]) {
        if (lose) {
          await contextLoss(page, 'loseContext');
          await page.waitForFunction(() => wordsnake.state === 'lost', { timeout: 3000 });
          await contextLoss(page, 'restoreContext');
          await page.waitForFunction(() => wordsnake.state === 'running', { timeout: 3000 });
        }
        const drawn = await call(page, 'frames');
        await whenFrames(page, drawn + 3);
        const pixels = await canvasPixels(page);
        blues.push(count(pixels, BLUE, 12));
        // A texture whose mipmaps are missing samples as black.
        blacks.push(count(pixels, [0, 0, 0], 60));
      }
      const complained = complaints(page);
      await page.close();
      assert.ok(blues.every((b) => b > 1000), 'blue text pixels: ' + blues.join(', '));
      assert.ok(blacks.every((b) => b < 100), 'black pixels: ' + blacks.join(', '));
      assert.deepStrictEqual(complained, []);
      return `blue text pixels ${blues.join(' and ')} (before and after the restore)`;
    }],
  ['Where the browser offers only WebGL 1, the page draws the first ring with it all the same',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, {
        before: () => {
          const original = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
            return type === 'webgl2' ? null : original.call(this, type, ...rest);
          };
        },
      });
      await middle(page);
      await whenFrames(page, 30);
      const version = await page.evaluate(() => String(wordsnake.module.preinitializedWebGLContext));
      const pixels = await canvasPixels(page);
      const complained = complaints(page);
      await page.close();
      const cream = count(pixels, CREAM, 2), blue = count(pixels, BLUE, 12);
      assert.strictEqual(version, '[object WebGLRenderingContext]');
      assert.ok(cream > 0.5 * 1024 * 768, 'cream pixels: ' + cream);
      assert.ok(blue > 1000, 'blue text pixels: ' + blue);
      assert.deepStrictEqual(complained, []);
      return `${cream} cream and ${blue} blue pixels`;
    }],
  ['A visit logs no error and no warning on the console',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 50);
      await page.mouse.move(300, 200);
      await whenFrames(page, 55);
      const lines = page.consoleLines.slice();
      const complained = complaints(page);
      await page.close();
      assert.deepStrictEqual(complained, []);
      return lines.length + ' console lines, none an error or a warning';
    }],
  ['The Poster button downloads poster-0000.png at four times the canvas each way: the picture of that moment, drawn from the finer glyphs; box-filtered down it matches the canvas within 2/255 in 99% of the pixels, and the canvas comes back',
    async ({ url, browser }) => {
      const page = await open(browser, url + `?seed=${SEED}&frames=40`);
      await middle(page);
      await whenFrames(page, 40);
      await animationFrames(page, 2);
      const screen = await canvasPixels(page);
      const png = await download(page, 'poster-0000.png', () => page.click('#poster'));
      await page.waitForFunction(() => !document.getElementById('poster').disabled, { timeout: 5000 });
      const after = await canvasPixels(page);
      const asked = page.requests.map((r) => r.url.replace(url, ''));
      const said = page.consoleLines.filter((l) => /poster/.test(l));
      const complained = complaints(page);
      await page.close();
      const poster = decodePng(png);
      assert.deepStrictEqual(complained, []);
      assert.deepStrictEqual([poster.width, poster.height], [4096, 3072]);
      assert.ok(asked.includes('wordnet/glyphs-finer.bin.gz'), 'the finer glyphs were not fetched');
      assert.deepStrictEqual(said, ['log: poster-0000.png: saved']);
      assert.deepStrictEqual([after.width, after.height], [1024, 768], 'the canvas kept the poster\'s size');
      assert.ok(after.rgba.equals(screen.rgba), 'the canvas shows another picture after the poster');
      const { differing, text, textMatched } = compareScaled(screen, poster, 4, 2);
      const share = 100 - (100 * differing) / (screen.width * screen.height);
      assert.ok(text > 1000, 'the canvas shows little: ' + text + ' pixels that are not cream');
      assert.ok(share >= 99, share.toFixed(2) + '% of pixels match within 2/255');
      return `${share.toFixed(2)}% of pixels match within 2/255, ${(100 * textMatched / text).toFixed(1)}% of the text's`;
    }],
];
checks.push(...glChecks);

// What a visitor meets: no pointer, a phone, the wheel, the start word and
// its form, the caption, the keys, reduced motion, the load.
const touch = (cdp, type, points) =>
  cdp.send('Input.dispatchTouchEvent',
           { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });

// Moves fingers from `from` to `to` (one [x, y] each) in steps over ms: a
// step each 50 ms, the hand's own speed (the gesture's timing, not a wait for
// the page).
async function touchMove(cdp, from, to, ms) {
  const steps = Math.max(1, Math.round(ms / 50));
  await touch(cdp, 'touchStart', from);
  for (let i = 1; i <= steps; i++) {
    await touch(cdp, 'touchMove', from.map(([x, y], f) =>
      [x + ((to[f][0] - x) * i) / steps, y + ((to[f][1] - y) * i) / steps]));
    await sleep(ms / steps);
  }
  await touch(cdp, 'touchEnd', []);
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The desktop program's message and exit status for a value of variable.
function desktopRefusal(variable, value) {
  const run = spawnSync(path.join(ROOT, 'tests', 'xrun.sh'), [path.join(buildDir, 'app', 'wordsnake')],
                        { env: { ...process.env, [variable]: value }, encoding: 'utf8', timeout: 30000 });
  const lines = run.stderr.trim().split('\n').filter((l) => l.includes(variable));
  return { status: run.status, message: lines[lines.length - 1] || '' };
}

// Words registered after the first frame of a tree grown from ?start=word.
async function firstRingWords(url, browser, word) {
  const page = await open(browser, url + '?seed=' + SEED + '&frames=1&start=' + encodeURIComponent(word));
  await whenFrames(page, 1);
  const words = await call(page, 'words');
  await page.close();
  return words;
}

function luminance(rgb) {
  const [r, g, b] = rgb.map((c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const rgbOf = (css) => css.match(/\d+/g).slice(0, 3).map(Number);

// A static server of dir that marks the gzipped files as gzip-encoded, as
// some servers do, so that the browser inflates them before the page sees
// them. Resolves to its address and a close().
function encodingServer(dir) {
  const http = require('http');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const bytes = fs.readFileSync(file);
    const headers = { 'Content-Length': bytes.length,
                      'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (file.endsWith('.gz')) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    response.end(bytes);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => server.close(r)),
  })));
}

const visitorChecks = [
  ['Without a pointer the first ring is in view at 3 s, seen as from the middle of the canvas, and the hint stays',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      // 3 s of the tree's pace: 75 frames.
      await whenFrames(page, 75);
      const pixels = await canvasPixels(page);
      const all = pixels.width * pixels.height;
      const notCream = all - count(pixels, CREAM, 2), blue = count(pixels, BLUE, 12);
      const turn = await call(page, 'turn');
      const hint = await page.$eval('#hint', (e) => !e.hidden && getComputedStyle(e).opacity === '1');
      await page.close();
      assert.ok(blue > 1000, 'blue text pixels at 3 s: ' + blue);
      assert.strictEqual(turn, 180, 'the view is not the middle one');
      assert.ok(hint, 'the hint has gone without a move');
      return `${all - notCream} of ${all} pixels cream at 3 s, ${blue} blue`;
    }],
  ['On a phone (390×844, touch) the ring shows untouched; a 1 s drag turns without zooming, fingers apart zoom in and together zoom out within range, a double tap returns to the start, the hint speaks of touch, and the console has nothing about cancelled touches',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { setup: (p) => p.setViewport(PHONE) });
      const cdp = await page.createCDPSession();
      await whenFrames(page, 10);
      const pixels = await canvasPixels(page);
      const blue = count(pixels, BLUE, 12);
      const hint = await page.$eval('#hint', (e) => e.textContent);
      const zoom0 = await call(page, 'zoom'), turn0 = await call(page, 'turn');
      await touchMove(cdp, [[100, 400]], [[250, 450]], 1000);
      await framesMore(page, 2);
      const zoomDrag = await call(page, 'zoom'), turnDrag = await call(page, 'turn');
      await touchMove(cdp, [[170, 420], [220, 420]], [[95, 420], [295, 420]], 500);
      await framesMore(page, 2);
      const zoomApart = await call(page, 'zoom');
      await touchMove(cdp, [[95, 420], [295, 420]], [[180, 420], [210, 420]], 500);
      await framesMore(page, 2);
      const zoomTogether = await call(page, 'zoom');
      for (let i = 0; i < 2; i++) {
        await touch(cdp, 'touchStart', [[195, 420]]);
        await touch(cdp, 'touchEnd', []);
      }
      await framesMore(page, 2);
      const zoomTapped = await call(page, 'zoom'), turnTapped = await call(page, 'turn');
      // From the starting view, fingers spread far apart: the picture comes
      // nearer, and stops while it still shows.
      for (let i = 0; i < 4; i++) await touchMove(cdp, [[190, 420], [200, 420]], [[10, 420], [380, 420]], 200);
      await framesMore(page, 2);
      const zoomMost = await call(page, 'zoom');
      // The eye's distance from the plane of one unit a pixel: half the
      // window's height over the tangent of half the field of view (60
      // degrees).
      const viewEye = (await page.evaluate(() => window.innerHeight)) / 2 / Math.tan(Math.PI / 6);
      const drawn = await call(page, 'frames');
      await whenFrames(page, drawn + 2);
      const nearest = await canvasPixels(page);
      const shownNearest = nearest.width * nearest.height - count(nearest, CREAM, 2);
      const lines = page.consoleLines.filter((l) => /cancel|touch/i.test(l));
      await page.close();
      assert.ok(blue > 200, 'blue text pixels untouched: ' + blue);
      assert.match(hint, /finger/);
      assert.strictEqual(zoomDrag, zoom0, 'a drag zoomed');
      assert.ok(turnDrag > turn0, `a drag to the right left the turn at ${turnDrag}`);
      assert.ok(zoomApart > zoom0 + 100, `fingers apart: zoom ${zoom0} to ${zoomApart}`);
      assert.ok(zoomTogether < zoom0 - 100, `fingers together: zoom to ${zoomTogether}`);
      assert.deepStrictEqual([zoomTapped, turnTapped], [zoom0, turn0], 'a double tap did not return');
      assert.ok(zoomMost >= zoomApart && zoomMost < 0.6 * viewEye && shownNearest > 200,
                `the nearest zoom ${zoomMost} (eye distance ${viewEye}) shows ${shownNearest} pixels`);
      assert.deepStrictEqual(lines, []);
      return `zoom ${zoom0} after a 1 s drag: ${zoomDrag}; apart ${zoomApart.toFixed(0)}, together ` +
             `${zoomTogether.toFixed(0)}, nearest ${zoomMost.toFixed(0)} (${shownNearest} pixels shown)`;
    }],
  ['The wheel zooms in and out',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      const zoom0 = await call(page, 'zoom');
      await page.mouse.wheel({ deltaY: -300 });
      const nearer = await zoomAfter(page, zoom0, 'the wheel up');
      await page.mouse.wheel({ deltaY: 600 });
      const farther = await zoomAfter(page, nearer, 'the wheel down');
      await page.close();
      assert.ok(nearer > zoom0 && farther < zoom0, `zoom ${zoom0}, wheel up ${nearer}, down ${farther}`);
    }],
  ['?start=WORD grows the tree from WORD; a bad ?regrow= or ?text= is said with the desktop program\'s own words',
    async ({ url, browser }) => {
      const cat = await firstRingWords(url, browser, 'cat');
      const definition = await firstRingWords(url, browser, 'Definition');
      assert.ok(cat > 0 && definition > 0 && cat !== definition, `first rings: cat ${cat}, Definition ${definition}`);
      const page = await open(browser, url + '?seed=' + SEED + '&start=cat');
      const named = [await page.title(), await page.$eval('#caption-start', (e) => e.textContent)];
      await page.close();
      assert.deepStrictEqual(named, ['wordsnake \u2013 WordNet', 'cat']);
      for (const [option, variable, value] of [['regrow', 'WORDSNAKE_REGROW', 'soon'],
                                               ['text', 'WORDSNAKE_TEXT', 'bold']]) {
        const desktop = desktopRefusal(variable, value);
        assert.strictEqual(desktop.status, 1, `the desktop took ${variable}="${value}"`);
        const bad = await open(browser, url + `?${option}=` + encodeURIComponent(value));
        await bad.waitForFunction(() => wordsnake.state === 'failed', { timeout: 10000 });
        const shown = await bad.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
        await bad.close();
        assert.strictEqual(shown, 'The program stopped: ' + desktop.message);
      }
      return `first ring of cat: ${cat} words, of Definition: ${definition}`;
    }],
  ['?regrow=MINUTES regrows a full tree from the start word, as WORDSNAKE_REGROW does; without it the full tree stays',
    async ({ url, browser }) => {
      const lines = [];
      for (const option of ['&regrow=0.01', '']) {
        const page = await open(browser, url + '?seed=' + SEED + '&start=cat' + option);
        const grown = await page.evaluate(() => wordsnake.module._wordsnake_grow(9999));
        if (option) {
          // The regrowth (0.6 s and the fade of 3 s after the registry
          // filled), and a second of the new tree.
          await saidOnConsole(page, /^log: regrowth 1:/, 60000);
          await framesMore(page, 25);
        } else {
          // 150 frames, at least 6 s of the program's pace (never more than
          // 25 frames a second): long past where the other regrew.
          await framesMore(page, 150);
        }
        lines.push([grown, await call(page, 'words'),
                    page.consoleLines.filter((l) => /^log: (regrowth|word registry full)/.test(l))
                      .map((l) => l.replace(/after \d+:\d\d$/, 'after M:SS'))]);
        await page.close();
      }
      const cat = await firstRingWords(url, browser, 'cat');
      const full = 'log: word registry full: 9999 words after M:SS';
      // The new tree has divided for a second or two: more words than its
      // first ring, far fewer than the full tree.
      assert.ok(lines[0][1] >= cat && lines[0][1] < 2000, `words after the regrowth: ${lines[0][1]}`);
      assert.deepStrictEqual([lines[0][0], lines[0][2]], [9999, [full, 'log: regrowth 1: a new tree from "cat"']]);
      assert.deepStrictEqual(lines[1], [9999, 9999, [full]]);
      return `${lines[0][1]} words after the regrowth (${cat} in cat's first ring)`;
    }],
  ['The form, from the keyboard, grows a new tree from a typed word without a reload and puts it into the address; a bad word is refused in words',
    async ({ url, browser }) => {
      const cat = await firstRingWords(url, browser, 'cat');
      const page = await open(browser, url + '?seed=' + SEED);
      await whenFrames(page, 3);
      await page.evaluate(() => { window.notReloaded = true; });
      let tabs = 0;
      while (tabs < 10 && await page.evaluate(() => document.activeElement.id) !== 'grow-word') {
        await page.keyboard.press('Tab');
        tabs++;
      }
      await page.keyboard.type('two words');
      await page.keyboard.press('Enter');
      const refused = await page.$eval('#grow-problem', (e) => (e.hidden ? '' : e.textContent));
      const addressBefore = await page.evaluate(() => location.search);
      await page.$eval('#grow-word', (e) => { e.value = ''; });
      await page.keyboard.type('cat');
      await page.keyboard.press('Enter');
      await grownFrom(page, 'cat');
      const words = await call(page, 'words');
      const after = await page.evaluate(() => [location.search, window.notReloaded === true,
        document.getElementById('caption-start').textContent, document.getElementById('grow-problem').hidden]);
      // Cat's ring is wider than the window at the starting zoom: the wheel
      // takes it farther.
      await middle(page);
      await page.mouse.wheel({ deltaY: 1200 });
      const drawn = await call(page, 'frames');
      await whenFrames(page, drawn + 25);
      const pixels = await canvasPixels(page);
      await page.close();
      assert.match(refused, /^No tree grows from that/);
      assert.strictEqual(addressBefore, '?seed=' + SEED);
      assert.deepStrictEqual(after, ['?seed=' + SEED + '&start=cat', true, 'cat', true]);
      assert.strictEqual(words, cat, 'the new first ring is not that of cat');
      const shown = pixels.width * pixels.height - count(pixels, CREAM, 2);
      assert.ok(shown > 1000, 'the new tree does not show: ' + shown + ' pixels');
      return `${tabs} Tab presses to the field; cat's first ring: ${words} words`;
    }],
  ['The title and the caption name the program and the dictionary; the caption fades with the hint and comes back with i and with its button',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      const opacity = () => page.$eval('#caption', (e) => e.classList.contains('faded') ? 0 : 1);
      const named = [await page.title(), await page.$eval('#caption', (e) => e.textContent)];
      const states = [await opacity()];
      await middle(page);
      await framesMore(page, 3);
      states.push(await opacity());
      await page.keyboard.press('i');
      states.push(await opacity());
      await page.keyboard.press('i');
      states.push(await opacity());
      await page.click('#caption-button');
      states.push(await opacity());
      await page.close();
      assert.strictEqual(named[0], 'wordsnake \u2013 WordNet');
      assert.match(named[1], /wordsnake[\s\S]*WordNet, grown from\s+\u201cDefinition\u201d/);
      assert.deepStrictEqual(states, [1, 0, 1, 0, 1]);
    }],
  ['Only g, i, p and F1 are the page\'s keys, and on the focused canvas the reading\'s arrows, Enter and Escape: the others (v, the desktop\'s film, among them) keep their browser action and leave the console clean, and the Full screen button works with Enter and Space',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, {
        before: () => {
          window.keysSeen = [];
          window.addEventListener('keydown', (e) => {
            setTimeout(() => window.keysSeen.push([e.key, e.defaultPrevented]), 0);
          }, true);
        },
      });
      await middle(page);
      const keys = ['ArrowLeft', 'ArrowDown', ' ', 'PageDown', 'Enter', 'a', 'v', 'Escape', 'g', 'Tab'];
      await page.focus('#canvas');
      for (const key of keys) await page.keyboard.press(key);
      await framesMore(page, 3);
      const seen = await page.evaluate(() => window.keysSeen);
      const focusAfterTab = await page.evaluate(() => document.activeElement.id);
      const states = [];
      await page.focus('#fullscreen');
      for (const key of ['Enter', 'Enter', ' ', ' ']) {
        const wanted = states.length % 2 === 0;
        await page.keyboard.press(key);
        await page.waitForFunction((w) => (document.fullscreenElement !== null) === w,
                                   { timeout: 3000 }, wanted).catch(() => {});
        states.push(await page.evaluate(() => document.fullscreenElement !== null));
      }
      const keysListed = await page.$eval('#caption .keys', (e) => e.textContent);
      const complained = complaints(page);
      await page.close();
      const reading = ['g', 'ArrowLeft', 'ArrowDown', 'Enter', 'Escape'];
      assert.deepStrictEqual(seen, keys.map((k) => [k, reading.includes(k)]));
      assert.deepStrictEqual(complained, []);
      assert.strictEqual(keysListed, 'Keys: g grab, p poster, i caption, F1 full screen');
      assert.notStrictEqual(focusAfterTab, 'canvas', 'Tab did not leave the canvas');
      assert.deepStrictEqual(states, [true, false, true, false]);
    }],
  ['With reduced motion the page stands still on the first ring, with a Play button that starts and stops it',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, {
        setup: (p) => p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]),
      });
      await whenFrames(page, 25);
      // The browser's frames go on; the program's count stands (at 60
      // animation frames a second the tree would step every two or three).
      await animationFrames(page, 30);
      const still = [await call(page, 'frames')];
      await animationFrames(page, 30);
      still.push(await call(page, 'frames'));
      const pixels = await canvasPixels(page);
      // A new size clears the canvas: the still picture is drawn again,
      // without a step of the tree.
      await page.setViewport({ width: 800, height: 500 });
      await page.waitForFunction(() => document.getElementById('canvas').width === 800, { timeout: 3000 });
      await animationFrames(page, 10);
      const resized = await canvasPixels(page);
      still.push(await call(page, 'frames'));
      const label = await page.$eval('#play', (e) => (e.hidden ? '' : e.textContent));
      await page.click('#play');
      await whenFrames(page, still[0] + 6).catch(() => {}); // the assertion below says what came
      const moving = await call(page, 'frames');
      const label2 = await page.$eval('#play', (e) => e.textContent);
      await page.click('#play');
      const stopped = await call(page, 'frames');
      await animationFrames(page, 30);
      const stoppedLater = await call(page, 'frames');
      await page.close();
      assert.deepStrictEqual(still, [still[0], still[0], still[0]], 'the picture moves');
      assert.ok(count(pixels, BLUE, 12) > 1000, 'the first ring does not show');
      assert.ok(count(resized, BLUE, 12) > 500, 'the still picture is not drawn again at its new size');
      assert.deepStrictEqual([label, label2], ['Play', 'Pause']);
      assert.ok(moving > still[0] + 5, `Play: ${still[0]} frames, then ${moving}`);
      assert.ok(stoppedLater <= stopped + 1, `Pause: ${stopped} frames, then ${stoppedLater}`);
      return `still at frame ${still[0]}`;
    }],
  ['The load: the page weighs at most 3.8 MB from a plain server, the whole dictionary streamed, its loading screen is cream with text of contrast at least 4.5, the bar filled to the bytes sent, and without JavaScript it says that it needs it',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { setup: (p) => p.setCacheEnabled(false) });
      const looks = await page.evaluate(() => {
        const loading = document.getElementById('loading'), progress = document.getElementById('progress');
        return { colour: getComputedStyle(loading).color, background: getComputedStyle(document.body).backgroundColor,
                 max: progress.max, value: progress.value };
      });
      // The whole dictionary, streamed after the first ring (as a screen that
      // shows the page all day asks for it).
      await page.evaluate(() => wordsnake.stream.fetchAll());
      await page.waitForFunction(() => wordsnake.dictionaryComplete, { timeout: 60000 });
      await within(page.allLoaded(), 20000, 'requests still on their way');
      const sent = page.requests.reduce((sum, r) => sum + r.bytes, 0);
      // The bar counts what the first ring needs.
      const files = ['wordsnake.js.gz', 'wordsnake.wasm.gz', 'wordnet/parts/0.gz', 'wordnet/glyphs.bin.gz'];
      const fileBytes = files.reduce((sum, f) => sum + fs.statSync(path.join(webDir, f)).size, 0);
      await page.close();
      // At 0.12 Mbit/s the bar is seen part way, on the cream loading screen.
      const slow = await browser.newPage();
      await slow.setCacheEnabled(false);
      const network = await slow.createCDPSession();
      await network.send('Network.enable');
      await network.send('Network.emulateNetworkConditions',
                         { offline: false, latency: 20, downloadThroughput: 15000, uploadThroughput: 15000 });
      await slow.goto(url, { waitUntil: 'domcontentloaded' });
      // Once the bar has moved a twentieth of the way (within 20 s): still on
      // the loading screen, and short of the end.
      await slow.waitForFunction(() => {
        const progress = document.getElementById('progress');
        return progress.max > 0 && progress.value / progress.max > 0.05;
      }, { timeout: 20000, polling: 50 }).catch(() => {});
      const midway = await slow.evaluate(() => {
        const progress = document.getElementById('progress');
        return [!document.getElementById('loading').hidden, progress.value / progress.max];
      });
      await slow.close();
      const bare = await browser.newPage();
      await bare.setJavaScriptEnabled(false);
      await bare.goto(url);
      const without = await bare.evaluate(() => [document.body.innerText,
        getComputedStyle(document.getElementById('loading')).display]);
      await bare.close();
      const contrast = (luminance(rgbOf(looks.background)) + 0.05) / (luminance(rgbOf(looks.colour)) + 0.05);
      assert.ok(sent > fileBytes && sent <= 3.8e6, `bytes sent: ${sent}`);
      assert.deepStrictEqual(rgbOf(looks.background), CREAM);
      assert.ok(contrast >= 4.5, 'contrast ' + contrast.toFixed(2));
      assert.deepStrictEqual([looks.max, looks.value], [fileBytes, fileBytes]);
      assert.ok(midway[0] && midway[1] > 0.05 && midway[1] < 0.95, 'the bar part way through a slow load: ' + midway);
      assert.match(without[0], /needs JavaScript/);
      assert.strictEqual(without[1], 'none', 'the loading screen shows without JavaScript');
      return `${sent} bytes sent in ${page.requests.length} requests; text contrast ${contrast.toFixed(2)}; ` +
             `the bar seen at ${(100 * midway[1]).toFixed(0)}% at 0.12 Mbit/s`;
    }],
  ['A server that marks the gzipped files as gzip-encoded (the browser inflates them) serves the same page',
    async ({ browser }) => {
      const server = await encodingServer(webDir);
      try {
        const page = await open(browser, server.url + '?seed=' + SEED);
        const state = await page.evaluate(() => wordsnake.state);
        assert.strictEqual(state, 'running', await page.evaluate(() => wordsnake.problem));
        await whenFrames(page, 25);
        const pixels = await canvasPixels(page);
        const words = await call(page, 'words');
        await page.close();
        assert.ok(count(pixels, BLUE, 12) > 1000, 'the first ring does not show');
        assert.strictEqual(words, 16, "the first ring is not that of Definition");
      } finally {
        await server.close();
      }
    }],
];

// ---- What tripped a visitor: a finger that lost the tree, a faded caption
// that caught input, bad start words, legibility, a kiosk without input ----

const LAPTOP = { width: 1280, height: 800, deviceScaleFactor: 2 };
const KIOSK = { width: 1920, height: 1080 };
const inked = (pixels) => pixels.width * pixels.height - count(pixels, CREAM, 2);
// Waits until the page has drawn k more frames: input given before has been
// handled and shows.
const afterFrames = async (page, k) => whenFrames(page, (await call(page, 'frames')) + k);
const newPicture = async (page) => {
  await whenFrames(page, (await call(page, 'frames')) + 3);
  return canvasPixels(page);
};
const captionFaded = (page) => page.$eval('#caption', (e) => e.classList.contains('faded'));

// The contrast of an element's text with its backing as they show over a
// picture of colour `under`, the element's own opacity and its backing's
// alpha taken into account.
function shownContrast(look, under) {
  const over = (top, alpha, bottom) => top.map((c, i) => alpha * c + (1 - alpha) * bottom[i]);
  const backing = over(look.background, look.backgroundAlpha, under);
  const text = over(look.colour, look.opacity, backing);
  const shownBacking = over(backing, look.opacity, under);
  const [a, b] = [luminance(text), luminance(shownBacking)];
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

// The looks and sizes of the page's controls and of the hint, as shown.
const controlLooks = (page) => page.evaluate(() => {
  const ids = ['fullscreen', 'poster', 'share', 'caption-button', 'grow-word', 'hint'];
  const grow = document.querySelector('#grow button');
  const elements = ids.map((id) => document.getElementById(id)).concat([grow]);
  return elements.map((e) => {
    const style = getComputedStyle(e);
    let opacity = 1;
    for (let at = e; at; at = at.parentElement) opacity *= Number(getComputedStyle(at).opacity);
    const rect = e.getBoundingClientRect();
    const rgba = style.backgroundColor.match(/[\d.]+/g).map(Number);
    return { name: e.id || 'Grow', colour: style.color.match(/\d+/g).slice(0, 3).map(Number),
             background: rgba.slice(0, 3), backgroundAlpha: rgba.length > 3 ? rgba[3] : 1,
             opacity, width: rect.width, height: rect.height };
  });
});

// Words through the page's own check of a start word and through the
// program's: the bytes' limits, spaces, control characters, DEL and letters
// of several bytes on either side of 97 bytes.
const START_WORDS = ['cat', 'Definition', '', ' ', 'two words', 'tab\there', 'new\nline', 'del\x7f',
  'a'.repeat(97), 'a'.repeat(98), '\u00e9'.repeat(48) + 'a', '\u00e9'.repeat(49), '\u00e9t\u00e9',
  'no\u00a0break', '\u4e2d'.repeat(32), '\u4e2d'.repeat(33), 'x\x1f', '!?', '\u{1f40d}',
  // Letters, marks and digits of any script; emoji and symbols beyond ASCII.
  'caf\u00e9', '\u65e5\u672c', '\u03a9\u03bc\u03ad\u03b3\u03b1', 'cafe\u0301', '\u0663', "adder's-tongue",
  'snake\u{1f40d}', '\u20ac', '\u2014', '\u{1f1eb}\u{1f1f7}', 'a\ud800b'];

// Which characters of the caption, the notes and the form the page draws as
// the box of a missing glyph: each drawn in the element's font beside a
// character that no font has (U+10FFFD), once the page's fonts for it are in.
async function boxedCharacters(page) {
  return page.evaluate(async () => {
    const boxed = [];
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 64;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    const drawn = (font, c) => {
      context.clearRect(0, 0, 64, 64);
      context.font = font;
      context.fillText(c, 4, 48);
      return Array.from(context.getImageData(0, 0, 64, 64).data).join(',');
    };
    for (const id of ['caption-start', 'caption-asked', 'start-note', 'grow-problem', 'grow-word']) {
      const element = document.getElementById(id);
      const text = element.value !== undefined ? element.value : element.textContent;
      const font = '40px ' + getComputedStyle(element).fontFamily;
      for (const c of new Set(Array.from(text))) {
        if (/\s/.test(c)) continue;
        await document.fonts.load(font, c);
        if (drawn(font, c) === drawn(font, '\u{10fffd}')) boxed.push(id + ': ' + c);
      }
    }
    return boxed;
  });
}

// What the page says of its start word: the caption's term and its note, the
// notes, the form's word and the address.
const startSaid = (page) => page.evaluate(() => ({
  state: wordsnake.state,
  shown: document.getElementById('caption-start').textContent,
  asked: document.getElementById('caption-asked').textContent,
  note: document.getElementById('start-note').hidden ? '' : document.getElementById('start-note').textContent,
  problem: document.getElementById('grow-problem').hidden ? '' : document.getElementById('grow-problem').textContent,
  form: document.getElementById('grow-word').value,
  address: location.search,
}));

visitorChecks.push(
  ['Start words beyond ASCII: ?start=caf\u00e9 grows from \u201ccafe\u201d; \u{1f40d}, \u65e5\u672c and \u00e9 in the address and typed into the form keep the page running with the word\'s tree or the default one and a plain sentence; the address after each loads without an error; no character of the caption or its notes is a missing glyph\'s box',
    async ({ url, browser }) => {
      const cases = [
        { word: 'caf\u00e9', shown: 'cafe' },
        { word: '\u00e9', shown: 'e' },
        { word: '\u65e5\u672c', shown: 'Empty' },
        { word: '\u{1f40d}', shown: 'Definition', refused: true },
        { word: 'snake\u{1f40d}', shown: 'Definition', refused: true },
      ];
      const lines = [];
      for (const c of cases) {
        const what = JSON.stringify(c.word);
        // In the address.
        const page = await open(browser, url + '?seed=' + SEED + '&start=' + encodeURIComponent(c.word));
        await whenFrames(page, 3);
        const given = await startSaid(page);
        const givenBoxes = await boxedCharacters(page);
        const printed = page.consoleLines.filter((l) => /start word/.test(l));
        const givenComplaints = complaints(page);
        // The same address again, as a link shared.
        await page.goto(url + given.address);
        await page.waitForFunction(() => wordsnake.state !== 'loading', { timeout: 30000 });
        await whenFrames(page, 1);
        const again = await startSaid(page);
        await page.close();
        // Typed into the form of the default tree.
        const form = await open(browser, url + '?seed=' + SEED);
        await whenFrames(form, 3);
        await form.focus('#grow-word');
        await form.keyboard.type(c.word);
        await form.keyboard.press('Enter');
        if (c.refused) {
          await form.waitForFunction(() => !document.getElementById('grow-problem').hidden, { timeout: 5000 });
        } else {
          await grownFrom(form, c.shown);
        }
        const typed = await startSaid(form);
        const typedBoxes = (await boxedCharacters(form)).filter((b) => !b.startsWith('grow-word'));
        const formComplaints = complaints(form);
        // The address the form left, loaded afresh.
        const reloaded = await open(browser, url + typed.address);
        await whenFrames(reloaded, 1);
        const fresh = await startSaid(reloaded);
        await reloaded.close();
        await form.close();
        lines.push(`${what}: "${given.shown}"${given.asked} / form "${typed.shown}"`);

        assert.strictEqual(given.state, 'running', what);
        assert.strictEqual(given.shown, c.shown, what);
        assert.deepStrictEqual(givenBoxes, [], what + ' in the address');
        assert.deepStrictEqual(givenComplaints, [], what);
        assert.strictEqual(again.state, 'running', what + ' loaded again');
        assert.strictEqual(again.shown, c.shown, what + ' loaded again');
        for (const said of [given, typed]) {
          assert.doesNotMatch(said.note + said.problem, /WORDSNAKE|must be/, what);
        }
        for (const l of printed) assert.doesNotMatch(l, /\ufffd/, 'the console garbles ' + l);
        if (c.refused) {
          assert.match(given.note, /a start word is made of letters/, what);
          assert.match(given.note, /U\+1F40D/, what);
          assert.doesNotMatch(given.form, /\u{1f40d}/u, 'the form holds the emoji');
          assert.match(typed.problem, /a start word is made of letters/, what);
          assert.strictEqual(typed.shown, 'Definition', what);
          assert.doesNotMatch(typed.address, /start=/, 'a refused word reached the address: ' + typed.address);
        } else {
          assert.strictEqual(given.asked, ' (for \u201c' + c.word + '\u201d)', what);
          assert.strictEqual(new URLSearchParams(typed.address).get('start'), c.word, what);
          assert.strictEqual(fresh.shown, c.shown, what + ' from the form\'s address');
          assert.ok(printed.some((l) => l.includes('start word "' + c.word + '"')),
                    what + ': the console said ' + JSON.stringify(printed));
        }
        assert.strictEqual(fresh.state, 'running', what + ' from the form\'s address');
        assert.deepStrictEqual(typedBoxes, [], what + ' typed');
        assert.deepStrictEqual(formComplaints, [], what + ' typed');
      }
      return lines.join('; ');
    }],
);

visitorChecks.push(
  ['On a phone a 280 px finger drag in each of four directions leaves the first ring in view, and a double tap brings it back whole',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { viewport: PHONE });
      const cdp = await page.createCDPSession();
      await whenFrames(page, 10);
      const untouched = inked(await newPicture(page));
      const figures = [];
      for (const [dx, dy] of [[280, 0], [-280, 0], [0, 280], [0, -280]]) {
        const [x, y] = [195 - dx / 2, 422 - dy / 2];
        await touchMove(cdp, [[x, y]], [[x + dx, y + dy]], 600);
        const dragged = inked(await newPicture(page));
        const view = await page.evaluate(() => [wordsnake.view.x, wordsnake.view.y]);
        // Where no word is: a double tap on a word grows it instead (and a
        // ring that turned or grew under the tap is tried again elsewhere).
        for (let attempt = 0; attempt < 4; attempt++) {
          const [tx, ty] = await placeWithoutWord(page, [195, 422]);
          for (let i = 0; i < 2; i++) {
            await touch(cdp, 'touchStart', [[tx, ty]]);
            await touch(cdp, 'touchEnd', []);
          }
          const grew = await page.evaluate(() => !document.getElementById('reading').hidden &&
                                                 wordsnake.view.x !== innerWidth / 2);
          if (!grew) break;
        }
        const back = inked(await newPicture(page));
        figures.push({ dx, dy, dragged, back, view });
      }
      await page.close();
      for (const f of figures) {
        assert.ok(f.dragged > 0.2 * untouched, `a drag of (${f.dx}, ${f.dy}) leaves ${f.dragged} ` +
                  `pixels of ink of ${untouched} (the pointer at ${f.view})`);
        assert.ok(f.back > 0.7 * untouched, `after a double tap ${f.back} of ${untouched}`);
      }
      return `ink untouched ${untouched}; after each drag ` + figures.map((f) => f.dragged).join(', ');
    }],
  ['A tap and a one-finger drag inside the faded caption reach the picture (the view turns, the form\'s field takes no focus), and so does a drag of the mouse there',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { viewport: PHONE });
      const cdp = await page.createCDPSession();
      await whenFrames(page, 5);
      const box = await page.$eval('#caption', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      });
      const inside = [box.x + box.width / 2, box.y + box.height / 2];
      // The first touch, outside the caption, fades it.
      await touch(cdp, 'touchStart', [[300, 700]]);
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction(() => document.getElementById('caption').classList.contains('faded'),
                                 { timeout: 3000 });
      // Faded all the way: the caption's transition has run out.
      await page.waitForFunction(() => getComputedStyle(document.getElementById('caption')).opacity === '0',
                                 { timeout: 5000 });
      await touch(cdp, 'touchStart', [inside]);
      await touch(cdp, 'touchEnd', []);
      await afterFrames(page, 3);
      const afterTap = await page.evaluate(() => [document.activeElement.id,
        document.getElementById('caption').classList.contains('faded')]);
      const turn0 = await call(page, 'turn');
      await touchMove(cdp, [inside], [[inside[0] + 60, inside[1]]], 300);
      await page.waitForFunction((t) => wordsnake.module._wordsnake_turn() !== t, { timeout: 3000 }, turn0)
        .catch(() => {});
      const turnDrag = await call(page, 'turn');
      const focus = await page.evaluate(() => document.activeElement.id);
      await page.close();
      const laptop = await open(browser, url + '?seed=' + SEED, { viewport: LAPTOP });
      await middle(laptop);
      await laptop.waitForFunction(() => document.getElementById('caption').classList.contains('faded'),
                                   { timeout: 3000 });
      const corner = await laptop.$eval('#caption', (e) => {
        const r = e.getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
      });
      const mouseTurn = await turnAfterDrag(laptop, Math.round(corner[0]), Math.round(corner[1]), 36);
      const hit = await laptop.evaluate((x, y) => document.elementFromPoint(x, y).id, corner[0], corner[1]);
      await laptop.close();
      assert.notStrictEqual(afterTap[0], 'grow-word', 'a tap in the faded caption focused its field');
      assert.strictEqual(afterTap[1], true, 'a tap in the faded caption brought it back');
      assert.ok(turnDrag > turn0, `a drag in the faded caption turned ${turn0} to ${turnDrag}`);
      assert.notStrictEqual(focus, 'grow-word');
      assert.strictEqual(hit, 'canvas', 'the mouse meets ' + hit + ' where the faded caption is');
      assert.ok(Math.abs(mouseTurn - (360 / LAPTOP.width) * (Math.floor(LAPTOP.width / 2) + 12)) < 0.01,
                `a drag of the mouse in the faded caption turned the scene to ${mouseTurn}`);
      return `caption box ${Math.round(box.width)}x${Math.round(box.height)} on the phone; ` +
             `turn ${turn0} to ${turnDrag} by a drag in it`;
    }],
  ['The page\'s check of a start word and the program\'s agree on a table of words',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED + '&frames=1');
      const verdicts = await page.evaluate((words) => words.map((w) => [
        wordsnake.startWordAcceptable(w),
        wordsnake.module.ccall('wordsnake_start_acceptable', 'number', ['string'], [w]) === 1]), START_WORDS);
      await page.close();
      const differing = START_WORDS.filter((w, i) => verdicts[i][0] !== verdicts[i][1]);
      assert.deepStrictEqual(differing.map((w) => JSON.stringify(w)), []);
      const taken = verdicts.filter((v) => v[0]).length;
      // Both ways are in the table.
      assert.ok(taken >= 5 && START_WORDS.length - taken >= 5, `${taken} of ${START_WORDS.length} taken`);
      return `${taken} of ${START_WORDS.length} words taken by both`;
    }],
  ['The page\'s other spellings of a word (accent-fold.js, for the stream) are the program\'s lookup\'s, on a table of words',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED + '&frames=1');
      const words = ['caf\u00e9', 'CAF\u00c9', 'na\u00efve', '\u00c6sop', '\u00e9lite', 'Stra\u00dfe', '\u0141\u00f3d\u017a',
        'cafe\u0301', '\u039c\u03cc\u03c3\u03c7\u03b1', '\u041c\u041e\u0421\u041a\u0412\u0410', '\u65e5\u672c', 'walking', 'caf',
        '\u01e3', '\u1e9e', '\u0130stanbul', 'ma\u00f1ana', '\u00d8resund', '\u0531\u0532', '\u10a0'];
      const verdicts = await page.evaluate((list) => list.map((w) => {
        // As the lookup meets the word: UTF-8 bytes, A to Z lower-cased.
        const bytes = new TextEncoder().encode(w);
        let folded = '';
        for (const b of bytes) folded += String.fromCharCode(b >= 0x41 && b <= 0x5a ? b + 32 : b);
        const mine = window.wordsnakeAccentFold.alternatives(folded);
        const lower = w.replace(/[A-Z]/g, (c) => c.toLowerCase());
        const theirs = wordsnake.module.ccall('wordsnake_other_spellings', 'string', ['string'], [lower]);
        const asText = (s) => new TextDecoder().decode(Uint8Array.from(s, (c) => c.charCodeAt(0)));
        return [w, mine.map(asText).join('|'), theirs.split('\n').filter(Boolean).join('|')];
      }), words);
      await page.close();
      const differing = verdicts.filter((v) => v[1] !== v[2]);
      assert.deepStrictEqual(differing, []);
      assert.ok(verdicts.filter((v) => v[1] !== '').length >= 10, 'too few words with other spellings');
      return verdicts.filter((v) => v[1]).slice(0, 6).map((v) => v[0] + ' \u2192 ' + v[1]).join('; ');
    }],
  ['?start= with a word held only in part grows from the term found and says so; a refused start word is said before the program is fetched (under 100 KB), and the default tree grows with the form at hand',
    async ({ url, browser }) => {
      const part = await open(browser, url + '?seed=' + SEED + '&start=zzzqqq');
      await whenFrames(part, 1);
      const partly = await part.evaluate(() => [wordsnake.state,
        document.querySelector('#caption p').textContent.replace(/\s+/g, ' '),
        document.getElementById('canvas').getAttribute('aria-label')]);
      await part.close();
      const lines = [];
      for (const value of ['two words', '', 'x'.repeat(98)]) {
        const page = await browser.newPage();
        page.consoleLines = [];
        page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
        // The program and the data are held back until the note is read.
        await page.setRequestInterception(true);
        const held = [];
        const bytes = [];
        let holding = true;
        page.on('request', (r) => (holding && /\.(gz|wasm)$/.test(r.url()) ? held.push(r) : r.continue()));
        let reading = 0; // responses whose bodies are still being read
        let allRead = null;
        page.on('response', async (r) => {
          reading++;
          // The manifest and its icon are the browser's own fetch for an
          // installable page, not the page's.
          if (!/(wordsnake\.webmanifest|icon-\d+\.png)$/.test(r.url()))
            bytes.push((await r.buffer().catch(() => Buffer.alloc(0))).length + JSON.stringify(r.headers()).length);
          if (--reading === 0 && allRead) allRead();
        });
        await page.goto(url + '?seed=' + SEED + '&start=' + encodeURIComponent(value));
        await page.waitForFunction(() => !document.getElementById('loading-note').hidden, { timeout: 10000 });
        const note = await page.$eval('#loading-note', (e) => e.textContent);
        // Every response that came before the note, read whole (the program's
        // and the data's requests are held meanwhile).
        if (reading > 0)
          await within(new Promise((resolve) => { allRead = resolve; }), 10000, 'responses still being read');
        const before = bytes.reduce((a, b) => a + b, 0);
        holding = false;
        for (const r of held) r.continue();
        await page.waitForFunction(() => wordsnake.state !== 'loading', { timeout: 30000 });
        await whenFrames(page, 3);
        const after = await page.evaluate(() => [wordsnake.state, wordsnake.module._wordsnake_words(),
          document.getElementById('caption-start').textContent,
          document.getElementById('start-note').hidden ? '' : document.getElementById('start-note').textContent,
          document.getElementById('grow-word').value]);
        // The note stays through the first move, the form grows a tree.
        await page.mouse.move(500, 400);
        await afterFrames(page, 3);
        const stays = !(await captionFaded(page));
        await page.focus('#grow-word');
        await page.$eval('#grow-word', (e) => { e.value = ''; });
        await page.keyboard.type('cat');
        await page.keyboard.press('Enter');
        await grownFrom(page, 'cat');
        const grown = await page.evaluate(() => [document.getElementById('caption-start').textContent,
          document.getElementById('start-note').hidden]);
        const complained = complaints(page);
        await page.close();
        lines.push({ value, note, before, after, stays, grown, complained });
      }
      assert.deepStrictEqual(partly.slice(0, 2), ['running', 'WordNet, grown from \u201cz\u201d (for \u201czzzqqq\u201d)']);
      assert.match(partly[2], /grown from \u201cz\u201d\. Arrow keys read the words, Enter grows the word read, Escape ends reading\.$/);
      for (const l of lines) {
        const what = JSON.stringify(l.value);
        assert.ok(l.before < 100000, `${l.before} bytes came before the note on ${what}`);
        assert.match(l.note, /grows from \u201cDefinition\u201d/, what);
        assert.deepStrictEqual(l.after.slice(0, 4), ['running', 16, 'Definition', l.note], what);
        if (l.value === 'two words') assert.match(l.note, /\u201ctwo words\u201d: a start word is one word/);
        assert.strictEqual(l.after[4], l.value.slice(0, 40), 'the form does not hold the word');
        assert.ok(l.stays, 'the note faded at the first move');
        assert.deepStrictEqual(l.grown, ['cat', true], what);
        assert.deepStrictEqual(l.complained, [], what);
      }
      return lines.map((l) => `${JSON.stringify(l.value.slice(0, 12))}: ${l.before} bytes before the note`).join('; ');
    }],
  ['A kiosk browser without any input fades the caption and the hint after 20 s; i shows the caption again, and so does a touch',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { viewport: KIOSK });
      await whenFrames(page, 5);
      const early = [await captionFaded(page), await page.$eval('#hint', (e) => e.hidden)];
      const started = await page.evaluate(() => performance.now());
      await page.waitForFunction(() => document.getElementById('caption').classList.contains('faded') &&
                                 document.getElementById('hint').hidden, { timeout: 40000, polling: 500 });
      const after = await page.evaluate((t) => wordsnake.fadedByTime - t, started);
      const states = [];
      await page.keyboard.press('i');
      states.push(await captionFaded(page));
      await page.keyboard.press('i');
      states.push(await captionFaded(page));
      const cdp = await page.createCDPSession();
      await touch(cdp, 'touchStart', [[900, 600]]);
      await touch(cdp, 'touchEnd', []);
      await afterFrames(page, 3);
      states.push(await captionFaded(page));
      await page.close();
      assert.deepStrictEqual(early, [false, false], 'the caption or the hint went at once');
      assert.ok(after >= 15000, `faded ${after.toFixed(0)} ms after the first frames`);
      assert.deepStrictEqual(states, [false, true, false]);
      return `faded ${(after / 1000).toFixed(1)} s after the fifth frame`;
    }],
  ['The buttons and the hint keep a contrast of 4.5 or more over any picture, and on a phone every control is at least 44 × 44 CSS px',
    async ({ url, browser }) => {
      const results = [];
      for (const [name, viewport] of [['phone', PHONE], ['laptop', LAPTOP]]) {
        const page = await open(browser, url + '?seed=' + SEED, { viewport });
        await whenFrames(page, 3);
        const looks = await controlLooks(page);
        await page.close();
        for (const look of looks) {
          const worst = Math.min(...[[0, 0, 0], [255, 255, 255], CREAM, BLUE].map((u) => shownContrast(look, u)));
          results.push({ name, look, worst });
        }
      }
      for (const { name, look, worst } of results) {
        assert.ok(worst >= 4.5, `${look.name} on the ${name}: contrast ${worst.toFixed(2)}`);
        if (name === 'phone' && look.name !== 'hint')
          assert.ok(look.width >= 44 && look.height >= 44, `${look.name}: ${look.width}x${look.height} CSS px`);
      }
      return results.filter((r) => r.name === 'phone').map((r) =>
        `${r.look.name} ${r.worst.toFixed(1)}:1 ${Math.round(r.look.width)}x${Math.round(r.look.height)}`).join(', ');
    }],
);

// ---- Reading the words ------------------------------------------------------
// Where the largest word of the last frame is, in CSS pixels from the top
// left, and its text; and what #reading shows.
const wordSpot = async (page) => {
  const [x, y, ...word] = (await page.evaluate(() =>
    wordsnake.module.ccall('wordsnake_word_spot', 'string', [], []))).split(' ');
  return { x: Number(x), y: Number(y), word: word.join(' ') };
};
const readingShown = (page) => page.evaluate(() => {
  const panel = document.getElementById('reading');
  const text = (c) => panel.querySelector(c).textContent;
  const style = getComputedStyle(panel);
  return { shown: !panel.hidden && !panel.classList.contains('fading'), word: text('.reading-word'),
           found: text('.reading-found'), note: text('.reading-note'),
           definition: text('.reading-definition'), live: panel.getAttribute('aria-live'),
           selectable: style.userSelect !== 'none', fontPx: parseFloat(style.fontSize),
           colour: style.color, backing: style.backgroundColor, box: panel.getBoundingClientRect().toJSON() };
});
const whenReading = (page) => page.waitForFunction(() => {
  const panel = document.getElementById('reading');
  return !panel.hidden && !panel.classList.contains('fading');
}, { timeout: 10000 });
// The definition of word as the program's dictionary holds it: the desktop's
// lookup of the same WordNet files (the page and the desktop share the code).
const definitionOf = (page, word) =>
  page.evaluate((w) => wordsnake.module.ccall('wordsnake_read_definition', 'string', ['string'], [w]), word);
// The point nearest to `from` (CSS pixels) on rings around it where the last
// frame shows no word within 40 px (the rings turn on before a tap lands).
const placeWithoutWord = (page, from) => page.evaluate(([x0, y0]) => {
  const m = wordsnake.module;
  const word = (x, y) => m.ccall('wordsnake_read', 'string', ['number', 'number'], [x, y]) !== '';
  const clear = (x, y) => {
    for (let dx = -40; dx <= 40; dx += 10)
      for (let dy = -40; dy <= 40; dy += 10) if (word(x + dx, y + dy)) return false;
    return true;
  };
  for (let r = 0; r < 400; r += 12) {
    for (let a = 0; a < 16; a++) {
      const x = Math.round(x0 + r * Math.cos(a * Math.PI / 8)), y = Math.round(y0 + r * Math.sin(a * Math.PI / 8));
      if (x < 40 || y < 40 || x >= innerWidth - 40 || y >= innerHeight - 40 || !clear(x, y)) continue;
      m._wordsnake_read_leave(); // the mark of a word read on the way goes
      return [x, y];
    }
  }
  m._wordsnake_read_leave();
  return [x0, y0];
}, from);
async function shootReading(page, name) {
  if (!process.env.READING_SHOTS) return;
  await page.screenshot({ path: path.join(process.env.READING_SHOTS, name) });
}
// The panel's words on what shows it, and its contrast, size and manners.
function checkPanel(r, spot) {
  assert.ok(r.shown, 'no #reading');
  assert.strictEqual(r.word, spot.word, `#reading shows "${r.word}", not the word under it`);
  assert.ok(r.definition.length > 10, `the definition of "${r.word}": "${r.definition}"`);
  assert.strictEqual(r.live, 'polite');
  assert.ok(r.selectable, 'the text of #reading is not selectable');
  assert.ok(r.fontPx >= 16, `#reading's text is ${r.fontPx} px`);
  const contrast = (luminance(rgbOf(r.backing)) + 0.05) / (luminance(rgbOf(r.colour)) + 0.05);
  assert.ok(contrast >= 7, `#reading's contrast ${contrast.toFixed(2)}`);
  // Away from the word: the panel does not cover it.
  const covers = spot.x >= r.box.left && spot.x <= r.box.right && spot.y >= r.box.top && spot.y <= r.box.bottom;
  assert.ok(!covers, `#reading covers the word at ${spot.x},${spot.y}`);
  return contrast;
}
visitorChecks.push(
  ['On a phone a finger held half a second on a word shows #reading with the word and its definition as the dictionary holds it, selectable, polite, 16 px or more, 7:1 or more, away from the word',
    async ({ url, browser }) => {
      // The picture stands still after 15 frames: the word stays under the finger.
      const page = await open(browser, url + '?seed=' + SEED + '&frames=15', { viewport: PHONE });
      const cdp = await page.createCDPSession();
      await whenFrames(page, 15);
      const spot = await wordSpot(page);
      await touch(cdp, 'touchStart', [[spot.x, spot.y]]);
      await whenReading(page);
      await touch(cdp, 'touchEnd', []);
      const r = await readingShown(page);
      const held = await definitionOf(page, spot.word);
      await shootReading(page, 'page-phone.png');
      await page.close();
      const contrast = checkPanel(r, spot);
      assert.strictEqual(r.definition, held || 'not in the dictionary');
      return `"${r.word}": ${r.definition.split(' ').length} words, contrast ${contrast.toFixed(1)}:1`;
    }],
  ['On a 2x laptop a pointer resting on a word shows #reading with the word and its definition, and moving on fades it',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED + '&frames=15', { viewport: LAPTOP });
      await whenFrames(page, 15);
      const spot = await wordSpot(page);
      await page.mouse.move(spot.x - 40, spot.y);
      await page.mouse.move(spot.x, spot.y);
      await whenReading(page);
      const r = await readingShown(page);
      const held = await definitionOf(page, spot.word);
      await shootReading(page, 'page-laptop-2x.png');
      await page.mouse.move(5, 5);
      await page.waitForFunction(() => document.getElementById('reading').hidden, { timeout: 10000 });
      await page.close();
      checkPanel(r, spot);
      assert.strictEqual(r.definition, held || 'not in the dictionary');
      return `"${r.word}" read, then faded`;
    }],
  ['On a phone a double tap on a word grows its ring (the words rise by its definition\'s), and a double tap on no word returns to the starting view',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { viewport: PHONE });
      const cdp = await page.createCDPSession();
      await whenFrames(page, 10);
      const before = await call(page, 'words');
      const spot = await wordSpot(page);
      for (let i = 0; i < 2; i++) {
        await touch(cdp, 'touchStart', [[spot.x, spot.y]]);
        await touch(cdp, 'touchEnd', []);
      }
      await whenReading(page);
      const r = await readingShown(page);
      const grown = r.definition.split(' ').length;
      await page.waitForFunction((n) => wordsnake.module._wordsnake_words() >= n, { timeout: 20000 },
                                 before + grown);
      const after = await call(page, 'words');
      // A corner of the picture where no word is: the view returns.
      const zoom0 = await call(page, 'zoom');
      // Fingers together: the view leaves the start, the words draw back
      // from the corners (fingers apart would fill the screen with the grown
      // tree, leaving no place without a word).
      await touchMove(cdp, [[95, 420], [295, 420]], [[170, 420], [220, 420]], 500);
      // The frames before the pinch out of the reading's memory of the
      // frames seen (the last twelve).
      await afterFrames(page, 15);
      // (The point nearest a corner with no word's box within a finger's
      // slack of it.)
      const [cx, cy, foundThere] = await page.evaluate(() => {
        const words = wordsnake.frameWords(), w = window.innerWidth, h = window.innerHeight;
        const clear = ([x, y]) => !words.some((b) => x > b.x - 20 && x < b.x + b.width + 20 &&
                                                     y > b.y - 20 && y < b.y + b.height + 20);
        const points = [];
        for (let y = 3; y < h; y += 10) for (let x = 3; x < w; x += 10) points.push([x, y]);
        points.sort((a, b) => Math.min(a[0], w - a[0]) + Math.min(a[1], h - a[1]) -
                              Math.min(b[0], w - b[0]) - Math.min(b[1], h - b[1]));
        const [x, y] = points.find(clear) || [3, 3];
        // In the same frame: reading there finds no word either (the probe
        // lists every word reading offers, so none lies within reach).
        return [x, y, wordsnake.module.ccall('wordsnake_read', 'string', ['number', 'number'], [x, y])];
      });
      const grownLines = () => page.consoleLines.filter((l) => /grown by /.test(l)).length;
      const grownBeforeTap = grownLines();
      for (let i = 0; i < 2; i++) {
        await touch(cdp, 'touchStart', [[cx, cy]]);
        await touch(cdp, 'touchEnd', []);
      }
      await page.waitForFunction((z) => wordsnake.module._wordsnake_zoom() === z, { timeout: 5000 }, zoom0);
      // The tap there grew no word by hand (the program says each one it
      // grows or refuses).
      await afterFrames(page, 3);
      const grownAfterTap = grownLines();
      await page.close();
      assert.strictEqual(r.note, '', `"${r.word}" did not grow: ${r.note}`);
      assert.strictEqual(foundThere.split('\t')[0], '', `reading at ${cx}, ${cy}, where the probe lists no word, found one`);
      assert.ok(grownBeforeTap >= 1, 'the double tap that grew a word said nothing on the console');
      assert.strictEqual(grownAfterTap, grownBeforeTap, `a double tap at ${cx}, ${cy}, where no word is, grew one`);
      return `"${r.word}" grew: words ${before} to ${after} (its definition has ${grown})`;
    }],
);

// ---- A visitor who aims at words, as a person does ---------------------------
// The visitor picks words from what is on screen (wordsnake.frameWords():
// type of at least 8 px, a text shown once, seen at its middle in front of
// any other, no other word's box over its middle,
// moving no faster than a ring turns, in turn from each part of the screen,
// the outer parts first), looks where the word is now, brings the mouse there
// in five steps, one a frame (about 200 ms, as a hand does), or puts a finger
// on it, looks again and aims again if it has moved, and rests (holds); a
// second without the word read, it aims anew. A word counts when #reading
// shows it within 5 s (125 frames); after each, a double click (double tap)
// must grow that word: #reading shows its page.
const LAPTOP_1440 = { width: 1440, height: 900, deviceScaleFactor: 2 };
const centreOf = (w) => [w.x + w.width / 2, w.y + w.height / 2];
const frameWordsOf = (page) => page.evaluate(() => wordsnake.frameWords());
const shownWord = (page) => page.evaluate(() => {
  const panel = document.getElementById('reading');
  return panel.hidden || panel.classList.contains('fading') ? '' : panel.querySelector('.reading-word').textContent;
});
function nearestOf(words, text, [x, y]) {
  let best = null;
  for (const w of words) {
    if (w.word !== text) continue;
    const [cx, cy] = centreOf(w);
    if (!best || Math.hypot(cx - x, cy - y) < best.d) best = { w, d: Math.hypot(cx - x, cy - y) };
  }
  return best && best.w;
}
function pickWord(words, earlier, cell, taken, viewport, strict, largest = false) {
  const counts = new Map();
  for (const w of words) counts.set(w.word, (counts.get(w.word) || 0) + 1);
  const ok = (w) => {
    const [cx, cy] = centreOf(w);
    const before = nearestOf(earlier, w.word, [cx, cy]);
    if (!before) return false;
    const [bx, by] = centreOf(before);
    if (Math.abs(bx - cx) + Math.abs(by - cy) > 40) return false;
    if (words.some((o) => o !== w && o.x <= cx && cx <= o.x + o.width && o.y <= cy && cy <= o.y + o.height &&
                          (strict || o.width * o.height <= 4 * w.width * w.height))) return false;
    return Math.min(w.width, w.height) >= 8 && counts.get(w.word) === 1 && !taken.includes(w.word) &&
           cx >= 60 && cx < viewport.width - 60 && cy >= 60 && cy < viewport.height - 60 &&
           Math.floor(cx * 3 / viewport.width) === cell[0] && Math.floor(cy * 3 / viewport.height) === cell[1];
  };
  const fitting = words.filter(ok);
  if (fitting.length === 0) return null;
  // The largest (a slow visitor, aiming by eye, picks a word that reads well
  // from afar), or the one farthest from the middle (the outer rings).
  const size = (w) => Math.min(w.width, w.height);
  if (largest) return fitting.reduce((a, b) => (size(b) > size(a) ? b : a));
  return fitting.reduce((a, b) => {
    const far = (w) => Math.abs(centreOf(w)[0] - viewport.width / 2) + Math.abs(centreOf(w)[1] - viewport.height / 2);
    return far(b) > far(a) ? b : a;
  });
}
const CELLS = [[0, 0], [2, 2], [2, 0], [0, 2], [1, 0], [1, 2], [0, 1], [2, 1], [1, 1]];
// Whether a point shows the word: the canvas is there (not a button or the
// caption), and the word is in front of any other there.
const seenAt = (page, [x, y], text) => page.evaluate((x, y, text) => {
  const e = document.elementFromPoint(x, y);
  return e !== null && e.id === 'canvas' &&
    wordsnake.module.ccall('wordsnake_word_seen', 'string', ['number', 'number'],
                           [Math.round(x), Math.round(y)]) === text;
}, x, y, text);

// Where a word shows now, nearest to where it was seen: its middle, or else
// a part of it that no other word covers; while another covers all of it, a
// visitor waits for it to come out (up to a second). Null when it has gone.
async function whereShown(page, text, seen) {
  let point = null;
  for (let wait = 0; wait < 25; wait++) {
    if (wait > 0) await afterFrames(page, 1);
    const now = nearestOf(await frameWordsOf(page), text, seen);
    if (!now) return null;
    point = centreOf(now);
    const shows = await partShown(page, now);
    if (shows) return shows;
  }
  return point;
}
// The middle of a word of the probe's list, or else another part of it, that
// no other word covers now; null when another covers all of it.
async function partShown(page, w) {
  for (const [fx, fy] of [[0.5, 0.5], [0.25, 0.5], [0.75, 0.5], [0.5, 0.25], [0.5, 0.75]]) {
    const p = [w.x + w.width * fx, w.y + w.height * fy];
    if (await seenAt(page, p, w.word)) return p;
  }
  return null;
}

async function aimingVisitor(page, viewport, finger) {
  const cdp = finger ? await page.createCDPSession() : null;
  let at = [viewport.width / 2, viewport.height / 2];
  const results = [];
  const taken = [];
  for (let i = 0; i < 10; i++) {
    let target = null, words = await frameWordsOf(page);
    for (let tries = 0; tries < 100 && !target; tries++) {
      const earlier = words;
      await afterFrames(page, 5);
      words = await frameWordsOf(page);
      for (const strict of [true, false]) {
        for (let k = 0; k < CELLS.length && !target; k++) {
          const w = pickWord(words, earlier, CELLS[(i + k) % CELLS.length], taken, viewport, strict);
          if (w && await seenAt(page, centreOf(w), w.word)) target = w;
        }
        if (target) break;
      }
    }
    assert.ok(target, 'no word of 8 px to pick');
    taken.push(target.word);
    const start = Date.now(), startFrame = await call(page, 'frames');
    let seen = centreOf(target), holds = 0, read = false;
    const others = [];
    const aim = async () => {
      for (let attempt = 0; attempt < 3; attempt++) {
        const shows = await whereShown(page, target.word, seen);
        if (!shows) return;
        seen = shows;
        if (finger) {
          if (holds > 0) await touch(cdp, 'touchEnd', []);
          await touch(cdp, 'touchStart', [seen]);
          holds++;
          return;
        }
        const [x0, y0] = at;
        for (let step = 1; step <= 5; step++) {
          at = [Math.round(x0 + (seen[0] - x0) * step / 5), Math.round(y0 + (seen[1] - y0) * step / 5)];
          await page.mouse.move(at[0], at[1]);
          await afterFrames(page, 1);
        }
        await afterFrames(page, 1);
        const after = nearestOf(await frameWordsOf(page), target.word, seen);
        if (!after || (at[0] >= after.x && at[0] <= after.x + after.width && at[1] >= after.y && at[1] <= after.y + after.height)) return;
      }
    };
    await aim();
    let rested = await call(page, 'frames');
    while ((await call(page, 'frames')) - startFrame < 125) {
      await afterFrames(page, 1);
      const shown = await shownWord(page);
      if (shown === target.word) { read = true; break; }
      if (shown && !others.includes(shown)) others.push(shown);
      const frames = await call(page, 'frames');
      // A second without it read, or another word read: aim again (a
      // finger: up to three holds).
      if ((frames - rested > 25 || (shown && shown !== target.word)) && (!finger || holds < 3)) {
        await aim();
        rested = await call(page, 'frames');
      }
    }
    const ms = Date.now() - start;
    let grown = '', swollen = [];
    if (read) {
      if (finger) {
        await touch(cdp, 'touchEnd', []);
        // On the word where it shows now.
        seen = (await whereShown(page, target.word, seen)) || seen;
        for (let t = 0; t < 2; t++) {
          await touch(cdp, 'touchStart', [seen]);
          await touch(cdp, 'touchEnd', []);
        }
      } else {
        await page.mouse.click(at[0], at[1], { clickCount: 1, delay: 30 });
        await page.mouse.click(at[0], at[1], { clickCount: 2, delay: 30 });
      }
      await afterFrames(page, 5);
      grown = (await readingShown(page)).word;
      // As the word grown swells over the picture, the panel keeps off the
      // buttons, the caption and the word where it was before it swelled.
      await afterFrames(page, 10);
      swollen = (await panelClearance(page)).over.filter((o) => o !== 'no panel');
    } else if (finger && holds > 0) {
      await touch(cdp, 'touchEnd', []);
    }
    results.push({ word: target.word, read, ms, grown, others, swollen, at: centreOf(target).map(Math.round) });
    // The pointer, or finger, goes off to the next word.
    if (!finger) await afterFrames(page, 2);
  }
  const readTimes = results.filter((r) => r.read).map((r) => r.ms).sort((a, b) => a - b);
  const median = readTimes.length ? readTimes[Math.floor((readTimes.length - 1) / 2)] : 0;
  return { results, read: readTimes.length, median,
           grown: results.filter((r) => r.read && r.grown === r.word).length,
           covered: results.filter((r) => r.swollen.length > 0).map((r) => `${r.word}: ${r.swollen.join(', ')}`) };
}
function visitorSummary(v) {
  return `read ${v.read} of 10, median ${v.median} ms, grown ${v.grown} of ${v.read}; missed: ` +
         (v.results.filter((r) => !r.read).map((r) => `${r.word} at ${r.at} (read instead: ${r.others.join(' ') || 'nothing'})`).join(', ') || 'none') +
         v.results.filter((r) => r.read && r.grown !== r.word).map((r) => `; not grown: ${r.word} (shown: ${r.grown || 'nothing'})`).join('');
}
// A visitor check: a page on the viewport, the visitor (aimingVisitor or
// slowVisitor) with a mouse or a finger, at least `least` of 10 words read,
// a double click or tap growing each, and the panel covering nothing
// (`when` says at what moment the visitor looked).
function visitorCheck(viewport, finger, visitor, least, when) {
  return async ({ url, browser }) => {
    const page = await open(browser, url + '?seed=' + SEED, { viewport });
    await whenFrames(page, 25);
    const v = await visitor(page, viewport, finger);
    await page.close();
    assert.ok(v.read >= least, visitorSummary(v));
    assert.strictEqual(v.grown, v.read, visitorSummary(v));
    assert.deepStrictEqual(v.covered, [], 'the panel covers, ' + when);
    return visitorSummary(v) + (v.aims ? `; aims a word read: ${v.aims}` : '');
  };
}
visitorChecks.push(
  ['A visitor with a mouse on a 1440×900 laptop at 2× reads 9 of 10 words aimed at, each within 5 s, and a double click grows each word read, the panel keeping clear as it swells',
    visitorCheck(LAPTOP_1440, false, aimingVisitor, 9, 'as the word grown swells')],
  ['A visitor with a finger on a 390×844 phone at 3× reads 9 of 10 words aimed at, each within 5 s and three holds, and a double tap grows each word read, the panel keeping clear as it swells',
    visitorCheck(PHONE, true, aimingVisitor, 9, 'as the word grown swells')],
);

// ---- A slow visitor, as a person aiming by eye is ----------------------------
// A person looks at the screen, decides and moves the hand in about 3 s: the
// slow visitor picks a word as the visitor above does (the largest of its
// part of the screen, as a person picks one that reads well), waits 75 frames (3 s
// of the program's pace), then brings the mouse where the word was seen, in
// five steps, one a frame, without looking again (or puts a finger there,
// lifting it before it looks again), and rests a second and a bit (35
// frames). When another word or none shows, it looks where the word is now
// (up to 2 s, for a word turned out of sight) and aims anew at a part of it
// that shows, at most twice. The picture calms while the visitor is there,
// and the ring of the word read and of the words a lingering pointer is near
// hold their turn, so the word is where the visitor saw it.
const LOOK_FRAMES = 75;
async function slowVisitor(page, viewport, finger) {
  const cdp = finger ? await page.createCDPSession() : null;
  let at = [viewport.width / 2, viewport.height / 2], down = false;
  const results = [], taken = [];
  for (let i = 0; i < 10; i++) {
    let target = null, words = await frameWordsOf(page);
    for (let tries = 0; tries < 100 && !target; tries++) {
      const earlier = words;
      await afterFrames(page, 5);
      words = await frameWordsOf(page);
      for (const strict of [true, false]) {
        for (let k = 0; k < CELLS.length && !target; k++) {
          const w = pickWord(words, earlier, CELLS[(i + k) % CELLS.length], taken, viewport, strict, true);
          if (w && await seenAt(page, centreOf(w), w.word)) target = w;
        }
        if (target) break;
      }
    }
    assert.ok(target, 'no word of 8 px to pick');
    taken.push(target.word);
    const start = Date.now();
    let seen = centreOf(target), point = seen, read = false, aims = 0;
    const others = [];
    for (; aims < 3 && !read; aims++) {
      if (aims > 0) {
        // A look: where the word is now (a word turned out of sight is
        // looked for up to 2 s), and a part of it that shows.
        let now = null;
        for (let wait = 0; wait < 50 && !now; wait++) {
          if (wait > 0) await afterFrames(page, 1);
          now = nearestOf(await frameWordsOf(page), target.word, seen);
        }
        if (!now) break;
        seen = centreOf(now);
        point = (await partShown(page, now)) || seen;
      }
      // Deciding and setting out: 3 s, with the finger off the glass.
      if (finger && down) { await touch(cdp, 'touchEnd', []); down = false; }
      await afterFrames(page, LOOK_FRAMES);
      if (finger) {
        await touch(cdp, 'touchStart', [point]);
        down = true;
      } else {
        const [x0, y0] = at;
        for (let step = 1; step <= 5; step++) {
          at = [Math.round(x0 + (point[0] - x0) * step / 5), Math.round(y0 + (point[1] - y0) * step / 5)];
          await page.mouse.move(at[0], at[1]);
          await afterFrames(page, 1);
        }
      }
      for (let frame = 0; frame < 35; frame++) {
        await afterFrames(page, 1);
        const shown = await shownWord(page);
        if (shown === target.word) { read = true; break; }
        if (shown && !others.includes(shown)) { others.push(shown); break; }
      }
      if (process.env.VISITOR_VERBOSE) {
        const all = await frameWordsOf(page);
        const now = nearestOf(all, target.word, seen);
        const box = await page.evaluate(() => wordsnake.module.ccall('wordsnake_reading_box', 'string', [], []));
        console.log(`  ${target.word}: aim ${aims + 1} at ${point.map(Math.round)}, now at ${now && centreOf(now).map(Math.round)}, shown "${await shownWord(page)}" at ${box}; ${all.length} words, zoom ${await call(page, 'zoom')}`);
      }
    }
    const ms = Date.now() - start;
    let grown = '', covers = [];
    if (read) {
      // A second on, the word read is where it was (its ring holds), and
      // the panel still covers neither it nor anything else.
      await afterFrames(page, 25);
      covers = (await panelClearance(page)).over;
      if (finger) {
        await touch(cdp, 'touchEnd', []);
        down = false;
        point = (await whereShown(page, target.word, seen)) || point;
        for (let t = 0; t < 2; t++) {
          await touch(cdp, 'touchStart', [point]);
          await touch(cdp, 'touchEnd', []);
        }
      } else {
        await page.mouse.click(at[0], at[1], { clickCount: 1, delay: 30 });
        await page.mouse.click(at[0], at[1], { clickCount: 2, delay: 30 });
      }
      await afterFrames(page, 5);
      grown = (await readingShown(page)).word;
    }
    results.push({ word: target.word, read, ms, grown, others, aims, covers, at: centreOf(target).map(Math.round) });
  }
  if (finger && down) await touch(cdp, 'touchEnd', []);
  const readTimes = results.filter((r) => r.read).map((r) => r.ms).sort((a, b) => a - b);
  const median = readTimes.length ? readTimes[Math.floor((readTimes.length - 1) / 2)] : 0;
  return { results, read: readTimes.length, median,
           aims: results.filter((r) => r.read).map((r) => r.aims).join(' '),
           covered: results.filter((r) => r.covers.length > 0).map((r) => `${r.word}: ${r.covers.join(', ')}`),
           grown: results.filter((r) => r.read && r.grown === r.word).length };
}
visitorChecks.push(
  // It reads 9 of 10 in most runs, 8 in some (a word in the lower corner
  // turns out of sight before its ring is caught).
  ['A slow visitor with a mouse on a 1440×900 laptop at 2×, 3 s from each look to the move, reads 8 of 10 words aimed at (9 in most runs) within three aims, and a double click grows each word read',
    visitorCheck(LAPTOP_1440, false, slowVisitor, 8, 'a second after the word was read')],
  // It reads 9 of 10 alone, 7 in a full run beside every other test: a
  // busy browser draws fewer frames, and 75 of them last longer.
  ['A slow visitor with a finger on a 390×844 phone at 3×, 3 s from each look to the touch, reads 7 of 10 words aimed at within three aims; the panel covers neither the word read nor anything else a second after it was read, and a double tap grows each word read',
    visitorCheck(PHONE, true, slowVisitor, 7, 'a second after the word was read')],
);

// ---- Reading with the keys, and where the panel stands -----------------------
// The boxes the panel must leave clear: the buttons, the caption with its
// form, the hint, and the word read.
const panelClearance = (page) => page.evaluate(() => {
  // An element shows unless it or a parent is hidden or faded out (the form
  // of a faded caption does not show).
  const faded = (e) => {
    for (let p = e; p && p.nodeType === 1; p = p.parentElement)
      if (p.hidden || Number(getComputedStyle(p).opacity) === 0) return true;
    return false;
  };
  const box = (e) => {
    if (!e || e.hidden || faded(e)) return null;
    const style = getComputedStyle(e);
    if (style.display === 'none' || Number(style.opacity) === 0) return null;
    const r = e.getBoundingClientRect();
    return r.width > 0 ? { name: e.id || e.tagName, left: r.left, top: r.top, right: r.right, bottom: r.bottom } : null;
  };
  const panel = box(document.getElementById('reading'));
  const others = ['caption', 'grow', 'caption-button', 'play', 'fullscreen', 'poster', 'share', 'share-note', 'offline', 'hint']
    .map((id) => box(document.getElementById(id))).filter(Boolean);
  const word = wordsnake.module.ccall('wordsnake_reading_box', 'string', [], []);
  if (word) {
    const [x, y, w, h] = word.split(' ').map(Number);
    others.push({ name: 'the word', left: x, top: y, right: x + w, bottom: y + h });
  }
  const over = panel ? others.filter((o) => o.left < panel.right && panel.left < o.right &&
                                            o.top < panel.bottom && panel.top < o.bottom).map((o) => o.name) : ['no panel'];
  return { over, panel, word: word !== '', others };
});
async function readByKeys(page, viewport) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  let tabs = 0;
  while (tabs < 12 && await page.evaluate(() => document.activeElement.id) !== 'canvas') {
    await page.keyboard.press('Tab');
    tabs++;
  }
  const focus = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { focused: document.activeElement === c, outline: getComputedStyle(c).outlineStyle,
             label: c.getAttribute('aria-label') };
  });
  assert.ok(focus.focused, `${tabs} Tab presses did not reach the canvas`);
  assert.notStrictEqual(focus.outline, 'none', 'the focused canvas shows no outline');
  assert.match(focus.label, /Arrow keys read the words, Enter grows the word read, Escape ends reading/);
  const read = [];
  let at = [viewport.width / 2, viewport.height / 2];
  for (let i = 0; i < 5; i++) {
    const key = i % 2 === 0 ? (at[0] > viewport.width / 2 ? 'ArrowLeft' : 'ArrowRight')
                            : (at[1] > viewport.height / 2 ? 'ArrowUp' : 'ArrowDown');
    const before = await shownWord(page);
    await page.keyboard.press(key);
    await page.waitForFunction((b) => {
      const panel = document.getElementById('reading');
      return !panel.hidden && !panel.classList.contains('fading') &&
             (panel.querySelector('.reading-word').textContent !== b || b === '');
    }, { timeout: 5000 }, before).catch(() => {});
    const r = await readingShown(page);
    assert.ok(r.shown, `${key} showed no word`);
    const words = await frameWordsOf(page);
    assert.ok(!read.includes(r.word) || words.filter((w) => w.word === r.word).length > 1,
              `${key} read "${r.word}" again`);
    assert.strictEqual(r.definition, (await definitionOf(page, r.word)) || 'not in the dictionary');
    assert.strictEqual(r.live, 'polite');
    const clear = await panelClearance(page);
    assert.deepStrictEqual(clear.over, [], `the panel of "${r.word}" covers ${clear.over.join(', ')}: ` +
                           JSON.stringify(clear));
    read.push(r.word);
    const box = await page.evaluate(() => wordsnake.module.ccall('wordsnake_reading_box', 'string', [], []));
    if (box) {
      const [x, y, w, h] = box.split(' ').map(Number);
      at = [x + w / 2, y + h / 2];
    }
  }
  const before = await call(page, 'words');
  await page.keyboard.press('Enter');
  // The word swells for 21 frames before its ring's words come, or the
  // panel says at once why it can't grow.
  let grown, after;
  for (let frame = 0; frame < 60; frame++) {
    await afterFrames(page, 1);
    grown = await readingShown(page);
    after = await call(page, 'words');
    if (after > before || grown.note !== '') break;
  }
  assert.strictEqual(grown.word, read[read.length - 1], 'Enter showed another word');
  assert.ok(after > before || grown.note !== '', `Enter did not grow "${grown.word}" nor say why`);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('reading').hidden, { timeout: 5000 })
    .catch(() => assert.fail('Escape left the panel'));
  return `${tabs} Tab, read ${read.join(', ')}; Enter: ${after > before ? 'grown' : grown.note}`;
}
visitorChecks.push(
  ['With the keyboard on a 1440×900 laptop at 2×: Tab gives the canvas a visible focus and its label says how to read, five arrow presses read five words, each with its definition, the panel covering no button, caption, form or the word, Enter grows the last and Escape ends the reading',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED, { viewport: LAPTOP_1440 });
      await whenFrames(page, 60);
      const said = await readByKeys(page, LAPTOP_1440);
      await page.close();
      return said;
    }],
  ['The panel covers no button, caption, form or the word read on a 390×844 phone and on a 1920×1080 screen, and goes when the form is used',
    async ({ url, browser }) => {
      const said = [];
      for (const viewport of [PHONE, { width: 1920, height: 1080, deviceScaleFactor: 1 }]) {
        const page = await open(browser, url + '?seed=' + SEED, { viewport });
        await whenFrames(page, 60);
        said.push(`${viewport.width}x${viewport.height}: ` + await readByKeys(page, viewport));
        // The form used: the panel goes.
        await page.focus('#canvas');
        await page.keyboard.press('ArrowRight');
        await whenReading(page);
        await page.focus('#grow-word');
        await page.waitForFunction(() => document.getElementById('reading').hidden, { timeout: 5000 })
          .catch(() => assert.fail('the panel stays while the form is used'));
        await page.close();
      }
      return said.join('; ');
    }],
);
// ---- End of reading the words -----------------------------------------------

(async () => {
  const folder = servedFolder();
  const server = await serve(folder);
  const chromium = await launch();
  let failed = 0, run = 0;
  const started = Date.now();
  try {
    // PAGE_CHECKS=REGEX runs only the checks whose sentence it matches.
    const only = process.env.PAGE_CHECKS ? new RegExp(process.env.PAGE_CHECKS) : null;
    ({ ran: run, failed } = await runChecks(checks.concat(visitorChecks), only,
                                            (check) => check({ url: server.url, browser: chromium.browser })));
  } finally {
    await chromium.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log(`${run - failed} of ${run} page checks passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  if (run === 0) console.log('FAIL  PAGE_CHECKS matches no check');
  process.exit(failed || run === 0 ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
