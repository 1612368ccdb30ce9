// The canvas: its WebGL context, size, pixel ratio and loss, full screen and
// the poster. wordsnake-page.js calls take(page, the finer glyphs).
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const posterButton = document.getElementById('poster');
  let page = null, FINER_GLYPHS = '';

  function webglContext() {
    // For the program (preinitializedWebGLContext): WebGL 2, else 1, its
    // drawing buffer kept after each frame for a grab (`g`) between frames.
    const attributes = { alpha: false, depth: true, stencil: false, antialias: false,
                         preserveDrawingBuffer: true };
    return canvas.getContext('webgl2', attributes) || canvas.getContext('webgl', attributes);
  }

  // The drawing buffer follows devicePixelRatio (another screen, the page
  // zoomed). Not every change comes with an event (resize, media query), so
  // the ratio is read at every animation frame: a property's read.
  function followPixelRatio() {
    let ratio = window.devicePixelRatio;
    const look = function () {
      if (window.devicePixelRatio !== ratio) {
        ratio = window.devicePixelRatio;
        sizeCanvas();
      }
      window.requestAnimationFrame(look);
    };
    window.requestAnimationFrame(look);
  }

  // A lost WebGL context (the browser took it back) is said on the page; the
  // program makes its drawing again when the browser restores the context.
  function watchContext() {
    const lost = document.getElementById('lost');
    canvas.addEventListener('webglcontextlost', function () {
      if (page.state !== 'running') return;
      page.state = 'lost';
      lost.hidden = false;
      console.info('wordsnake: the WebGL context was lost; waiting for the browser to restore it');
    });
    canvas.addEventListener('webglcontextrestored', function () {
      if (page.state !== 'lost') return;
      page.state = 'running';
      lost.hidden = true;
      sizeCanvas();
      console.info('wordsnake: the WebGL context was restored');
    });
  }

  function sizeCanvas() {
    const width = Math.max(1, window.innerWidth), height = Math.max(1, window.innerHeight);
    if (page.module && page.state === 'running') {
      page.module._wordsnake_resize(width, height);
    } else {
      canvas.width = width;
      canvas.height = height;
    }
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    if (!document.documentElement.requestFullscreen) {
      console.warn('wordsnake: this browser has no full screen');
      return;
    }
    document.documentElement.requestFullscreen().catch(function (error) {
      console.warn('wordsnake: full screen refused: ' + error.message);
    });
  }

  // A poster: the picture at up to four times the canvas's pixels each way,
  // as WebGL allows, downloaded as poster-NNNN.png, its words from the finer
  // glyphs, fetched the first time (else the screen's, magnified).
  // Resolves to its width in pixels (0: none made).
  let finerGlyphs = null;
  async function makePoster() {
    if (page.state !== 'running' || posterButton.disabled) return 0;
    const m = page.module;
    posterButton.disabled = true;
    try {
      if (!m.FS.analyzePath('glyphs-finer.bin').exists) {
        finerGlyphs = finerGlyphs || window.wordsnakeStream.fetchBytes(FINER_GLYPHS, function () {}, function () {}, false,
                                               { tries: 4, failWhileDown: true });
        m.FS.writeFile('glyphs-finer.bin', await finerGlyphs);
      }
    } catch (error) {
      finerGlyphs = null;
      console.warn('wordsnake: ' + error.message + ' The poster magnifies the screen\'s glyphs.');
    }
    try {
      if (page.state !== 'running') return 0;
      const gl = page.context;
      const dims = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
      const most = Math.min(gl.getParameter(gl.MAX_RENDERBUFFER_SIZE), dims[0], dims[1]);
      const scale = Math.max(1, Math.min(4, Math.floor(most / Math.max(canvas.width, canvas.height))));
      return m._wordsnake_poster(scale);
    } finally {
      posterButton.disabled = false;
    }
  }

  function take(thePage, finer) {
    page = thePage;
    FINER_GLYPHS = finer;
    window.addEventListener('resize', sizeCanvas);
    // A click of the mouse hands the keys back to the canvas; Enter or Space
    // on the button (a click of no detail) leaves the focus on it.
    document.getElementById('fullscreen').addEventListener('click', function (event) {
      toggleFullScreen();
      if (event.detail > 0) canvas.focus();
    });
    posterButton.addEventListener('click', function (event) {
      makePoster();
      if (event.detail > 0) canvas.focus();
    });
    followPixelRatio();
    watchContext();
  }

  window.wordsnakeCanvas = { webglContext, sizeCanvas, toggleFullScreen, makePoster, take };
})();
