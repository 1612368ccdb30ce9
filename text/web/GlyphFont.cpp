// The web page's text font: the glyphs baked into "glyphs.bin" beside the
// dictionary (see BakedGlyphFont); a file that can't be read is reported on
// the console.
#include "GlyphFont.h"

#include "BakedGlyphFont.h"
#include "DataFolder.h"

#include <cstdio>

GlyphFont* GlyphFont::open() {
    GlyphFile file;
    std::string error;
    if (!file.read(DataFolder::path("glyphs.bin").c_str(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return new BakedGlyphFont(std::move(file));
}

// The baked glyphs come at one raster only.
GlyphFont* GlyphFont::openFiner(int, GlyphFont*) {
    return nullptr;
}
