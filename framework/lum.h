// The lum framework: process start-up, framework-wide settings, view frames,
// screen grabs and small utilities. Everything here is a plain global or a
// free function; the application object lives in luApp.h.
#ifndef LUM_H
#define LUM_H

#include "Mat4.h"

#include <cstdint>
#include <cstdio>
#include <string>

class luApp;
class luFont;

// ---------------------------------------------------------------------------
// Setting codes of the settings registry and screen-grab format codes.
// They share one numbering.
enum : short {
    LUM_DEBUG_LEVEL = 10,
    LUM_WINDOW_WIDTH = 22,
    LUM_WINDOW_HEIGHT = 23,
    LUM_WINDOW_SIZE = 24,
    LUM_SCREEN_GRAB_QUALITY = 29,
    LUM_SCREEN_GRAB_FORMAT = 31,
    LUM_SCREEN_GRAB_X = 32,
    LUM_SCREEN_GRAB_Y = 33,
    LUM_SCREEN_GRAB_WIDTH = 34,
    LUM_SCREEN_GRAB_HEIGHT = 35,
    LUM_SCREEN_GRAB_RECT = 36,
    LUM_GRAB_JPEG = 37,
    LUM_GRAB_RAW = 38,
    LUM_GRAB_PPM = 39,
    LUM_GRAB_TIFF = 40,
    LUM_GRAB_SCRSAVE = 41,
    LUM_TIME_STEP = 42,
    LUM_VIDEO_WIDTH = 200,
    LUM_VIDEO_HEIGHT = 201,
    LUM_VIDEO_SIZE = 202,
    LUM_VIDEO_ARRAY_WIDTH = 203,
    LUM_VIDEO_ARRAY_HEIGHT = 204,
    LUM_VIDEO_ARRAY_SIZE = 205,
    LUM_VIDEO_FPS = 207,
    LUM_VIDEO_PROXY_COUNT = 208,
    LUM_VIDEO_PROXY_RAW_WIDTH = 210,
    LUM_VIDEO_PROXY_RAW_HEIGHT = 211,
};

// ---------------------------------------------------------------------------
// Framework globals. Defaults are stored by lumOpen unless noted.
extern uint32_t lumDisplayMode; // 18 at load: RGBA, double buffer, depth
extern int lumWindowWidth, lumWindowHeight;
extern int frameDepth;
extern char lumResourceLocation[256];
extern int lumDebugLevel;
extern char* lumDebugStr;
extern bool lumWindowClear;
extern float lumWindowBgColor[3];
extern float lumScreenFov, lumScreenNear, lumScreenFar;
extern int lumScreenGrabQuality, lumScreenGrabFormat;
extern int lumScreenGrabX, lumScreenGrabY, lumScreenGrabWidth, lumScreenGrabHeight;
extern bool lumScreenGrabFlip;
extern unsigned char* lumScreenGrabBuffer;
extern unsigned char* lumScreenGrabFlipper;
extern int lumTimeStep; // 1 at load
extern bool lumVideoOpened, lumVideoMirrorImage, lumVideoProxyRepeating;
extern int lumVideoProxyCount, lumVideoProxyRawWidth, lumVideoProxyRawHeight, lumVideoFPS;
extern int lumVideoWidth, lumVideoHeight, lumVideoArrayWidth, lumVideoArrayHeight;
extern void* lumTesselator;
extern luFont* lumtFontList[50];
extern char lumtFontNames[50][128];
extern int lumtCurrentFont;
extern bool lumTextInited;

// ---------------------------------------------------------------------------
// Start-up, shut-down, reporting.
void lumOpen();
void lumGlobalGLSettings();
[[noreturn]] void lumClose();
void lumDebug(short level, const char* message);
void lumTextInit();
void lumCloseVideo();

// Settings registry: coded access to the integer settings above.
void lumGetIntegerv(short code, int* values);
void lumSetIntegerv(short code, const int* values);
int lumGetInteger(short code);

// ---------------------------------------------------------------------------
// View frames: a pixel-aligned perspective camera, one unit one pixel at z = 0.
extern float viewHalfWidth, viewHalfHeight, viewEyeDistance, viewNear, viewFar, viewAspect;
extern int viewCachedWidth, viewCachedHeight;
void frameStepUp();
void frameStepDown();
void updateOrvaViewConstants();
void lumOpenOrvaFrame();
void lumCloseOrvaFrame();
// ---------------------------------------------------------------------------
// The fixed-function matrices and colour, kept on the CPU (matrices.cpp, one
// per platform): each call makes the GL call of its name (glMatrixMode,
// glTranslatef, gluPerspective, glColor4f, ...) and the same change to the
// CPU's copy (the page's GL is that copy), so that the current matrices and
// colour are read without asking GL. What draws the picture makes its
// changes through these.
void lumMatrixMode(unsigned mode);
void lumPushMatrix();
void lumPopMatrix();
void lumLoadIdentity();
void lumLoadMatrixf(const float* m);
void lumMultMatrixf(const float* m);
void lumTranslatef(float x, float y, float z);
void lumRotatef(float angle, float x, float y, float z);
void lumScalef(float x, float y, float z);
void lumOrtho(double left, double right, double bottom, double top, double nearZ, double farZ);
void lumPerspective(double fovy, double aspect, double nearZ, double farZ);
void lumLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
               double centreZ, double upX, double upY, double upZ);
