// The desktop window: a GLUT window on an X display, full screen.
//
// LIMITATIONS: one window per process at a time; the window position of F1's
// smaller window is fixed (35, 55).
// DEPENDENCIES: freeglut (X11, GLX).
#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>

int lumCurrentWindow() {
    return glutGetWindow();
}

void lumOpenWindow() {
    glutCreateWindow("lum");
    glutFullScreen();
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
        glutFullScreen();
    }
}
