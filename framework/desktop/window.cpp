// The desktop window: a GLUT window on an X display, full screen, or filling
// the part of the screen that --geometry or --monitor names (one monitor of
// several). Its WM_CLASS is "wordsnake", so that window-manager rules and
// desktop entries (StartupWMClass) can name it.
//
// A run in another program's window (a screensaver's) has no GLUT window:
// the calls here hand over to the GLX seam of glxwindow.cpp.
//
// LIMITATIONS: one window per process at a time; the window position of F1's
// smaller window is fixed (35, 55). A window manager may place a window of a
// screen area as it likes; without one it lies exactly there.
// DEPENDENCIES: freeglut (X11, GLX), Xlib for the window's properties.
#include "glxwindow.h"
#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Gives the window just made (the current GL drawable) its class, and, for a
// screen area, no border and no decorations: the window manager is asked by
// the Motif hints that most of them read.
void dressWindow(bool area) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (!display || !window) return;
    static char name[] = "wordsnake";
    XClassHint hint{name, name};
    XSetClassHint(display, window, &hint);
    if (area) {
        XSetWindowBorderWidth(display, window, 0);
        const long noDecorations[5] = {2, 0, 0, 0, 0}; // flags: decorations; none
        const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(noDecorations), 5);
    }
    XFlush(display);
}

// Whether a window manager runs: one that follows the EWMH (all current
// ones) names its window on the root window.
bool windowManagerRuns() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool runs = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
}

// Full screen, or the screen area when one is set. Without a window manager
// nobody honours a request for full screen, and GLUT's own fallback leaves
// the window a pixel off the corner: the window then takes the whole screen
// itself, from +0+0.
void fillScreen() {
    int area[4];
    if (!lumScreenArea(area)) {
        if (windowManagerRuns()) {
            glutFullScreen();
            return;
        }
        area[0] = area[1] = 0;
        area[2] = glutGet(GLUT_SCREEN_WIDTH);
        area[3] = glutGet(GLUT_SCREEN_HEIGHT);
    }
    glutPositionWindow(area[0], area[1]);
    glutReshapeWindow(area[2], area[3]);
}

} // namespace

int lumCurrentWindow() {
    return lumSaverWindowChosen() ? 1 : glutGetWindow();
}

bool lumOpenWindow() {
    if (lumSaverWindowChosen()) return lumOpenSaverWindow();
    int area[4];
    const bool inArea = lumScreenArea(area);
    if (inArea) {
        glutInitWindowPosition(area[0], area[1]);
        glutInitWindowSize(area[2], area[3]);
    }
    glutCreateWindow("lum");
    dressWindow(inArea);
    fillScreen();
    return true; // GLUT itself ends the program when it can't make a window
}

void lumSwapBuffers() {
    if (lumSaverWindowChosen())
        lumSwapSaverWindow();
    else
        glutSwapBuffers();
}

void lumPostRedisplay() {
    if (lumSaverWindowChosen())
        lumPostSaverRedisplay();
    else
        glutPostRedisplay();
}

void lumShowPointer(bool shown) {
    // A screensaver hides the pointer over its window itself.
    if (!lumSaverWindowChosen()) glutSetCursor(shown ? GLUT_CURSOR_LEFT_ARROW : GLUT_CURSOR_NONE);
}

void lumWindDown() {
    const int size[2] = {100, 100};
    lumSetIntegerv(LUM_WINDOW_SIZE, size);
    glutIdleFunc(winddown_cb);
    quitAtOne = 5;
}

void lumToggleFullScreen(luApp& app) {
    if (apfullScreen) {
        if (aphaveShrunk == 0) {
            aphaveShrunk = 1;
            apWinW = lumWindowWidth - 70;
            apWinH = lumWindowHeight - 90;
            apWinX = 35;
            apWinY = 55;
        }
        apfullScreen = 0;
        const int size[2] = {apWinW, apWinH};
        lumSetIntegerv(LUM_WINDOW_SIZE, size);
        glutPositionWindow(apWinX, apWinY);
    } else {
        apfullScreen = 1;
        apWinX = glutGet(GLUT_WINDOW_X);
        apWinY = glutGet(GLUT_WINDOW_Y);
        apWinW = static_cast<int>(app.W);
        apWinH = static_cast<int>(app.H);
        fillScreen();
    }
}
