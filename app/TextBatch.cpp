#include "TextBatch.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One text of the frame: its quads, the matrix that takes its corners to clip
// coordinates (the columns for x, y and the translation, four rows each: the
// text lies at z = 0) and the colour.
struct Entry {
    TextBatch::Quads* quads;
    FTFont* font;
    float m[12];
    float colour[4];
};

// What the vertex array holds for each corner: clip coordinates.
struct BatchVertex {
    float s, t;
    float x, y, z, w;
};

// Texts of one colour that follow each other in a group, from its first
// vertex on.
struct Run {
    int first;
    float colour[4];
};

// The corners of one glyph texture, in the order the texts were added, in
// runs of one colour.
struct Group {
    unsigned texture;
    std::vector<BatchVertex> vertices;
    std::vector<Run> runs;
};

// The frame's batch; cleared, never shrunk, so that a frame allocates nothing
// once the tree has stopped growing.
std::vector<Entry> entries;
std::vector<Group> groups;

// The projection of the frame's texts, read at the first text added.
float projection[16];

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
    while (n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n++;
    return n;
}

// How the font draws one character with the pen at the origin: its quads and
// their texture. The font places a glyph's bitmap at whole units from the
// pen (the pen's position rounded down, plus the glyph's own whole offset),
// so the glyph drawn at any pen is this shape moved by the pen rounded down.
struct Shape {
    std::vector<TextBatch::Corner> corners; // four a quad
    unsigned texture = 0;
    bool made = false;
};

// The shapes met so far, by font and character (its bytes); each is
// captured once, the first time a text holds it.
std::unordered_map<std::string, Shape> shapes;

std::string shapeKey(const FTFont* font, const char* character, int bytes) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(character, static_cast<size_t>(bytes));
    return key;
}

std::vector<GLfloat> feedback(1 << 14);

float fontUnits(GLfloat window) {
    return (window - kViewport / 2) * (2 * kBoxHalf / kViewport);
}

