// The web page's text fonts: the glyphs baked beside the dictionary (see
// BakedGlyphFont), "glyphs.bin" at the words' raster and "glyphs-finer.bin"
// at four times it, for smooth text and posters (the page fetches the finer
// file only for those). A file that can't be read is reported on the console.
#include "GlyphFont.h"

#include "BakedGlyphFont.h"
#include "DataFolder.h"

#include <cstdio>

namespace {

GlyphFont* openBaked(const char* name) {
    GlyphFile file;
    std::string error;
    if (!file.read(DataFolder::path(name).c_str(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return new BakedGlyphFont(std::move(file));
}

} // namespace

GlyphFont* GlyphFont::open() {
    return openBaked("glyphs.bin");
}

// The finer glyphs come at one raster, four times the words', laid out with
// the words' own advances (the baking tool takes them from the same font):
// every factor above 1 gets that one font, made once and kept, as the
// desktop keeps its finer fonts. Until the page has put the file in place
// (a poster's first fetch may fail), each call looks for it again.
GlyphFont* GlyphFont::openFiner(int factor, GlyphFont*) {
    if (factor <= 1) return nullptr;
    static GlyphFont* finer = nullptr;
    if (finer == nullptr) finer = openBaked("glyphs-finer.bin");
    return finer;
}
