// The glyphs of a font as a file: the glyph textures' pixels, and for each
// character its advance and its shape (quads and texture), with the advances
// that kerning changes. A tool of the desktop build writes it from the font's
// own drawing (tools/bakeglyphs); the web page, which has no font renderer,
// draws from it.
//
// The file, little-endian: "WSGLYPH1"; the texture count, then for each its
// width, height (u32) and width x height alpha bytes; the character count,
// then for each its byte count (u8) and bytes, advance (f32), texture index
// (i32, -1 for none), corner count (u32) and corners (x, y, s, t as f32);
// the pair count, then for each pair the two characters (byte count and
// bytes) and the first one's advance kerned against the second (f32).
#ifndef GLYPHFILE_H
#define GLYPHFILE_H

#include "GlyphQuads.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class GlyphFile {
  public:
    struct Texture {
        int width = 0, height = 0;
        std::vector<unsigned char> alpha; // rows from the first, as GL stores them
    };
    struct Glyph {
        float advance = 0;
        int texture = -1; // index into textures; -1: the glyph draws nothing
        std::vector<GlyphQuads::Corner> corners;
    };

    std::vector<Texture> textures;
    std::map<std::string, Glyph> glyphs; // by the character's UTF-8 bytes
    // The first character's advance kerned against the second, where kerning
    // changes it.
    std::map<std::pair<std::string, std::string>, float> kerned;

    // Writes the file; false when it can't be written completely.
    bool write(const char* path) const;
    // Reads the file; false with the reason in error when it can't be opened
    // or is not a whole glyph file.
    bool read(const char* path, std::string& error);
};

#endif
