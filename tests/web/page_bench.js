// The web page's benchmark rows, in the table of bench/run_benches.sh: frames
// a second in headless chromium (SwiftShader WebGL) at the first ring and in
// a grown tree (a fixed seed, grown as the desktop's benchmark grows it), the
// page's main-thread time per frame (the idle step and the draw, in
// WebAssembly) over the desktop program's frame time from the same run, the
// page's weight as a server would send it (gzip) and its time to the first
// ring from 127.0.0.1. The grown tree's rows carry their aims, PASS or FAIL:
// at least 24.8 frames a second at 3,000 words and 24.5 at 9,999, and a
// main thread a frame of at most 1.3 times the desktop's frame at both; at
// 9,999 words a CPU profile gives the main thread's share in WebGL's state
// queries. Smooth text (?text=smooth) costs a frame at 9,999 words at most
// 1.15 times the plain look's: the time between frames, and the main thread's.
//   node page_bench.js WEB_DIR ROWS   (ROWS: the desktop's rows so far)
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, open, call, sleep } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const desktopRows = fs.existsSync(process.argv[3] || '') ? fs.readFileSync(process.argv[3], 'utf8') : '';
const SIZES = [1000, 3000, 9999];
const MEASURE_MS = 4000;

// A row whose aim is already text.
function rowText(what, program, baseline, ratio, aim, note) {
  console.log(['ROW', what, program, baseline, ratio > 0 ? ratio.toFixed(2) : '', aim, note].join('\t'));
}

function row(what, program, baseline, ratio, aim, note) {
  const ratioText = ratio > 0 ? ratio.toFixed(2) : '';
  const aimText = aim > 0 ? `<= ${aim.toFixed(2)} ${ratio <= aim ? 'met' : 'NOT met'}` : '';
  console.log(['ROW', what, program, baseline, ratioText, aimText, note].join('\t'));
}

// The desktop's frame time at each size, from frame_bench's rows of this run.
function desktopFrameMs() {
  const times = [];
  for (const line of desktopRows.split('\n')) {
    const m = line.match(/^ROW\tframe, (\d+) words\t([\d.]+) ms/);
    if (m) times.push({ words: +m[1], ms: +m[2] });
  }
  return times;
}

// Frames a second and main-thread milliseconds a frame over MEASURE_MS.
async function measure(page) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const m = wordsnake.module;
    const frames0 = m._wordsnake_frames(), busy0 = m._wordsnake_busy_ms(), t0 = performance.now();
    setTimeout(() => {
      const frames = m._wordsnake_frames() - frames0;
      resolve({ rate: (frames * 1000) / (performance.now() - t0),
                busy: (m._wordsnake_busy_ms() - busy0) / Math.max(frames, 1), frames });
    }, ms);
  }), MEASURE_MS);
}

// The aims of the grown tree's rows: frames a second at least, and the
// page's main thread a frame at most this many times the desktop's frame.
const RATE_AIMS = { 3000: 24.8, 9999: 24.5 };
const MAIN_THREAD_AIMS = { 1000: 2.0, 3000: 1.3, 9999: 1.3 };
const verdict = (met) => (met ? 'PASS' : 'FAIL');

// The share of the main thread's busy time, in a CPU profile over
// MEASURE_MS, spent in WebGL's state queries (getParameter, getError and
// their kin), which make the page wait for the GPU process.
const STATE_QUERIES = /^(getParameter|getError|getIntegerv|getFloatv|isEnabled|getBufferParameter|getTexParameter|getShaderParameter|getProgramParameter|getVertexAttrib|readPixels|finish)$/;
async function stateQueryShare(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
  await cdp.send('Profiler.start');
  await sleep(MEASURE_MS);
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.detach();
  const names = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName]));
  let busy = 0, queries = 0;
  for (const id of profile.samples) {
    const name = names.get(id);
    if (name === '(idle)' || name === '(program)') continue;
    busy++;
    queries += STATE_QUERIES.test(name);
  }
  return busy > 0 ? queries / busy : 0;
}

// The bytes a visit fetched from the plain server of web/serve.sh (which
// compresses nothing), all files with their headers, against the weight
// aimed at.
const WEIGHT_AIM = 3.5e6;
function pageWeight(page) {
  return { sent: page.requests.reduce((sum, r) => sum + r.bytes, 0), files: page.requests.length };
}

// A page at url, the pointer in the middle from the first moment, once its
// first ring is drawn.
async function firstRing(browser, url) {
  const page = await open(browser, url);
  await page.mouse.move(512, 384);
  await page.waitForFunction(() => wordsnake.module._wordsnake_frames() >= 1, { timeout: 30000 });
  return page;
}

// Grows the page's tree to n words at once, lets every ring settle (on its
// 22nd draw) and measures; the words are those the tree then has.
async function growAndMeasure(page, n) {
  const words = await page.evaluate((k) => wordsnake.module._wordsnake_grow(k), n);
  const settled = await call(page, 'frames');
  await page.waitForFunction((k) => wordsnake.module._wordsnake_frames() >= k, { timeout: 120000 },
                             settled + 22);
  return { words, ...(await measure(page)) };
}

