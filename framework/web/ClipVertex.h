// One corner of the quads that ClipQuads draws, as the page takes it: the
// vertex of the page's GL (fixedgl.h), which WebGL reads as it is, with the
// colour of the corner's run in bytes (0 to 255 for 0 to 1), filled in by
// ClipQuads.cpp.
#ifndef CLIPVERTEX_H
#define CLIPVERTEX_H

struct ClipVertex {
    float s, t;       // texture coordinates
    float x, y, z, w; // clip coordinates
    unsigned char rgba[4] = {};
};

#endif
