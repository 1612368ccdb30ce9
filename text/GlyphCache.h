// The glyphs the texts are drawn with: each font's shapes of the characters
// met so far, asked of the font once (see GlyphFont::Shape, captured from
// the font's own drawing), and each text's glyph quads made from them, placed
// where the font's pen stands for each character (the font's advances,
// kerned). It keeps the look of the texts (the font whose glyphs are drawn
// and the minification of their textures) and the quads of the texts drawn
// again with another font.
//
// What it keeps of a font goes with the font (forgetFont, from GlyphFont's
// destructor).
#ifndef GLYPHCACHE_H
#define GLYPHCACHE_H

#include "FrameText.h"

#include <vector>

class GlyphFont;

class GlyphCache {
  public:
    // The look of the texts from the next flush on: drawn with font's glyphs
    // (the same font at a finer raster, in the same units; null: each text's
    // own font), minified from mipmaps (trilinear) when mipmaps is true, the
    // level of detail moved by bias (negative: sharper) for the textures that
    // get their mipmaps from then on.
    static void setLook(GlyphFont* font, bool mipmaps, float bias = 0);
    // Each text to be drawn with the look's glyphs: its quads in the look's
    // font (the text's own quads keep them), when the look has a font.
    static void useLook(std::vector<FrameText>& texts);
    // Each text to be drawn with font's glyphs (a picture drawn again at
    // another raster): quads of the cache's own, by font and text, since the
    // words' texts may not outlive the frame.
    static void useFont(GlyphFont* font, std::vector<FrameText>& texts);
    // Makes the quads of every text that has none yet (without a capture
    // context they get none, and draw nothing), and the mipmaps of the look's
    // glyph textures that new glyphs went into.
    static void prepare(std::vector<FrameText>& texts);
    // Forgets font's shapes, the quads drawn again with it and the look if
    // it is the look's font (the look is then the plain one).
    static void forgetFont(const GlyphFont* font);
};

#endif
