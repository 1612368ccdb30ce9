// The web page's window: the page's canvas, with the WebGL context that the
// page's script made for it, sized by the page's script to fill the browser
// window. The program works in the view's units, CSS pixels: the canvas's
// size, the pointer and the framing are those of a screen of one pixel per
// unit. The canvas's drawing buffer holds devicePixelRatio pixels per unit
// (at most kMostPixelsPerUnit), so that the picture is as sharp as the
// screen; the GL draws its viewport at that scale.
//
// LIMITATIONS: one canvas (GLUT's window 1). Escape ends nothing: a page is
// closed by the browser, and the browser's own Escape leaves full screen. F1
// asks the browser for full screen through the page's script, and the browser
// grants it only in answer to a key or a click. Screens of more than three
// pixels per CSS pixel get three: the fourth and later cost drawing time
// that the eye does not see.
// DEPENDENCIES: the page's own GL (fixedgl.h), emscripten's html5 calls, the
// page's script (web/wordsnake-page.js: Module.toggleFullScreen, the
// context, and the view's size through wordsnake_resize).
#include "window.h"

#include "fixedgl.h"
#include "luApp.h"
#include "lum.h"
#include "pointer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>

namespace {

// The window number emscripten's GLUT would give its one canvas.
const int kCanvasWindow = 1;

const double kMostPixelsPerUnit = 3;

EM_JS(void, askFullScreen, (), {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
});

int pixels(int units, double ratio) {
    const long n = std::lround(units * ratio);
    return n > 0 ? static_cast<int>(n) : 1;
}

// Asks for a drawing buffer of ratio pixels a unit for a view of width ×
// height units; returns the buffer's width as the browser gave it.
int sizeBuffer(int width, int height, double ratio) {
    const int bufferWidth = pixels(width, ratio), bufferHeight = pixels(height, ratio);
    emscripten_set_canvas_element_size("#canvas", bufferWidth, bufferHeight);
    return fixedgl::setDrawingBuffer(width, height, bufferWidth, bufferHeight);
}

} // namespace

double lumPixelsPerUnit() {
    const double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0)) return 1;
    return ratio < kMostPixelsPerUnit ? ratio : kMostPixelsPerUnit;
}

void lumFitCanvas(int width, int height) {
    sizeBuffer(width, height, lumPixelsPerUnit());
    reshape_cb(width, height);
}

double lumEnlargeCanvas(int scale) {
    const int width = lumWindowWidth > 0 ? lumWindowWidth : 1;
    const double ratio = lumPixelsPerUnit() * (scale > 1 ? scale : 1);
    return static_cast<double>(sizeBuffer(width, lumWindowHeight, ratio)) / width;
}

int lumCurrentWindow() {
    return kCanvasWindow;
}

bool lumOpenWindow() {
    return fixedgl::start();
}

void lumSwapBuffers() {
    glutSwapBuffers();
}

void lumPostRedisplay() {
    glutPostRedisplay();
}

void lumShowPointer(bool shown) {
    glutSetCursor(shown ? GLUT_CURSOR_LEFT_ARROW : GLUT_CURSOR_NONE);
}

void lumWindDown() {}

void lumToggleFullScreen(luApp&) {
    askFullScreen();
}

// The page's script calls this whenever the browser window changes size or
// the screen its pixels per CSS pixel (and once before the first frame), with
// the view's size in CSS pixels: the canvas takes the size, and the
// application hears of it as of a reshaped window.
extern "C" EMSCRIPTEN_KEEPALIVE void wordsnake_resize(int width, int height) {
    lumFitCanvas(width, height);
    lumRestPointer(width, height);
    lumRedrawWhenStill();
}
