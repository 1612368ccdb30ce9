// The page's keys, touches and wheel; wordsnake-page.js registers them in the
// order their listeners must run.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  let page = null, toggleCaption = null, makePoster = null;

  // Keys: g (a grab) and F1 (full screen) go on to the program, i shows or
  // fades the caption, p makes a poster; no other key reaches the program
  // (not v, the desktop's film), so each keeps its browser action (Tab,
  // Enter, Space, arrows, F5, F11, Escape). Keys typed in the form or held
  // with Ctrl, Alt or Meta are the browser's. Registered before the
  // program's listener on the window, so that it runs first.
  function takeOwnKeys() {
    const onKey = function (event) {
      const typing = event.target instanceof HTMLInputElement;
      const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (!typing && plain && (event.key === 'g' || event.key === 'F1')) return;
      event.stopImmediatePropagation();
      const own = !typing && plain && event.type === 'keydown' && page.state === 'running';
      if (own && event.key === 'i') toggleCaption();
      if (own && event.key === 'p' && !event.repeat) makePoster();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('keyup', onKey, true);
  }

  // Touches, in place of the program's (a held button: a zoom): one finger
  // moves a resting pointer a third of its way (the program shifts the scene
  // three units a pointer's unit: the picture follows the finger) within an
  // eighth of the view of the middle, so the first ring's centre stays on
  // screen and the rings turn at most 45 degrees (never edge-on); a tap does
  // not jump. Two fingers pinch; a second tap within 300 ms near the first
  // returns to the starting view. The wheel zooms, a tenth a notch.
  // Registered before the program's listeners, which never see a touch.
  function takeTouchesAndWheel() {
    const view = page.view = { x: 0, y: 0, fingers: new Map(), pinch: null, lastTap: null };
    // The program's view is in CSS pixels (the size sizeCanvas gives it),
    // whatever the drawing buffer holds at the screen's pixel ratio.
    const viewWidth = () => Math.max(1, window.innerWidth);
    const viewHeight = () => Math.max(1, window.innerHeight);
    const TOUCH_GAIN = 1 / 3, BAND = 1 / 8;
    const withinBand = function (at, extent) {
      return Math.min(Math.max(at, extent * (0.5 - BAND)), extent * (0.5 + BAND));
    };
    const scale = function () {
      const rect = canvas.getBoundingClientRect();
      return { x: viewWidth() / Math.max(rect.width, 1), y: viewHeight() / Math.max(rect.height, 1) };
    };
    page.viewPoint = function (at) {
      const s = scale();
      return { x: Math.round(at.x * s.x), y: Math.round(at.y * s.y) };
    };
    page.resetView = function () {
      view.x = viewWidth() / 2;
      view.y = viewHeight() / 2;
      if (page.state !== 'running') return;
      page.module._wordsnake_steer(Math.round(view.x), Math.round(view.y));
      page.module._wordsnake_zoom_reset();
    };
    const spread = function () {
      const [a, b] = Array.from(view.fingers.values());
      return Math.hypot(a.x - b.x, a.y - b.y);
    };
    const onTouch = function (event) {
      if (event.target !== canvas) return;
      event.stopImmediatePropagation();
      // No mouse events after the touch; a touchend may not be cancelable.
      if (event.cancelable) event.preventDefault();
      if (page.state !== 'running') return;
      const m = page.module, s = scale();
      for (const t of event.changedTouches) {
        const at = { x: t.clientX, y: t.clientY };
        if (event.type === 'touchstart') {
          view.fingers.set(t.identifier, { x: at.x, y: at.y, startX: at.x, startY: at.y,
                                            startMs: performance.now() });
          continue;
        }
        const finger = view.fingers.get(t.identifier);
        if (!finger) continue;
        if (event.type === 'touchmove') {
          if (view.fingers.size === 1) {
            view.x = withinBand(view.x + (at.x - finger.x) * s.x * TOUCH_GAIN, viewWidth());
            view.y = withinBand(view.y + (at.y - finger.y) * s.y * TOUCH_GAIN, viewHeight());
            m._wordsnake_steer(Math.round(view.x), Math.round(view.y));
          }
          finger.x = at.x;
          finger.y = at.y;
          continue;
        }
        view.fingers.delete(t.identifier);
        const tap = event.type === 'touchend' && view.fingers.size === 0 && !finger.pinched &&
                    performance.now() - finger.startMs < 300 &&
                    Math.hypot(at.x - finger.startX, at.y - finger.startY) < 20;
        if (tap && view.lastTap && performance.now() - view.lastTap.ms < 300 &&
            Math.hypot(at.x - view.lastTap.x, at.y - view.lastTap.y) < 40) {
          // A double tap on a word grows it (takeReading); elsewhere it
          // returns to the starting view.
          if (!page.growAt || !page.growAt(page.viewPoint(at))) page.resetView();
          view.lastTap = null;
        } else {
          view.lastTap = tap ? { x: at.x, y: at.y, ms: performance.now() } : null;
        }
      }
      if (view.fingers.size === 2) {
        if (!view.pinch) view.pinch = { spread: Math.max(spread(), 1), zoom: m._wordsnake_zoom() };
        for (const f of view.fingers.values()) f.pinched = true;
        m._wordsnake_zoom_scaled(view.pinch.zoom, spread() / view.pinch.spread);
      } else {
        view.pinch = null;
      }
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
      window.addEventListener(type, onTouch, { capture: true, passive: false });
    // A new size (a phone turned) puts the resting pointer back in the
    // middle, as the program does until the mouse has moved.
    window.addEventListener('resize', function () {
      view.x = viewWidth() / 2;
      view.y = viewHeight() / 2;
    });
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault();
      if (page.state !== 'running') return;
      const notches = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
      const m = page.module;
      m._wordsnake_zoom_scaled(m._wordsnake_zoom(), Math.pow(1.1, -notches));
    }, { passive: false });
  }

  window.wordsnakeInput = {
    // own: what i and p do.
    takeKeys(thePage, own) {
      page = thePage;
      toggleCaption = own.caption;
      makePoster = own.poster;
      takeOwnKeys();
    },
    takeTouchesAndWheel() {
      canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      takeTouchesAndWheel();
    },
  };
})();
