// The text font as the words need it: the advance widths that lay a ring out,
// and each character's glyph quads, which the text batch draws. Each platform
// has its own font behind this interface (text/desktop/, text/web/), and
// GlyphFont::open, defined there, opens the program's font.
#ifndef GLYPHFONT_H
#define GLYPHFONT_H

#include "GlyphQuads.h"

#include <string>
#include <vector>

class GlyphFont {
  public:
    // How the font draws one character with the pen at the origin: its quads
    // (four corners each, in the order the font draws them) and the glyph
    // texture they use. The font places a glyph at whole units from the pen
    // (the pen's position rounded down), so the glyph drawn at any pen is
    // this shape moved by the pen rounded down.
    struct Shape {
        std::vector<GlyphQuads::Corner> corners;
        unsigned texture = 0;
    };

    // The program's font, at the size the words are drawn in; null, after a
    // line on standard error that names the file and the reason, when it
    // cannot be opened. Needs the GL context.
    static GlyphFont* open();
    // The same font with its glyphs rasterised factor times finer, shaped in
    // the units of layout (the font open made) and with its advances: for
    // pictures larger than the window and for smooth text. Null when it
    // cannot be made. Needs the GL context.
    static GlyphFont* openFiner(int factor, GlyphFont* layout);

    GlyphFont() = default;
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;
    // The glyph cache, the batch and the record forget what they learnt of
    // the font (GlyphCache::forgetFont, TextBatch::forgetFont).
    virtual ~GlyphFont();

    // The advance of a whole text (valid UTF-8), kerned.
    virtual float advance(const char* text) = 0;
    // The advance of the character at the start of text, kerned against the
    // character after it.
    virtual float characterAdvance(const char* text) = 0;
    // The shapes of characters (each the bytes of one UTF-8 character), one
    // for each, into shapes; false when the font cannot make them now.
    virtual bool capture(const std::vector<std::string>& characters,
                         std::vector<Shape>& shapes) = 0;
};

#endif