void lumColor4f(float red, float green, float blue, float alpha);
void lumColor4fv(const float rgba[4]);
// The current matrices (by columns) and colour (RGBA), as the calls above
// left them.
const float* lumModelViewMatrix();
const float* lumProjectionMatrix();
void lumCurrentColor(float rgba[4]);

// Multiplies the current matrix by the camera of the outermost frame (its
// perspective and eye), as lumOpenOrvaFrame sets the projection: for a
// matrix of the scene made without opening a frame.
void lumCameraProjection();
// The same camera as a matrix made on the CPU (the identity times it).
Mat4 lumCameraMatrix();
// Draws in clip coordinates until the matching lumPopClipSpace: saves the
// projection and model-view matrices and makes both the identity.
void lumPushClipSpace();
// Gives back the matrices that lumPushClipSpace saved; the model-view matrix
// is the current one afterwards.
void lumPopClipSpace();

// ---------------------------------------------------------------------------
// Event dispatch (luApp.cpp): the application object of each window and the
// GLUT callbacks that feed it.
extern luApp* apps[10];
extern bool apValidWindowSize;
extern int apLastMouseButton;
extern int apfullScreen, aphaveShrunk;
extern int apWinX, apWinY, apWinW, apWinH;
extern int quitAtOne;
extern int apGrabCount;
// The application of the current window, or null; registers app as the
// current window's application; registers the GLUT callbacks above with the
// platform's main loop (lumRegisterLoopCallbacks).
luApp* lumReceiver();
void lumRegisterApp(luApp* app);
void lumRegisterCallbacks();
void display_cb();
void mouse_cb(int button, int state, int x, int y);
void motion_cb(int x, int y);
void passive_motion_cb(int x, int y);
void idle_cb();
void keyboard_cb(unsigned char key, int x, int y);
void special_key_cb(int key, int x, int y);
void reshape_cb(int width, int height);
void winddown_cb();

// ---------------------------------------------------------------------------
// Platform seams. What the desktop program and the web page do differently
// sits in one file per concern in framework/desktop/ and framework/web/, and
// the build compiles exactly one of the two folders:
//   window.cpp     the window (below) and the keys that change it (Escape,
//                  F1)
//   mainloop.cpp   the main loop and its pacing (lumRegisterLoopCallbacks,
//                  lumRunMainLoop, lumWaitForFrame), the frame probe
//                  (lumFrameProbe)
//   grab.cpp       screen grabs (luApp::screenGrab, lumScreenGrab) and
//                  whether posters go to files (lumPostersToFiles)
//   luRecorder.cpp films of the window
//   matrices.cpp   the fixed-function matrices and colour kept on the CPU
//                  (lumTranslatef and the others below, lumModelViewMatrix)
//   platform.cpp   what the run's settings ask of the platform
//                  (lumDisplayProblem, lumApplyPlatformSettings), and
//                  whether the window shows the reader's overlays
//                  (lumOverlaysInWindow)
// The desktop has a second window seam beside GLUT's, chosen by the
// settings at run time: another program's window (an xscreensaver hack's),
// drawn through GLX (desktop/glxwindow.cpp, desktop/glxloop.cpp), to which
// window.cpp and mainloop.cpp hand over.

// What the settings of a run ask of the platform; main hands them over once,
// after lumOpen and before the window opens. The desktop has kiosk mode and
// parts of the screen; the page stands still after lastFrame frames.
struct lumPlatformSettings {
    bool kiosk = false;
    bool kioskReading = false; // kiosk mode lets the buttons through (reading the words)
    bool hasArea = false;
    int area[4] = {0, 0, 0, 0}; // x, y, width, height in screen pixels
    int monitor = -1;           // -1: none chosen
    long lastFrame = 0;         // 0: never stands still
    bool displayMotion = false; // drawn at the display's rate (lumSetDisplayMotion)
    // Drawn into another program's window (a screensaver's) rather than a
    // window of its own: the window's id, 0 for the root window.
    bool saverWindow = false;
    unsigned long windowId = 0;
};
// Why no window can be made, for a message before the toolkit tries (on the
// desktop: no DISPLAY, or one that does not answer); empty when one can.
std::string lumDisplayProblem();
// Takes the settings. False, with why, when they can't be followed (an area
// beyond the screen); a monitor that is not there falls back to the first,
// and note says so (empty when there is nothing to say).
bool lumApplyPlatformSettings(const lumPlatformSettings& settings, std::string& why,
                              std::string& note);
