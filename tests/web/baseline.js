// The baseline of the page's frame: the quads the program sent to WebGL in
// one frame, taken as they went (the vertex bytes of each draw, its texture,
// blending, depth test and viewport), drawn again on the same canvas and the
// same WebGL context, with the program stopped, from one buffer filled once,
// with the simplest shader that gives the same picture (the texel times the
// colour) and a fixed index pattern of quads. What the page spends beyond
// this is the way it feeds WebGL; what both spend is the renderer's.
//
// Both functions run in the page (page.evaluate), on WebGL 2; the taken
// frame is kept in window.baselineFrame.
'use strict';

// Resolves once the program has drawn its picture again, still (the
// program stopped; a new size of the canvas makes it draw the frame
// again), taken: its draws, in order, with their vertices (copied out of the
// program's memory). Every draw is of quads: a batch with indices of its own
// is refused.
function takeFrame() {
  return new Promise((resolve, reject) => {
    const gl = wordsnake.context;
    const draws = [];
    let vertices = null, indexed = false;
    const own = {};
    const wrap = (name, f) => {
      own[name] = gl[name];
      gl[name] = function (...args) {
        f(args);
        return own[name].apply(gl, args);
      };
    };
    wrap('bufferData', ([target, data, usage, offset, length]) => {
      if (target === gl.ELEMENT_ARRAY_BUFFER && usage === gl.STREAM_DRAW) indexed = true;
      if (target !== gl.ARRAY_BUFFER) return;
      const bytes = length !== undefined ? new Uint8Array(data.buffer, data.byteOffset + offset, length)
                                         : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
      vertices = bytes.slice();
    });
    wrap('clear', ([mask]) => {
      draws.push({ clear: mask, colour: Array.from(gl.getParameter(gl.COLOR_CLEAR_VALUE)) });
    });
    wrap('drawElements', ([mode, count]) => {
      draws.push({
        mode, count, vertices,
        texture: gl.getParameter(gl.TEXTURE_BINDING_2D),
        blend: gl.isEnabled(gl.BLEND),
        blendFunc: [gl.getParameter(gl.BLEND_SRC_RGB), gl.getParameter(gl.BLEND_DST_RGB)],
        depthTest: gl.isEnabled(gl.DEPTH_TEST),
        depthFunc: gl.getParameter(gl.DEPTH_FUNC),
        viewport: Array.from(gl.getParameter(gl.VIEWPORT)),
      });
    });
    wordsnake.module._wordsnake_resize(window.innerWidth, window.innerHeight);
    const look = () => {
      if (!draws.some((d) => d.count)) {
        requestAnimationFrame(look);
        return;
      }
      for (const name of Object.keys(own)) gl[name] = own[name];
      if (indexed) reject(new Error('the frame has a batch of its own indices'));
      window.baselineFrame = draws;
      const quads = draws.filter((d) => d.count);
      resolve({ draws: quads.length, quads: quads.reduce((n, d) => n + d.count / 6, 0),
                bytes: quads.reduce((n, d) => n + d.vertices.length, 0),
                clears: draws.length - quads.length });
    };
    requestAnimationFrame(look);
  });
}

