// The page's quads in clip coordinates: each texture's vertices go to WebGL
// as they are, in one upload and one draw (fixedgl::drawClipQuads), past the
// GL 1.x layer's own batch. On the way, in one pass over them, each corner
// takes its run's colour in bytes (the colour WebGL interpolates is then
// the same at every corner of a quad, as the run's current colour would
// be), a tile's clip matrix is applied to it as the GL layer applies a
// matrix (Mesa's order of the sum), and the quads that lie wholly beyond one
// plane of the clip volume are dropped (a grown tree's rings reach far past
// the window, and a software renderer pays for every corner).
//
// LIMITATIONS: quads only (four corners each, as the runs count them).
// DEPENDENCIES: the page's GL (fixedgl.h).
#include "ClipQuads.h"

#include "fixedgl.h"

#include <cstring>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void times(const float* c, ClipQuads::Vertex& v) {
    const float x = v.x, y = v.y, z = v.z, w = v.w;
    v.x = c[0] * x + c[4] * y + c[8] * z + c[12] * w;
    v.y = c[1] * x + c[5] * y + c[9] * z + c[13] * w;
    v.z = c[2] * x + c[6] * y + c[10] * z + c[14] * w;
    v.w = c[3] * x + c[7] * y + c[11] * z + c[15] * w;
}

// Colours, the clip matrix (null: none) and the quads kept, in place: the
// kept quads move to the front, in their order. Returns the corners kept.
int prepare(const ClipQuads::Texture& g, const float* clip) {
    ClipQuads::Vertex* v = g.vertices;
    int kept = 0;
    for (int r = 0; r < g.runCount; r++) {
        const int end = r + 1 < g.runCount ? g.runs[r + 1].first : g.count;
        unsigned char rgba[4];
        for (int k = 0; k < 4; k++)
            rgba[k] = fixedgl::colourByte(g.runs[r].colour[k]);
        for (int q = g.runs[r].first; q + 4 <= end; q += 4) {
            if (clip != nullptr)
                for (int k = 0; k < 4; k++)
                    times(clip, v[q + k]);
            if (fixedgl::quadOutside(v + q)) continue;
            if (kept != q) std::memcpy(v + kept, v + q, 4 * sizeof *v);
            for (int k = 0; k < 4; k++)
                std::memcpy(v[kept + k].rgba, rgba, sizeof rgba);
            kept += 4;
        }
    }
    return kept;
}

} // namespace

void ClipQuads::draw(const Texture* textures, int count, const float* clip) {
    // A clip that is the identity changes nothing (the window's own frame).
    if (clip != nullptr && std::memcmp(clip, kIdentity, sizeof kIdentity) == 0) clip = nullptr;
    for (const Texture* g = textures; g < textures + count; g++) {
        const int kept = prepare(*g, clip);
        if (kept > 0) fixedgl::drawClipQuads(g->name, g->vertices, static_cast<size_t>(kept));
    }
}
