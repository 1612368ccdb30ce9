// Pictures of the last frame's texts drawn again (PictureRecord::redraw)
// through the poster's tiles, and the measure of smooth text: how far the
// plain and the smooth look of the same frame lie from a reference rendered
// at 4 x 4 the pixels and box-filtered down, over the pixels of small words
// (an em under 12 pixels high). Needs the window's GL context and a drawn frame.
#ifndef TEXT_MEASURE_H
#define TEXT_MEASURE_H

#include "GlyphCache.h"
#include "GlyphFont.h"
#include "PictureRecord.h"
#include "Poster.h"
#include "TextLook.h"
#include "lum.h"

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace measure {

// The window's size of pixels, RGB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// The texts of the last frame drawn with font's glyphs at scale times the
// window, box-filtered down to the window's size; only the texts whose em is
// under smallerThan window pixels when that is above 0.
inline Picture redrawn(GlyphFont* font, int scale, float smallerThan = 0) {
    char folder[] = "/tmp/ws-measure-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(folder) != 0) std::abort();
    Poster poster(scale);
    const std::string file = std::string(folder) + "/" + poster.nextName();
    std::fflush(stdout);
    const bool saved =
        poster.render(lumWindowWidth, lumWindowHeight, [font, smallerThan](const float* clip) {
            glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_LIGHTING);
            PictureRecord::redraw(font, clip, smallerThan);
        });
    if (chdir(here) != 0 || !saved) std::abort();
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    rmdir(folder);
    Picture p;
    p.width = lumWindowWidth;
    p.height = lumWindowHeight;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height * 3);
    const size_t bigWidth = static_cast<size_t>(p.width) * scale;
    const unsigned char* big = bytes.data() + 768;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int dy = 0; dy < scale; dy++)
                    for (int dx = 0; dx < scale; dx++)
                        sum += big[((static_cast<size_t>(y) * scale + dy) * bigWidth +
                                    static_cast<size_t>(x) * scale + dx) *
                                       3 +
                                   c];
                p.pixels[(static_cast<size_t>(y) * p.width + x) * 3 + c] =
                    static_cast<unsigned char>((sum + scale * scale / 2) / (scale * scale));
            }
    return p;
}

struct Figures {
    double plain = 0, smooth = 0; // mean absolute difference from the reference, 0 to 255
    long pixels = 0;              // pixels of small words
};

// The measure for the last frame: plain is the frame's own look (plainFont,
// no mipmaps), smooth the look of smoothFont with mipmaps. The reference is
// drawn at 4 x 4 the pixels with reference, the font rasterised 4 times
// finer, each of its samples filtered from the glyphs' mipmaps (a
// reference's samples that sparkled themselves would tell nothing of the
// true coverage); a font of its own, so that it shares nothing with the
// smooth look.
inline Figures smoothText(GlyphFont* plainFont, GlyphFont* smoothFont, GlyphFont* reference) {
    GlyphCache::setLook(reference, true);
    const Picture truth = redrawn(reference, 4);
    const Picture small = redrawn(reference, 4, 12.0f);
    GlyphCache::setLook(nullptr, false);
    const Picture plain = redrawn(plainFont, 1);
    GlyphCache::setLook(smoothFont, true, TextLook::kSmoothBias);
    const Picture smooth = redrawn(smoothFont, 1);
    GlyphCache::setLook(nullptr, false);
    const int cream[3] = {255, 227, 176};
    Figures f;
    double plainSum = 0, smoothSum = 0;
    for (size_t i = 0; i + 2 < truth.pixels.size(); i += 3) {
        int away = 0;
        for (int c = 0; c < 3; c++)
            away = std::max(away, std::abs(small.pixels[i + c] - cream[c]));
        if (away < 4) continue;
        f.pixels++;
        for (int c = 0; c < 3; c++) {
            plainSum += std::abs(plain.pixels[i + c] - truth.pixels[i + c]);
            smoothSum += std::abs(smooth.pixels[i + c] - truth.pixels[i + c]);
        }
    }
    if (f.pixels > 0) {
        f.plain = plainSum / (3.0 * f.pixels);
        f.smooth = smoothSum / (3.0 * f.pixels);
    }
    return f;
}

} // namespace measure

#endif
