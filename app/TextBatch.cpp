#include "TextBatch.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>
#include <vector>

namespace {

// One text of the frame: its quads, the model-view matrix (column-major; the
// words' matrices are affine, so the last row is left out) and the colour.
struct Entry {
    TextBatch::Quads* quads;
    FTFont* font;
    float m[12];
    float colour[4];
};

// What the vertex array holds for each corner.
struct BatchVertex {
    float s, t;
    float r, g, b, a;
    float x, y, z;
};

// The corners of one glyph texture, in the order the texts were added.
struct Group {
    unsigned texture;
    std::vector<BatchVertex> vertices;
};

// The frame's batch; cleared, never shrunk, so that a frame allocates nothing
// once the tree has stopped growing.
std::vector<Entry> entries;
std::vector<Group> groups;

// ---- Capture of the font's drawing ------------------------------------------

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

CaptureContext capture;

bool makeCaptureContext(Display* display, GLXContext drawing) {
    if (capture.own != nullptr && capture.shared == drawing && capture.display == display)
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
    capture.display = display;
    capture.shared = drawing;
    capture.own = own;
    return true;
}

// Length in bytes of the UTF-8 character that starts at text (texts are valid
// UTF-8).
int characterBytes(const char* text) {
    int n = 1;
    while ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n++;
    return n;
}

std::vector<GLfloat> feedback(1 << 16);

// Draws the text as the font does, one character at a time so that each
// glyph's texture can be read after it (the font binds it for the glyph):
// the font places each glyph from the pen position it is given, kerning it
// against the next character, exactly as in one call for the whole text.
// Returns the number of feedback values, or -1 when the buffer was too small.
GLint recordText(FTFont* font, const char* text) {
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR_TEXTURE, feedback.data());
    glRenderMode(GL_FEEDBACK);
    FTPoint pen;
    for (const char* c = text; *c != '\0'; c += characterBytes(c)) {
        glBindTexture(GL_TEXTURE_2D, 0);
        pen = font->Render(c, 1, pen);
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glPassThrough(static_cast<GLfloat>(texture));
    }
    return glRenderMode(GL_RENDER);
}

float fontUnits(GLfloat window) {
    return (window - kViewport / 2) * (2 * kBoxHalf / kViewport);
}

// Reads the recorded polygons back as triangles (fans of each polygon), each
// with the texture named by the pass-through mark after its glyph.
void readText(GLint count, TextBatch::Quads& quads) {
    const int stride = 11; // x y z, r g b a, s t r q
    std::vector<TextBatch::Corner> corners;
    std::vector<unsigned> textures;
    size_t glyphStart = 0;
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLint>(feedback[i++]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            const auto texture = static_cast<unsigned>(feedback[i++]);
            for (size_t k = glyphStart; k < textures.size(); k++)
                textures[k] = texture;
            glyphStart = textures.size();
            continue;
        }
        if (token != GL_POLYGON_TOKEN) break; // the font draws nothing else
        const int n = static_cast<int>(feedback[i++]);
        auto corner = [&](int k) {
            const GLfloat* v = &feedback[i + k * stride];
            const float q = v[10] != 0 ? v[10] : 1.0f;
            return TextBatch::Corner{fontUnits(v[0]), fontUnits(v[1]), v[7] / q, v[8] / q};
        };
        for (int k = 1; k + 1 < n; k++) {
            corners.push_back(corner(0));
            corners.push_back(corner(k));
            corners.push_back(corner(k + 1));
            textures.push_back(0);
        }
        i += n * stride;
    }
    quads.triangles = static_cast<int>(textures.size());
    quads.corners = new TextBatch::Corner[corners.size()];
    quads.textures = new unsigned[textures.size()];
    for (size_t k = 0; k < corners.size(); k++)
        quads.corners[k] = corners[k];
    for (size_t k = 0; k < textures.size(); k++)
        quads.textures[k] = textures[k];
}

