#include "TextBatch.h"

#include "ClipQuads.h"
#include "GlyphFont.h"
#include "lum.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One text of the frame: its quads, the matrix that takes its corners to clip
// coordinates (the columns for x, y and the translation, four rows each: the
// text lies at z = 0) and the colour.
struct Entry {
    TextBatch::Quads* quads;
    GlyphFont* font;
    float m[12];
    float colour[4];
    float local[12];                // the same columns of its model-view within the scene's
    const TextBatch::Quads* source; // the quads added (quads may be another font's)
};

// What the vertex array holds for each corner: clip coordinates (with the
// colour bytes that the page fills in).
using BatchVertex = ClipQuads::Vertex;

// Texts of one colour that follow each other in a group, from its first
// vertex on.
using Run = ClipQuads::Run;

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
// The texts of the last flush, for redraw.
std::vector<Entry> lastEntries;
// The texts of the flush before that: the picture of the step before, which
// a moment between two steps is drawn from together with the last.
std::vector<Entry> previousEntries;

// Which texts the frame last drawn in the window was drawn from: none, the
// last flush's, the flush's before that (a flush that only kept its texts
// came since), or the window's own redraw (shownEntries).
enum class ShownFrom { None, Last, Previous, Own };
ShownFrom shownFrom = ShownFrom::None;
std::vector<Entry> shownEntries;

