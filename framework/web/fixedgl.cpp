// The fixed-function GL's front end: the GL 1.x calls that the program makes
// on the page, answered in C++ as the desktop's GL (Mesa's) answers them.
// Its matrix stacks, colour, switches, client arrays, textures and attribute
// stacks are plain C++ state, so that reading them back (glGetFloatv,
// glIsEnabled, glPushAttrib) costs nothing and never waits for the browser.
//
// glDrawArrays takes each vertex of the client arrays to clip coordinates
// through the projection times the model-view (made in single precision,
// in Mesa's order of operations) and adds it, with the current colour, to
// the frame's batch as triangles. The batch goes to the back end
// (webglbackend.cpp) in one draw when the draw state changes (texture,
// blending, depth, viewport), before a clear, and at the end of the frame
// (glutSwapBuffers, glFlush, glFinish). This is for what draws outside the
// text batch (the veil, the mark of the word read); the text batch's quads,
// already in clip coordinates and in the batch's own vertices, go past it
// (drawClipQuads, from ClipQuads.cpp), one upload and one draw a texture.
//
// LIMITATIONS: the calls the program makes, and no more. Drawing: triangles,
// triangle strips and fans, and quads, from float client arrays (vertices of
// 2 to 4 coordinates, texture coordinates of 2); the current colour (no
// colour array). Unlit, smoothly shaded filled polygons; texturing in GL's
// GL_MODULATE. Lighting, other shade and polygon modes, lines and points
// are not drawn: the first call that would need them says so on stderr.
// DEPENDENCIES: the back end (fixedgl.h).
#include "fixedgl.h"
#include "Mat4.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using fixedgl::DrawState;
using fixedgl::Vertex;

// ---- Matrices, by columns, as Mesa computes them -----------------------------------

struct Matrix {
    float m[16];
    bool identity;
};

const Matrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true};

// product = a × b, Mesa's sum order (Mat4's).
void multiply(const float* a, const float* b, float* product) {
    Mat4::multiply(a, b, product);
}

// The two stacks that the program uses (the texture matrix stays the
// identity), each never empty.
std::vector<Matrix> modelview{kIdentity}, projection{kIdentity};
GLenum matrixMode = GL_MODELVIEW;

// The projection times the model-view, made again after either changes.
Matrix clip = kIdentity;
bool clipStale = false;

std::vector<Matrix>& stack() {
    return matrixMode == GL_PROJECTION ? projection : modelview;
}

Matrix& current() {
    clipStale = true;
    return stack().back();
}

void multiplyCurrent(const float* m) {
    Matrix& c = current();
    float product[16];
    multiply(c.m, m, product);
    std::memcpy(c.m, product, sizeof product);
    c.identity = false;
}

// An operation of Mat4 on the current matrix.
template <typename Operation> void onCurrent(Operation operation) {
    Matrix& c = current();
    Mat4 m(c.m);
    operation(m);
    std::memcpy(c.m, m.m, sizeof c.m);
    c.identity = false;
}

const Matrix& clipMatrix() {
    if (clipStale) {
        const Matrix& p = projection.back();
        const Matrix& v = modelview.back();
        if (p.identity)
            clip = v;
        else if (v.identity)
            clip = p;
        else {
            multiply(p.m, v.m, clip.m);
            clip.identity = false;
        }
        clipStale = false;
    }
    return clip;
}

// ---- Server state ---------------------------------------------------------------------

// What glPushAttrib saves and glPopAttrib gives back, as far as the program
// changes it.
struct State {
    float colour[4] = {1, 1, 1, 1};
    float clearColour[4] = {0, 0, 0, 0};
    bool blend = false, depthTest = false, texture2D = false, lighting = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO, depthFunction = GL_LESS;
    GLuint texture = 0;
    int viewport[4] = {0, 0, 0, 0};
};

State state;
std::vector<std::pair<GLbitfield, State>> attributeStack;

// Switches that change nothing that the page draws; kept only to be read
// back.
std::set<GLenum> otherSwitches;

// ---- Client arrays ---------------------------------------------------------------------

