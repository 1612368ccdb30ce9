// The web page's window: the page's canvas, whose WebGL context emscripten's
// GLUT makes, sized by the page's script to fill the browser window.
//
// LIMITATIONS: one canvas (GLUT's window 1). Escape ends nothing: a page is
// closed by the browser, and the browser's own Escape leaves full screen. F1
// asks the browser for full screen through the page's script, and the browser
// grants it only in answer to a key or a click.
// DEPENDENCIES: emscripten's GLUT (with LEGACY_GL_EMULATION), WebGL 1, the
// page's script (web/wordsnake-page.js: Module.toggleFullScreen, and the
// canvas's size through wordsnake_resize).
#include "luApp.h"
#include "lum.h"
#include "pointer.h"

#include <GL/freeglut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The window number emscripten's GLUT gives its one canvas.
const int kCanvasWindow = 1;

EM_JS(void, askFullScreen, (), {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
});

} // namespace

int lumCurrentWindow() {
    return kCanvasWindow;
}

void lumOpenWindow() {
    glutCreateWindow("lum");
}

void lumWindDown() {}

void lumToggleFullScreen(luApp&) {
    askFullScreen();
}

// The page's script calls this whenever the browser window changes size (and
// once before the first frame): the canvas takes the size, and the
// application hears of it as of a reshaped window.
extern "C" EMSCRIPTEN_KEEPALIVE void wordsnake_resize(int width, int height) {
    emscripten_set_canvas_element_size("#canvas", width, height);
    reshape_cb(width, height);
    lumRestPointer(width, height);
    lumRedrawWhenStill();
}