// Draws the taken frame on every animation frame for ms, and resolves to
// the frames a second; the canvas keeps the last one. With `scissored`, only
// one pixel is drawn: the corners are processed and the triangles set up as
// before, but hardly a pixel filled, which parts the renderer's fill from
// the rest of its work. The vertex layout is the page's (texture coordinates,
// clip coordinates, colour bytes: 28 bytes a corner), every draw of
// quads. The baseline's buffers, shader and vertex array are made at its
// first run; WebGL's state is put back afterwards as the program left it
// (WebGL 2's vertex arrays keep the baseline's attributes apart), so that the
// program can go on drawing.
function drawBaseline(ms, scissored) {
  const gl = wordsnake.context;
  const steps = window.baselineFrame;
  const draws = steps.filter((d) => d.count);
  const kept = {
    program: gl.getParameter(gl.CURRENT_PROGRAM), buffer: gl.getParameter(gl.ARRAY_BUFFER_BINDING),
    texture: gl.getParameter(gl.TEXTURE_BINDING_2D), blend: gl.isEnabled(gl.BLEND),
    blendFunc: [gl.getParameter(gl.BLEND_SRC_RGB), gl.getParameter(gl.BLEND_DST_RGB)],
    depthTest: gl.isEnabled(gl.DEPTH_TEST), depthFunc: gl.getParameter(gl.DEPTH_FUNC),
    viewport: Array.from(gl.getParameter(gl.VIEWPORT)), clear: Array.from(gl.getParameter(gl.COLOR_CLEAR_VALUE)),
  };
  if (!window.baselineGl) {
    const compile = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER,
      'attribute vec4 p; attribute vec2 t; attribute vec4 c; varying vec2 vt; varying vec4 vc;\n' +
      'void main() { vt = t; vc = c; gl_Position = p; }'));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
      'precision highp float; uniform sampler2D s; varying vec2 vt; varying vec4 vc;\n' +
      'void main() { gl_FragColor = texture2D(s, vt) * vc; }'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 't');
    gl.bindAttribLocation(program, 2, 'c');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error('the baseline shader does not link');
    gl.useProgram(program);
    gl.uniform1i(gl.getUniformLocation(program, 's'), 0);
    const vertexArray = gl.createVertexArray();
    gl.bindVertexArray(vertexArray);
    // One buffer of all the draws' corners, and the quads' indices, once.
    const total = draws.reduce((n, d) => n + d.vertices.length, 0);
    const all = new Uint8Array(total);
    const firsts = [];
    let at = 0;
    for (const d of draws) {
      firsts.push(at / 28);
      all.set(d.vertices, at);
      at += d.vertices.length;
    }
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, all, gl.STATIC_DRAW);
    const quads = total / 28 / 4;
    const indices = new Uint32Array(quads * 6);
    for (let q = 0; q < quads; q++) indices.set([4 * q, 4 * q + 1, 4 * q + 3, 4 * q + 1, 4 * q + 2, 4 * q + 3], 6 * q);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 28, 8);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 28, 0);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 28, 24);
    for (const a of [0, 1, 2]) gl.enableVertexAttribArray(a);
    window.baselineGl = { program, vertexArray, firsts };
  }
  const { program, vertexArray, firsts } = window.baselineGl;
  gl.useProgram(program);
  gl.bindVertexArray(vertexArray);
  const frame = () => {
    let i = 0;
    for (const d of steps) {
      if (!d.count) {
        gl.clearColor(...d.colour);
        gl.clear(d.clear);
        continue;
      }
      gl.bindTexture(gl.TEXTURE_2D, d.texture);
      if (d.blend) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
      gl.blendFunc(d.blendFunc[0], d.blendFunc[1]);
      if (d.depthTest) gl.enable(gl.DEPTH_TEST); else gl.disable(gl.DEPTH_TEST);
      gl.depthFunc(d.depthFunc);
      gl.viewport(...d.viewport);
      // The quads of this draw, from its first corner on.
      gl.drawElements(d.mode, d.count, gl.UNSIGNED_INT, (firsts[i++] / 4) * 6 * 4);
    }
  };
  const putBack = () => {
    gl.disable(gl.SCISSOR_TEST);
    gl.bindVertexArray(null);
    gl.useProgram(kept.program);
    gl.bindBuffer(gl.ARRAY_BUFFER, kept.buffer);
    gl.bindTexture(gl.TEXTURE_2D, kept.texture);
    if (kept.blend) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
    gl.blendFunc(kept.blendFunc[0], kept.blendFunc[1]);
    if (kept.depthTest) gl.enable(gl.DEPTH_TEST); else gl.disable(gl.DEPTH_TEST);
    gl.depthFunc(kept.depthFunc);
    gl.viewport(...kept.viewport);
    gl.clearColor(...kept.clear);
  };
  return new Promise((resolve) => {
    let frames = 0, start = 0;
    const next = (time) => {
      if (scissored) {
        gl.enable(gl.SCISSOR_TEST);
        gl.scissor(0, 0, 1, 1);
      }
      frame();
      if (frames === 0) start = time;
      frames++;
      if (time - start < ms) {
        requestAnimationFrame(next);
        return;
      }
      putBack();
      resolve({ rate: ((frames - 1) * 1000) / (time - start), frames: frames - 1 });
    };
    requestAnimationFrame(next);
  });
}

module.exports = { takeFrame, drawBaseline };