struct Array {
    bool enabled = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

struct ClientState {
    Array vertex, texCoord;
};

ClientState client;
std::vector<ClientState> clientStack;

GLint unpackAlignment = 4;
GLuint nextTexture = 1;

// ---- Saying what is not drawn ---------------------------------------------------------

void unsupported(const char* what) {
    static std::set<std::string> said;
    if (!said.insert(what).second) return;
    std::fprintf(stderr, "not available on the web page's GL: %s\n", what);
}

// ---- The batch ---------------------------------------------------------------------------

std::vector<Vertex> vertices;
std::vector<uint32_t> indices;
DrawState batchState;
// Whether the batch holds nothing but whole quads; their indices are left
// to the back end's fixed pattern until another primitive joins them.
bool quadsOnly = true;

void flush() {
    if (quadsOnly)
        fixedgl::drawQuads(batchState, vertices.data(), vertices.size());
    else if (!indices.empty())
        fixedgl::draw(batchState, vertices.data(), vertices.size(), indices.data(), indices.size());
    vertices.clear();
    indices.clear();
    quadsOnly = true;
}

DrawState drawState() {
    DrawState s;
    s.texture = state.texture2D ? state.texture : 0;
    s.blend = state.blend;
    s.blendSource = state.blendSource;
    s.blendDestination = state.blendDestination;
    s.depthTest = state.depthTest;
    s.depthFunction = state.depthFunction;
    std::memcpy(s.viewport, state.viewport, sizeof s.viewport);
    return s;
}

const float* element(const Array& a, GLint first, int i) {
    const GLsizei stride = a.stride != 0 ? a.stride : a.size * static_cast<GLsizei>(sizeof(float));
    return reinterpret_cast<const float*>(static_cast<const char*>(a.pointer) +
                                          static_cast<ptrdiff_t>(first + i) * stride);
}

// Adds count vertices of the client arrays from first, and returns the batch
// index of the first.
uint32_t addVertices(GLint first, GLsizei count) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const Matrix& m = clipMatrix();
    const bool textured = state.texture2D && client.texCoord.enabled;
    unsigned char rgba[4];
    for (int k = 0; k < 4; k++)
        rgba[k] = fixedgl::colourByte(state.colour[k]);
    vertices.resize(base + static_cast<size_t>(count));
    Vertex* out = vertices.data() + base;
    for (int i = 0; i < count; i++, out++) {
        const float* p = element(client.vertex, first, i);
        const float x = p[0], y = p[1];
        const float z = client.vertex.size > 2 ? p[2] : 0.0f;
        const float w = client.vertex.size > 3 ? p[3] : 1.0f;
        if (m.identity) {
            out->x = x, out->y = y, out->z = z, out->w = w;
        } else {
            const float* c = m.m;
            out->x = c[0] * x + c[4] * y + c[8] * z + c[12] * w;
            out->y = c[1] * x + c[5] * y + c[9] * z + c[13] * w;
            out->z = c[2] * x + c[6] * y + c[10] * z + c[14] * w;
            out->w = c[3] * x + c[7] * y + c[11] * z + c[15] * w;
        }
        if (textured) {
            const float* t = element(client.texCoord, first, i);
            out->s = t[0];
            out->t = t[1];
        } else {
            out->s = out->t = 0;
        }
        std::memcpy(out->rgba, rgba, sizeof rgba);
    }
    return base;
}

// Drops the quads of the count vertices from base that the clip volume
// leaves out whole (a grown tree's rings reach far past the window, and a
// software renderer pays for every vertex); returns the vertices kept.
GLsizei keepVisibleQuads(uint32_t base, GLsizei count) {
    size_t kept = base;
    for (size_t q = base; q + 4 <= base + static_cast<size_t>(count); q += 4) {
        if (fixedgl::quadOutside(&vertices[q])) continue;
        if (kept != q)
            std::copy(vertices.begin() + q, vertices.begin() + q + 4, vertices.begin() + kept);
        kept += 4;
    }
    vertices.resize(kept);
    return static_cast<GLsizei>(kept - base);
}

void triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// The triangles of a primitive of count vertices from base, in the order
// Mesa splits them.
bool addTriangles(GLenum mode, uint32_t base, GLsizei count) {
    const uint32_t n = static_cast<uint32_t>(count);
    switch (mode) {
    case GL_TRIANGLES:
        for (uint32_t i = 0; i + 2 < n; i += 3)
            triangle(base + i, base + i + 1, base + i + 2);
        return true;
    case GL_TRIANGLE_STRIP:
        for (uint32_t i = 0; i + 2 < n; i++) {
            if (i % 2 == 0)
                triangle(base + i, base + i + 1, base + i + 2);
            else
                triangle(base + i + 1, base + i, base + i + 2);
        }
        return true;
    case GL_TRIANGLE_FAN:
        for (uint32_t i = 1; i + 1 < n; i++)
            triangle(base, base + i, base + i + 1);
        return true;
    case GL_QUADS:
        for (uint32_t i = 0; i + 3 < n; i += 4) {
            triangle(base + i, base + i + 1, base + i + 3);
            triangle(base + i + 1, base + i + 2, base + i + 3);
        }
        return true;
    default:
        return false;
    }
}

