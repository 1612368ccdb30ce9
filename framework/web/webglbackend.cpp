// The fixed-function GL's back end: WebGL (2 when the browser offers it, else
// 1), through emscripten's WebGL bindings (their emscripten_gl names, since
// the front end answers the plain gl names itself). One shader pair draws
// everything: clip coordinates in, the texture's texel times the vertex's
// colour out (GL's GL_MODULATE); a white 1x1 texture stands in when the
// front end draws untextured. Every batch goes up in one vertex and one
// index buffer and is drawn with one call.
//
// The back end keeps what it last told WebGL (blending, depth, viewport,
// bound texture, clear colour) and tells it only changes; it never asks
// WebGL for state. It keeps each texture's pixels too: when the browser takes
// the context away, drawing stops, and when it gives it back, the shader,
// the buffers and every texture are made again.
//
// LIMITATIONS: textures of unsigned bytes; on WebGL 1, mipmaps only of
// textures whose sides are powers of two, and the extension
// OES_element_index_uint (which emscripten turns on with the others).
// DEPENDENCIES: the page's script makes the context (preinitializedWebGLContext,
// with GL_PREINITIALIZED_CONTEXT); emscripten's html5 WebGL calls and events.
#include "fixedgl.h"

#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <cstdio>
#include <map>
#include <vector>

namespace fixedgl {
namespace {

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
bool lost = false;

// The view's units and the drawing buffer's pixels.
int viewSize[2] = {1, 1};
int bufferSize[2] = {1, 1};

GLuint program = 0, vertexBuffer = 0, indexBuffer = 0, whiteTexture = 0;
GLint lodBiasLocation = -1;

// The indices of quads, two triangles each (corners 0 1 3 and 1 2 3, as
// Mesa splits them), for as many quads as the largest batch so far: sent
// once, not with every batch of quads.
GLuint quadIndexBuffer = 0;
size_t quadCapacity = 0;
GLuint boundIndices = 0;

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColour = 2 };

const char* const kVertexShader = R"(
attribute vec4 position;
attribute vec2 texCoord;
attribute vec4 colour;
varying vec2 vTexCoord;
varying vec4 vColour;
void main() {
    vTexCoord = texCoord;
    vColour = colour;
    gl_Position = position;
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D texture;
uniform float lodBias;
varying vec2 vTexCoord;
varying vec4 vColour;
void main() {
    gl_FragColor = texture2D(texture, vTexCoord, lodBias) * vColour;
}
)";

// A texture as the front end made it, and its WebGL texture.
struct Texture {
    GLuint real = 0;
    int width = 0, height = 0;
    GLenum format = GL_RGBA;
    std::vector<unsigned char> pixels;
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR, magFilter = GL_LINEAR;
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    bool mipmaps = false;
    float lodBias = 0; // GL's texture parameter, WebGL's a uniform of the shader
};

std::map<unsigned, Texture> textures;

// What WebGL was last told; `known` false after a start or a restore.
struct Told {
    bool known = false;
    bool blend = false, depthTest = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO, depthFunction = GL_LESS;
    int viewport[4] = {-1, -1, -1, -1};
    GLuint texture = 0;
    float lodBias = 0;
    float clearColour[4] = {0, 0, 0, 0};
} told;

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint ok = 0;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "the page's shader does not compile: %s\n", log);
    }
    return shader;
}

bool makeProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glBindAttribLocation(program, kPosition, "position");
    emscripten_glBindAttribLocation(program, kTexCoord, "texCoord");
    emscripten_glBindAttribLocation(program, kColour, "colour");
    emscripten_glLinkProgram(program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint ok = 0;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "the page's shaders do not link\n");
        return false;
    }
    emscripten_glUseProgram(program);
    emscripten_glUniform1i(emscripten_glGetUniformLocation(program, "texture"), 0);
    lodBiasLocation = emscripten_glGetUniformLocation(program, "lodBias");
    return true;
}

void bindIndices(GLuint buffer) {
    if (boundIndices == buffer) return;
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    boundIndices = buffer;
}

void makeBuffers() {
    emscripten_glGenBuffers(1, &vertexBuffer);
    emscripten_glGenBuffers(1, &indexBuffer);
    emscripten_glGenBuffers(1, &quadIndexBuffer);
    quadCapacity = 0;
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    boundIndices = indexBuffer;
    const GLsizei stride = sizeof(Vertex);
    emscripten_glVertexAttribPointer(kPosition, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, x)));
    emscripten_glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, s)));
    emscripten_glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                     reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    for (GLuint a : {kPosition, kTexCoord, kColour})
        emscripten_glEnableVertexAttribArray(a);
}

