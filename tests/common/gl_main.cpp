// Entry point of the tests that need a real window and GL context. Opens the
// framework, creates the full-screen window "lum" and lets it settle at the
// screen size before any test runs.
#include "gl_window.h"

#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

RecordingApp* testApp = nullptr;

void pumpEvents(int rounds) {
    for (int i = 0; i < rounds; i++) {
        glutMainLoopEvent();
        glFinish();
    }
}

bool waitForWindowSize(int width, int height, int maxRounds) {
    // The registry stores a requested size at once; wait for the window
    // itself to report it.
    const auto reached = [&] {
        return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height &&
               lumWindowWidth == width && lumWindowHeight == height;
    };
    for (int i = 0; i < maxRounds && !reached(); i++) {
        glutMainLoopEvent();
        usleep(10000);
    }
    return reached();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lumOpen();
    glutCreateWindow("lum");
    glutFullScreen();
    lumGlobalGLSettings();
    testApp = new RecordingApp();
    testApp->subStart();
    glutIdleFunc(nullptr); // the tests drive idle steps themselves
    if (!waitForWindowSize(1024, 768, 500)) {
        std::fprintf(stderr, "window never reached 1024x768 (%dx%d)\n", lumWindowWidth,
                     lumWindowHeight);
        return 2;
    }
    return RUN_ALL_TESTS();
}
