// One corner of the quads that ClipQuads draws, as the desktop takes it: GL's
// client arrays read the texture and clip coordinates, and each run's colour
// is GL's current colour, so a corner holds nothing more (the text batch's
// vertex arrays stay as small as they can be).
#ifndef CLIPVERTEX_H
#define CLIPVERTEX_H

struct ClipVertex {
    float s, t;       // texture coordinates
    float x, y, z, w; // clip coordinates
};

#endif
