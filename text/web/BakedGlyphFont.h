// The web page's text font: no font renderer runs in the page, so the glyphs
// come baked, from the desktop font's own drawing, in the data file
// "glyphs.bin" beside the dictionary (see GlyphFile). Its quads are the
// desktop's, so the page draws the words as the desktop program does.
//
// LIMITATIONS: only the characters baked into the file (every character of
// the dictionary's definitions); any other draws nothing and takes no room.
// Its textures hold the glyphs as white with alpha (WebGL's emulation
// modulates an alpha-only texture's black, not the colour's).
// DEPENDENCIES: WebGL 1 (through emscripten's GL emulation), the glyph file.
#ifndef BAKEDGLYPHFONT_H
#define BAKEDGLYPHFONT_H

#include "GlyphFile.h"
#include "GlyphFont.h"

class BakedGlyphFont : public GlyphFont {
  public:
    // Makes a texture of each of the file's; needs the GL context.
    explicit BakedGlyphFont(GlyphFile file);

    float advance(const char* text) override;
    float characterAdvance(const char* text) override;
    bool capture(const std::vector<std::string>& characters, std::vector<Shape>& shapes) override;

  private:
    GlyphFile mFile;
    std::vector<unsigned> mTextures; // GL's names of the file's textures
};

#endif