void bindTexture(GLuint real) {
    if (told.known && told.texture == real) return;
    emscripten_glBindTexture(GL_TEXTURE_2D, real);
    told.texture = real;
}

void applyParameters(const Texture& t) {
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
}

// Sends the texture's pixels (and its smaller levels) to WebGL.
void upload(const Texture& t) {
    if (t.pixels.empty()) return;
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(t.format), t.width, t.height, 0,
                            t.format, GL_UNSIGNED_BYTE, t.pixels.data());
    if (t.mipmaps) emscripten_glGenerateMipmap(GL_TEXTURE_2D);
}

// The texture's WebGL texture bound, made first when there is none.
Texture& bound(unsigned name) {
    Texture& t = textures[name];
    if (t.real == 0 && !lost) {
        emscripten_glGenTextures(1, &t.real);
        bindTexture(t.real);
        applyParameters(t);
    }
    bindTexture(t.real);
    return t;
}

void makeWhiteTexture() {
    emscripten_glGenTextures(1, &whiteTexture);
    bindTexture(whiteTexture);
    const unsigned char white[4] = {255, 255, 255, 255};
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

// Everything WebGL holds for the page, made (again): on start and when the
// browser gives a lost context back.
bool makeAll() {
    told = Told();
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool ok = makeProgram();
    makeBuffers();
    makeWhiteTexture();
    for (auto& entry : textures) {
        Texture& t = entry.second;
        t.real = 0;
        bound(entry.first);
        upload(t);
    }
    told.known = true;
    return ok;
}

EM_BOOL onLost(int, const void*, void*) {
    lost = true;
    return EM_TRUE; // asks the browser to give the context back
}

EM_BOOL onRestored(int, const void*, void*) {
    lost = false;
    emscripten_webgl_make_context_current(context);
    makeAll();
    return EM_TRUE;
}

// The viewport in the drawing buffer's pixels.
void scaledViewport(const int view[4], int out[4]) {
    for (int i = 0; i < 4; i++) {
        const int axis = i % 2;
        const long long scaled = static_cast<long long>(view[i]) * bufferSize[axis];
        out[i] = static_cast<int>(scaled / viewSize[axis]);
    }
}

void apply(const DrawState& s) {
    if (!told.known || told.blend != s.blend) {
        if (s.blend)
            emscripten_glEnable(GL_BLEND);
        else
            emscripten_glDisable(GL_BLEND);
        told.blend = s.blend;
    }
    if (s.blend &&
        (told.blendSource != s.blendSource || told.blendDestination != s.blendDestination)) {
        emscripten_glBlendFunc(s.blendSource, s.blendDestination);
        told.blendSource = s.blendSource;
        told.blendDestination = s.blendDestination;
    }
    if (!told.known || told.depthTest != s.depthTest) {
        if (s.depthTest)
            emscripten_glEnable(GL_DEPTH_TEST);
        else
            emscripten_glDisable(GL_DEPTH_TEST);
        told.depthTest = s.depthTest;
    }
    if (s.depthTest && told.depthFunction != s.depthFunction) {
        emscripten_glDepthFunc(s.depthFunction);
        told.depthFunction = s.depthFunction;
    }
    int viewport[4];
    scaledViewport(s.viewport, viewport);
    bool same = true;
    for (int i = 0; i < 4; i++)
        same = same && viewport[i] == told.viewport[i];
    if (!same) {
        emscripten_glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        for (int i = 0; i < 4; i++)
            told.viewport[i] = viewport[i];
    }
    const auto t = textures.find(s.texture);
    const bool drawn = s.texture != 0 && t != textures.end() && !t->second.pixels.empty();
    bindTexture(drawn ? t->second.real : whiteTexture);
    const float bias = drawn ? t->second.lodBias : 0.0f;
    if (!told.known || told.lodBias != bias) {
        emscripten_glUniform1f(lodBiasLocation, bias);
        told.lodBias = bias;
    }
}

} // namespace

bool DrawState::operator==(const DrawState& o) const {
    return texture == o.texture && blend == o.blend && blendSource == o.blendSource &&
           blendDestination == o.blendDestination && depthTest == o.depthTest &&
           depthFunction == o.depthFunction && viewport[0] == o.viewport[0] &&
           viewport[1] == o.viewport[1] && viewport[2] == o.viewport[2] &&
           viewport[3] == o.viewport[3];
}