// The smooth look's frame at 9,999 words against the plain look's: a page of
// each look in turn, twice (plain, measured on the same tree of the same
// seed just before, counts as the first plain one), the sums compared, so
// that a machine that slows or quickens meanwhile weighs on both alike.
const SMOOTH_AIM = 1.15;
async function grownPage(browser, url, option) {
  const page = await firstRing(browser, url + '?seed=7' + option);
  const m = await growAndMeasure(page, 9999);
  await page.close();
  return m;
}

async function smoothRows(browser, url, plain) {
  const smooth = [await grownPage(browser, url, '&text=smooth')];
  const plains = [plain, await grownPage(browser, url, '')];
  smooth.push(await grownPage(browser, url, '&text=smooth'));
  const sum = (list, f) => list.reduce((total, x) => total + f(x), 0);
  const between = (x) => 1000 / Math.max(x.rate, 1e-3);
  const [s, p] = [sum(smooth, between) / 2, sum(plains, between) / 2];
  const [sb, pb] = [sum(smooth, (x) => x.busy) / 2, sum(plains, (x) => x.busy) / 2];
  const each = (list, f) => list.map((x) => f(x).toFixed(1)).join(', ');
  row(`page smooth text frame, ${smooth[0].words} words`, s.toFixed(1) + ' ms', p.toFixed(1) + ' ms', s / p,
      SMOOTH_AIM, `time between frames, ?text=smooth over the plain look (smooth ${each(smooth, between)}; plain ${each(plains, between)})`);
  row(`  page smooth text main thread, ${smooth[0].words} words`, sb.toFixed(2) + ' ms', pb.toFixed(2) + ' ms',
      sb / pb, SMOOTH_AIM, 'idle step and draw in WebAssembly, ?text=smooth over the plain look');
}

(async () => {
  const server = await serve(webDir);
  const chromium = await launch();
  try {
    // The start: from the address to the first ring drawn, the pointer in
    // the middle from the first moment, in a browser already running (its
    // own start, with its GPU process, is not the page's).
    const warm = await chromium.browser.newPage();
    await warm.goto('about:blank');
    const start = Date.now();
    const page = await firstRing(chromium.browser, server.url + '?seed=7');
    const firstRingMs = Date.now() - start;
    const weight = pageWeight(page);
    row('page weight (plain server)', (weight.sent / 1e6).toFixed(2) + ' MB',
        (WEIGHT_AIM / 1e6).toFixed(2) + ' MB', weight.sent / WEIGHT_AIM, 1.0,
        `${weight.files} requests: the page, its scripts, the program and WordNet's gzipped data; baseline: the weight aimed at`);
    row('page start to first ring (127.0.0.1)', (firstRingMs / 1000).toFixed(2) + ' s', '', 0, 0,
        `aim <= 3 s: ${firstRingMs <= 3000 ? 'met' : 'NOT met'}; headless chromium, a new profile, the browser already running`);

    await sleep(1000);
    const first = await measure(page);
    row('page frames/s, first ring', first.rate.toFixed(1) + ' /s', '25 /s', 0, 0,
        `aim 25: ${Math.abs(first.rate - 25) <= 1 ? 'met' : 'NOT met'}; main thread ${first.busy.toFixed(2)} ms a frame`);
    const desktop = desktopFrameMs();
    let plainFull = null;
    for (let i = 0; i < SIZES.length; i++) {
      const m = await growAndMeasure(page, SIZES[i]);
      const words = m.words;
      if (SIZES[i] === 9999) plainFull = m;
      const rateAim = RATE_AIMS[SIZES[i]];
      rowText(`page frames/s, ${words} words`, m.rate.toFixed(1) + ' /s', '25 /s', 0,
              rateAim ? `>= ${rateAim} ${verdict(m.rate >= rateAim)}` : '',
              `${m.frames} frames in ${MEASURE_MS / 1000} s`);
      const d = desktop[i];
      const ratio = d ? m.busy / d.ms : 0;
      const mainAim = MAIN_THREAD_AIMS[SIZES[i]];
      rowText(`  page main thread a frame, ${words} words`, m.busy.toFixed(2) + ' ms',
              d ? d.ms.toFixed(2) + ' ms' : 'no desktop row', ratio,
              d ? `<= ${mainAim.toFixed(2)} ${verdict(ratio <= mainAim)}` : '',
              'idle step and draw in WebAssembly over the desktop frame (frame_bench, ' +
              (d ? d.words + ' words' : 'not run') + ')');
      if (SIZES[i] === 9999) {
        const share = await stateQueryShare(page);
        rowText(`  page profile in state queries, ${words} words`, (100 * share).toFixed(1) + ' %', '', 0, '',
                'share of the main thread\'s busy samples in WebGL getParameter, getError and kin');
      }
    }
    await page.close();
    await smoothRows(chromium.browser, server.url, plainFull);
  } finally {
    await chromium.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