bool* switchFor(GLenum cap) {
    switch (cap) {
    case GL_BLEND:
        return &state.blend;
    case GL_DEPTH_TEST:
        return &state.depthTest;
    case GL_TEXTURE_2D:
        return &state.texture2D;
    case GL_LIGHTING:
        return &state.lighting;
    default:
        return nullptr;
    }
}

void setSwitch(GLenum cap, bool on) {
    if (bool* s = switchFor(cap)) {
        *s = on;
        return;
    }
    if (on)
        otherSwitches.insert(cap);
    else
        otherSwitches.erase(cap);
}

Array* arrayFor(GLenum array) {
    if (array == GL_VERTEX_ARRAY) return &client.vertex;
    if (array == GL_TEXTURE_COORD_ARRAY) return &client.texCoord;
    unsupported("client arrays other than vertices and texture coordinates");
    return nullptr;
}

int channels(GLenum format) {
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    default:
        return 0;
    }
}

} // namespace

extern "C" {

// ---- Matrices -----------------------------------------------------------------------------

void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        matrixMode = mode;
    else
        unsupported("the texture matrix");
}

void glLoadIdentity() {
    current() = kIdentity;
}

// A matrix given whole (the poster's and the redraw's clip matrices).
void glLoadMatrixf(const GLfloat* m) {
    Matrix& c = current();
    std::memcpy(c.m, m, sizeof c.m);
    c.identity = std::memcmp(c.m, kIdentity.m, sizeof c.m) == 0;
}

void glPushMatrix() {
    std::vector<Matrix>& s = stack();
    s.push_back(s.back());
}

void glPopMatrix() {
    std::vector<Matrix>& s = stack();
    if (s.size() > 1) s.pop_back();
    clipStale = true;
}

void glMultMatrixf(const GLfloat* m) {
    multiplyCurrent(m);
}

void glMultMatrixd(const GLdouble* m) {
    float f[16];
    for (int i = 0; i < 16; i++)
        f[i] = static_cast<float>(m[i]);
    multiplyCurrent(f);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    onCurrent([=](Mat4& m) { m.translate(x, y, z); });
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    onCurrent([=](Mat4& m) { m.scale(x, y, z); });
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    onCurrent([=](Mat4& m) { m.rotate(angle, x, y, z); });
}

// ---- Colour and switches ---------------------------------------------------------------

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    state.colour[0] = r, state.colour[1] = g, state.colour[2] = b, state.colour[3] = a;
}

void glColor4fv(const GLfloat* v) {
    glColor4f(v[0], v[1], v[2], v[3]);
}

void glEnable(GLenum cap) {
    setSwitch(cap, true);
}

void glDisable(GLenum cap) {
    setSwitch(cap, false);
}

GLboolean glIsEnabled(GLenum cap) {
    if (const bool* s = switchFor(cap)) return *s ? GL_TRUE : GL_FALSE;
    if (cap == GL_VERTEX_ARRAY) return client.vertex.enabled;
    if (cap == GL_TEXTURE_COORD_ARRAY) return client.texCoord.enabled;
    return otherSwitches.count(cap) != 0 ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination) {
    state.blendSource = source;
    state.blendDestination = destination;
}

void glDepthFunc(GLenum function) {
    state.depthFunction = function;
}

void glShadeModel(GLenum mode) {
    if (mode != GL_SMOOTH) unsupported("flat shading");
}

void glPolygonMode(GLenum, GLenum mode) {
    if (mode != GL_FILL) unsupported("polygons drawn as lines or points");
}

// The program draws unlit: the light and the colour material change nothing
// that the page draws.
void glColorMaterial(GLenum, GLenum) {}

void glLightfv(GLenum, GLenum, const GLfloat*) {}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    state.viewport[0] = x, state.viewport[1] = y;
    state.viewport[2] = width, state.viewport[3] = height;
}

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    state.clearColour[0] = r, state.clearColour[1] = g;
    state.clearColour[2] = b, state.clearColour[3] = a;
}

void glClear(GLbitfield mask) {
    flush();
    fixedgl::clear(mask, state.clearColour);
}

void glFlush() {
    flush();
}

void glFinish() {
    flush();
}

// ---- Attribute stacks ----------------------------------------------------------------

void glPushAttrib(GLbitfield mask) {
    attributeStack.emplace_back(mask, state);
}