// The projection of the frame's texts, taken at the first text added.
float projection[16];
// The inverse of the scene's model-view (setScene), which takes a text's
// model-view to its place within the scene; the identity until it is set.
double sceneInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The look: the font whose glyphs are drawn (null: each text's own) and
// whether its textures are minified from mipmaps.
GlyphFont* lookFont = nullptr;
bool lookMipmaps = false;
float lookBias = 0;
// The glyph textures that new shapes were drawn into since they were last
// looked at, with the font of each.
std::vector<std::pair<GlyphFont*, unsigned>> grownTextures;

// ---- The fonts' shapes ----------------------------------------------------------

// Length in bytes of the UTF-8 character that starts at text (texts are valid
// UTF-8).
int characterBytes(const char* text) {
    int n = 1;
    while (n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n++;
    return n;
}

struct Shape {
    GlyphFont::Shape glyph;
    bool made = false;
};

// The shapes met so far, by font and character (its bytes); each is asked
// of its font once, the first time a text holds it.
std::unordered_map<std::string, Shape> shapes;

std::string shapeKey(const GlyphFont* font, const char* character, int bytes) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(character, static_cast<size_t>(bytes));
    return key;
}

// Asks each font for the shapes of the batch's new texts that have not been
// met before. Returns false when a font cannot make them (they are asked for
// again at a later flush).
bool captureNewShapes() {
    std::vector<std::pair<GlyphFont*, std::vector<std::string>>> wanted;
    for (const Entry& e : entries) {
        if (e.quads->count >= 0) continue;
        for (const char* c = e.quads->text; *c != '\0'; c += characterBytes(c)) {
            const int bytes = characterBytes(c);
            Shape& shape = shapes[shapeKey(e.font, c, bytes)];
            if (shape.made) continue;
            shape.made = true; // asked for once
            if (wanted.empty() || wanted.back().first != e.font) wanted.push_back({e.font, {}});
            wanted.back().second.emplace_back(c, static_cast<size_t>(bytes));
        }
    }
    bool captured = true;
    std::vector<GlyphFont::Shape> made;
    for (const auto& w : wanted) {
        made.clear();
        const bool ok = w.first->capture(w.second, made) && made.size() == w.second.size();
        for (size_t i = 0; i < w.second.size(); i++) {
            const std::string key =
                shapeKey(w.first, w.second[i].data(), static_cast<int>(w.second[i].size()));
            if (ok) {
                grownTextures.push_back({w.first, made[i].texture});
                shapes[key].glyph = std::move(made[i]);
            } else
                shapes.erase(key);
        }
        captured = captured && ok;
    }
    return captured;
}

// A text's quads: each character's shape at the pen rounded down, the pen
// moving on by the font's advance of the character (kerned against the next
// one), as the font moves it when it draws the text.
void makeQuads(GlyphFont* font, TextBatch::Quads& quads) {
    static std::vector<const GlyphFont::Shape*> characters; // reused: no allocation but the result
    characters.clear();
    size_t corners = 0;
    for (const char* c = quads.text; *c != '\0'; c += characterBytes(c)) {
        characters.push_back(&shapes[shapeKey(font, c, characterBytes(c))].glyph);
        corners += characters.back()->corners.size();
    }
    quads.count = static_cast<int>(corners / 4);
    quads.corners = new TextBatch::Corner[corners];
    quads.textures = new unsigned[corners / 4];
    TextBatch::Corner* corner = quads.corners;
    unsigned* texture = quads.textures;
    double pen = 0;
    const char* c = quads.text;
    for (const GlyphFont::Shape* shape : characters) {
        const auto x = static_cast<float>(std::floor(static_cast<float>(pen)));
        for (size_t k = 0; k < shape->corners.size(); k++) {
            *corner = shape->corners[k];
            corner->x += x;
            corner++;
            if (k % 4 == 0) *texture++ = shape->texture;
        }
        pen += font->characterAdvance(c);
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
        if (!told) std::fprintf(stderr, "cannot make the glyphs of the text\n");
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

// Mipmaps for the glyph textures of the look's font that new glyphs went
// into: made again from the base level, which the font has just drawn into.
void makeMipmaps() {
    if (grownTextures.empty()) return;
    std::sort(grownTextures.begin(), grownTextures.end());
    grownTextures.erase(std::unique(grownTextures.begin(), grownTextures.end()),
                        grownTextures.end());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const auto& [font, texture] : grownTextures) {
        const bool looked = lookMipmaps && (lookFont == nullptr || font == lookFont);
        if (!looked || texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, lookBias);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    grownTextures.clear();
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

void build(const std::vector<Entry>& texts) {
    for (Group& g : groups) {
        g.vertices.clear();
        g.runs.clear();
    }
    unsigned lastTexture = 0;
    Group* last = nullptr;
    for (const Entry& e : texts) {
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

// The vertices are clip coordinates, drawn by the platform (ClipQuads): one
// texture after the other, each in its runs of one colour; under clip, a
// tile of the picture.
void draw(const float* clip = nullptr) {
    static std::vector<ClipQuads::Texture> textures; // reused: no allocation a frame
    textures.clear();
    for (Group& g : groups)
        if (!g.vertices.empty())
            textures.push_back({g.texture, g.vertices.data(), static_cast<int>(g.vertices.size()),
                                g.runs.data(), static_cast<int>(g.runs.size())});
    ClipQuads::draw(textures.data(), static_cast<int>(textures.size()), clip);
}

} // namespace

TextBatch::Quads::~Quads() {
    release();
}

void TextBatch::Quads::release() {
    if (added) forgetTexts();
    added = false;
    delete drawn;
    drawn = nullptr;
    delete[] corners;
    delete[] textures;
    corners = nullptr;
    textures = nullptr;
    count = -1;
}

namespace {

void setIdentity(double* m) {
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1 : 0;
}

// The columns x, y and translation (four rows each) of a times the same
// columns of b: b's, taken by a.
template <typename A> void timesColumns(const A* a, const float* b, float* out) {
    float product[16];
    Mat4::multiply(a, b, product);
    const int columns[3] = {0, 1, 3};
    for (int j = 0; j < 3; j++)
        std::copy(product + 4 * columns[j], product + 4 * columns[j] + 4, out + 4 * j);
}

} // namespace

void TextBatch::setScene() {
    const float* m = lumModelViewMatrix();
    double scene[16];
    for (int i = 0; i < 16; i++)
        scene[i] = m[i];
    if (!Mat4::invert(scene, sceneInverse)) setIdentity(sceneInverse);
}

void TextBatch::add(Quads& quads, GlyphFont* font) {
    if (quads.count == 0 || quads.text == nullptr) return;
    // OpenGL takes a vertex to clip coordinates by the product of the
    // projection and the model-view, made in single precision (Mesa's order
    // of operations below); transforming by one and then the other rounds
    // differently, enough to move edges and depths of the picture. So the
    // batch makes the same product for each text and draws clip coordinates.
    if (entries.empty()) std::copy(lumProjectionMatrix(), lumProjectionMatrix() + 16, projection);
    const float* m = lumModelViewMatrix();
    Entry e;
    e.quads = &quads;
    e.source = &quads;
    e.font = font;
    // Columns x, y and the translation: the text lies at z = 0.
    timesColumns(projection, m, e.m);
    timesColumns(sceneInverse, m, e.local);
    lumCurrentColor(e.colour);
    entries.push_back(e);
    quads.added = true;
}

void TextBatch::flush(bool show) {
    if (entries.empty()) return;
    if (lookFont != nullptr) {
        for (Entry& e : entries) {
            if (e.quads->drawn == nullptr) {
                e.quads->drawn = new Quads;
                e.quads->drawn->text = e.quads->text;
            }
            e.quads = e.quads->drawn;
            e.font = lookFont;
        }
    }
    captureNew();
    makeMipmaps();
    if (show) {
        build(entries);
        draw();
    }
    if (show)
        shownFrom = ShownFrom::Last;
    else if (shownFrom == ShownFrom::Last)
        shownFrom = ShownFrom::Previous;
    else if (shownFrom == ShownFrom::Previous)
        shownFrom = ShownFrom::None;
    previousEntries.swap(lastEntries);
    lastEntries.swap(entries);
    entries.clear();
    setIdentity(sceneInverse);
}

namespace {

// The quads of a text drawn again with another font, with a text of their
// own: the words' texts may not outlive the frame.
struct Redrawn {
    std::string text;
    TextBatch::Quads quads;
};

// By font and text; the map's elements stay where they are as it grows.
std::unordered_map<std::string, Redrawn> redrawQuads;

std::string redrawKey(const GlyphFont* font, const char* text) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    return key.append(text);
}

} // namespace

void TextBatch::setLook(GlyphFont* font, bool mipmaps, float bias) {
    lookFont = font;
    lookMipmaps = mipmaps;
    lookBias = bias;
}

namespace {

// The size in window pixels of a text's em (80 of its units, upwards from its
// origin) as its matrix projects it.
float emPixels(const float* m) {
    const float w0 = m[11], w1 = m[7] * 80 + m[11];
    if (!(w0 > 0) || !(w1 > 0)) return 0;
    const float dx = ((m[4] * 80 + m[8]) / w1 - m[8] / w0) * lumWindowWidth * 0.5f;
    const float dy = ((m[5] * 80 + m[9]) / w1 - m[9] / w0) * lumWindowHeight * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

namespace {

float mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// The texts of the moment t of the way from the flush before the last (0) to
// the last (1): each text of the last flush with its matrix and colour taken
// that far from where they were; a text new in the last flush as it is.
// Under a scene's matrix, each text's place within the scene is taken that
// far, and the scene's matrix takes it to clip coordinates; else the clip
// matrices of the two flushes are.
std::vector<Entry> entriesBetween(float t, const float* scene) {
    std::vector<Entry> between = lastEntries;
    if (t < 1 && !previousEntries.empty()) {
        std::unordered_map<const TextBatch::Quads*, const Entry*> before;
        for (const Entry& e : previousEntries)
            before[e.quads] = &e;
        for (Entry& e : between) {
            const auto found = before.find(e.quads);
            if (found == before.end()) continue;
            const Entry& from = *found->second;
            for (int i = 0; i < 12; i++) {
                e.m[i] = mix(from.m[i], e.m[i], t);
                e.local[i] = mix(from.local[i], e.local[i], t);
            }
            for (int i = 0; i < 4; i++)
                e.colour[i] = mix(from.colour[i], e.colour[i], t);
        }
    }
    if (scene != nullptr) {
        for (Entry& e : between) {
            float local[16] = {e.local[0], e.local[1], e.local[2],  e.local[3],
                               e.local[4], e.local[5], e.local[6],  e.local[7],
                               0,          0,          1,           0,
                               e.local[8], e.local[9], e.local[10], e.local[11]};
            timesColumns(scene, local, e.m);
        }
    }
    return between;
}

} // namespace

void TextBatch::redraw(GlyphFont* font, const float clip[16], float smallerThan) {
    redrawBetween(1, font, clip, smallerThan);
}

void TextBatch::redrawBetween(float t, GlyphFont* font, const float clip[16], float smallerThan,
                              const float scene[16], bool window) {
    if (lastEntries.empty()) return;
    std::vector<Entry> again = entriesBetween(t, scene);
    if (smallerThan > 0)
        again.erase(std::remove_if(again.begin(), again.end(),
                                   [&](const Entry& e) { return !(emPixels(e.m) < smallerThan); }),
                    again.end());
    if (font != nullptr) {
        for (Entry& e : again) {
            Redrawn& r = redrawQuads[redrawKey(font, e.quads->text)];
            if (r.quads.text == nullptr) {
                r.text = e.quads->text;
                r.quads.text = r.text.c_str();
            }
            e.quads = &r.quads;
            e.font = font;
        }
    }
    entries.swap(again);
    captureNew();
    makeMipmaps();
    entries.swap(again);
    build(again);
    draw(clip);
    // The window's frame is kept as drawn: the vector would be freed anyway.
    if (window) {
        shownEntries.swap(again);
        shownFrom = ShownFrom::Own;
    }
}

void TextBatch::forgetTexts() {
    shownFrom = ShownFrom::None;
    shownEntries.clear();
    entries.clear();
    lastEntries.clear();
    previousEntries.clear();
}

namespace {

// Whether a key of the shapes or the redrawn quads is font's.
bool keyOf(const std::string& key, const GlyphFont* font) {
    return key.compare(0, sizeof font, reinterpret_cast<const char*>(&font), sizeof font) == 0;
}

template <typename Map> void eraseKeysOf(Map& map, const GlyphFont* font) {
    for (auto i = map.begin(); i != map.end();)
        i = keyOf(i->first, font) ? map.erase(i) : std::next(i);
}

void eraseEntriesOf(std::vector<Entry>& list, const GlyphFont* font) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [font](const Entry& e) { return e.font == font; }),
        list.end());
}

} // namespace

void TextBatch::forgetFont(const GlyphFont* font) {
    eraseKeysOf(shapes, font);
    eraseKeysOf(redrawQuads, font);
    eraseEntriesOf(entries, font);
    eraseEntriesOf(lastEntries, font);
    eraseEntriesOf(previousEntries, font);
    eraseEntriesOf(shownEntries, font);
    grownTextures.erase(std::remove_if(grownTextures.begin(), grownTextures.end(),
                                       [font](const auto& grown) { return grown.first == font; }),
                        grownTextures.end());
    if (lookFont == font) setLook(nullptr, false);
}

// ---- Finding the texts of the window's frame -----------------------------------

namespace {

const std::vector<Entry>* shownList() {
    switch (shownFrom) {
    case ShownFrom::Last:
        return &lastEntries;
    case ShownFrom::Previous:
        return &previousEntries;
    case ShownFrom::Own:
        return &shownEntries;
    case ShownFrom::None:
        break;
    }
    return nullptr;
}

// The box of a text's glyph quads in its own units: left, bottom, right, top;
// false when it has none.
bool glyphBox(const TextBatch::Quads& q, float box[4]) {
    if (q.count <= 0) return false;
    box[0] = box[2] = q.corners[0].x;
    box[1] = box[3] = q.corners[0].y;
    for (int i = 1; i < q.count * 4; i++) {
        box[0] = std::min(box[0], q.corners[i].x);
        box[2] = std::max(box[2], q.corners[i].x);
        box[1] = std::min(box[1], q.corners[i].y);
        box[3] = std::max(box[3], q.corners[i].y);
    }
    return true;
}

// The point of a text's plane that its matrix m takes to the normalised
// device point nx, ny (u, v in the text's units) and its depth there; false
// when the plane is seen edge on there or the point lies behind the eye.
bool planePoint(const float* m, float nx, float ny, float& u, float& v, float& depth) {
    const float a = m[0] - nx * m[3], b = m[4] - nx * m[7], e = nx * m[11] - m[8];
    const float c = m[1] - ny * m[3], d = m[5] - ny * m[7], f = ny * m[11] - m[9];
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    u = (e * d - b * f) / det;
    v = (a * f - e * c) / det;
    const float w = m[3] * u + m[7] * v + m[11];
    if (!(w > 0)) return false;
    depth = (m[2] * u + m[6] * v + m[10]) / w;
    return depth >= -1 && depth <= 1;
}

// A point of a text's plane in window pixels.
void windowPoint(const float* m, float u, float v, float* out) {
    const float w = m[3] * u + m[7] * v + m[11];
    out[0] = ((m[0] * u + m[4] * v + m[8]) / w + 1) * 0.5f * static_cast<float>(lumWindowWidth);
    out[1] = ((m[1] * u + m[5] * v + m[9]) / w + 1) * 0.5f * static_cast<float>(lumWindowHeight);
}

} // namespace

const TextBatch::Quads* TextBatch::textAt(float x, float y, float minEm) {
    const std::vector<Entry>* shown = shownList();
    if (shown == nullptr || lumWindowWidth <= 0 || lumWindowHeight <= 0) return nullptr;
    const float nx = (x + 0.5f) * 2 / static_cast<float>(lumWindowWidth) - 1;
    const float ny = (y + 0.5f) * 2 / static_cast<float>(lumWindowHeight) - 1;
    const Quads* nearest = nullptr;
    float nearestDepth = 2;
    for (const Entry& e : *shown) {
        float u, v, depth, box[4];
        if (!planePoint(e.m, nx, ny, u, v, depth) || !(depth < nearestDepth)) continue;
        if (!glyphBox(*e.quads, box)) continue;
        if (u < box[0] || u > box[2] || v < box[1] || v > box[3]) continue;
        if (!(emPixels(e.m) >= minEm)) continue;
        nearest = e.source;
        nearestDepth = depth;
    }
    return nearest;
}

const TextBatch::Quads* TextBatch::textAmong(const std::vector<Shown>& texts, float x, float y,
                                             float minEm) {
    if (lumWindowWidth <= 0 || lumWindowHeight <= 0) return nullptr;
    const float nx = (x + 0.5f) * 2 / static_cast<float>(lumWindowWidth) - 1;
    const float ny = (y + 0.5f) * 2 / static_cast<float>(lumWindowHeight) - 1;
    const Quads* nearest = nullptr;
    float nearestDepth = 2;
    for (const Shown& t : texts) {
        float u, v, depth;
        if (!(t.em >= minEm) || !planePoint(t.m, nx, ny, u, v, depth) || !(depth < nearestDepth))
            continue;
        if (u < t.box[0] || u > t.box[2] || v < t.box[1] || v > t.box[3]) continue;
        nearest = t.quads;
        nearestDepth = depth;
    }
    return nearest;
}

std::vector<TextBatch::Shown> TextBatch::shownTexts() {
    std::vector<Shown> texts;
    const std::vector<Entry>* shown = shownList();
    if (shown == nullptr) return texts;
    for (const Entry& e : *shown) {
        Shown s{e.source, {}, {}, emPixels(e.m)};
        std::copy(e.m, e.m + 12, s.m);
        if (glyphBox(*e.quads, s.box)) texts.push_back(s);
    }
    return texts;
}

void TextBatch::shownBounds(const Shown& text, float bounds[4]) {
    float corners[8];
    windowPoint(text.m, text.box[0], text.box[1], corners);
    windowPoint(text.m, text.box[2], text.box[1], corners + 2);
    windowPoint(text.m, text.box[2], text.box[3], corners + 4);
    windowPoint(text.m, text.box[0], text.box[3], corners + 6);
    bounds[0] = bounds[2] = corners[0];
    bounds[1] = bounds[3] = corners[1];
    for (int i = 2; i < 8; i += 2) {
        bounds[0] = std::min(bounds[0], corners[i]);
        bounds[2] = std::max(bounds[2], corners[i]);
        bounds[1] = std::min(bounds[1], corners[i + 1]);
        bounds[3] = std::max(bounds[3], corners[i + 1]);
    }
}

bool TextBatch::shownPlace(const Quads* quads, float corners[8], float* em) {
    const std::vector<Entry>* shown = shownList();
    if (shown == nullptr) return false;
    for (const Entry& e : *shown) {
        float box[4];
        if (e.source != quads || !glyphBox(*e.quads, box)) continue;
        windowPoint(e.m, box[0], box[1], corners);
        windowPoint(e.m, box[2], box[1], corners + 2);
        windowPoint(e.m, box[2], box[3], corners + 4);
        windowPoint(e.m, box[0], box[3], corners + 6);
        if (em != nullptr) *em = emPixels(e.m);
        return true;
    }
    return false;
}

void TextBatch::drawAlone(Quads& quads, GlyphFont* font) {
    if (quads.text == nullptr) return;
    std::vector<Entry> waiting;
    waiting.swap(entries);
    float saved[16];
    std::copy(projection, projection + 16, saved);
    double sceneSaved[16];
    std::copy(sceneInverse, sceneInverse + 16, sceneSaved);
    add(quads, font);
    quads.added = false; // nothing of the record points to it
    captureNew();
    makeMipmaps();
    build(entries);
    draw();
    entries.swap(waiting);
    std::copy(saved, saved + 16, projection);
    std::copy(sceneSaved, sceneSaved + 16, sceneInverse);
}
