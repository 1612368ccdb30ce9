// The GL state that WebGL's fixed-function emulation (emscripten's
// LEGACY_GL_EMULATION) lacks or keeps out of reach: the current colour, and
// the attribute stacks and colour material that the shared drawing code uses.
//
// LIMITATIONS: the attribute stacks keep only what the text batch changes
// (blending and its function, the bound texture and the current colour; the
// texture enable and the client arrays are left as the application draws:
// texturing on, arrays off). glColorMaterial does nothing: the application
// draws unlit.
// DEPENDENCIES: emscripten's GL emulation (its GLImmediate state).
#include "lum.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <vector>

namespace {

EM_JS(void, currentColour, (float* rgba), { HEAPF32.set(GLImmediate.clientColor, rgba >> 2); });

struct Attributes {
    GLboolean blend;
    GLint source, destination, texture;
    float colour[4];
};

std::vector<Attributes> attributeStack;

} // namespace

void lumCurrentColor(float rgba[4]) {
    currentColour(rgba);
}

extern "C" {

void glColorMaterial(GLenum, GLenum) {}

void glPushAttrib(GLbitfield) {
    Attributes a{};
    a.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &a.source);
    glGetIntegerv(GL_BLEND_DST_RGB, &a.destination);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &a.texture);
    currentColour(a.colour);
    attributeStack.push_back(a);
}

void glPopAttrib() {
    if (attributeStack.empty()) return;
    const Attributes a = attributeStack.back();
    attributeStack.pop_back();
    if (a.blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(a.source), static_cast<GLenum>(a.destination));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(a.texture));
    glColor4fv(a.colour);
}

void glPushClientAttrib(GLbitfield) {}

void glPopClientAttrib() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

} // extern "C"
