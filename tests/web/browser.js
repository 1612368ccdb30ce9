// Shared by the page's tests and benchmarks: the page's folder served by the
// server of `make web-serve` (web/serve.sh) on a free port of 127.0.0.1, and
// Debian's chromium, headless with WebGL on SwiftShader, driven by
// puppeteer-core. Both end with close(), whatever happened.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');

// The flags the closed network needs (no background connections), and WebGL
// in software.
const CHROMIUM_ARGS = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];

async function serve(dir) {
  const server = spawn(path.join(ROOT, 'web', 'serve.sh'), [dir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error('the server ended (' + code + ')')));
  });
  return { url, close: () => new Promise((r) => { server.once('exit', r); server.kill(); }) };
}

// The same folder from tests/web/faulty_server.py, which fails on call:
// command(line) sends it one of its commands ("refuse", "accept", "rule
// REGEX FAULT", "clear") and resolves once it has taken it.
async function serveWithFaults(dir) {
  const server = spawn('python3', ['-u', path.join(__dirname, 'faulty_server.py'), dir],
                       { stdio: ['pipe', 'pipe', 'inherit'] });
  let out = '', waiting = [];
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
      let lf;
      while ((lf = out.indexOf('\n')) >= 0) {
        const line = out.slice(0, lf);
        out = out.slice(lf + 1);
        if (line === 'ok' && waiting.length) waiting.shift()();
      }
    });
    server.on('exit', (code) => reject(new Error('the server ended (' + code + ')')));
  });
  const command = (line) => new Promise((resolve) => {
    waiting.push(resolve);
    server.stdin.write(line + '\n');
  });
  return { url, command, close: () => new Promise((r) => { server.once('exit', r); server.kill(); }) };
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', userDataDir: profile, headless: false,
    args: CHROMIUM_ARGS, defaultViewport: { width: 1024, height: 768 },
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page at address, its console kept; resolves once the program runs (or
// the page has said what stopped it). `before` runs in the page before its
// scripts, `setup` on the puppeteer page before it loads (a viewport, media
// features; or `viewport` alone), and page.requests lists what the page asked for, with the bytes
// that came (the transfer, headers and all). The page's service worker is
// neither registered nor used (each visit is a first visit, from the
// network) unless `worker`.
async function open(browser, address, { before, setup, viewport, worker } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  page.requests = [];
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (!worker) {
    await cdp.send('Network.setBypassServiceWorker', { bypass: true });
    // Nor is one registered: its own fetches (what it keeps) would reach the
    // server beside the page's, which the checks count.
    await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
  }
  const byId = new Map();
  // Requests over the network still on their way, and who waits for none.
  const pending = new Set();
  let waiters = [];
  const settled = (id) => {
    pending.delete(id);
    if (pending.size > 0) return;
    for (const resolve of waiters) resolve();
    waiters = [];
  };
  page.allLoaded = () => (pending.size === 0 ? Promise.resolve()
                                              : new Promise((resolve) => waiters.push(resolve)));
  cdp.on('Network.requestWillBeSent', (e) => {
    const request = { url: e.request.url, bytes: 0 };
    byId.set(e.requestId, request);
    page.requests.push(request);
    if (!/^(blob|data):/.test(request.url)) pending.add(e.requestId);
  });
  cdp.on('Network.loadingFinished', (e) => {
    if (byId.has(e.requestId)) byId.get(e.requestId).bytes = e.encodedDataLength;
    settled(e.requestId);
  });
  cdp.on('Network.loadingFailed', (e) => settled(e.requestId));
  if (setup) await setup(page);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(address);
  await page.waitForFunction(() => window.wordsnake && wordsnake.state !== 'loading',
                             { timeout: 30000 });
  return page;
}

const call = (page, name) => page.evaluate((n) => wordsnake.module['_wordsnake_' + n](), name);

// The canvas's pixels, RGBA from the top row.
async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height);
    let text = '';
    for (let i = 0; i < pixels.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.data.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, rgba: btoa(text) };
  });
  return { width: data.width, height: data.height, rgba: Buffer.from(data.rgba, 'base64') };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// within(promise, ms, what): the promise's outcome, or a failure saying what
// did not happen once ms have passed: a bound on a wait for an event, never
// a wait by itself.
function within(promise, ms, what) {
  let timer;
  const bound = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} (not within ${ms} ms)`)), ms);
  });
  return Promise.race([promise, bound]).finally(() => clearTimeout(timer));
}

// The bytes of the file `name` that the page downloads once act() has run:
// read when chromium says the download is complete (it writes a download
// under another name and renames it when whole).
async function download(page, name, act, timeoutMs = 30000) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'wordsnake-downloads-'));
  try {
    const cdp = await page.createCDPSession();
    const completed = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') resolve();
    }));
    await cdp.send('Browser.setDownloadBehavior',
                   { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    await act();
    await within(completed, timeoutMs, `no ${name} was downloaded`);
    return fs.readFileSync(path.join(downloads, name));
  } finally {
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}

// Runs each [sentence, check] of checks whose sentence only (a RegExp; null:
// every one) matches, through run(check), which gives the check's figures;
// prints PASS with them or FAIL with the error, and gives the counts.
async function runChecks(checks, only, run) {
  let ran = 0, failed = 0;
  for (const [sentence, check] of checks) {
    if (only && !only.test(sentence)) continue;
    ran++;
    const t = Date.now();
    try {
      const figures = await run(check);
      console.log(`PASS  ${sentence}${figures ? ' (' + figures + ')' : ''} [${Date.now() - t} ms]`);
    } catch (error) {
      failed++;
      console.log(`FAIL  ${sentence}\n      ${error.message}`);
      if (process.env.CHECK_STACKS) console.log(error.stack);
    }
  }
  // A choice of checks that matches none has checked nothing.
  if (ran === 0) {
    console.log(`FAIL  no check's sentence matches ${only}`);
    failed++;
  }
  return { ran, failed };
}

module.exports = { ROOT, serve, serveWithFaults, launch, open, call, canvasPixels, sleep, runChecks, within, download };
