// Lighthouse 12 (pinned in package.json) on the page as a phone meets it:
// its default mobile run (a phone's screen, slow 4G and a 4 times slower CPU,
// simulated), in Debian's chromium, the page served by the plain server of
// `make web-serve`. Prints the accessibility and performance scores and the
// audits that failed; with --check, fails unless accessibility is 100.
//   node lighthouse.js WEB_DIR [--check] [--rows]
'use strict';
const path = require('path');
const { serve, launch } = require('./browser');

const webDir = path.resolve(process.argv[2]);

(async () => {
  const { default: lighthouse } = await import('lighthouse');
  const server = await serve(webDir);
  const chromium = await launch();
  let report;
  try {
    const page = await chromium.browser.newPage();
    const result = await lighthouse(server.url, {
      output: 'json', logLevel: 'error', onlyCategories: ['accessibility', 'performance'],
    }, undefined, page);
    report = result.lhr;
  } finally {
    await chromium.close();
    await server.close();
  }
  const score = (c) => Math.round(report.categories[c].score * 100);
  const failing = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 &&
    a.scoreDisplayMode === 'binary');
  const ms = (id) => report.audits[id] ? (report.audits[id].numericValue / 1000).toFixed(1) + ' s' : '?';
  const timings = `first contentful paint ${ms('first-contentful-paint')}, largest ${ms('largest-contentful-paint')}, ` +
                  `total blocking ${ms('total-blocking-time')}, main-thread work ${ms('mainthread-work-breakdown')}`;
  if (process.argv.includes('--rows')) {
    console.log(['ROW', 'Lighthouse accessibility (mobile)', score('accessibility'), '100', '',
                 score('accessibility') === 100 ? '= 100 met' : '= 100 NOT met', 'Lighthouse ' + report.lighthouseVersion].join('\t'));
    console.log(['ROW', 'Lighthouse performance (mobile)', score('performance'), '', '', '', timings].join('\t'));
  } else {
    console.log(`Lighthouse ${report.lighthouseVersion}: accessibility ${score('accessibility')}, ` +
                `performance ${score('performance')} (${timings})`);
    for (const a of failing) console.log(`  failed: ${a.id}: ${a.title}`);
  }
  if (process.argv.includes('--check') && score('accessibility') !== 100) process.exit(1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