// Gives back the groups that the matching push named: the switches
// (GL_ENABLE_BIT), blending and the clear colour (GL_COLOR_BUFFER_BIT), the
// bound texture (GL_TEXTURE_BIT), the colour (GL_CURRENT_BIT), depth
// (GL_DEPTH_BUFFER_BIT) and the viewport (GL_VIEWPORT_BIT).
void glPopAttrib() {
    if (attributeStack.empty()) return;
    const GLbitfield mask = attributeStack.back().first;
    const State saved = attributeStack.back().second;
    attributeStack.pop_back();
    if (mask & GL_ENABLE_BIT) {
        state.blend = saved.blend;
        state.depthTest = saved.depthTest;
        state.texture2D = saved.texture2D;
        state.lighting = saved.lighting;
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        state.blend = saved.blend;
        state.blendSource = saved.blendSource;
        state.blendDestination = saved.blendDestination;
        std::memcpy(state.clearColour, saved.clearColour, sizeof state.clearColour);
    }
    if (mask & GL_TEXTURE_BIT) {
        state.texture = saved.texture;
        state.texture2D = saved.texture2D;
    }
    if (mask & GL_CURRENT_BIT) std::memcpy(state.colour, saved.colour, sizeof state.colour);
    if (mask & GL_DEPTH_BUFFER_BIT) {
        state.depthTest = saved.depthTest;
        state.depthFunction = saved.depthFunction;
    }
    if (mask & GL_VIEWPORT_BIT) std::memcpy(state.viewport, saved.viewport, sizeof state.viewport);
}

void glPushClientAttrib(GLbitfield) {
    clientStack.push_back(client);
}

void glPopClientAttrib() {
    if (clientStack.empty()) return;
    client = clientStack.back();
    clientStack.pop_back();
}

// ---- State read back -------------------------------------------------------------------

void glGetFloatv(GLenum name, GLfloat* out) {
    switch (name) {
    case GL_MODELVIEW_MATRIX:
        std::memcpy(out, modelview.back().m, 16 * sizeof(float));
        return;
    case GL_PROJECTION_MATRIX:
        std::memcpy(out, projection.back().m, 16 * sizeof(float));
        return;
    case GL_CURRENT_COLOR:
        std::memcpy(out, state.colour, sizeof state.colour);
        return;
    case GL_COLOR_CLEAR_VALUE:
        std::memcpy(out, state.clearColour, sizeof state.clearColour);
        return;
    default:
        unsupported("glGetFloatv of other state");
        return;
    }
}

void glGetIntegerv(GLenum name, GLint* out) {
    switch (name) {
    case GL_VIEWPORT:
        std::memcpy(out, state.viewport, sizeof state.viewport);
        return;
    case GL_MATRIX_MODE:
        *out = static_cast<GLint>(matrixMode);
        return;
    case GL_TEXTURE_BINDING_2D:
        *out = static_cast<GLint>(state.texture);
        return;
    case GL_BLEND_SRC:
        *out = static_cast<GLint>(state.blendSource);
        return;
    case GL_BLEND_DST:
        *out = static_cast<GLint>(state.blendDestination);
        return;
    case GL_DEPTH_FUNC:
        *out = static_cast<GLint>(state.depthFunction);
        return;
    case GL_MODELVIEW_STACK_DEPTH:
        *out = static_cast<GLint>(modelview.size());
        return;
    case GL_PROJECTION_STACK_DEPTH:
        *out = static_cast<GLint>(projection.size());
        return;
    default:
        unsupported("glGetIntegerv of other state");
        return;
    }
}

// ---- Client arrays and drawing -----------------------------------------------------

void glEnableClientState(GLenum array) {
    if (Array* a = arrayFor(array)) a->enabled = true;
}

void glDisableClientState(GLenum array) {
    if (Array* a = arrayFor(array)) a->enabled = false;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (type != GL_FLOAT) unsupported("vertex arrays of other types than GL_FLOAT");
    client.vertex = {client.vertex.enabled, size, type, stride, pointer};
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (type != GL_FLOAT || size != 2) unsupported("texture coordinates other than 2 floats");
    client.texCoord = {client.texCoord.enabled, size, type, stride, pointer};
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!client.vertex.enabled || client.vertex.type != GL_FLOAT || count <= 0) return;
    if (state.lighting) unsupported("lighting (drawn unlit)");
    if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP && mode != GL_TRIANGLE_FAN &&
        mode != GL_QUADS) {
        unsupported("points and lines");
        return;
    }
    const DrawState s = drawState();
    if (s != batchState) {
        flush();
        batchState = s;
    }
    const bool quads = mode == GL_QUADS && count % 4 == 0;
    if (quadsOnly && !quads) {
        quadsOnly = false;
        addTriangles(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
    }
    const uint32_t base = addVertices(first, count);
    if (quads) count = keepVisibleQuads(base, count);
    if (!quadsOnly) addTriangles(mode, base, count);
}

