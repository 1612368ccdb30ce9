// How the words' glyphs are drawn. The plain look is the program's own: each
// glyph one texture at the words' raster, magnified and minified linearly
// from its one level, so that small words sparkle and near words blur. The
// smooth look, a choice (--smooth), draws the glyphs from
// textures rasterised four times finer, minified from their mipmaps
// (trilinear) so that small words grey out evenly, and magnified without blur
// up to four times; the font's antialiased coverage gives the edges.
#ifndef TEXTLOOK_H
#define TEXTLOOK_H

#include <string>

class TextLook {
  public:
    enum Look { Plain, Smooth };
    // How much finer the smooth look's glyphs are rasterised.
    static constexpr int kSmoothRaster = 4;
    // How much sharper than trilinear filtering's own choice the smooth
    // look's mip level is (in levels): a pixel's footprint in the glyph is
    // sampled from a level fine enough that the word stays legible.
    static constexpr float kSmoothBias = -0.75f;

    // The look that value names: empty or "plain" for the plain look,
    // "smooth" for the smooth one; false when it names none.
    static bool parse(const char* value, Look& look);
};

#endif
