/*
 * Serves advances and quads from a glyph file already in memory, rasterising nothing. The
 * constructor uploads the file's textures in order, so a glyph's texture index there also picks
 * its GL name here.
 */
#include "BakedGlyphFont.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

// Counts the lead byte unchecked, then up to three continuation bytes; a NUL ends the count. The
// text must not be empty.
int characterBytes(const char* text) {
    int n = 1;
    while (n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n++;
    return n;
}

unsigned makeTexture(const GlyphFile::Texture& t) {
    // Filling with 255 makes every luminance white, and only the odd bytes then take alpha: 0, 128
    // becomes 255, 0, 255, 128.
    std::vector<unsigned char> texels(t.alpha.size() * 2, 255);
    for (size_t i = 0; i < t.alpha.size(); i++)
        texels[2 * i + 1] = t.alpha[i];
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, t.width, t.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

} // namespace

// Reads the textures from the member, as the parameter has been moved from by then.
BakedGlyphFont::BakedGlyphFont(GlyphFile file) : mFile(std::move(file)) {
    for (const GlyphFile::Texture& t : mFile.textures)
        mTextures.push_back(makeTexture(t));
}

// As the font sums its advances: each character's, kerned against the next,
// added up in single precision.
float BakedGlyphFont::advance(const char* text) {
    float total = 0;
    for (const char* c = text; *c != '\0'; c += characterBytes(c))
        total += characterAdvance(c);
    return total;
}

float BakedGlyphFont::characterAdvance(const char* text) {
    const int bytes = characterBytes(text);
    const std::string character(text, static_cast<size_t>(bytes));
    const char* next = text + bytes;
    if (*next != '\0' && !mFile.kerned.empty()) {
        // A kerned pair's value replaces the character's own advance rather than adding to it.
        const auto k = mFile.kerned.find({character, std::string(next, characterBytes(next))});
        if (k != mFile.kerned.end()) return k->second;
    }
    const auto g = mFile.glyphs.find(character);
    return g == mFile.glyphs.end() ? 0.0f : g->second.advance;
}

bool BakedGlyphFont::capture(const std::vector<std::string>& characters,
                             std::vector<Shape>& shapes) {
    shapes.assign(characters.size(), Shape());
    for (size_t i = 0; i < characters.size(); i++) {
        const auto g = mFile.glyphs.find(characters[i]);
        // Characters not in the file keep an empty shape, so indices still match.
        if (g == mFile.glyphs.end()) continue;
        shapes[i].corners = g->second.corners;
        // A negative index means the glyph has no texture, and the shape's default stays.
        if (g->second.texture >= 0) shapes[i].texture = mTextures[g->second.texture];
    }
    return true;
}
