// Lighthouse 12 (pinned in package.json) on the page as a phone meets it:
// its default mobile run (a phone's screen, slow 4G and a 4 times slower CPU,
// simulated), in Debian's chromium, the page served by the plain server of
// `make web-serve`. Prints the accessibility and performance scores and the
// audits that failed, and whether the page can be installed (Lighthouse 12
// has no installability audit of its own: chromium's check, which the old
// audit read, once the page's service worker runs); with --check, fails
// unless accessibility is 100.
//   node lighthouse.js WEB_DIR [--check] [--rows]
'use strict';
const path = require('path');
const { serve, launch } = require('./browser');

const webDir = path.resolve(process.argv[2]);

// One Lighthouse run on a fresh page; its report.
async function audit(lighthouse, browser, url) {
  const page = await browser.newPage();
  const result = await lighthouse(url, {
    output: 'json', logLevel: 'error', onlyCategories: ['accessibility', 'performance'],
  }, undefined, page);
  await page.close();
  return result.lhr;
}

// Chromium's installability check of the page at url, once its service
// worker has taken over: "installable", or the reasons it is not.
async function installability(browser, url) {
  const page = await browser.newPage();
  try {
    const running = () => page.waitForFunction(() => window.wordsnake && wordsnake.state === 'running' &&
      wordsnake.module._wordsnake_frames() > 0, { timeout: 30000 });
    await page.goto(url);
    await running();
    // A page that registers its worker (page-offline.js), once it serves it.
    if (await page.evaluate(() => Boolean(wordsnake.offline))) {
      await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => Boolean(r.active)),
                                 { timeout: 60000 });
      await page.reload();
      await running();
    }
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await cdp.send('Page.getAppManifest');
    const errors = installabilityErrors.map((e) => e.errorId + (e.errorArguments.length ?
      ' (' + e.errorArguments.map((a) => a.name + '=' + a.value).join(', ') + ')' : ''));
    return { installable: errors.length === 0, errors, manifestErrors: manifest.errors.map((e) => e.message) };
  } finally {
    await page.close();
  }
}

(async () => {
  const { default: lighthouse } = await import('lighthouse');
  const server = await serve(webDir);
  const chromium = await launch();
  const rows = process.argv.includes('--rows');
  const reports = [];
  let install = null;
  try {
    // The rows take the run of median performance of three; a check, one run.
    for (let i = 0; i < (rows ? 3 : 1); i++) reports.push(await audit(lighthouse, chromium.browser, server.url));
    install = await installability(chromium.browser, server.url);
  } finally {
    await chromium.close();
    await server.close();
  }
  reports.sort((a, b) => a.categories.performance.score - b.categories.performance.score);
  const report = reports[Math.floor(reports.length / 2)];
  const performances = reports.map((r) => Math.round(r.categories.performance.score * 100));
  const score = (c) => Math.round(report.categories[c].score * 100);
  const failing = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 &&
    a.scoreDisplayMode === 'binary');
  const ms = (id) => report.audits[id] ? (report.audits[id].numericValue / 1000).toFixed(1) + ' s' : '?';
  const timings = `first contentful paint ${ms('first-contentful-paint')}, largest ${ms('largest-contentful-paint')}, ` +
                  `total blocking ${ms('total-blocking-time')}, main-thread work ${ms('mainthread-work-breakdown')}`;
  if (rows) {
    console.log(['ROW', 'Lighthouse accessibility (mobile)', score('accessibility'), '100', '',
                 score('accessibility') === 100 ? '= 100 met' : '= 100 NOT met', 'Lighthouse ' + report.lighthouseVersion].join('\t'));
    console.log(['ROW', 'Lighthouse performance (mobile)', score('performance'), '', '', '',
                 `median of ${performances.join(', ')}: ${timings}`].join('\t'));
  } else {
    console.log(`Lighthouse ${report.lighthouseVersion}: accessibility ${score('accessibility')}, ` +
                `performance ${score('performance')} (${timings})`);
    for (const a of failing) console.log(`  failed: ${a.id}: ${a.title}`);
  }
  console.log('installability (chromium): ' + (install.installable ? 'installable' : 'not installable: ' +
              install.errors.join('; ')) + (install.manifestErrors.length ? '; manifest: ' +
              install.manifestErrors.join('; ') : ''));
  if (process.argv.includes('--check') && score('accessibility') !== 100) process.exit(1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
