// Framework start-up and shut-down, the reporting channel and the settings
// registry.
#include "lum.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// Defines the framework's globals, gives most of them their starting values in lumOpen, and offers
// coded access to the integer ones. lumOpen has to come before the window is made, because it
// initialises GLUT and sets the display mode; lumGlobalGLSettings needs the GL context that comes
// with the window. The three access functions share findSetting, which turns a code into pointers
// to the globals themselves, so a value set is seen at once by code that reads the variable. A
// code they refuse is reported through lumDebug and changes nothing.
uint32_t lumDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH;
int lumWindowWidth = 0, lumWindowHeight = 0;
int frameDepth = 0;
char lumResourceLocation[256];
int lumDebugLevel = 3;
char* lumDebugStr = nullptr;
bool lumWindowClear = true;
float lumWindowBgColor[3] = {0, 0, 0};
float lumScreenFov = 60.0f, lumScreenNear = 1.5f, lumScreenFar = 20.0f;
int lumScreenGrabQuality = 100, lumScreenGrabFormat = LUM_GRAB_TIFF;
int lumScreenGrabX = 0, lumScreenGrabY = 0, lumScreenGrabWidth = 0, lumScreenGrabHeight = 0;
bool lumScreenGrabFlip = true;
unsigned char* lumScreenGrabBuffer = nullptr;
unsigned char* lumScreenGrabFlipper = nullptr;
int lumTimeStep = 1;
bool lumVideoOpened = false, lumVideoMirrorImage = false, lumVideoProxyRepeating = false;
int lumVideoProxyCount = -1, lumVideoProxyRawWidth = 0, lumVideoProxyRawHeight = 0;
int lumVideoFPS = 15;
int lumVideoWidth = 0, lumVideoHeight = 0, lumVideoArrayWidth = 0, lumVideoArrayHeight = 0;
void* lumTesselator = nullptr;
luFont* lumtFontList[50];
char lumtFontNames[50][128];
int lumtCurrentFont = -1;
bool lumTextInited = false;

// State of the video hook. Nothing in this program opens a video source.
static bool lumvProxy = false;
static bool lumvGotFrame = false;
static void* lumvVideoWindow = nullptr;

// Pins the flag values, so that lumDisplayMode is 0 + 2 + 16 = 18 as lum.h states; a GLUT header
// with other numbers stops the build.
static_assert(GLUT_RGBA == 0 && GLUT_DOUBLE == 2 && GLUT_DEPTH == 16);

void lumOpen() {
    // GLUT sees a fixed command line: the program's own arguments, GLUT
    // options included, never reach it.
    static char arg0[] = "lum";
    static char* argv[] = {arg0, nullptr};
    // glutInit takes the count by address and may change it, so it has to be a variable.
    int argc = 1;

    // A width of 0 also makes display_cb hold back drawing until a real size is known.
    lumWindowWidth = lumWindowHeight = 0;
    frameDepth = 0;
    std::strcpy(lumResourceLocation, "C:/deVaveri/");
    glutInit(&argc, argv);
    // GLUT applies this mode to windows created later. lumDisplayMode is not reset here, so a
    // value stored before lumOpen counts.
    glutInitDisplayMode(lumDisplayMode);

    lumDebugLevel = 3;
    lumDebugStr = new char[64];
    lumWindowClear = true;
    lumWindowBgColor[0] = lumWindowBgColor[1] = lumWindowBgColor[2] = 0;

    lumVideoOpened = false;
    lumVideoMirrorImage = false;
    lumVideoProxyCount = -1;
    lumVideoProxyRepeating = false;
    lumVideoProxyRawWidth = lumVideoProxyRawHeight = 0;
    lumVideoFPS = 15;

    lumTesselator = nullptr;
    lumTextInited = false;
    lumTextInit();

    lumScreenNear = 1.5f;
    lumScreenFar = 20.0f;
    lumScreenFov = 60.0f;

    lumScreenGrabQuality = 100;
    lumScreenGrabBuffer = nullptr;
    lumScreenGrabFlip = true;
    lumScreenGrabFlipper = nullptr;
    lumScreenGrabFormat = LUM_GRAB_TIFF;
    lumScreenGrabX = lumScreenGrabY = lumScreenGrabWidth = lumScreenGrabHeight = 0;

    // The clock seeds the random numbers; a fixed seed of the settings
    // (--seed) replaces it afterwards.
    lumSrand(static_cast<unsigned>(std::time(nullptr)));
}

void lumGlobalGLSettings() {
    glEnable(GL_AUTO_NORMAL);
    // Brings normals back to unit length after the model-view matrix, without which scaled objects
    // would be lit too brightly or too darkly.
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    // The new colour is weighted by its alpha and the old by the rest: alpha 0.25 leaves three
    // quarters of what was there. The result depends on drawing order, so what lies behind must be
    // drawn first.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void lumDebug(short level, const char* message) {
    // Lower levels are more serious: at the default of 3, levels 1 to 3 are printed and 4 is not.
    if (level <= lumDebugLevel) std::fprintf(stderr, "%s\n", message);
    // Level 1 is fatal even when lumDebugLevel is too low for the message to be printed.
    if (level == 1) std::exit(-1);
}

void lumClose() {
    if (lumVideoOpened) lumCloseVideo();
    // Runs the exit handlers and the destructors of static objects, but not those of locals in the
    // functions still active, such as main.
    std::exit(0);
}

// Empties all 50 slots by clearing the pointer and the name, and selects no font (-1). It deletes
// no font object, so one still listed must be released elsewhere.
void lumTextInit() {
    for (int i = 0; i < 50; i++) {
        lumtFontList[i] = nullptr;
        lumtFontNames[i][0] = 0;
    }
    lumtCurrentFont = -1;
    lumTextInited = true;
}

