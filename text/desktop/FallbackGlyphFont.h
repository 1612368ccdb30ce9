// The words' font with fonts to fall back on: each character is drawn by the
// first of the fonts that has a glyph for it, the words' own font first, so
// that a character the Type 1 font lacks ("ǣ", "∼", "日") is drawn by a font
// that has it, and a text the words' font holds whole is laid out and drawn
// exactly as by that font alone. A character that no font has is drawn as
// the words' font draws "?", as a byte that is not UTF-8 is: never as the
// box of a missing glyph, never left out.
//
// LIMITATIONS: no kerning between characters of two different fonts.
// DEPENDENCIES: FreeType (which fonts hold a character), the fonts' own.
#ifndef FALLBACKGLYPHFONT_H
#define FALLBACKGLYPHFONT_H

#include "GlyphFont.h"

#include <map>
#include <string>
#include <vector>

class FreeTypeGlyphFont;

class FallbackGlyphFont : public GlyphFont {
  public:
    // Draws with fonts[0], then the others for what it lacks; holders[i] (a
    // font of the same file as fonts[i]) says whether a character is in it.
    // With layout the advances are layout's (a finer raster of the same
    // fonts), else the fonts' own. Owns fonts and holders.
    FallbackGlyphFont(std::vector<GlyphFont*> fonts, std::vector<FreeTypeGlyphFont*> holders,
                      GlyphFont* layout = nullptr);
    ~FallbackGlyphFont() override;
    // The words' font primary (of the file primaryPath, at factor times the
    // words' size) with the fonts of fallbackPaths that open, at the same
    // raster; layout as above. Owns primary.
    static FallbackGlyphFont* make(GlyphFont* primary, const std::string& primaryPath,
                                   const std::vector<std::string>& fallbackPaths, int factor,
                                   GlyphFont* layout);
    // The fallback fonts of the desktop program, from Debian's packages:
    // DejaVu Sans (fonts-dejavu-core), then Droid Sans Fallback
    // (fonts-droid-fallback) for Chinese, Japanese and Korean.
    static const std::vector<std::string>& fallbackPaths();

    float advance(const char* text) override;
    float characterAdvance(const char* text) override;
    bool capture(const std::vector<std::string>& characters, std::vector<Shape>& shapes) override;

    // The font that draws character (the bytes of one UTF-8 character): 0 for
    // the words' own, the fallback's number after it, or -1 when none has it.
    int fontOf(const std::string& character);

  private:
    std::vector<GlyphFont*> mFonts;
    std::vector<FreeTypeGlyphFont*> mHolders;
    GlyphFont* mLayout;
    std::map<std::string, int> mFontOf;

    // The character as it is drawn: itself, or "?" when no font has it.
    std::string drawn(const std::string& character, int& font);
};

#endif
