// The desktop's text font: the Type 1 font "SCALS___.PFB" from the data
// folder, drawn by FTGL (see FtglGlyphFont).
#include "GlyphFont.h"

#include "DataFolder.h"
#include "FreeTypeGlyphFont.h"
#include "FtglGlyphFont.h"

#include <FTGL/ftgl.h>

GlyphFont* GlyphFont::open() {
    auto* font = new FTTextureFont(DataFolder::path("SCALS___.PFB").c_str());
    if (font->Error() || !font->FaceSize(80, 72)) {
        delete font;
        return nullptr;
    }
    return new FtglGlyphFont(font, true);
}

GlyphFont* GlyphFont::openFiner(int factor, GlyphFont* layout) {
    return FreeTypeGlyphFont::open(DataFolder::path("SCALS___.PFB"), factor, layout);
}