// The figures of a run (framework/runstats.cpp): the main loop counts each
// frame it draws and each step of the application's idle; seconds run from
// the first frame.
struct lumRunFigures {
    long frames = 0;
    long steps = 0;
    double seconds = 0;
};
void lumCountFrame();
void lumCountStep();
lumRunFigures lumRunStats();
// The folder for grabs, posters and films (an absolute path; empty: the
// working directory). lumEnterOutputFolder makes it and enters it before the
// first file is written; false, after saying why on standard error, when it
// can't be made.
void lumSetOutputFolder(const std::string& path);
bool lumEnterOutputFolder();
// Ends the main loop with status: lumRunMainLoop returns, and main ends the
// program with it. For failures found inside the loop (the font at the first
// frame).
void lumEndMainLoop(int status);
// The status that lumEndMainLoop asked for; 0 when none did.
int lumExitStatus();

// The number of the current window: GLUT's own on the desktop.
int lumCurrentWindow();
// Makes the window and its GL context (full screen on the desktop); false
// when the platform can't (no WebGL on the page).
bool lumOpenWindow();
// Registers the main loop's callbacks (display_cb and idle_cb), when the
// platform's loop is GLUT's.
void lumRegisterLoopCallbacks();
// Hands control to the main loop; it returns only after lumEndMainLoop (or
// when the window system closes the window).
void lumRunMainLoop();
// Shows the frame just drawn (the outermost view frame's close).
void lumSwapBuffers();
// Asks the main loop to draw a frame after the idle step.
void lumPostRedisplay();
// Shows the pointer over the window as an arrow, or hides it (a
// screensaver's window: its owner does).
void lumShowPointer(bool shown);
// Escape: ends the program after a few idle steps (the desktop); the page
// goes on.
void lumWindDown();
// F1: switches app's window between full screen and a window.
void lumToggleFullScreen(luApp& app);
// Waits until at least delay milliseconds of the framework clock have passed
// since drawTime (on the desktop: sleeping); returns the clock then. On the
// web the main loop itself runs the idle step only when a frame is due,
// delay milliseconds after the last one, so it returns at once.
float lumWaitForFrame(float drawTime, int delay);
// Display motion (off unless set, before lumRunMainLoop): the main loop
// draws at the display's rate rather than once a step. It runs the idle step
// only when a step is due, delay milliseconds (of the application's last
// lumWaitForFrame, which then returns at once) after the last step was due,
// and the draw at every refresh of the display (on the page: every animation
// frame). A draw between steps shows the moment lumMotionShare of the way
// from the picture of the step before the last (0) to the last's (1).
void lumSetDisplayMotion(bool on);
bool lumDisplayMotion();
// How far the frame being drawn is from the step before the last (0) to the
// last (1): the time since the last step was due, in steps, at most 1; 1
// without display motion.
float lumMotionShare();
// The main loop's idle callback: the application's idle step (idle_cb), or
// with display motion the pacing to the next refresh and a step when one is
// due. Kiosk mode's idle callback ends in it.
void lumIdleCallback();
// The frame probe, for tests: with a path, the file there holds the count of
// frames drawn so far (a decimal number and a newline), 0 from this call on,
// rewritten after each frame; a reader never finds a part of a number. A
// null or empty path turns it off (the default). False, with the reason on
// stderr, when the file can't be written; a later failure is reported the
// same way and turns the probe off. The page has none: it counts its frames
// itself (wordsnake_frames).
bool lumFrameProbe(const char* path);
// Lines the frame probe writes after the count (each ending in a newline),
// asked of lines after each frame; null (the default): none.
void lumFrameProbeLines(const char* (*lines)());
// Whether the platform writes posters (`p`) as files in the working
// directory: the desktop does; the page does not.
bool lumPostersToFiles();
// Whether what the application shows a reader over its picture (a word's
// page, beside the word read) is drawn in the window, and a pointer that
// rests there reads by itself: the desktop's; the page shows elements of its
// own over the canvas, and its script times the rests.
bool lumOverlaysInWindow();

// ---------------------------------------------------------------------------
// The desktop's installation settings (framework/desktop/: screenarea.cpp,
// kiosk.cpp, screenawake.cpp; the page has none), set through
// lumApplyPlatformSettings before the window opens.