bool start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 2;
    context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "the page has no WebGL context\n");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onRestored);
    return makeAll();
}

int setDrawingBuffer(int viewWidth, int viewHeight, int bufferWidth, int bufferHeight) {
    viewSize[0] = viewWidth > 0 ? viewWidth : 1;
    viewSize[1] = viewHeight > 0 ? viewHeight : 1;
    // A browser may give the drawing buffer fewer pixels than it was asked
    // for (past its largest size); the viewport follows what it gave.
    if (context > 0) emscripten_webgl_get_drawing_buffer_size(context, &bufferWidth, &bufferHeight);
    bufferSize[0] = bufferWidth > 0 ? bufferWidth : 1;
    bufferSize[1] = bufferHeight > 0 ? bufferHeight : 1;
    return bufferSize[0];
}

void draw(const DrawState& state, const Vertex* vertices, size_t vertexCount,
          const uint32_t* indices, size_t indexCount) {
    if (lost || context <= 0 || indexCount == 0) return;
    apply(state);
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)),
                            vertices, GL_STREAM_DRAW);
    bindIndices(indexBuffer);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                            GL_STREAM_DRAW);
    emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                              nullptr);
}

void drawQuads(const DrawState& state, const Vertex* vertices, size_t vertexCount) {
    const size_t quads = vertexCount / 4;
    if (lost || context <= 0 || quads == 0) return;
    apply(state);
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)),
                            vertices, GL_STREAM_DRAW);
    bindIndices(quadIndexBuffer);
    if (quads > quadCapacity) {
        quadCapacity = quads + quads / 2;
        std::vector<uint32_t> pattern;
        pattern.reserve(quadCapacity * 6);
        for (uint32_t q = 0; q < quadCapacity; q++) {
            const uint32_t c = 4 * q;
            for (uint32_t k : {c, c + 1, c + 3, c + 1, c + 2, c + 3})
                pattern.push_back(k);
        }
        emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)),
                                pattern.data(), GL_STATIC_DRAW);
    }
    emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                              nullptr);
}

void clear(unsigned mask, const float colour[4]) {
    if (lost || context <= 0) return;
    bool same = told.known;
    for (int i = 0; i < 4; i++)
        same = same && told.clearColour[i] == colour[i];
    if (!same) {
        emscripten_glClearColor(colour[0], colour[1], colour[2], colour[3]);
        for (int i = 0; i < 4; i++)
            told.clearColour[i] = colour[i];
    }
    emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void textureParameter(unsigned name, unsigned parameter, int value) {
    Texture& t = textures[name];
    switch (parameter) {
    case GL_TEXTURE_MIN_FILTER:
        t.minFilter = value;
        break;
    case GL_TEXTURE_MAG_FILTER:
        t.magFilter = value;
        break;
    case GL_TEXTURE_WRAP_S:
        t.wrapS = value;
        break;
    case GL_TEXTURE_WRAP_T:
        t.wrapT = value;
        break;
    default:
        return;
    }
    if (lost || context <= 0) return;
    bound(name);
    emscripten_glTexParameteri(GL_TEXTURE_2D, parameter, value);
}

void textureBias(unsigned name, float bias) {
    textures[name].lodBias = bias;
}

void textureImage(unsigned name, int width, int height, unsigned format,
                  const unsigned char* pixels) {
    Texture& t = textures[name];
    t.width = width;
    t.height = height;
    t.format = format;
    int channels = 4;
    if (format == GL_ALPHA || format == GL_LUMINANCE) channels = 1;
    if (format == GL_LUMINANCE_ALPHA) channels = 2;
    if (format == GL_RGB) channels = 3;
    t.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * channels);
    if (lost || context <= 0) return;
    upload(bound(name));
}

void textureMipmaps(unsigned name) {
    Texture& t = textures[name];
    t.mipmaps = true;
    if (lost || context <= 0 || t.pixels.empty()) return;
    bound(name);
    emscripten_glGenerateMipmap(GL_TEXTURE_2D);
}

void textureDelete(unsigned name) {
    const auto t = textures.find(name);
    if (t == textures.end()) return;
    if (!lost && t->second.real != 0) {
        if (told.texture == t->second.real) told.texture = 0;
        emscripten_glDeleteTextures(1, &t->second.real);
    }
    textures.erase(t);
}

bool contextLost() {
    return lost;
}

} // namespace fixedgl
