// The application in a full-screen window of its own, as the framework's
// start makes it, without entering the main loop: the GL benchmarks draw its
// frames themselves, not through GLUT's display events.
#ifndef BENCH_WINDOW_H
#define BENCH_WINDOW_H

#include "helloApp.h"
#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace bench {

inline void noDisplay() {}

// Opens the window for app and waits until it has the screen's size; `who`
// names the benchmark in the message of a window that never got there. The
// pointer rests at the window's centre, where snapshots put it: the first
// ring's centre is then on the line of sight.
inline void openWindow(helloApp* app, const char* who) {
    glutCreateWindow("lum");
    glutFullScreen();
    lumGlobalGLSettings();
    apps[glutGetWindow()] = app;
    glutDisplayFunc(noDisplay);
    glutReshapeFunc(reshape_cb);
    const int width = glutGet(GLUT_SCREEN_WIDTH);
    const int height = glutGet(GLUT_SCREEN_HEIGHT);
    for (int i = 0; i < 5000 && (lumWindowWidth != width || lumWindowHeight != height); i++) {
        glutMainLoopEvent();
        usleep(1000);
    }
    if (lumWindowWidth != width || lumWindowHeight != height) {
        std::fprintf(stderr, "%s: the window never became %dx%d\n", who, width, height);
        std::exit(1);
    }
    app->posX = app->W * 0.5f;
    app->posY = app->H * 0.5f;
}

// The application with a fixed seed, in its window.
inline helloApp* openProgram(unsigned seed, const char* who) {
    lumOpen();
    lumSrand(seed);
    helloApp* app = new helloApp();
    openWindow(app, who);
    return app;
}

} // namespace bench

#endif
