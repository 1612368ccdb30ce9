// The desktop's text font: a FreeType font drawn by FTGL's texture font, its
// glyphs' shapes captured from the font's own drawing.
//
// LIMITATIONS: needs a GLX context (an X display) to capture the shapes in.
// DEPENDENCIES: FTGL, FreeType, GLX, OpenGL 1.x feedback mode.
#ifndef FTGLGLYPHFONT_H
#define FTGLGLYPHFONT_H

#include "GlyphFont.h"

class FTFont;

class FtglGlyphFont : public GlyphFont {
  public:
    // Draws with font, sized already; owns it when owned is true.
    explicit FtglGlyphFont(FTFont* font, bool owned = false);
    ~FtglGlyphFont() override;

    float advance(const char* text) override;
    float characterAdvance(const char* text) override;
    // Each character's drawing by the font, captured once through GL feedback
    // (the quad's corners and texture coordinates, and the texture the font
    // binds for it). The capture runs in a second GL context that shares the
    // font's textures, so that it works whatever the drawing context is doing
    // (even recording feedback itself); false when there is no such context.
    bool capture(const std::vector<std::string>& characters, std::vector<Shape>& shapes) override;

    FTFont* font() const { return mFont; }

  private:
    FTFont* mFont;
    bool mOwned;
};

#endif
