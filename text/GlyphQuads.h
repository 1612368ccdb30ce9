// The glyphs of one text as quads: four corners each, in the order the font
// draws them, relative to the text's origin, with the glyph texture of each
// quad. A text is added to the batch as its quads (TextBatch::add); the glyph
// cache makes them at the first flush that sees the text (GlyphCache), and
// the record keeps pointers to them for the pictures drawn again later
// (PictureRecord). Quads that have been added make the batch forget every
// text it holds, and the record its pictures, when they are freed or
// released (the words of a tree go together).
#ifndef GLYPHQUADS_H
#define GLYPHQUADS_H

class GlyphQuads {
  public:
    // One corner of a glyph quad, in the text's own units.
    struct Corner {
        float x, y, s, t;
    };

    const char* text = nullptr;
    Corner* corners = nullptr;
    unsigned* textures = nullptr; // one per quad
    int count = -1;               // quads; -1 until captured
    GlyphQuads* drawn = nullptr;  // the same text's quads in the look's font, if any
    bool added = false;           // added to the batch at some time

    GlyphQuads() = default;
    GlyphQuads(const GlyphQuads&) = delete;
    GlyphQuads& operator=(const GlyphQuads&) = delete;
    ~GlyphQuads();
    // Forgets the capture (the text may have changed), freeing it; the batch
    // and the record first forget their texts if these quads were added.
    void release();
};

#endif