// ---- Textures ------------------------------------------------------------------------------

void glGenTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; i++)
        names[i] = nextTexture++;
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    flush();
    for (GLsizei i = 0; i < n; i++) {
        fixedgl::textureDelete(names[i]);
        if (state.texture == names[i]) state.texture = 0;
    }
}

void glBindTexture(GLenum target, GLuint name) {
    if (target != GL_TEXTURE_2D) {
        unsupported("textures other than GL_TEXTURE_2D");
        return;
    }
    state.texture = name;
}

void glPixelStorei(GLenum name, GLint value) {
    if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
}

void glTexParameteri(GLenum, GLenum name, GLint value) {
    if (name == GL_GENERATE_MIPMAP) {
        if (value) fixedgl::textureMipmaps(state.texture);
        return;
    }
    flush();
    fixedgl::textureParameter(state.texture, name, value);
}

// GL 1.4's level-of-detail bias of a texture, which moves the mip level that
// minification picks (negative: sharper); any other parameter as an integer.
void glTexParameterf(GLenum target, GLenum name, GLfloat value) {
    if (name != GL_TEXTURE_LOD_BIAS) {
        glTexParameteri(target, name, static_cast<GLint>(value));
        return;
    }
    flush();
    fixedgl::textureBias(state.texture, value);
}

// Level 0 only; the rows of pixels are copied without the gaps that the
// unpack alignment leaves.
void glTexImage2D(GLenum, GLint level, GLint, GLsizei width, GLsizei height, GLint, GLenum format,
                  GLenum type, const void* pixels) {
    const int n = channels(format);
    if (level != 0 || type != GL_UNSIGNED_BYTE || n == 0 || pixels == nullptr) {
        unsupported("texture images other than level 0 of unsigned bytes");
        return;
    }
    flush();
    const size_t row = static_cast<size_t>(width) * n;
    const size_t alignment = static_cast<size_t>(unpackAlignment > 0 ? unpackAlignment : 1);
    const size_t pitch = (row + alignment - 1) / alignment * alignment;
    std::vector<unsigned char> packed(row * height);
    for (int y = 0; y < height; y++)
        std::memcpy(packed.data() + y * row, static_cast<const unsigned char*>(pixels) + y * pitch,
                    row);
    fixedgl::textureImage(state.texture, width, height, format, packed.data());
}

void glGenerateMipmap(GLenum) {
    flush();
    fixedgl::textureMipmaps(state.texture);
}

} // extern "C"

// For the page's tests: every texture that the program made takes mipmaps,
// and a minifying filter that reads them, as smoother text would set them.
extern "C" EMSCRIPTEN_KEEPALIVE void wordsnake_mipmap_textures() {
    const GLuint bound = state.texture;
    for (GLuint name = 1; name < nextTexture; name++) {
        state.texture = name;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    state.texture = bound;
}

// The frame's end: the web's GLUT has nothing to swap (the browser shows
// the canvas when the frame's callback returns), so it draws what the
// batch still holds.
extern "C" void glutSwapBuffers() {
    flush();
}

const float* fixedgl::modelViewMatrix() {
    return modelview.back().m;
}

const float* fixedgl::projectionMatrix() {
    return projection.back().m;
}

const float* fixedgl::currentColour() {
    return state.colour;
}

unsigned char fixedgl::colourByte(float c) {
    const float clamped = c < 0 ? 0 : c > 1 ? 1 : c;
    return static_cast<unsigned char>(std::lround(clamped * 255.0f));
}

namespace {

// The planes of the clip volume (-w <= x, y, z <= w) that a vertex lies
// beyond, one bit each.
unsigned outside(const Vertex& p) {
    return (p.x > p.w) | (p.x < -p.w) << 1 | (p.y > p.w) << 2 | (p.y < -p.w) << 3 |
           (p.z > p.w) << 4 | (p.z < -p.w) << 5;
}

} // namespace

bool fixedgl::quadOutside(const Vertex* v) {
    return (outside(v[0]) & outside(v[1]) & outside(v[2]) & outside(v[3])) != 0;
}

void fixedgl::drawClipQuads(unsigned texture, const Vertex* v, size_t count) {
    flush();
    DrawState s = drawState();
    s.texture = texture;
    s.blend = true;
    s.blendSource = GL_SRC_ALPHA;
    s.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    drawQuads(s, v, count);
}
