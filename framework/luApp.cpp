// Application objects and the dispatch of GLUT events to them.
#include "luApp.h"

#include "lum.h"

#include <GL/freeglut.h>

#include <cstdio>

// Routes window events to the application object registered in the slot of the current window's
// number. Starting an application opens the window, registers object and callbacks, passes on the
// size and enters the main loop; from then on each callback looks up its receiver and does without
// one if the slot is empty. The other globals carry state between events: the last mouse button,
// the window's place and size for the full-screen toggle, and the countdown to closing.
luApp* apps[10] = {};
bool apValidWindowSize = false;
int apLastMouseButton = 0;
int apfullScreen = 1;
int aphaveShrunk = 0;
int apWinX = 0, apWinY = 0, apWinW = 0, apWinH = 0;
int quitAtOne = 0;
int apGrabCount = -1;

namespace {

const int kAppSlots = sizeof apps / sizeof apps[0];

} // namespace

// The application registered for the current window, or null.
luApp* lumReceiver() {
    const int id = lumCurrentWindow();
    return id >= 0 && id < kAppSlots ? apps[id] : nullptr;
}

// Keeps the bare pointer, so the object must outlive the events sent to it. A second registration
// for the same window replaces the first.
void lumRegisterApp(luApp* app) {
    const int id = lumCurrentWindow();
    if (id < 0 || id >= kAppSlots) {
        char text[80];
        std::snprintf(text, sizeof text, "Window %d has no application slot", id);
        lumDebug(2, text);
        return;
    }
    apps[id] = app;
}

void lumRegisterCallbacks() {
    lumRegisterLoopCallbacks();
    glutMouseFunc(mouse_cb);
    glutMotionFunc(motion_cb);
    glutPassiveMotionFunc(passive_motion_cb);
    glutKeyboardFunc(keyboard_cb);
    glutSpecialFunc(special_key_cb);
    glutReshapeFunc(reshape_cb);
}

namespace {

// Window rows count down from the top; applications count up from the bottom.
float flipY(int y) {
    // With a height of 600, row 0 becomes 599 and row 599 becomes 0.
    return static_cast<float>(lumWindowHeight - 1 - y);
}

} // namespace

luApp::luApp() : X(0), Y(0), W(100), H(100) {
    apGrabCount = -1;
    apValidWindowSize = false;
}

// The order matters: the GL settings need the context that opening the window makes, and
// registration needs that window to be current.
void luApp::selfStart() {
    if (!lumOpenWindow()) {
        lumEndMainLoop(1);
        return;
    }
    lumGlobalGLSettings();
    lumRegisterApp(this);
    lumRegisterCallbacks();
    int size[2];
    lumGetIntegerv(LUM_WINDOW_SIZE, size);
    resize(0, 0, static_cast<float>(size[0]), static_cast<float>(size[1]));
    setFocus(true);
    lumRunMainLoop();
}

// For a window that is already open and current; it neither opens one nor enters the main loop.
void luApp::subStart() {
    lumRegisterApp(this);
    lumRegisterCallbacks();
}

void luApp::resize(float x, float y, float w, float h) {
    X = x;
    Y = y;
    W = w;
    H = h;
}

bool luApp::pointInside(float x, float y) {
    // Takes the point relative to the application's own corner, as X and Y play no part. The far
    // edges are outside: with W = 100, 99 is in and 100 is not.
    return x >= 0 && x < W && y >= 0 && y < H;
}

void luApp::keyDown(char key) {
    if (key == 27) lumWindDown();
}

void luApp::specialKeyDown(int key) {
    if (key == GLUT_KEY_F1) lumToggleFullScreen(*this);
}

// ---------------------------------------------------------------------------
// GLUT callbacks.

void display_cb() {
    // Once a nonzero width has been seen the flag stays set, and the width is not asked for again
    // until a luApp is constructed.
    if (!apValidWindowSize) apValidWindowSize = lumGetInteger(LUM_WINDOW_WIDTH) != 0;
    luApp* app = lumReceiver();
    if (!apValidWindowSize || !app) return;
    lumOpenOrvaFrame();
    app->draw();
    lumCloseOrvaFrame();
}

void mouse_cb(int button, int state, int x, int y) {
    luApp* app = lumReceiver();
    if (app && state == GLUT_DOWN) app->mouseDown(static_cast<float>(x), flipY(y), button);
    if (app && state == GLUT_UP) app->mouseUp(static_cast<float>(x), flipY(y), button);
    // GLUT's motion events name no button, so motion_cb passes on the one remembered here.
    apLastMouseButton = button;
}

void motion_cb(int x, int y) {
    luApp* app = lumReceiver();
    if (!app) return;
    app->mouseDrag(static_cast<float>(x), flipY(y));
    app->mouseDrag(static_cast<float>(x), flipY(y), apLastMouseButton);
}

void passive_motion_cb(int x, int y) {
    if (luApp* app = lumReceiver()) app->mouseMove(static_cast<float>(x), flipY(y));
}

void idle_cb() {
    if (luApp* app = lumReceiver()) {
        app->idle();
        lumCountStep();
    }
    // Asked for even without a receiver, so that redrawing goes on.
    lumPostRedisplay();
}

void keyboard_cb(unsigned char key, int, int) {
    if (luApp* app = lumReceiver()) app->keyDown(static_cast<char>(key));
}

void special_key_cb(int key, int, int) {
    if (luApp* app = lumReceiver()) app->specialKeyDown(key);
}

void reshape_cb(int width, int height) {
    // Stored before the application hears of it, and also without one; the next outermost frame
    // compares these with its cached size.
    lumWindowWidth = width;
    lumWindowHeight = height;
    if (luApp* app = lumReceiver())
        app->resize(0, 0, static_cast<float>(width), static_cast<float>(height));
}

void winddown_cb() {
    // lumWindDown sets the count to 5, so four idle calls count down to 1 and the fifth closes.
    if (quitAtOne <= 1) lumClose();
    quitAtOne--;
}
