#include "GlyphCache.h"

#include "GlyphFont.h"
#include "GlyphQuads.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The look: the font whose glyphs are drawn (null: each text's own) and
// whether its textures are minified from mipmaps.
GlyphFont* lookFont = nullptr;
bool lookMipmaps = false;
float lookBias = 0;
// The glyph textures that new shapes were drawn into since they were last
// looked at, with the font of each.
std::vector<std::pair<GlyphFont*, unsigned>> grownTextures;

// Length in bytes of the UTF-8 character that starts at text (texts are valid
// UTF-8).
int characterBytes(const char* text) {
    int n = 1;
    while (n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n++;
    return n;
}

struct Shape {
    GlyphFont::Shape glyph;
    bool made = false;
};

// The shapes met so far, by font and character (its bytes); each is asked
// of its font once, the first time a text holds it.
std::unordered_map<std::string, Shape> shapes;

std::string shapeKey(const GlyphFont* font, const char* character, int bytes) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(character, static_cast<size_t>(bytes));
    return key;
}

// Asks each font for the shapes of the new texts that have not been met
// before. Returns false when a font cannot make them (they are asked for
// again at a later flush).
bool captureNewShapes(const std::vector<FrameText>& texts) {
    std::vector<std::pair<GlyphFont*, std::vector<std::string>>> wanted;
    for (const FrameText& e : texts) {
        if (e.quads->count >= 0) continue;
        for (const char* c = e.quads->text; *c != '\0'; c += characterBytes(c)) {
            const int bytes = characterBytes(c);
            Shape& shape = shapes[shapeKey(e.font, c, bytes)];
            if (shape.made) continue;
            shape.made = true; // asked for once
            if (wanted.empty() || wanted.back().first != e.font) wanted.push_back({e.font, {}});
            wanted.back().second.emplace_back(c, static_cast<size_t>(bytes));
        }
    }
    bool captured = true;
    std::vector<GlyphFont::Shape> made;
    for (const auto& w : wanted) {
        made.clear();
        const bool ok = w.first->capture(w.second, made) && made.size() == w.second.size();
        for (size_t i = 0; i < w.second.size(); i++) {
            const std::string key =
                shapeKey(w.first, w.second[i].data(), static_cast<int>(w.second[i].size()));
            if (ok) {
                grownTextures.push_back({w.first, made[i].texture});
                shapes[key].glyph = std::move(made[i]);
            } else
                shapes.erase(key);
        }
        captured = captured && ok;
    }
    return captured;
}

// A text's quads: each character's shape at the pen rounded down, the pen
// moving on by the font's advance of the character (kerned against the next
// one), as the font moves it when it draws the text.
void makeQuads(GlyphFont* font, GlyphQuads& quads) {
    static std::vector<const GlyphFont::Shape*> characters; // reused: no allocation but the result
    characters.clear();
    size_t corners = 0;
    for (const char* c = quads.text; *c != '\0'; c += characterBytes(c)) {
        characters.push_back(&shapes[shapeKey(font, c, characterBytes(c))].glyph);
        corners += characters.back()->corners.size();
    }
    quads.count = static_cast<int>(corners / 4);
    quads.corners = new GlyphQuads::Corner[corners];
    quads.textures = new unsigned[corners / 4];
    GlyphQuads::Corner* corner = quads.corners;
    unsigned* texture = quads.textures;
    double pen = 0;
    const char* c = quads.text;
    for (const GlyphFont::Shape* shape : characters) {
        const auto x = static_cast<float>(std::floor(static_cast<float>(pen)));
        for (size_t k = 0; k < shape->corners.size(); k++) {
            *corner = shape->corners[k];
            corner->x += x;
            corner++;
            if (k % 4 == 0) *texture++ = shape->texture;
        }
        pen += font->characterAdvance(c);
        c += characterBytes(c);
    }
}

// Makes the quads of every text that has none yet; without a capture context
// they get none (and draw nothing).
void captureNew(std::vector<FrameText>& texts) {
    bool pending = false;
    for (const FrameText& e : texts)
        pending = pending || e.quads->count < 0;
    if (!pending) return;
    const bool captured = captureNewShapes(texts);
    if (!captured) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "cannot make the glyphs of the text\n");
        told = true;
    }
    for (const FrameText& e : texts) {
        if (e.quads->count >= 0) continue;
        if (captured)
            makeQuads(e.font, *e.quads);
        else
            e.quads->count = 0;
    }
}

// Mipmaps for the glyph textures of the look's font that new glyphs went
// into: made again from the base level, which the font has just drawn into.
void makeMipmaps() {
    if (grownTextures.empty()) return;
    std::sort(grownTextures.begin(), grownTextures.end());
    grownTextures.erase(std::unique(grownTextures.begin(), grownTextures.end()),
                        grownTextures.end());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const auto& [font, texture] : grownTextures) {
        const bool looked = lookMipmaps && (lookFont == nullptr || font == lookFont);
        if (!looked || texture == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, lookBias);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    grownTextures.clear();
}

// The quads of a text drawn again with another font, with a text of their
// own: the words' texts may not outlive the frame.
struct Redrawn {
    std::string text;
    GlyphQuads quads;
};

// By font and text; the map's elements stay where they are as it grows.
std::unordered_map<std::string, Redrawn> redrawQuads;

std::string redrawKey(const GlyphFont* font, const char* text) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    return key.append(text);
}

// Whether a key of the shapes or the redrawn quads is font's.
bool keyOf(const std::string& key, const GlyphFont* font) {
    return key.compare(0, sizeof font, reinterpret_cast<const char*>(&font), sizeof font) == 0;
}

template <typename Map> void eraseKeysOf(Map& map, const GlyphFont* font) {
    for (auto i = map.begin(); i != map.end();)
        i = keyOf(i->first, font) ? map.erase(i) : std::next(i);
}

} // namespace

void GlyphCache::setLook(GlyphFont* font, bool mipmaps, float bias) {
    lookFont = font;
    lookMipmaps = mipmaps;
    lookBias = bias;
}

void GlyphCache::useLook(std::vector<FrameText>& texts) {
    if (lookFont == nullptr) return;
    for (FrameText& e : texts) {
        if (e.quads->drawn == nullptr) {
            e.quads->drawn = new GlyphQuads;
            e.quads->drawn->text = e.quads->text;
        }
        e.quads = e.quads->drawn;
        e.font = lookFont;
    }
}

void GlyphCache::useFont(GlyphFont* font, std::vector<FrameText>& texts) {
    for (FrameText& e : texts) {
        Redrawn& r = redrawQuads[redrawKey(font, e.quads->text)];
        if (r.quads.text == nullptr) {
            r.text = e.quads->text;
            r.quads.text = r.text.c_str();
        }
        e.quads = &r.quads;
        e.font = font;
    }
}

void GlyphCache::prepare(std::vector<FrameText>& texts) {
    captureNew(texts);
    makeMipmaps();
}

void GlyphCache::forgetFont(const GlyphFont* font) {
    eraseKeysOf(shapes, font);
    eraseKeysOf(redrawQuads, font);
    grownTextures.erase(std::remove_if(grownTextures.begin(), grownTextures.end(),
                                       [font](const auto& grown) { return grown.first == font; }),
                        grownTextures.end());
    if (lookFont == font) setLook(nullptr, false);
}
