// The desktop's text font: the Type 1 font "SCALS___.PFB" from the data
// folder, drawn by FTGL (see FtglGlyphFont), with the fallback fonts for the
// characters it lacks (see FallbackGlyphFont).
#include "GlyphFont.h"

#include "DataFolder.h"
#include "FallbackGlyphFont.h"
#include "FreeTypeGlyphFont.h"
#include "FtglGlyphFont.h"

#include <FTGL/ftgl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Why the font file can't serve: the system's reason when it can't be read
// at all, else what FreeType made of it.
std::string problem(const std::string& path, bool opened) {
    FILE* file = std::fopen(path.c_str(), "rb");
    const int error = errno;
    if (file == nullptr) return std::strerror(error);
    std::fclose(file);
    return opened ? "it can't be sized" : "FreeType can't read it as a font";
}

} // namespace

GlyphFont* GlyphFont::open() {
    const std::string path = DataFolder::path("SCALS___.PFB");
    auto* font = new FTTextureFont(path.c_str());
    const bool opened = !font->Error();
    if (!opened || !font->FaceSize(80, 72)) {
        delete font;
        std::fprintf(stderr, "can't open the font %s: %s\n", path.c_str(),
                     problem(path, opened).c_str());
        return nullptr;
    }
    return FallbackGlyphFont::make(new FtglGlyphFont(font, true), path,
                                   FallbackGlyphFont::fallbackPaths(), 1, nullptr);
}

GlyphFont* GlyphFont::openFiner(int factor, GlyphFont* layout) {
    const std::string path = DataFolder::path("SCALS___.PFB");
    GlyphFont* primary = FreeTypeGlyphFont::open(path, factor, layout);
    if (primary == nullptr || layout == nullptr) {
        delete primary;
        return nullptr;
    }
    return FallbackGlyphFont::make(primary, path, FallbackGlyphFont::fallbackPaths(), factor,
                                   layout);
}
