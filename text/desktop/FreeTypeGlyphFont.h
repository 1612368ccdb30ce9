// The desktop's text font at a finer raster, for posters and the smooth
// look: each glyph rendered by FreeType at factor times the words' size and
// packed into glyph textures of a fixed, modest size, laid out with the
// advances of the words' own font (so every word stands where it stands in
// the window). FTGL's texture font would size one texture for all the glyphs
// of the face, which at four times the raster is hundreds of megabytes.
//
// LIMITATIONS: glyph textures of 2048 x 2048 pixels, as many as the
// characters drawn need; a glyph larger than one is left out.
// DEPENDENCIES: FreeType, OpenGL 1.1 (alpha textures).
#ifndef FREETYPEGLYPHFONT_H
#define FREETYPEGLYPHFONT_H

#include "GlyphFont.h"

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class FreeTypeGlyphFont : public GlyphFont {
  public:
    // The font file path at factor times the size of layout, whose advances
    // it takes; null when the file cannot be opened or sized. Without a
    // layout the font lays itself out, at the words' size, with its own
    // advances and kerning (a fallback for characters the words' font lacks).
    static FreeTypeGlyphFont* open(const std::string& path, int factor, GlyphFont* layout);
    // Whether the font has a glyph of its own for the character c.
    bool holds(unsigned long c) const;
    ~FreeTypeGlyphFont() override;

    float advance(const char* text) override;
    float characterAdvance(const char* text) override;
    // Renders each character's glyph into the glyph textures (in the current
    // GL context) and gives its quad in the layout font's units.
    bool capture(const std::vector<std::string>& characters, std::vector<Shape>& shapes) override;

  private:
    FreeTypeGlyphFont(FT_LibraryRec_* library, FT_FaceRec_* face, int factor, GlyphFont* layout);
    bool place(int width, int height, int& x, int& y);
    // The font's own advance of the character c, kerned against next (0 for
    // none), in the units of the words' size.
    float ownAdvance(unsigned long c, unsigned long next);

    FT_LibraryRec_* mLibrary;
    FT_FaceRec_* mFace;
    float mUnit; // the layout's units per pixel of the finer raster
    GlyphFont* mLayout;
    unsigned mTexture = 0;           // the glyph texture being filled
    std::vector<unsigned> mTextures; // every glyph texture, deleted with the font
    int mShelfX = 0, mShelfY = 0;    // where the next glyph goes on the current shelf
    int mShelfHeight = 0;            // the tallest glyph on the current shelf
};

#endif
