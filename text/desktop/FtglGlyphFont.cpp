#include "FtglGlyphFont.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glx.h>

#include <vector>

namespace {

using Corner = GlyphQuads::Corner;

// Feedback coordinates map back exactly to the font's units: the view box
// spans 2^16 units over a viewport of 2^10 pixels, so a window coordinate is
// the font's coordinate over 64 plus 512, with no rounding for the whole and
// sixty-fourth units that the font produces.
const float kBoxHalf = 32768.0f;
const int kViewport = 1024;

// The context that captures, sharing objects with the drawing context; made
// for the first drawing context that needs it.
struct CaptureContext {
    Display* display = nullptr;
    GLXContext shared = nullptr; // the drawing context it shares with
    GLXContext own = nullptr;
};

CaptureContext context;

bool makeCaptureContext(Display* display, GLXContext drawing) {
    if (context.own != nullptr && context.shared == drawing && context.display == display)
        return true;
    int id = 0, screen = 0;
    if (glXQueryContext(display, drawing, GLX_FBCONFIG_ID, &id) != Success ||
        glXQueryContext(display, drawing, GLX_SCREEN, &screen) != Success)
        return false;
    const int wanted[] = {GLX_FBCONFIG_ID, id, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
    if (configs == nullptr) return false;
    GLXContext own = count > 0 ? glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, drawing,
                                                     glXIsDirect(display, drawing))
                               : nullptr;
    XFree(configs);
    if (own == nullptr) return false;
    context.display = display;
    context.shared = drawing;
    context.own = own;
    return true;
}

std::vector<GLfloat> feedback(1 << 14);

float fontUnits(GLfloat window) {
    return (window - kViewport / 2) * (2 * kBoxHalf / kViewport);
}

// Joins two triangles that share an edge into the quad they were cut from:
// the corner of the second triangle that the first lacks goes between the
// shared corners. Returns false when they share no edge.
bool joinQuad(const Corner* a, const Corner* b, Corner* quad) {
    auto same = [](const Corner& p, const Corner& q) {
        return p.x == q.x && p.y == q.y && p.s == q.s && p.t == q.t;
    };
    auto inB = [&](const Corner& p) { return same(p, b[0]) || same(p, b[1]) || same(p, b[2]); };
    for (int i = 0; i < 3; i++) {
        const Corner& from = a[i];
        const Corner& to = a[(i + 1) % 3];
        if (!inB(from) || !inB(to)) continue;
        for (int k = 0; k < 3; k++) {
            if (same(b[k], from) || same(b[k], to)) continue;
            int n = 0;
            for (int m = 0; m < 3; m++) {
                quad[n++] = a[m];
                if (m == i) quad[n++] = b[k];
            }
            return true;
        }
        // No corner of its own: both triangles are degenerate, and so is
        // the quad.
        for (int m = 0; m < 3; m++)
            quad[m] = a[m];
        quad[3] = a[2];
        return true;
    }
    return false;
}

// Draws one character (NUL-terminated) as the font does, with the pen at the
// origin, and reads back its quads and the texture the font bound for it.
// The font draws a quad a glyph, which feedback may hand back as a quad or as
// two triangles; anything else is kept as triangles, each a quad with its
// last corner twice.
void captureShape(FTFont* font, const char* character, GlyphFont::Shape& shape) {
    GLint count = -1;
    while (count < 0) {
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR_TEXTURE,
                         feedback.data());
        glRenderMode(GL_FEEDBACK);
        glBindTexture(GL_TEXTURE_2D, 0);
        font->Render(character);
        count = glRenderMode(GL_RENDER);
        if (count < 0) feedback.resize(feedback.size() * 2);
    }
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    shape.texture = static_cast<unsigned>(texture);

    const int stride = 11; // x y z, r g b a, s t r q
    std::vector<Corner> polygon, pending;
    auto addTriangle = [&](const Corner* c) {
        const Corner quad[4] = {c[0], c[1], c[2], c[2]};
        shape.corners.insert(shape.corners.end(), quad, quad + 4);
    };
    for (GLint i = 0; i < count;) {
        if (static_cast<GLint>(feedback[i++]) != GL_POLYGON_TOKEN) break; // nothing else drawn
        const int n = static_cast<int>(feedback[i++]);
        polygon.clear();
        for (int k = 0; k < n; k++, i += stride) {
            const GLfloat* v = &feedback[i];
            const float q = v[10] != 0 ? v[10] : 1.0f;
            polygon.push_back({fontUnits(v[0]), fontUnits(v[1]), v[7] / q, v[8] / q});
        }
        if (n == 4) {
            if (!pending.empty()) addTriangle(pending.data());
            pending.clear();
            shape.corners.insert(shape.corners.end(), polygon.begin(), polygon.end());
            continue;
        }
        for (int k = 1; k + 1 < n; k++) {
            const Corner triangle[3] = {polygon[0], polygon[k], polygon[k + 1]};
            Corner quad[4];
            if (!pending.empty() && joinQuad(pending.data(), triangle, quad)) {
                shape.corners.insert(shape.corners.end(), quad, quad + 4);
                pending.clear();
            } else {
                if (!pending.empty()) addTriangle(pending.data());
                pending.assign(triangle, triangle + 3);
            }
        }
    }
    if (!pending.empty()) addTriangle(pending.data());
}

} // namespace

FtglGlyphFont::FtglGlyphFont(FTFont* font, bool owned) : mFont(font), mOwned(owned) {}

FtglGlyphFont::~FtglGlyphFont() {
    if (mOwned) delete mFont;
}

float FtglGlyphFont::advance(const char* text) {
    return mFont->Advance(text);
}

float FtglGlyphFont::characterAdvance(const char* text) {
    return mFont->Advance(text, 1);
}

bool FtglGlyphFont::capture(const std::vector<std::string>& characters,
                            std::vector<Shape>& shapes) {
    if (characters.empty()) return true;
    Display* display = glXGetCurrentDisplay();
    const GLXContext drawing = glXGetCurrentContext();
    const GLXDrawable draw = glXGetCurrentDrawable();
    const GLXDrawable read = glXGetCurrentReadDrawable();
    if (display == nullptr || drawing == nullptr || !makeCaptureContext(display, drawing) ||
        !glXMakeContextCurrent(display, draw, read, context.own))
        return false;
    glViewport(0, 0, kViewport, kViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kBoxHalf, kBoxHalf, -kBoxHalf, kBoxHalf, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    shapes.resize(characters.size());
    for (size_t i = 0; i < characters.size(); i++) {
        shapes[i] = Shape();
        captureShape(mFont, characters[i].c_str(), shapes[i]);
    }
    // Textures the font made here become visible to the drawing context.
    glFlush();
    glXMakeContextCurrent(display, draw, read, drawing);
    return true;
}
