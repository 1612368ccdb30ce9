/*
 * Renders glyphs with FreeType and packs them into alpha textures, returning quads scaled back to
 * the words' size. open builds the face and hands it to the object; capture loads each glyph, has
 * place find room for it, uploads it and computes its quad. The advances come from the layout when
 * there is one, else from ownAdvance. Each load overwrites the face's single glyph slot, so its
 * values must be read before the next load. Capturing needs a current GL context; measuring with
 * the font's own advances does not.
 */
#include "FreeTypeGlyphFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include "TextUtil.h"

#include <algorithm>
#include <vector>

namespace {

const int kTextureSize = 2048;
// Texels between glyphs, so that a glyph's mipmaps down to an eighth of its
// size do not take in its neighbours.
const int kPadding = 8;

// The code point of the UTF-8 character at the start of text (valid UTF-8).
unsigned long codePoint(const std::string& text) {
    // The first byte tells the length, since callers pass the whole rest of a text and not one
    // character. The size checks keep a cut-off character from being read past its end.
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    if (text.empty()) return 0;
    if (b[0] < 0x80 || text.size() < 2) return b[0];
    if (b[0] < 0xE0) return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
    if (b[0] < 0xF0 || text.size() < 4)
        return text.size() < 3 ? 0 : (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    return (b[0] & 0x07u) << 18 | (b[1] & 0x3Fu) << 12 | (b[2] & 0x3Fu) << 6 | (b[3] & 0x3Fu);
}

unsigned newTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete; none are made here, so a plain linear filter is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Texels uploaded as zeros, because GL leaves a texture created without data undefined, and
    // filtering at a glyph's edge reads the padding around it.
    const std::vector<unsigned char> clear(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kTextureSize, kTextureSize, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, clear.data());
    return texture;
}

} // namespace

