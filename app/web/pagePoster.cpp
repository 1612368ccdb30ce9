// The page's posters: the picture of the moment drawn again into the canvas
// at a multiple of its drawing buffer, downloaded as a PNG, "poster-NNNN.png"
// (numbered from 0 in each visit of the page), and the canvas given back its
// size. The page's script asks for the multiple that its WebGL allows, and
// puts the finer glyphs (glyphs-finer.bin) into the file system first, so
// that the words are drawn from glyphs rasterised at the poster's scale.
// The picture does not move meanwhile: the frame's texts are drawn again.
//
// LIMITATIONS: one drawing buffer, so a poster is as large as the browser
// lets a canvas be; the whole image is in the browser's memory.
// DEPENDENCIES: emscripten (exported function), the page's canvas
// (framework/web/window.h), the page's downloads (lumScreenGrab).
#include "helloApp.h"
#include "lum.h"
#include "window.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>

namespace {

int postersMade = 0;

const float kSameClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Draws, downloads and gives the canvas back; returns the poster's width in
// pixels, or 0 when there is no picture yet.
extern "C" EMSCRIPTEN_KEEPALIVE int wordsnake_poster(int scale) {
    auto* app = static_cast<helloApp*>(lumReceiver());
    if (app == nullptr || scale < 1) return 0;
    const double pixels = lumEnlargeCanvas(scale);
    glViewport(0, 0, lumWindowWidth, lumWindowHeight);
    const int glyphScale = static_cast<int>(std::ceil(pixels - 1e-6));
    int width = 0;
    if (app->drawStill(glyphScale, kSameClip)) {
        glFlush();
        char name[64];
        std::snprintf(name, sizeof name, "poster-%04d.png", postersMade++);
        lumScreenGrab(name); // the canvas's pixels are taken now, the file made later
        width = static_cast<int>(std::lround(pixels * lumWindowWidth));
    }
    // The canvas at its own size again, with the same picture (a picture
    // that stands still stays that frame; a moving one goes on next frame).
    lumFitCanvas(lumWindowWidth, lumWindowHeight);
    glViewport(0, 0, lumWindowWidth, lumWindowHeight);
    app->drawStill(1, kSameClip);
    glFlush();
    return width;
}