void lumCloseVideo() {
    if (!lumVideoOpened) return;
    if (lumvProxy) {
        lumVideoProxyCount = -1;
        return;
    }
    // No capture device is ever opened here, so there is nothing to stop.
    lumvGotFrame = false;
    lumvVideoWindow = nullptr;
    lumVideoOpened = false;
}

// ---------------------------------------------------------------------------
// Settings registry. Each code is bound to one, two or four globals.

namespace {

// The first count entries of vars are used and the rest are null. count is also the number of ints
// a caller's array must hold for this code.
struct Setting {
    short code;
    int count;
    int* vars[4];
    bool writable;
};

const Setting* findSetting(short code) {
    static const Setting table[] = {
        {LUM_DEBUG_LEVEL, 1, {&lumDebugLevel}, true},
        {LUM_WINDOW_WIDTH, 1, {&lumWindowWidth}, true},
        {LUM_WINDOW_HEIGHT, 1, {&lumWindowHeight}, true},
        {LUM_WINDOW_SIZE, 2, {&lumWindowWidth, &lumWindowHeight}, true},
        {LUM_SCREEN_GRAB_QUALITY, 1, {&lumScreenGrabQuality}, true},
        {LUM_SCREEN_GRAB_FORMAT, 1, {&lumScreenGrabFormat}, true},
        {LUM_SCREEN_GRAB_X, 1, {&lumScreenGrabX}, true},
        {LUM_SCREEN_GRAB_Y, 1, {&lumScreenGrabY}, true},
        {LUM_SCREEN_GRAB_WIDTH, 1, {&lumScreenGrabWidth}, true},
        {LUM_SCREEN_GRAB_HEIGHT, 1, {&lumScreenGrabHeight}, true},
        {LUM_SCREEN_GRAB_RECT,
         4,
         {&lumScreenGrabX, &lumScreenGrabY, &lumScreenGrabWidth, &lumScreenGrabHeight},
         true},
        {LUM_TIME_STEP, 1, {&lumTimeStep}, true},
        {LUM_VIDEO_WIDTH, 1, {&lumVideoWidth}, false},
        {LUM_VIDEO_HEIGHT, 1, {&lumVideoHeight}, false},
        {LUM_VIDEO_SIZE, 2, {&lumVideoWidth, &lumVideoHeight}, false},
        {LUM_VIDEO_ARRAY_WIDTH, 1, {&lumVideoArrayWidth}, true},
        {LUM_VIDEO_ARRAY_HEIGHT, 1, {&lumVideoArrayHeight}, true},
        {LUM_VIDEO_ARRAY_SIZE, 2, {&lumVideoArrayWidth, &lumVideoArrayHeight}, true},
        {LUM_VIDEO_FPS, 1, {&lumVideoFPS}, true},
        {LUM_VIDEO_PROXY_COUNT, 1, {&lumVideoProxyCount}, true},
        {LUM_VIDEO_PROXY_RAW_WIDTH, 1, {&lumVideoProxyRawWidth}, true},
        {LUM_VIDEO_PROXY_RAW_HEIGHT, 1, {&lumVideoProxyRawHeight}, true},
    };
    for (const Setting& s : table)
        if (s.code == code) return &s;
    // Reached for unknown codes and also for the grab formats such as LUM_GRAB_TIFF, which share
    // the numbering but name values, not settings.
    return nullptr;
}

void setWindowSize(int width, int height) {
    lumWindowWidth = width;
    lumWindowHeight = height;
    // This is only a request, which GLUT carries out later from its main loop; reshape_cb then
    // stores the size the window really got.
    glutReshapeWindow(lumWindowWidth, lumWindowHeight);
    // The grab buffers were sized for the old window; the next grab makes new ones.
    delete[] lumScreenGrabBuffer;
    delete[] lumScreenGrabFlipper;
    // Null marks the buffers as gone, so a second resize before the next grab does not delete them
    // twice.
    lumScreenGrabBuffer = nullptr;
    lumScreenGrabFlipper = nullptr;
}

} // namespace

// Writes as many ints as the code has variables, up to four for LUM_SCREEN_GRAB_RECT (x, y, width,
// height). On an unknown code the caller's array keeps its old contents.
void lumGetIntegerv(short code, int* values) {
    const Setting* s = findSetting(code);
    if (!s) {
        lumDebug(2, "Bad parameter passed to lumGetIntegerv");
        return;
    }
    for (int i = 0; i < s->count; i++)
        values[i] = *s->vars[i];
}

void lumSetIntegerv(short code, const int* values) {
    const Setting* s = findSetting(code);
    // A time step below 1 would make the clock divide by zero.
    if (!s || !s->writable || (code == LUM_TIME_STEP && values[0] < 1)) {
        lumDebug(2, "Bad parameter passed to lumSetIntegerv");
        return;
    }
    // Only the two-value code reshapes the window and drops the grab buffers. LUM_WINDOW_WIDTH or
    // LUM_WINDOW_HEIGHT alone goes through the loop below, which just stores the number.
    if (code == LUM_WINDOW_SIZE) {
        setWindowSize(values[0], values[1]);
        return;
    }
    for (int i = 0; i < s->count; i++)
        *s->vars[i] = values[i];
}

// LUM_WINDOW_SIZE, for example, gives the width. An unknown code gives 0, which a caller can't
// tell from a setting that is 0.
int lumGetInteger(short code) {
    const Setting* s = findSetting(code);
    if (!s) {
        lumDebug(2, "Bad parameter passed to lumGetIntegerv");
        return 0;
    }
    return *s->vars[0]; // the first value of a multi-value code
}
