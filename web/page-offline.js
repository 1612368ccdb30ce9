// The page once visited works offline: registers the page's service worker
// (sw.js, which keeps a release of the page, its program and the parts of
// the dictionary fetched), hands it what a visit that no worker served has
// fetched, says when the page runs without a network (#offline), and loads
// the page again when a new release's worker takes it over (a page runs one
// release from its start to its end).
//
// What the tests read: wordsnake.offline.kept (the names the worker keeps of
// what this page fetched), .release (the worker's release), .said (the line
// shown), .checked (a page served by the worker has asked for a new release).
(function () {
  'use strict';

  const page = window.wordsnake;
  const line = document.getElementById('offline');
  if (!page || !('serviceWorker' in navigator)) return;
  const state = page.offline = { kept: new Set(), release: null, said: false, checked: false };
  const worker = navigator.serviceWorker;
  const folder = new URL('./', window.location.href);

  const say = function (offline) {
    state.said = offline;
    if (line) line.hidden = !offline;
  };

  // The names of this folder's files that the page has fetched.
  const ownNames = function (entries) {
    const names = [];
    for (const entry of entries) {
      const url = new URL(entry.name);
      if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) continue;
      const name = decodeURIComponent(url.pathname.slice(folder.pathname.length)) || 'index.html';
      if (!url.search || entry.entryType === 'navigation') names.push(name);
    }
    return names;
  };

  worker.addEventListener('message', function (event) {
    const data = event.data || {};
    if (data.network === 'down') say(true);
    if (data.network === 'up') say(false);
    if (Array.isArray(data.kept)) {
      for (const name of data.kept) state.kept.add(name);
      state.release = data.release;
    }
  });

  // A worker of a new release has taken this page over: the page loads again
  // under it.
  let controlled = Boolean(worker.controller);
  worker.addEventListener('controllerchange', function () {
    if (controlled) window.location.reload();
    controlled = true;
  });

  window.addEventListener('offline', function () { say(true); });
  if (navigator.onLine === false) say(true);

  // A page served by the worker asks the server for a new release at once:
  // a server that does not answer is said.
  if (worker.controller) {
    worker.getRegistration().then(function (registration) {
      return registration && registration.update();
    }).then(function () { state.checked = true; }, function () { say(true); });
  }

  // Once the first ring is drawn (the worker's install fetches the program
  // again, from the browser's cache), the worker is registered; a visit it
  // did not serve hands it every file fetched, now and as they come.
  const register = async function () {
    const registration = await worker.register('sw.js');
    if (worker.controller) return;
    const active = registration.active || await new Promise(function (resolve) {
      const look = function () {
        const w = registration.installing || registration.waiting;
        if (registration.active) resolve(registration.active);
        else if (w) w.addEventListener('statechange', look, { once: true });
        else registration.addEventListener('updatefound', look, { once: true });
      };
      look();
    });
    const keep = function (entries) {
      const names = ownNames(entries);
      if (names.length) active.postMessage({ keep: names });
    };
    keep(performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')));
    new PerformanceObserver(function (list) { keep(list.getEntries()); })
      .observe({ type: 'resource' });
  };
  const whenDrawn = function () {
    if (page.state === 'failed') return;
    if (page.state !== 'running' || page.module._wordsnake_frames() < 1) {
      window.requestAnimationFrame(whenDrawn);
      return;
    }
    register().catch(function (error) {
      console.info('wordsnake: the page will not work offline: ' + error.message);
    });
  };
  page.whenRunning.push(whenDrawn);
})();