// The part of the screen the window fills (--geometry, --monitor), x, y,
// width, height in screen pixels. False when none is set (the window fills
// the whole screen).
bool lumScreenArea(int area[4]);
void lumSetScreenArea(const int area[4]); // null: the whole screen
// Claims the screen, or the area of it that the window fills, for this
// process (framework/desktop/screenclaim.cpp; the page always has its own).
// False, with holder saying where, when another wordsnake holds it.
bool lumClaimScreen(std::string& holder);
// Reads text as "WxH+X+Y": sizes 1 to 32767, offsets 0 to 32767, decimal
// digits only, nothing around it. area receives x, y, width, height.
// (framework/geometry.cpp, on every platform.)
bool lumParseScreenArea(const char* text, int area[4]);
// Kiosk mode (--kiosk): no key or button reaches the application, SIGTERM
// and SIGINT end the program with status 0 from the main loop, so does the
// chord Ctrl+Alt+Shift+Q, and the screen is kept awake.
// With buttons on, kiosk mode lets the buttons through to the application
// (which then reads and grows words with them, and zooms with none).
bool lumKioskMode();
void lumSetKioskMode(bool on, bool buttons = false);
// Turns kiosk mode on for the window that runs, when it is set: replaces the
// input and idle callbacks and keeps the screen awake. The desktop's main
// loop calls it as it starts.
void lumKioskStart();
// Whether key with the modifiers (GLUT_ACTIVE_*) is the chord that ends a
// kiosk.
bool lumKioskEndChord(unsigned char key, int modifiers);
// Keeps the X screen saver and display power saving from blanking the
// screen, until lumGiveScreenBack (or the end of the process). False when
// the display offers neither.
bool lumKeepScreenAwake();
void lumGiveScreenBack();
// Keeps xscreensaver away while the process runs (xscreensaverhold.cpp):
// asks it again and again to count as if the user had been active; says
// once at the start when it can't be asked.
void lumHoldXScreenSaver();
// Asks the desktop's screen saver (org.freedesktop.ScreenSaver on the
// session bus) to stay away until the process ends (desktopinhibit.cpp);
// false, having said why once, when it can't be asked.
bool lumInhibitDesktopSaver();

// ---------------------------------------------------------------------------
// Screen grab and image writers. Pixels: 3 bytes (R, G, B) a pixel, rows
// without gaps, the first row in memory written first.
void lumScreenGrab(const char* name);
// Reads the framebuffer's pixels of a rectangle into `into`, rows without
// gaps (the bottom row first), whatever the context's pixel-store state.
void lumReadPixels(int x, int y, int width, int height, unsigned char* into);
// Writes a TIFF file; false (said on stderr) where it could not be written
// whole.
bool lumWriteTiffFile(const char* name, const unsigned char* pixels, int width, int height);
void writeTiffFileEntry(FILE* file, int tag, int type, int count, int value);
// Writes the TIFF writer's 768-byte header for an image of width x height
// pixels, whose rows (3 bytes a pixel, top row first) follow it at once.
void lumWriteTiffHeader(FILE* file, int width, int height);
void lumWriteRawFile(const char* name, const unsigned char* data, int byteCount);
void lumWriteJpegFile(const char* name, const unsigned char* pixels, int width, int height,
                      int quality);
// Opens an image file for writing ("wb"); a name that can't be opened reports
// "can't open NAME: REASON (errno N)" on stderr and gives null: the writer
// gives up on that file and the program goes on.
FILE* lumOpenImageFile(const char* name);
// Closes an image file. A failed write or close (or `failed` set by the
// writer, with error the errno of its failed write when it knows it) reports
// "can't write NAME: REASON (errno N)" on stderr ("can't write NAME" when no
// reason is known), removes the partial file when it is a regular file, and
// returns false; the program goes on.
bool lumCloseImageFile(FILE* file, const char* name, bool failed = false, int error = 0);

// ---------------------------------------------------------------------------
// Utilities: clock, HSB colour, random numbers.
int lumCurrentTimeMillis();
// From now on the clock reads ms (then lumTimeStep of them a tick) until set
// again: a film's time, which passes as fast as its frames are rendered.
void lumSetFilmClock(long ms);
void lumColorHsb(float hue, float saturation, float brightness, float alpha);
void lumSrand(unsigned seed);
// The seed last given to lumSrand (the clock's, or --seed's).
unsigned lumSeed();
int lumRand(); // 0 to 32767, the C standard's example generator
float lumRandomf();
// The largest value lumRandomf can return: 1 - 1/32768.
float lumRandomfMax();

#endif
