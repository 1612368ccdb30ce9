// The page's service worker: keeps one release of the page (its files, the
// program and the parts of the dictionaries that the page has fetched) in a
// cache of its own, so that a page reloaded without a network grows its tree
// from what is kept.
//
// A release is the list of the page folder's files with the SHA-256 of each,
// written into this file by web/release.sh when `make web` builds the page:
// a new build is a new worker, whose cache (named after the list's digest)
// replaces the old one when it takes over. Every file of the list is served
// from the cache of its release; one that is not kept yet comes from the
// network and is kept only when its bytes are the release's. Bytes of
// another release (the server has a newer build) are refused and the worker
// looks for its successor, so that a page never runs one release's program
// with another's dictionary. The page (page-offline.js) hands over what it
// fetched on a visit that no worker served, and hears whether the network
// answers.
'use strict';

const RELEASE = {}; // written by web/release.sh: file name -> SHA-256 (hex)
const RELEASE_ID = 'unreleased'; // written by web/release.sh: the list's digest
const CACHE = 'wordsnake-' + RELEASE_ID;
const scope = new URL(self.registration.scope);

// The release's file for a request of this origin under the scope, or null.
function fileOf(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return null;
  if (!url.pathname.startsWith(scope.pathname)) return null;
  let name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (request.mode !== 'navigate' && url.search) return null;
  return Object.prototype.hasOwnProperty.call(RELEASE, name) ? name : null;
}

const keyOf = (name) => new URL(name, scope).href;

async function digest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Tells the pages whether the network answered.
async function tell(network) {
  for (const client of await self.clients.matchAll({ includeUncontrolled: true })) client.postMessage({ network });
}

// Fetches name from the network (as `cacheMode` says: 'no-cache' asks the
// server, which may answer that the browser's copy is still good; 'force-cache'
// takes the browser's copy where it has one) and keeps it when its bytes
// are the release's. The response for the page: the file, the server's own
// answer when it has none (a 404), or a refusal (503) for another release's
// bytes. A network that does not answer rejects, as a fetch does.
async function fetchAndKeep(name, cacheMode) {
  let response;
  try {
    response = await fetch(keyOf(name), { cache: cacheMode });
  } catch (error) {
    tell('down');
    throw error;
  }
  // An answer from the browser's cache says nothing of the network.
  if (cacheMode !== 'force-cache') tell('up');
  if (!response.ok) return response;
  const bytes = await response.arrayBuffer();
  // The size too, by which the page's loading bar fills.
  const headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
                    'Content-Length': String(bytes.byteLength) };
  const kept = new Response(bytes, { status: 200, headers });
  const view = new Uint8Array(bytes);
  if (await digest(bytes) === RELEASE[name]) {
    const cache = await caches.open(CACHE);
    await cache.put(keyOf(name), kept.clone());
    return kept;
  }
  // A server that marks .gz files as gzip-encoded hands over their inflated
  // bytes, which no digest of the release can vouch for: served, not kept.
  if (name.endsWith('.gz') && !(view[0] === 0x1f && view[1] === 0x8b)) return kept;
  // What the browser's cache held may be of another release: the server's
  // own bytes decide.
  if (cacheMode !== 'no-cache') return fetchAndKeep(name, 'no-cache');
  self.registration.update().catch(() => {});
  return new Response('', { status: 503, statusText: 'The server has another release' });
}

async function serve(name) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(keyOf(name));
  return kept || fetchAndKeep(name, 'no-cache');
}

// Installing: the files of the folder itself (the page, its scripts, the
// program, the list of dictionaries); the dictionaries' files, and the font
// for letters beyond Latin-1, which the browser asks for only when it shows
// one, are kept as the page fetches them. A file of another release fails
// the install.
self.addEventListener('install', (event) => {
  const shell = Object.keys(RELEASE).filter((name) => !name.includes('/') && !name.endsWith('.ttf'));
  event.waitUntil((async () => {
    for (const name of shell) {
      const response = await fetchAndKeep(name, 'no-cache');
      if (!response.ok) throw new Error('wordsnake: ' + name + ' is not of this release');
    }
    await self.skipWaiting();
  })());
});

// Taking over: the caches of other releases go. Pages that no worker
// served are not claimed: what they fetched is handed over (the message
// below) and kept, and they are served from the next load on.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('wordsnake-') && name !== CACHE) await caches.delete(name);
    }
  })());
});

// The pages this release has served (their navigation), by client id, kept
// in the release's cache too (a worker is stopped and started again at the
// browser's will). A page of an older release that this worker has taken
// over (a new build took over while it ran) gets none of this release's
// files: it reloads (page-offline.js) and becomes one of these.
const ours = new Set();
const clientKey = (id) => keyOf('.clients/' + encodeURIComponent(id));

async function isOurs(id) {
  if (!id) return false;
  if (ours.has(id)) return true;
  if (!(await (await caches.open(CACHE)).match(clientKey(id)))) return false;
  ours.add(id);
  return true;
}

async function serveNavigation(name, id) {
  const response = await serve(name);
  if (id && response.ok) {
    const cache = await caches.open(CACHE);
    ours.add(id);
    await cache.put(clientKey(id), new Response(''));
    // Pages gone are forgotten.
    for (const request of await cache.keys()) {
      const key = new URL(request.url).pathname.slice(scope.pathname.length);
      if (!key.startsWith('.clients/')) continue;
      const other = decodeURIComponent(key.slice('.clients/'.length));
      if (other !== id && !(await self.clients.get(other))) {
        ours.delete(other);
        await cache.delete(request);
      }
    }
  }
  return response;
}

const anotherRelease = () => new Response('', { status: 503, statusText: 'The page is of another release' });

self.addEventListener('fetch', (event) => {
  const name = fileOf(event.request);
  if (name === null) return;
  if (event.request.mode === 'navigate') {
    event.respondWith(serveNavigation(name, event.resultingClientId));
  } else {
    event.respondWith(isOurs(event.clientId).then((mine) => (mine ? serve(name) : anotherRelease())));
  }
});

// The files a page fetched without the worker (its first visit): kept, from
// the browser's cache where it has them. Answers with the names kept.
self.addEventListener('message', (event) => {
  const names = Array.isArray(event.data && event.data.keep) ? event.data.keep : [];
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const kept = [];
    for (const name of names) {
      if (!Object.prototype.hasOwnProperty.call(RELEASE, name)) continue;
      // The browser's cache first (what it holds of another release is
      // fetched anew).
      if (!(await cache.match(keyOf(name)))) await fetchAndKeep(name, 'force-cache').catch(() => null);
      if (!(await cache.match(keyOf(name)))) continue;
      kept.push(name);
    }
    if (event.source) event.source.postMessage({ kept, release: RELEASE_ID });
  })());
});
