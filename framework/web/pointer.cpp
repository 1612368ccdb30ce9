// The web page's pointer: the canvas's mouse events, handed to the same GLUT
// callbacks as the desktop's. Emscripten's GLUT hands its motion callbacks
// the position of the event before (so that the scene would rest where the
// pointer was one event earlier); these handlers pass each event's own
// position. Until the mouse first moves over the canvas, the pointer rests in
// the middle of the canvas (also after the canvas changes size), so that the
// first frames show the first ring. Touches never reach GLUT: the page's
// script turns a finger's drag into moves of the resting pointer
// (wordsnake_point) and a pinch or the wheel into zooms of the application.
//
// LIMITATIONS: one pointer.
// DEPENDENCIES: emscripten's html5.h mouse events; the page's script
// (web/wordsnake-page.js) for touches.
#include "pointer.h"

#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

int buttonsHeld = 0;
bool mouseMoved = false; // the mouse has moved over the canvas

// The event's position in the view's units (the canvas may be shown at
// another size than the view has).
void position(const EmscriptenMouseEvent* e, int& x, int& y) {
    double shownWidth = 0, shownHeight = 0;
    emscripten_get_element_css_size("#canvas", &shownWidth, &shownHeight);
    const int width = lumWindowWidth, height = lumWindowHeight;
    x = static_cast<int>(shownWidth > 0 ? e->targetX * width / shownWidth : e->targetX);
    y = static_cast<int>(shownHeight > 0 ? e->targetY * height / shownHeight : e->targetY);
}

EM_BOOL onButton(int type, const EmscriptenMouseEvent* e, void*) {
    int x = 0, y = 0;
    position(e, x, y);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (down)
        buttonsHeld |= 1 << e->button;
    else
        buttonsHeld &= ~(1 << e->button);
    mouse_cb(e->button, down ? GLUT_DOWN : GLUT_UP, x, y);
    return EM_TRUE;
}

EM_BOOL onMove(int, const EmscriptenMouseEvent* e, void*) {
    int x = 0, y = 0;
    position(e, x, y);
    mouseMoved = true;
    if (buttonsHeld != 0)
        motion_cb(x, y);
    else
        passive_motion_cb(x, y);
    return EM_TRUE;
}

// The pointer has left the canvas: nobody points.
EM_BOOL onLeave(int, const EmscriptenMouseEvent*, void*) {
    if (luApp* app = lumReceiver()) app->pointerGone();
    return EM_TRUE;
}

} // namespace

void lumTakePointer() {
    glutMouseFunc(nullptr);
    glutMotionFunc(nullptr);
    glutPassiveMotionFunc(nullptr);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onButton);
    // A button let go outside the canvas ends its zoom too.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onButton);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMove);
    emscripten_set_mouseleave_callback("#canvas", nullptr, EM_TRUE, onLeave);
}

// The scene rests as if the pointer were in the middle, but nobody points
// there.
void lumRestPointer(int width, int height) {
    if (mouseMoved) return;
    passive_motion_cb(width / 2, height / 2);
    if (luApp* app = lumReceiver()) app->pointerGone();
}

// For the page's script: the pointer moves to (x, y), canvas pixels from the
// top left, no button held (a finger's drag, the return to the starting
// view).
extern "C" EMSCRIPTEN_KEEPALIVE void wordsnake_point(int x, int y) {
    passive_motion_cb(x, y);
}