FreeTypeGlyphFont* FreeTypeGlyphFont::open(const std::string& path, int factor, GlyphFont* layout) {
    FT_Library library = nullptr;
    // The factor is tested first, so a bad one returns before there is anything to release; it
    // also keeps mUnit, 1 / factor, from dividing by zero.
    if (factor < 1 || FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: factor 4 gives 80 * 4 *
    // 64 = 20480, which is 320 pixels.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(80 * factor * 64), 72, 72) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return new FreeTypeGlyphFont(library, face, factor, layout);
}

FreeTypeGlyphFont::FreeTypeGlyphFont(FT_LibraryRec_* library, FT_FaceRec_* face, int factor,
                                     GlyphFont* layout)
    : mLibrary(library), mFace(face), mUnit(1.0f / static_cast<float>(factor)), mLayout(layout) {}

// Its glyph textures go with it: the GL context must be current.
FreeTypeGlyphFont::~FreeTypeGlyphFont() {
    // A font that has captured nothing has no textures and makes no GL call here, as with one used
    // only for holds.
    if (!mTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
    // The face goes before its library, which would otherwise free the face itself and leave mFace
    // dangling.
    FT_Done_Face(mFace);
    FT_Done_FreeType(mLibrary);
}

bool FreeTypeGlyphFont::holds(unsigned long c) const {
    // FreeType gives index 0, the missing glyph, for a character the face does not map.
    return FT_Get_Char_Index(mFace, c) != 0;
}

float FreeTypeGlyphFont::ownAdvance(unsigned long c, unsigned long next) {
    const FT_UInt glyph = FT_Get_Char_Index(mFace, c);
    if (FT_Load_Glyph(mFace, glyph, FT_LOAD_DEFAULT) != 0) return 0;
    // FreeType counts in 64ths of a pixel: at factor 4 an advance of 10240 is 160 pixels, and
    // times mUnit (0.25) it is 40 units.
    float advance = static_cast<float>(mFace->glyph->advance.x) / 64;
    if (next != 0 && FT_HAS_KERNING(mFace)) {
        FT_Vector kerning;
        if (FT_Get_Kerning(mFace, glyph, FT_Get_Char_Index(mFace, next), FT_KERNING_DEFAULT,
                           &kerning) == 0)
            advance += static_cast<float>(kerning.x) / 64;
    }
    return advance * mUnit;
}

float FreeTypeGlyphFont::advance(const char* text) {
    if (mLayout != nullptr) return mLayout->advance(text);
    float total = 0;
    for (size_t at = 0; text[at] != '\0';) {
        const std::string rest(text + at);
        const int length = std::max(1, utf8CharLength(text + at));
        const unsigned long next = text[at + length] != '\0' ? codePoint(rest.substr(length)) : 0;
        total += ownAdvance(codePoint(rest), next);
        at += static_cast<size_t>(length);
    }
    return total;
}

float FreeTypeGlyphFont::characterAdvance(const char* text) {
    if (mLayout != nullptr) return mLayout->characterAdvance(text);
    if (text[0] == '\0') return 0;
    const std::string all(text);
    const int length = std::max(1, utf8CharLength(text));
    const unsigned long next = text[length] != '\0' ? codePoint(all.substr(length)) : 0;
    return ownAdvance(codePoint(all), next);
}

// Finds room for a glyph of width x height texels (with its padding) on the
// current shelf, on a new shelf or in a new texture.
bool FreeTypeGlyphFont::place(int width, int height, int& x, int& y) {
    // A glyph takes its size plus 8 texels on every side, so 2032 is the largest width or height
    // that fits. Refusing here leaves the shelves untouched.
    if (width + 2 * kPadding > kTextureSize || height + 2 * kPadding > kTextureSize) return false;
    if (mTexture != 0 && mShelfX + width + 2 * kPadding > kTextureSize) {
        mShelfX = 0;
        mShelfY += mShelfHeight;
        mShelfHeight = 0;
    }
    // Too little height left, or no texture yet, starts a fresh one. The full texture stays in
    // mTextures, since shapes already given out refer to it.
    if (mTexture == 0 || mShelfY + height + 2 * kPadding > kTextureSize) {
        mTexture = newTexture();
        mTextures.push_back(mTexture);
        mShelfX = mShelfY = mShelfHeight = 0;
    }
    x = mShelfX + kPadding;
    y = mShelfY + kPadding;
    // On an empty texture a 30 x 40 glyph lands at (8, 8) and moves mShelfX to 46, so the next
    // starts at x = 54; the shelf is then 56 high.
    mShelfX += width + 2 * kPadding;
    if (height + 2 * kPadding > mShelfHeight) mShelfHeight = height + 2 * kPadding;
    return true;
}

bool FreeTypeGlyphFont::capture(const std::vector<std::string>& characters,
                                std::vector<Shape>& shapes) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    shapes.assign(characters.size(), Shape());
    std::vector<unsigned char> rows;
    for (size_t i = 0; i < characters.size(); i++) {
        if (FT_Load_Char(mFace, codePoint(characters[i]), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = mFace->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        int x = 0, y = 0;
        // A space has an empty bitmap and keeps its empty Shape, so the indices still match the
        // characters. place is tested last because it uses up room.
        if (w == 0 || h == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !place(w, h, x, y))
            continue;
        rows.resize(static_cast<size_t>(w) * h);
        // Copied row by row because the bitmap's pitch may differ from its width, while the upload
        // below expects rows without gaps.
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++)
                rows[static_cast<size_t>(r) * w + c] = bitmap.buffer[r * bitmap.pitch + c];
        // Bound only after place, which may have switched mTexture to a new texture.
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, rows.data());
        // The quad as the texture font draws one: top left, bottom left,
        // bottom right, top right, the glyph's box about the pen.
        const float left = glyph->bitmap_left * mUnit, top = glyph->bitmap_top * mUnit;
        const float right = left + w * mUnit, bottom = top - h * mUnit;
        // Row 0 of the bitmap is the glyph's top, so t0 belongs to top and t grows downwards while
        // the quad's y grows upwards.
        const float s0 = static_cast<float>(x) / kTextureSize;
        const float s1 = static_cast<float>(x + w) / kTextureSize;
        const float t0 = static_cast<float>(y) / kTextureSize;
        const float t1 = static_cast<float>(y + h) / kTextureSize;
        shapes[i].texture = mTexture;
        shapes[i].corners = {{left, top, s0, t0},
                             {left, bottom, s0, t1},
                             {right, bottom, s1, t1},
                             {right, top, s1, t0}};
    }
    // Gives the caller back its texture binding, which the uploads and newTexture changed.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}
