// bakeglyphs: writes the glyph file of the web page (see GlyphFile) for one
// dictionary: every character that the dictionary's definitions hold (as the
// program shows them: a byte that is not valid UTF-8 becomes "?"), and the
// texts that the program adds itself, drawn by the desktop's text font at the
// program's size and captured as the desktop program captures them, so that
// the page's quads are the desktop's. Needs an X display (run it under
// Xvfb). With --finer N the glyphs are rasterised N times finer, as the
// desktop's smooth text and posters draw them, and laid out with the same
// advances. The characters FONT lacks are drawn by the first of the
// FALLBACK fonts that has them, as the desktop program draws them (see
// FallbackGlyphFont).
//   bakeglyphs [--finer N] DATA_DEF FONT OUT [FALLBACK...]
#include "FallbackGlyphFont.h"
#include "FreeTypeGlyphFont.h"
#include "FtglGlyphFont.h"
#include "GlyphFile.h"
#include "TextUtil.h"
#include "lum.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The characters of text as the program shows them.
void collect(const std::string& text, std::set<std::string>& characters) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\0') {
            i++;
            continue;
        }
        const int length = utf8CharLength(text.c_str() + i);
        if (length > 0) characters.insert(text.substr(i, static_cast<size_t>(length)));
        if (length == 0) characters.insert("?");
        i += length > 0 ? static_cast<size_t>(length) : 1;
    }
}

// The pixels of a texture the font made (alpha only, a byte a texel).
GlyphFile::Texture readTexture(unsigned name) {
    GlyphFile::Texture t;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    t.alpha.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, t.alpha.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The font's texture is as large as the whole face would need, but only the
// glyphs captured are drawn in it: the file keeps the smallest power-of-two
// corner of it that holds every glyph used, with a row and column to spare
// for the linear filter. The texture coordinates then scale by powers of two,
// which floating point does exactly, so each corner still samples the same
// texel.
void cropTextures(GlyphFile& file) {
    std::vector<int> columns(file.textures.size(), 1), rows(file.textures.size(), 1);
    for (const auto& g : file.glyphs) {
        if (g.second.texture < 0) continue;
        const GlyphFile::Texture& t = file.textures[g.second.texture];
        for (const GlyphQuads::Corner& c : g.second.corners) {
            int& column = columns[g.second.texture];
            int& row = rows[g.second.texture];
            column = std::max(column, static_cast<int>(std::ceil(c.s * t.width)) + 2);
            row = std::max(row, static_cast<int>(std::ceil(c.t * t.height)) + 2);
        }
    }
    std::vector<float> scaleS, scaleT;
    for (size_t i = 0; i < file.textures.size(); i++) {
        GlyphFile::Texture& t = file.textures[i];
        const int width = std::min(t.width, powerOfTwoAtLeast(columns[i]));
        const int height = std::min(t.height, powerOfTwoAtLeast(rows[i]));
        std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; y++)
            std::copy_n(t.alpha.begin() + static_cast<long>(y) * t.width, width,
                        alpha.begin() + static_cast<long>(y) * width);
        scaleS.push_back(static_cast<float>(t.width / width));
        scaleT.push_back(static_cast<float>(t.height / height));
        t.width = width;
        t.height = height;
        t.alpha.swap(alpha);
    }
    for (auto& g : file.glyphs) {
        if (g.second.texture < 0) continue;
        for (GlyphQuads::Corner& c : g.second.corners) {
            c.s *= scaleS[g.second.texture];
            c.t *= scaleT[g.second.texture];
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    int finer = 1;
    if (argc >= 6 && std::string(argv[1]) == "--finer") {
        finer = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 4 || finer < 1 || finer > 8) {
        std::fprintf(stderr, "usage: bakeglyphs [--finer 1-8] DATA_DEF FONT OUT [FALLBACK...]\n");
        return 2;
    }
    const std::vector<std::string> fallbacks(argv + 4, argv + argc);
    std::ifstream data(argv[1], std::ios::binary);
    if (!data) {
        std::fprintf(stderr, "can't open %s\n", argv[1]);
        return 1;
    }
    std::set<std::string> characters;
    collect(std::string(std::istreambuf_iterator<char>(data), {}), characters);
    collect("Empty Definition Loading. Please wait...?", characters);

    lumOpen();
    glutCreateWindow("bakeglyphs");
    auto* ftgl = new FTTextureFont(argv[2]);
    if (ftgl->Error() || !ftgl->FaceSize(80, 72)) {
        std::fprintf(stderr, "can't open the font %s\n", argv[2]);
        return 1;
    }
    FallbackGlyphFont* layout =
        FallbackGlyphFont::make(new FtglGlyphFont(ftgl, true), argv[2], fallbacks, 1, nullptr);
    GlyphFont& font = *layout;
    GlyphFont* drawing = &font;
    if (finer > 1) {
        GlyphFont* primary = FreeTypeGlyphFont::open(argv[2], finer, &font);
        drawing = primary == nullptr
                      ? nullptr
                      : FallbackGlyphFont::make(primary, argv[2], fallbacks, finer, &font);
    }
    for (const std::string& fallback : fallbacks) {
        if (FILE* file = std::fopen(fallback.c_str(), "rb"))
            std::fclose(file);
        else
            std::fprintf(stderr, "bakeglyphs: no fallback font %s\n", fallback.c_str());
    }
    if (drawing == nullptr) {
        std::fprintf(stderr, "can't open the font %s at %d times its raster\n", argv[2], finer);
        return 1;
    }
    const std::vector<std::string> list(characters.begin(), characters.end());
    std::vector<GlyphFont::Shape> shapes;
    if (!drawing->capture(list, shapes)) {
        std::fprintf(stderr, "can't make a GL context to capture the glyphs in\n");
        return 1;
    }
    glFinish();

    GlyphFile file;
    std::map<unsigned, int> textureIndex;
    for (size_t i = 0; i < list.size(); i++) {
        GlyphFile::Glyph& glyph = file.glyphs[list[i]];
        glyph.advance = font.characterAdvance(list[i].c_str());
        glyph.corners = shapes[i].corners;
        if (glyph.corners.empty()) continue;
        const auto known = textureIndex.find(shapes[i].texture);
        if (known != textureIndex.end()) {
            glyph.texture = known->second;
            continue;
        }
        glyph.texture = static_cast<int>(file.textures.size());
        textureIndex[shapes[i].texture] = glyph.texture;
        file.textures.push_back(readTexture(shapes[i].texture));
    }
    for (const std::string& first : list) {
        const float plain = file.glyphs[first].advance;
        for (const std::string& second : list) {
            const float kerned = font.characterAdvance((first + second).c_str());
            if (kerned != plain) file.kerned[{first, second}] = kerned;
        }
    }
    cropTextures(file);
    if (!file.write(argv[3])) {
        std::fprintf(stderr, "can't write %s\n", argv[3]);
        return 1;
    }
    size_t fallen = 0, none = 0;
    for (const std::string& character : list) {
        const int from = layout->fontOf(character);
        fallen += from > 0;
        none += from < 0;
    }
    std::printf("%s: %zu characters (%zu from the fallback fonts, %zu in none of the fonts, "
                "drawn as ?), %zu textures, %zu kerned pairs\n",
                argv[3], list.size(), fallen, none, file.textures.size(), file.kerned.size());
    return 0;
}
