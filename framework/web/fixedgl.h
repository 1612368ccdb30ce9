// The web page's fixed-function GL: the GL 1.x calls that the program makes,
// answered in C++ (fixedgl.cpp, with GLU's two view calls in glu.cpp) and
// drawn on WebGL by one shader pair (webglbackend.cpp). This header joins
// the three, and gives the window (window.cpp) what it needs: the context,
// and the drawing buffer's pixels for each unit of the view.
#ifndef FIXEDGL_H
#define FIXEDGL_H

#include "ClipQuads.h"

#include <cstddef>
#include <cstdint>

namespace fixedgl {

// One vertex of a batch: texture coordinates, clip coordinates and the
// colour in bytes (0 to 255 for 0 to 1); the text batch's own (ClipQuads).
using Vertex = ClipQuads::Vertex;

// The state that a batch is drawn in. Whatever changes it ends the batch.
struct DrawState {
    unsigned texture = 0; // the front end's texture name; 0: untextured
    bool blend = false;
    unsigned blendSource = 1, blendDestination = 0; // GL_ONE, GL_ZERO
    bool depthTest = false;
    unsigned depthFunction = 0x0201; // GL_LESS
    int viewport[4] = {0, 0, 0, 0};  // in view units

    bool operator==(const DrawState& o) const;
    bool operator!=(const DrawState& o) const { return !(*this == o); }
};

// ---- The front end's own state (fixedgl.cpp) ---------------------------------

// The current model-view and projection (by columns) and colour, as the GL
// calls left them: the framework's matrices (matrices.cpp) are these.
const float* modelViewMatrix();
const float* projectionMatrix();
const float* currentColour();

// A colour's channel as a byte, as the batch gives it to WebGL.
unsigned char colourByte(float c);
// Whether the four vertices of a quad all lie beyond one and the same plane
// of the clip volume: then no part of it is drawn.
bool quadOutside(const Vertex* v);
// Draws count vertices of quads in clip coordinates at once, after what the
// batch holds, with texture, blended by alpha (GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA), in the current depth test and viewport: the text
// batch's draw (ClipQuads.cpp), which goes past the batch.
void drawClipQuads(unsigned texture, const Vertex* vertices, size_t count);

// ---- The back end (webglbackend.cpp) ----------------------------------------

// Takes the page's WebGL context (made by the page's script) and makes the
// shader pair, the buffers and the white texture that stands in when
// nothing is bound. False, said on stderr, when there is no context.
bool start();
// Tells the back end the view's size (the units of glViewport) and the size
// of the canvas's drawing buffer, which may hold more pixels per unit (once
// there is a context, the size that the browser gave the buffer counts);
// returns the buffer's width as it counts.
int setDrawingBuffer(int viewWidth, int viewHeight, int bufferWidth, int bufferHeight);
// Draws triangles (three indices each) of the vertices in state.
void draw(const DrawState& state, const Vertex* vertices, size_t vertexCount,
          const uint32_t* indices, size_t indexCount);
// Draws quads: each four vertices of vertices, as two triangles.
void drawQuads(const DrawState& state, const Vertex* vertices, size_t vertexCount);
// Clears the colour and depth buffers that mask names (GL's bits).
void clear(unsigned mask, const float colour[4]);

// Textures, by the front end's names. The back end keeps each texture's
// pixels and settings, so that it can make it again when the browser gives
// back a lost context.
void textureParameter(unsigned name, unsigned parameter, int value);
// The texture's level-of-detail bias, added to the mip level that
// minification would pick (GL_TEXTURE_LOD_BIAS).
void textureBias(unsigned name, float bias);
// Level 0 of the texture: width × height pixels of format (GL_ALPHA,
// GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB or GL_RGBA), bytes without gaps.
void textureImage(unsigned name, int width, int height, unsigned format,
                  const unsigned char* pixels);
// Makes the texture's smaller levels from level 0, now and whenever level 0
// or the context is made again.
void textureMipmaps(unsigned name);
void textureDelete(unsigned name);

// True while the browser has taken the context away.
bool contextLost();

} // namespace fixedgl

#endif
