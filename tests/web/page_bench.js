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
// The page's frame at 9,999 words, unpaced, against a baseline on the same
// canvas that draws the same quads from a buffer filled once with the
// simplest shader (baseline.js): at most 1.3 times its time between frames,
// with the CPU time of the GPU process a frame for both, by thread, and the
// baseline's frame without its fill.
//   node page_bench.js WEB_DIR ROWS   (ROWS: the desktop's rows so far)
// PAGE_BENCH=baseline runs only the baseline's rows.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serve, launch, open, call, canvasPixels, sleep } = require('./browser');
const { takeFrame, drawBaseline } = require('./baseline');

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

// The CPU time of the GPU process's threads so far, in milliseconds, by
// kind: SwiftShader's rendering threads ("Thread<N>"), the process's main
// thread (the command decoder and ANGLE) and the others.
function gpuProcessTimes(browser) {
  const times = { renderer: 0, main: 0, other: 0 };
  // The browser's GPU process: a child of one of its zygotes.
  const parent = (pid) => Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  const descends = (pid) => {
    for (let at = Number(pid); at > 1; at = parent(at)) if (at === browser.process().pid) return true;
    return false;
  };
  let gpu = '';
  try {
    gpu = execFileSync('pgrep', ['-f', 'type=gpu-process']).toString().trim().split('\n').find(descends) || '';
  } catch (error) {
    return null;
  }
  if (!gpu) return null;
  const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString());
  for (const task of fs.readdirSync(`/proc/${gpu}/task`)) {
    try {
      const stat = fs.readFileSync(`/proc/${gpu}/task/${task}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ms = (Number(fields[11]) + Number(fields[12])) * tick; // utime, stime
      const kind = /^Thread<\d+>$/.test(name) ? 'renderer' : task === gpu ? 'main' : 'other';
      times[kind] += ms;
    } catch (error) {
      // a thread that ended meanwhile
    }
  }
  return times;
}

// Runs measureIt and gives its result with the GPU process's CPU time a
// frame over it, by kind.
async function withGpuTimes(browser, measureIt) {
  const before = gpuProcessTimes(browser);
  const m = await measureIt();
  const after = gpuProcessTimes(browser);
  const gpu = {};
  if (before && after) for (const k of Object.keys(before)) gpu[k] = (after[k] - before[k]) / Math.max(m.frames, 1);
  return { ...m, gpu };
}
const gpuText = (g) => g.renderer === undefined ? 'not read' :
  `${(g.renderer + g.main + g.other).toFixed(1)} ms (SwiftShader's threads ${g.renderer.toFixed(1)}, ` +
  `main thread ${g.main.toFixed(1)}, others ${g.other.toFixed(1)})`;

// The page's frame at 9,999 words against its baseline (baseline.js) on the
// same canvas: the program's frames unpaced (one each animation frame), so
// that both rates show what a frame costs. The program's frame is taken and
// drawn by the baseline, whose picture must be the program's (at most 1% of
// pixels apart by more than 8/255); then the program and the baseline take
// turns, twice each, their sums compared, so that a machine whose load
// changes weighs on both alike; last, the baseline scissored to one pixel,
// which leaves out the renderer's fill. Aim: at most BASELINE_AIM times the
// baseline's time between frames.
const BASELINE_AIM = 1.3;
async function baselineRows(browser, url, desktop) {
  const page = await firstRing(browser, url + '?seed=7');
  // The pointer rests in the middle, where the page would read the word under
  // it and mark it, a draw of its own indices that the baseline does not
  // take: this measure is of the tree's frame, so the page does not read.
  // The page reads a resting pointer when its rest has lasted (a timer that
  // the pointer's leaving the canvas stops), and a word read fades.
  await page.evaluate(() => {
    wordsnake.readAt = () => false;
    document.getElementById('canvas').dispatchEvent(new MouseEvent('mouseleave'));
    wordsnake.module._wordsnake_read_leave();
  });
  const words = await page.evaluate(() => wordsnake.module._wordsnake_grow(9999));
  await page.evaluate(() => wordsnake.module._wordsnake_frame_delay(0));
  const settle = async () => page.waitForFunction((k) => wordsnake.module._wordsnake_frames() >= k,
                                                  { timeout: 120000 }, (await call(page, 'frames')) + 22);
  await settle();
  const programs = [await withGpuTimes(browser, () => measure(page))];
  await page.evaluate(() => wordsnake.module._wordsnake_stop_after(wordsnake.module._wordsnake_frames()));
  const taken = await page.evaluate(`(${takeFrame.toString()})()`);
  await sleep(100);
  const programPicture = await canvasPixels(page);
  const baseline = (scissored) => withGpuTimes(browser, () =>
    page.evaluate(`(${drawBaseline.toString()})(${MEASURE_MS}, ${scissored})`));
  const bases = [await baseline(false)];
  await sleep(100);
  const basePicture = await canvasPixels(page);
  await page.evaluate(() => wordsnake.module._wordsnake_stop_after(0));
  await settle();
  programs.push(await withGpuTimes(browser, () => measure(page)));
  await page.evaluate(() => wordsnake.module._wordsnake_stop_after(wordsnake.module._wordsnake_frames()));
  bases.push(await baseline(false));
  const scissored = await baseline(true);
  const complained = page.consoleLines.filter((l) => /^(error|warn)/.test(l));
  await page.close();
  if (complained.length) throw new Error('the console: ' + complained.join('; '));
  let differing = 0;
  for (let i = 0; i < programPicture.rgba.length; i += 4) {
    let most = 0;
    for (let c = 0; c < 3; c++) most = Math.max(most, Math.abs(programPicture.rgba[i + c] - basePicture.rgba[i + c]));
    differing += most > 8;
  }
  const share = (100 * differing) / (programPicture.width * programPicture.height);
  const between = (x) => 1000 / Math.max(x.rate, 1e-3);
  const mean = (list, f) => list.reduce((total, x) => total + f(x), 0) / list.length;
  const [p, b, s] = [mean(programs, between), mean(bases, between), between(scissored)];
  const d = desktop.find((x) => x.words === 9999);
  const rates = (list) => list.map((x) => x.rate.toFixed(1)).join(', ');
  rowText(`page frame against its baseline, ${words} words`, p.toFixed(1) + ' ms', b.toFixed(1) + ' ms', p / b,
          share <= 1 ? `<= ${BASELINE_AIM.toFixed(2)} ${verdict(p / b <= BASELINE_AIM)}` : 'FAIL: another picture',
          `time between frames, unpaced, in turns: page ${rates(programs)} /s, baseline ${rates(bases)} /s: ` +
          `the program's frame (${taken.quads} quads in ${taken.draws} draws, ${(taken.bytes / 1e6).toFixed(2)} MB) ` +
          `from a buffer filled once, texel times colour; pictures ${share.toFixed(2)}% apart; ` +
          `desktop frame ${d ? d.ms.toFixed(2) + ' ms' : 'not run'}`);
  const total = (x) => (x.gpu.renderer === undefined ? 0 : x.gpu.renderer + x.gpu.main + x.gpu.other);
  const [gp, gb] = [mean(programs, total), mean(bases, total)];
  rowText('  GPU process a frame, page', gp.toFixed(1) + ' ms', gb.toFixed(1) + ' ms', gb > 0 ? gp / gb : 0, '',
          `CPU time of the GPU process a frame against the baseline's; page ${gpuText(programs[0].gpu)}; ` +
          `baseline ${gpuText(bases[0].gpu)}`);
  rowText('  baseline without its fill', s.toFixed(1) + ' ms', b.toFixed(1) + ' ms', s / b, '',
          `the baseline scissored to one pixel (corners and set-up, hardly a pixel filled) over the whole; ` +
          `GPU process ${gpuText(scissored.gpu)}`);
}

(async () => {
  const server = await serve(webDir);
  const chromium = await launch();
  try {
    if (process.env.PAGE_BENCH === 'baseline') {
      await baselineRows(chromium.browser, server.url, desktopFrameMs());
      return;
    }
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
    await baselineRows(chromium.browser, server.url, desktop);
  } finally {
    await chromium.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
