#include "TextBatch.h"

#include "ClipQuads.h"
#include "GlyphCache.h"
#include "PictureRecord.h"
#include "lum.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

namespace {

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
std::vector<FrameText> entries;
std::vector<Group> groups;

// The projection of the frame's texts, taken at the first text added.
float projection[16];
// The inverse of the scene's model-view (setScene), which takes a text's
// model-view to its place within the scene; the identity until it is set.
double sceneInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void setIdentity(double* m) {
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1 : 0;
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

void build(const std::vector<FrameText>& texts) {
    for (Group& g : groups) {
        g.vertices.clear();
        g.runs.clear();
    }
    unsigned lastTexture = 0;
    Group* last = nullptr;
    for (const FrameText& e : texts) {
        const GlyphQuads& q = *e.quads;
        const float* m = e.m;
        for (int quad = 0; quad < q.count; quad++) {
            const bool otherGroup = last == nullptr || q.textures[quad] != lastTexture;
            if (otherGroup) {
                lastTexture = q.textures[quad];
                last = &groupFor(lastTexture);
            }
            if (otherGroup || quad == 0) continueRun(*last, e.colour);
            for (int k = 0; k < 4; k++) {
                const GlyphQuads::Corner& c = q.corners[quad * 4 + k];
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

void TextBatch::setScene() {
    const float* m = lumModelViewMatrix();
    double scene[16];
    for (int i = 0; i < 16; i++)
        scene[i] = m[i];
    if (!Mat4::invert(scene, sceneInverse)) setIdentity(sceneInverse);
}

void TextBatch::add(GlyphQuads& quads, GlyphFont* font) {
    if (quads.count == 0 || quads.text == nullptr) return;
    // OpenGL takes a vertex to clip coordinates by the product of the
    // projection and the model-view, made in single precision (Mesa's order
    // of operations below); transforming by one and then the other rounds
    // differently, enough to move edges and depths of the picture. So the
    // batch makes the same product for each text and draws clip coordinates.
    if (entries.empty()) std::copy(lumProjectionMatrix(), lumProjectionMatrix() + 16, projection);
    const float* m = lumModelViewMatrix();
    FrameText e;
    e.quads = &quads;
    e.source = &quads;
    e.font = font;
    // Columns x, y and the translation: the text lies at z = 0.
    FrameText::timesColumns(projection, m, e.m);
    FrameText::timesColumns(sceneInverse, m, e.local);
    lumCurrentColor(e.colour);
    entries.push_back(e);
    quads.added = true;
}

void TextBatch::flush(bool show) {
    if (entries.empty()) return;
    GlyphCache::useLook(entries);
    GlyphCache::prepare(entries);
    if (show) drawTexts(entries);
    PictureRecord::keep(entries, show);
    entries.clear();
    setIdentity(sceneInverse);
}

void TextBatch::drawTexts(const std::vector<FrameText>& texts, const float* clip) {
    build(texts);
    draw(clip);
}

void TextBatch::drawAlone(GlyphQuads& quads, GlyphFont* font) {
    if (quads.text == nullptr) return;
    std::vector<FrameText> waiting;
    waiting.swap(entries);
    float saved[16];
    std::copy(projection, projection + 16, saved);
    double sceneSaved[16];
    std::copy(sceneInverse, sceneInverse + 16, sceneSaved);
    add(quads, font);
    quads.added = false; // nothing of the record points to it
    GlyphCache::prepare(entries);
    drawTexts(entries);
    entries.swap(waiting);
    std::copy(saved, saved + 16, projection);
    std::copy(sceneSaved, sceneSaved + 16, sceneInverse);
}

void TextBatch::forgetTexts() {
    entries.clear();
    PictureRecord::forget();
}

void TextBatch::forgetFont(const GlyphFont* font) {
    FrameText::eraseFont(entries, font);
    PictureRecord::forgetFont(font);
}
