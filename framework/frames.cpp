// View frames: the outermost frame sets a perspective camera in which the
// plane z = 0 maps one unit to one window pixel, origin at the lower left.
#include "lum.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

// Brackets each picture between an open and a close that share the nesting count frameDepth. The
// outermost open resets both matrices, clears, and sets the light and camera; a nested open pushes
// both matrices, and its close pops them again. The close that brings the count back to 0 swaps
// the buffers. The view constants here are recomputed when the window size changes, and feed both
// the GL camera and its CPU copy.
float viewHalfWidth, viewHalfHeight, viewEyeDistance, viewNear, viewFar, viewAspect;
int viewCachedWidth = 0, viewCachedHeight = 0;

// Too deep a nesting is only reported; the frame still opens. Both branches leave the model-view
// matrix current.
void frameStepUp() {
    if (frameDepth > 10) {
        char text[64];
        std::snprintf(text, sizeof text, "Warning, frameDepth already at %d\n", frameDepth);
        lumDebug(2, text);
    }
    if (frameDepth == 0) {
        glViewport(0, 0, lumWindowWidth, lumWindowHeight);
        lumMatrixMode(GL_PROJECTION);
        lumLoadIdentity();
        lumMatrixMode(GL_MODELVIEW);
        lumLoadIdentity();
    } else {
        lumMatrixMode(GL_PROJECTION);
        lumPushMatrix();
        lumMatrixMode(GL_MODELVIEW);
        lumPushMatrix();
    }
    frameDepth++;
}

// The outermost close pops nothing, since the next outermost open loads identity into both
// matrices anyway.
void frameStepDown() {
    if (frameDepth <= 0) return; // a close without an open: nothing to close
    frameDepth--;
    if (frameDepth == 0) {
        lumSwapBuffers();
    } else {
        lumMatrixMode(GL_PROJECTION);
        lumPopMatrix();
        lumMatrixMode(GL_MODELVIEW);
        lumPopMatrix();
    }
}

void updateOrvaViewConstants() {
    // A window of height 0 is treated as one pixel high, so that the eye
    // distance and the aspect stay finite.
    const int height = lumWindowHeight > 0 ? lumWindowHeight : 1;
    viewHalfWidth = lumWindowWidth * 0.5f;
    viewHalfHeight = height * 0.5f;
    // Half the field of view in radians. The eye stands where that half angle spans half the
    // window height, which makes a unit at z = 0 one pixel: 60 degrees and height 600 give 300 /
    // tan(30°), about 519.6, with near 52 and far 5196.
    const float a = static_cast<float>(lumScreenFov * M_PI * (1.0 / 360.0));
    const float t = static_cast<float>(std::tan(static_cast<double>(a)));
    viewEyeDistance = viewHalfHeight / t;
    viewNear = viewEyeDistance * 0.1f;
    viewFar = viewEyeDistance * 10.0f;
    viewAspect = static_cast<float>(lumWindowWidth) / static_cast<float>(height);
}

void lumOpenOrvaFrame() {
    const bool outermost = frameDepth == 0;
    frameStepUp();
    if (outermost && (lumWindowHeight != viewCachedHeight || lumWindowWidth != viewCachedWidth)) {
        viewCachedHeight = lumWindowHeight;
        viewCachedWidth = lumWindowWidth;
        updateOrvaViewConstants();
    }
    // Nested opens set this state again, and no close restores what was there before.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    // A nested frame must not clear, or it would wipe what the outer one has drawn.
    if (outermost && lumWindowClear) {
        glClearColor(lumWindowBgColor[0], lumWindowBgColor[1], lumWindowBgColor[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glDisable(GL_TEXTURE_2D);
    if (outermost) {
        // The last component 0 makes this a direction, not a place. GL transforms it by the
        // model-view matrix of the moment, still identity here.
        const GLfloat light[4] = {viewHalfWidth, viewHalfHeight, viewEyeDistance, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        lumMatrixMode(GL_PROJECTION);
        lumCameraProjection();
        lumMatrixMode(GL_MODELVIEW);
    }
}

// Multiplies onto the current matrix, so the caller selects projection and loads identity first.
// With the look-at in the projection too, the model-view matrix stays free for the drawing's own
// transforms.
void lumCameraProjection() {
    lumPerspective(lumScreenFov, viewAspect, viewNear, viewFar);
    lumLookAt(viewHalfWidth, viewHalfHeight, viewEyeDistance, viewHalfWidth, viewHalfHeight, 0, 0,
              1, 0);
}

// The same product as lumCameraProjection, built without touching GL; a change to one must be made
// in the other.
Mat4 lumCameraMatrix() {
    Mat4 camera;
    camera.perspective(lumScreenFov, viewAspect, viewNear, viewFar)
        .lookAt(viewHalfWidth, viewHalfHeight, viewEyeDistance, viewHalfWidth, viewHalfHeight, 0, 0,
                1, 0);
    return camera;
}

void lumCloseOrvaFrame() {
    frameStepDown();
}

void lumPushClipSpace() {
    lumMatrixMode(GL_PROJECTION);
    lumPushMatrix();
    lumLoadIdentity();
    lumMatrixMode(GL_MODELVIEW);
    lumPushMatrix();
    lumLoadIdentity();
}

// Pops the model-view matrix first, relying on the mode lumPushClipSpace left; code in between
// that switches the mode must switch it back.
void lumPopClipSpace() {
    lumPopMatrix();
    lumMatrixMode(GL_PROJECTION);
    lumPopMatrix();
    lumMatrixMode(GL_MODELVIEW);
}
