// Quads already taken to clip coordinates, drawn textured and blended in runs
// of one colour: the text batch's way into GL, one call a frame for all its
// textures. Each platform draws them its own way (one file each:
// framework/desktop/ClipQuads.cpp, framework/web/ClipQuads.cpp, with the
// corner it takes in ClipVertex.h beside it):
// - the desktop gives each run its colour as GL's current colour and draws
//   it from the client arrays (GL_QUADS), as the font itself would;
// - the page hands each texture's vertices to its WebGL in one upload and
//   one draw, each corner carrying its run's colour in bytes (its GL 1.x
//   layer, fixedgl.cpp, serves only what draws outside the batch).
//
// Each texture is bound in turn (GL_TEXTURE_2D, GL_MODULATE), the blending
// GL_SRC_ALPHA over GL_ONE_MINUS_SRC_ALPHA; the depth test, its function and
// the viewport are as the caller left them, and GL's state is as it was
// afterwards.
#ifndef CLIPQUADS_H
#define CLIPQUADS_H

#include "ClipVertex.h"

class ClipQuads {
  public:
    // One corner: texture coordinates and clip coordinates, and whatever
    // else the platform keeps of a corner (ClipVertex.h in its folder: the
    // page's colour bytes, which it fills from the runs).
    using Vertex = ClipVertex;
    // Corners of one colour, from the first on to the next run's first (or
    // the end of the texture's corners).
    struct Run {
        int first;
        float colour[4];
    };
    // The quads of one texture: count corners, four a quad, in runs.
    struct Texture {
        unsigned name;
        Vertex* vertices;
        int count;
        const Run* runs;
        int runCount;
    };

    // Draws the quads of count textures in their order, under clip (a matrix
    // applied to the clip coordinates, by columns, which selects a part of
    // the picture: a tile of a larger image; null: none). The vertices are
    // the caller's scratch: the platform may write into them (the page writes
    // each corner's colour bytes, and drops the quads it can't see).
    static void draw(const Texture* textures, int count, const float* clip = nullptr);
};

#endif
