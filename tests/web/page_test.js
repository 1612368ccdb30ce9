// The web page in Debian's chromium: one table of checks, each a sentence,
// against the page served as `make web-serve` serves it. Prints each check's
// result and figures; fails when any check fails.
//   node page_test.js WEB_DIR BUILD_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { ROOT, serve, launch, open, call, canvasPixels, sleep } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const buildDir = path.resolve(process.argv[3]);
const FONT = '/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb';
const SAME_PICTURE_FRAMES = 50;
const SEED = 7;

// The served folder: the built page, its WordNet data, and a dictionary
// whose glyph file is missing.
function servedFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-web-'));
  for (const f of fs.readdirSync(webDir)) fs.symlinkSync(path.join(webDir, f), path.join(dir, f));
  fs.mkdirSync(path.join(dir, 'noglyphs'));
  for (const f of ['index.def', 'data.def'])
    fs.symlinkSync(path.join(webDir, 'wordnet', f), path.join(dir, 'noglyphs', f));
  return dir;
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
const whenFrames = (page, n) =>
  page.waitForFunction((k) => wordsnake.module._wordsnake_frames() >= k, { timeout: 20000 }, n);

// The desktop program's last frame after `frames` frames, pointer in the middle.
function desktopPicture(frames) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-desktop-'));
  try {
    for (const f of ['index.def', 'data.def'])
      fs.symlinkSync(path.join(webDir, 'wordnet', f), path.join(dir, f));
    fs.symlinkSync(FONT, path.join(dir, 'SCALS___.PFB'));
    execFileSync(path.join(ROOT, 'tests', 'xrun.sh'),
                 [path.join(buildDir, 'tests', 'web', 'desktop_frames'), String(frames), 'out.ppm'],
                 { cwd: dir, env: { ...process.env, WORDSNAKE_SEED: String(SEED) }, stdio: 'pipe' });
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
  ['Frames advance at 25 ± 1 a second over 5 s',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 5);
      const rate = await page.evaluate(() => new Promise((resolve) => {
        const first = wordsnake.module._wordsnake_frames(), start = performance.now();
        setTimeout(() => resolve((wordsnake.module._wordsnake_frames() - first) * 1000 /
                                 (performance.now() - start)), 5000);
      }));
      await page.close();
      assert.ok(Math.abs(rate - 25) <= 1, 'frames a second: ' + rate.toFixed(2));
      return rate.toFixed(2) + ' frames a second';
    }],
  ['Moving the pointer turns the scene, a full turn across the window',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      const turns = [];
      for (const x of [256, 768]) {
        await page.mouse.move(x, 384);
        const drawn = await call(page, 'frames');
        await whenFrames(page, drawn + 2);
        turns.push(await call(page, 'turn'));
      }
      await page.close();
      assert.deepStrictEqual(turns, [90, 270]);
    }],
  ['Holding the left button zooms in, and letting go stops the zoom',
    async ({ url, browser }) => {
      const page = await open(browser, url + '?seed=' + SEED);
      await middle(page);
      await whenFrames(page, 3);
      const before = await call(page, 'zoom');
      await page.mouse.down({ button: 'left' });
      await sleep(600);
      await page.mouse.up({ button: 'left' });
      await sleep(100);
      const after = await call(page, 'zoom');
      await sleep(400);
      const later = await call(page, 'zoom');
      await page.close();
      assert.ok(after >= before + 10 * 50, `zoom depth ${before} then ${after}`);
      assert.strictEqual(later, after, 'the zoom went on after the button was let go');
      return `zoom depth ${before} to ${after}`;
    }],
  ['g delivers a PNG, screen-0000.png, that decodes to the canvas size',
    async ({ url, browser }) => {
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-downloads-'));
      try {
        const page = await open(browser, url + '?seed=' + SEED);
        const cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        await middle(page);
        await whenFrames(page, 5);
        await page.keyboard.press('g');
        const file = path.join(downloads, 'screen-0000.png');
        for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(50);
        const png = fs.readFileSync(file);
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
      } finally {
        fs.rmSync(downloads, { recursive: true, force: true });
      }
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
      await page.mouse.move(600, 250);
      await whenFrames(page, drawn + 4);
      const turn = await call(page, 'turn');
      await page.close();
      assert.deepStrictEqual([pixels.width, pixels.height], [800, 500]);
      assert.strictEqual(turn, 270, 'the turn does not follow the new width');
    }],
  ['A page whose data file is missing says which, in words, and the console has it',
    async ({ url, browser }) => {
      for (const [dict, file] of [['nosuch', 'nosuch/index.def'], ['noglyphs', 'noglyphs/glyphs.bin']]) {
        const page = await open(browser, url + '?dict=' + dict);
        const shown = await page.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
        assert.strictEqual(shown, "Can't load " + file + ' (404 File not found).');
        assert.ok(await page.$eval('#canvas', (e) => e.hidden), 'the canvas still shows');
        assert.ok(page.consoleLines.some((l) => l.includes(shown)), 'not on the console');
        await page.close();
      }
    }],
  ['Without WebGL the page says so in words',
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
      await page.close();
      assert.match(shown, /^This page needs WebGL/);
    }],
  ['The page draws the desktop program\'s picture: after the same frames with the same seed, at most 1% of pixels differ by more than 8/255',
    async ({ url, browser }) => {
      const desktop = desktopPicture(SAME_PICTURE_FRAMES);
      const page = await open(browser, url + `?seed=${SEED}&frames=${SAME_PICTURE_FRAMES}`);
      await middle(page);
      await whenFrames(page, SAME_PICTURE_FRAMES);
      await sleep(100);
      const web = await canvasPixels(page);
      await page.close();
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
      assert.ok(share <= 1, share.toFixed(3) + '% of pixels differ by more than 8/255');
      return `${differing} pixels (${share.toFixed(3)}%) differ by more than 8/255; ${text} not cream on the desktop`;
    }],
];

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

// The size of the PNG that `g` downloads.
async function grabSize(page) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-downloads-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.keyboard.press('g');
    const file = path.join(downloads, 'screen-0000.png');
    for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(50);
    const png = fs.readFileSync(file);
    return [png.readUInt32BE(16), png.readUInt32BE(20)]; // the IHDR chunk's width and height
  } finally {
    fs.rmSync(downloads, { recursive: true, force: true });
  }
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
        await middle(page);
        await whenFrames(page, frames);
        await sleep(100);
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
        await page.mouse.move(600, 250);
        await whenFrames(page, drawn + 4);
        sizes.push(await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return [c.width, c.height];
        }), await call(page, 'turn'));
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
      await page.close();
      assert.deepStrictEqual(lines.filter((l) => /^(error|warn|warning|pageerror|assert)/.test(l)), []);
      return lines.length + ' console lines, none an error or a warning';
    }],
];
checks.push(...glChecks);

(async () => {
  const folder = servedFolder();
  const server = await serve(folder);
  const chromium = await launch();
  let failed = 0;
  const started = Date.now();
  try {
    for (const [sentence, check] of checks) {
      const t = Date.now();
      try {
        const figures = await check({ url: server.url, browser: chromium.browser });
        console.log(`PASS  ${sentence}${figures ? ' (' + figures + ')' : ''} [${Date.now() - t} ms]`);
      } catch (error) {
        failed++;
        console.log(`FAIL  ${sentence}\n      ${error.message}`);
      }
    }
  } finally {
    await chromium.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log(`${checks.length - failed} of ${checks.length} page checks passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