void captureText(FTFont* font, TextBatch::Quads& quads) {
    GLint count = recordText(font, quads.text);
    while (count < 0) {
        feedback.resize(feedback.size() * 2);
        count = recordText(font, quads.text);
    }
    readText(count, quads);
}

// Captures every text of the batch that has no quads yet, in the capture
// context; texts that cannot be captured get none (and draw nothing).
void captureNew() {
    bool pending = false;
    for (const Entry& e : entries)
        pending = pending || e.quads->triangles < 0;
    if (!pending) return;
    Display* display = glXGetCurrentDisplay();
    const GLXContext drawing = glXGetCurrentContext();
    const GLXDrawable draw = glXGetCurrentDrawable();
    const GLXDrawable read = glXGetCurrentReadDrawable();
    const bool switched = display != nullptr && drawing != nullptr &&
                          makeCaptureContext(display, drawing) &&
                          glXMakeContextCurrent(display, draw, read, capture.own);
    if (!switched) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "cannot make a GL context to capture the text in\n");
        told = true;
        for (const Entry& e : entries)
            if (e.quads->triangles < 0) e.quads->triangles = 0;
        return;
    }
    glViewport(0, 0, kViewport, kViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kBoxHalf, kBoxHalf, -kBoxHalf, kBoxHalf, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const Entry& e : entries)
        if (e.quads->triangles < 0) captureText(e.font, *e.quads);
    // Textures the font made here become visible to the drawing context.
    glFlush();
    glXMakeContextCurrent(display, draw, read, drawing);
}

// ---- The frame's vertex arrays ------------------------------------------------

std::vector<BatchVertex>& groupFor(unsigned texture) {
    for (Group& g : groups)
        if (g.texture == texture) return g.vertices;
    groups.push_back({texture, {}});
    return groups.back().vertices;
}

void build() {
    for (Group& g : groups)
        g.vertices.clear();
    unsigned lastTexture = 0;
    std::vector<BatchVertex>* last = nullptr;
    for (const Entry& e : entries) {
        const TextBatch::Quads& q = *e.quads;
        const float* m = e.m;
        for (int tri = 0; tri < q.triangles; tri++) {
            if (last == nullptr || q.textures[tri] != lastTexture) {
                lastTexture = q.textures[tri];
                last = &groupFor(lastTexture);
            }
            for (int k = 0; k < 3; k++) {
                const TextBatch::Corner& c = q.corners[tri * 3 + k];
                last->push_back({c.s, c.t, e.colour[0], e.colour[1], e.colour[2], e.colour[3],
                                 m[0] * c.x + m[3] * c.y + m[9], m[1] * c.x + m[4] * c.y + m[10],
                                 m[2] * c.x + m[5] * c.y + m[11]});
            }
        }
    }
}

void draw() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const Group& g : groups) {
        if (g.vertices.empty()) continue;
        const BatchVertex* v = g.vertices.data();
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->s);
        glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &v->r);
        glVertexPointer(3, GL_FLOAT, sizeof(BatchVertex), &v->x);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.vertices.size()));
    }
    glPopClientAttrib();
    glPopAttrib();
    glPopMatrix();
}

} // namespace

TextBatch::Quads::~Quads() {
    release();
}

void TextBatch::Quads::release() {
    delete[] corners;
    delete[] textures;
    corners = nullptr;
    textures = nullptr;
    triangles = -1;
}

void TextBatch::add(Quads& quads, FTFont* font) {
    if (quads.triangles == 0 || quads.text == nullptr) return;
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Entry e;
    e.quads = &quads;
    e.font = font;
    // Columns x, y and the translation: the text lies at z = 0.
    for (int r = 0; r < 3; r++) {
        e.m[r] = m[r];
        e.m[3 + r] = m[4 + r];
        e.m[9 + r] = m[12 + r];
    }
    e.m[6] = e.m[7] = e.m[8] = 0;
    glGetFloatv(GL_CURRENT_COLOR, e.colour);
    entries.push_back(e);
}

void TextBatch::flush() {
    if (entries.empty()) return;
    captureNew();
    build();
    draw();
    entries.clear();
}
