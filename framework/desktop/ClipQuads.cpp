// The desktop's quads in clip coordinates: both matrices are the identity (or
// the projection is clip) while they are drawn, from GL's client arrays, one
// draw for each run. The colour of each run is the current colour, as when
// the font draws: a colour array would reach the fragments through
// perspective interpolation, a rounding error away from the colour itself,
// which moves a channel lying half way between two levels (as the rings'
// blue does) to the other level. The colour bytes of the corners are not
// read.
//
// LIMITATIONS: none.
// DEPENDENCIES: OpenGL 1.x.
#include "ClipQuads.h"

#include "lum.h"

#include <GL/gl.h>

void ClipQuads::draw(const Texture* textures, int count, const float* clip) {
    lumPushClipSpace();
    if (clip != nullptr) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(clip);
        glMatrixMode(GL_MODELVIEW);
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const Texture* g = textures; g < textures + count; g++) {
        if (g->count <= 0) continue;
        glBindTexture(GL_TEXTURE_2D, g->name);
        for (int r = 0; r < g->runCount; r++) {
            const int end = r + 1 < g->runCount ? g->runs[r + 1].first : g->count;
            // Each run's arrays start at its own first vertex, so that a GL
            // that copies the client arrays at each draw copies each vertex
            // once.
            const Vertex* first = g->vertices + g->runs[r].first;
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first->s);
            glVertexPointer(4, GL_FLOAT, sizeof(Vertex), &first->x);
            glColor4fv(g->runs[r].colour);
            glDrawArrays(GL_QUADS, 0, end - g->runs[r].first);
        }
    }
    glPopClientAttrib();
    glPopAttrib();
    lumPopClipSpace();
}