// Joins two triangles that share an edge into the quad they were cut from:
// the corner of the second triangle that the first lacks goes between the
// shared corners. Returns false when they share no edge.
bool joinQuad(const TextBatch::Corner* a, const TextBatch::Corner* b, TextBatch::Corner* quad) {
    auto same = [](const TextBatch::Corner& p, const TextBatch::Corner& q) {
        return p.x == q.x && p.y == q.y && p.s == q.s && p.t == q.t;
    };
    auto inB = [&](const TextBatch::Corner& p) {
        return same(p, b[0]) || same(p, b[1]) || same(p, b[2]);
    };
    for (int i = 0; i < 3; i++) {
        const TextBatch::Corner& from = a[i];
        const TextBatch::Corner& to = a[(i + 1) % 3];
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
void captureShape(FTFont* font, const char* character, Shape& shape) {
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
    shape.made = true;

    const int stride = 11; // x y z, r g b a, s t r q
    std::vector<TextBatch::Corner> polygon, pending;
    auto addTriangle = [&](const TextBatch::Corner* c) {
        const TextBatch::Corner quad[4] = {c[0], c[1], c[2], c[2]};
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
            const TextBatch::Corner triangle[3] = {polygon[0], polygon[k], polygon[k + 1]};
            TextBatch::Corner quad[4];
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

// Captures, in the capture context, the shapes of the batch's new texts that
// have not been met before. Returns false when there is no such context.
bool captureNewShapes() {
    std::vector<std::pair<FTFont*, std::string>> wanted;
    for (const Entry& e : entries) {
        if (e.quads->count >= 0) continue;
        for (const char* c = e.quads->text; *c != '\0'; c += characterBytes(c)) {
            const int bytes = characterBytes(c);
            Shape& shape = shapes[shapeKey(e.font, c, bytes)];
            if (shape.made) continue;
            shape.made = true; // asked for once
            wanted.emplace_back(e.font, std::string(c, static_cast<size_t>(bytes)));
        }
    }
    if (wanted.empty()) return true;
    Display* display = glXGetCurrentDisplay();
    const GLXContext drawing = glXGetCurrentContext();
    const GLXDrawable draw = glXGetCurrentDrawable();
    const GLXDrawable read = glXGetCurrentReadDrawable();
    if (display == nullptr || drawing == nullptr || !makeCaptureContext(display, drawing) ||
        !glXMakeContextCurrent(display, draw, read, capture.own)) {
        for (const auto& w : wanted)
            shapes.erase(shapeKey(w.first, w.second.data(), static_cast<int>(w.second.size())));
        return false;
    }
    glViewport(0, 0, kViewport, kViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kBoxHalf, kBoxHalf, -kBoxHalf, kBoxHalf, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const auto& w : wanted) {
        Shape& shape =
            shapes[shapeKey(w.first, w.second.data(), static_cast<int>(w.second.size()))];
        shape.corners.clear();
        captureShape(w.first, w.second.c_str(), shape);
    }
    // Textures the font made here become visible to the drawing context.
    glFlush();
    glXMakeContextCurrent(display, draw, read, drawing);
    return true;
}

// A text's quads: each character's shape at the pen rounded down, the pen
// moving on by the font's advance of the character (kerned against the next
// one), as the font moves it when it draws the text.
void makeQuads(FTFont* font, TextBatch::Quads& quads) {
    static std::vector<const Shape*> characters; // reused: no allocation but the result
    characters.clear();
    size_t corners = 0;
    for (const char* c = quads.text; *c != '\0'; c += characterBytes(c)) {
        characters.push_back(&shapes[shapeKey(font, c, characterBytes(c))]);
        corners += characters.back()->corners.size();
    }
    quads.count = static_cast<int>(corners / 4);
    quads.corners = new TextBatch::Corner[corners];
    quads.textures = new unsigned[corners / 4];
    TextBatch::Corner* corner = quads.corners;
    unsigned* texture = quads.textures;
    double pen = 0;
    const char* c = quads.text;
    for (const Shape* shape : characters) {
        const auto x = static_cast<float>(std::floor(static_cast<float>(pen)));
        for (size_t k = 0; k < shape->corners.size(); k++) {
            *corner = shape->corners[k];
            corner->x += x;
            corner++;
            if (k % 4 == 0) *texture++ = shape->texture;
        }
        pen += font->Advance(c, 1);
        c += characterBytes(c);
    }
}

// Makes the quads of every text of the batch that has none yet; without a
// capture context they get none (and draw nothing).
void captureNew() {
    bool pending = false;
    for (const Entry& e : entries)
        pending = pending || e.quads->count < 0;
    if (!pending) return;
    const bool captured = captureNewShapes();
    if (!captured) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "cannot make a GL context to capture the text in\n");
        told = true;
    }
    for (const Entry& e : entries) {
        if (e.quads->count >= 0) continue;
        if (captured)
            makeQuads(e.font, *e.quads);
        else
            e.quads->count = 0;
    }
}

// ---- The frame's vertex arrays ------------------------------------------------

Group& groupFor(unsigned texture) {
    for (Group& g : groups)
        if (g.texture == texture) return g;
    groups.push_back({texture, {}, {}});
    return groups.back();
}

// Goes on with the group's last run when it has the colour, else starts one.
void continueRun(Group& g, const float* colour) {
    if (!g.runs.empty() && std::equal(colour, colour + 4, g.runs.back().colour)) return;
    g.runs.push_back({static_cast<int>(g.vertices.size()), {}});
    std::copy(colour, colour + 4, g.runs.back().colour);
}

void build() {
    for (Group& g : groups) {
        g.vertices.clear();
        g.runs.clear();
    }
    unsigned lastTexture = 0;
    Group* last = nullptr;
    for (const Entry& e : entries) {
        const TextBatch::Quads& q = *e.quads;
        const float* m = e.m;
        for (int quad = 0; quad < q.count; quad++) {
            const bool otherGroup = last == nullptr || q.textures[quad] != lastTexture;
            if (otherGroup) {
                lastTexture = q.textures[quad];
                last = &groupFor(lastTexture);
            }
            if (otherGroup || quad == 0) continueRun(*last, e.colour);
            for (int k = 0; k < 4; k++) {
                const TextBatch::Corner& c = q.corners[quad * 4 + k];
                // The order of OpenGL's own sum of a vertex's terms (the
                // z term is zero: adding it changes nothing).
                last->vertices.push_back(
                    {c.s, c.t, m[0] * c.x + m[4] * c.y + m[8], m[1] * c.x + m[5] * c.y + m[9],
                     m[2] * c.x + m[6] * c.y + m[10], m[3] * c.x + m[7] * c.y + m[11]});
            }
        }
    }
}

// The vertices are clip coordinates: both matrices are the identity while
// they are drawn. The colour of each run is the current colour, as when the
// font draws: a colour array would reach the fragments through perspective
// interpolation, a rounding error away from the colour itself, which moves a
// channel lying half way between two levels (as the rings' blue does) to the
// other level.
void draw() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const Group& g : groups) {
        if (g.vertices.empty()) continue;
        const BatchVertex* v = g.vertices.data();
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &v->s);
        glVertexPointer(4, GL_FLOAT, sizeof(BatchVertex), &v->x);
        for (size_t r = 0; r < g.runs.size(); r++) {
            const int end =
                r + 1 < g.runs.size() ? g.runs[r + 1].first : static_cast<int>(g.vertices.size());
            glColor4fv(g.runs[r].colour);
            glDrawArrays(GL_QUADS, g.runs[r].first, end - g.runs[r].first);
        }
    }
    glPopClientAttrib();
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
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
    count = -1;
}

void TextBatch::add(Quads& quads, FTFont* font) {
    if (quads.count == 0 || quads.text == nullptr) return;
    // OpenGL takes a vertex to clip coordinates by the product of the
    // projection and the model-view, made in single precision (Mesa's order
    // of operations below); transforming by one and then the other rounds
    // differently, enough to move edges and depths of the picture. So the
    // batch makes the same product for each text and draws clip coordinates.
    if (entries.empty()) glGetFloatv(GL_PROJECTION_MATRIX, projection);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Entry e;
    e.quads = &quads;
    e.font = font;
    // Columns x, y and the translation: the text lies at z = 0.
    const int columns[3] = {0, 1, 3};
    for (int j = 0; j < 3; j++) {
        const float* b = m + 4 * columns[j];
        for (int r = 0; r < 4; r++) {
            const float* a = projection + r; // row r, by columns
            e.m[4 * j + r] = a[0] * b[0] + a[4] * b[1] + a[8] * b[2] + a[12] * b[3];
        }
    }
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
