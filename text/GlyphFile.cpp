/*
 * Saves a font's textures, glyphs and kerned advances as one binary stream and loads them back.
 * write and read go through the same fields in the same order with the same widths, so a change to
 * one needs the same change in the other. read checks counts and sizes before it allocates for
 * them, and fills the object as it goes, so after a failure the members may hold part of the file.
 */
#include "GlyphFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kMagic[8] = {'W', 'S', 'G', 'L', 'Y', 'P', 'H', '1'};
// Limits that a whole file stays within; anything above is a damaged file.
const uint32_t kMaxTextureEdge = 1 << 14;
// The limit itself passes: a count of 1048576 is accepted and 1048577 refused.
const uint32_t kMaxCount = 1 << 20;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The argument's type decides how many bytes go out, hence the casts at the calls. Bytes are in
// the machine's own order, which matches the format on little-endian machines. Failures are not
// reported here: write checks the stream once at the end.
template <typename T> void put(FILE* file, T value) {
    std::fwrite(&value, sizeof value, 1, file);
}

// The length takes one byte, and getText accepts only 1 to 4, the span of one UTF-8 character, so
// a key outside that range makes a file that read refuses.
void putText(FILE* file, const std::string& text) {
    put(file, static_cast<uint8_t>(text.size()));
    std::fwrite(text.data(), 1, text.size(), file);
}

template <typename T> bool get(FILE* file, T& value) {
    return std::fread(&value, sizeof value, 1, file) == 1;
}

bool getText(FILE* file, std::string& text) {
    uint8_t length = 0;
    if (!get(file, length) || length == 0 || length > 4) return false;
    text.resize(length);
    return std::fread(&text[0], 1, length, file) == length;
}

bool getCount(FILE* file, uint32_t& count) {
    return get(file, count) && count <= kMaxCount;
}

} // namespace

bool GlyphFile::write(const char* path) const {
    File file(std::fopen(path, "wb"), std::fclose);
    if (!file) return false;
    FILE* f = file.get();
    std::fwrite(kMagic, 1, sizeof kMagic, f);
    put(f, static_cast<uint32_t>(textures.size()));
    for (const Texture& t : textures) {
        put(f, static_cast<uint32_t>(t.width));
        put(f, static_cast<uint32_t>(t.height));
        // The number of bytes is not stored: read derives it from width x height, so alpha must
        // hold exactly that many, 6 for a 2 x 3 texture.
        std::fwrite(t.alpha.data(), 1, t.alpha.size(), f);
    }
    put(f, static_cast<uint32_t>(glyphs.size()));
    for (const auto& g : glyphs) {
        putText(f, g.first);
        put(f, g.second.advance);
        put(f, static_cast<int32_t>(g.second.texture));
        put(f, static_cast<uint32_t>(g.second.corners.size()));
        for (const GlyphQuads::Corner& c : g.second.corners) {
            put(f, c.x);
            put(f, c.y);
            put(f, c.s);
            put(f, c.t);
        }
    }
    put(f, static_cast<uint32_t>(kerned.size()));
    for (const auto& k : kerned) {
        putText(f, k.first.first);
        putText(f, k.first.second);
        put(f, k.second);
    }
    // The stream's error flag stays set after a failed fwrite, so one look covers all the writes
    // above; it must come before the close.
    const bool written = !std::ferror(f);
    // Closing flushes what is still buffered and can itself fail, as on a full disk. release gives
    // up ownership so that the file is not closed twice.
    return std::fclose(file.release()) == 0 && written;
}

bool GlyphFile::read(const char* path, std::string& error) {
    File file(std::fopen(path, "rb"), std::fclose);
    if (!file) {
        error = std::string("can't open ") + path;
        return false;
    }
    FILE* f = file.get();
    // Set in advance so that each early return below already carries its reason; cleared only once
    // the whole file has been accepted.
    error = std::string(path) + " is not a whole glyph file";
    char magic[sizeof kMagic];
    if (std::fread(magic, 1, sizeof magic, f) != sizeof magic ||
        std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    uint32_t count = 0;
    if (!getCount(f, count)) return false;
    textures.assign(count, Texture());
    for (Texture& t : textures) {
        uint32_t width = 0, height = 0;
        if (!get(f, width) || !get(f, height) || width > kMaxTextureEdge ||
            height > kMaxTextureEdge)
            return false;
        t.width = static_cast<int>(width);
        t.height = static_cast<int>(height);
        // At the largest edges this is 16384 x 16384 = 268435456 bytes.
        t.alpha.resize(static_cast<size_t>(width) * height);
        if (std::fread(t.alpha.data(), 1, t.alpha.size(), f) != t.alpha.size()) return false;
    }
    if (!getCount(f, count)) return false;
    glyphs.clear();
    for (uint32_t i = 0; i < count; i++) {
        std::string text;
        Glyph g;
        int32_t texture = 0;
        uint32_t corners = 0;
        // Corners come in fours, one quad each, and the index must name a texture already read or
        // be -1: with two textures, -1, 0 and 1 pass.
        if (!getText(f, text) || !get(f, g.advance) || !get(f, texture) || !getCount(f, corners) ||
            corners % 4 != 0 || texture < -1 || texture >= static_cast<int32_t>(textures.size()))
            return false;
        g.texture = texture;
        g.corners.resize(corners);
        for (GlyphQuads::Corner& c : g.corners)
            if (!get(f, c.x) || !get(f, c.y) || !get(f, c.s) || !get(f, c.t)) return false;
        // A character that occurs twice keeps its last glyph; pairs below behave alike.
        glyphs[text] = std::move(g);
    }
    if (!getCount(f, count)) return false;
    kerned.clear();
    for (uint32_t i = 0; i < count; i++) {
        std::string first, second;
        float advance = 0;
        if (!getText(f, first) || !getText(f, second) || !get(f, advance)) return false;
        kerned[{first, second}] = advance;
    }
    // Even one byte after the last pair means that the file is not as write leaves it, so it is
    // refused.
    char extra;
    if (std::fread(&extra, 1, 1, f) != 0) return false;
    error.clear();
    return true;
}
