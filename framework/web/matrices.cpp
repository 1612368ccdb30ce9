// The fixed-function matrices and colour on the page: its GL (fixedgl.cpp)
// keeps them on the CPU already, so each call is the GL call of its name, and
// the current matrices and colour are the GL's own state, read as C++ values.
//
// LIMITATIONS: none.
// DEPENDENCIES: the page's GL (fixedgl.h) and GLU (glu.cpp).
#include "fixedgl.h"
#include "lum.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

void lumMatrixMode(unsigned mode) {
    glMatrixMode(mode);
}

void lumPushMatrix() {
    glPushMatrix();
}

void lumPopMatrix() {
    glPopMatrix();
}

void lumLoadIdentity() {
    glLoadIdentity();
}

void lumLoadMatrixf(const float* m) {
    glLoadMatrixf(m);
}

void lumMultMatrixf(const float* m) {
    glMultMatrixf(m);
}

void lumTranslatef(float x, float y, float z) {
    glTranslatef(x, y, z);
}

void lumRotatef(float angle, float x, float y, float z) {
    glRotatef(angle, x, y, z);
}

void lumScalef(float x, float y, float z) {
    glScalef(x, y, z);
}

// The page's GL has no glOrtho of its own: the same matrix, multiplied in.
void lumOrtho(double left, double right, double bottom, double top, double nearZ, double farZ) {
    Mat4 ortho;
    ortho.ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                static_cast<float>(top), static_cast<float>(nearZ), static_cast<float>(farZ));
    glMultMatrixf(ortho.m);
}

void lumPerspective(double fovy, double aspect, double nearZ, double farZ) {
    gluPerspective(fovy, aspect, nearZ, farZ);
}

void lumLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
               double centreZ, double upX, double upY, double upZ) {
    gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void lumColor4f(float red, float green, float blue, float alpha) {
    glColor4f(red, green, blue, alpha);
}

void lumColor4fv(const float rgba[4]) {
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
}

const float* lumModelViewMatrix() {
    return fixedgl::modelViewMatrix();
}

const float* lumProjectionMatrix() {
    return fixedgl::projectionMatrix();
}

void lumCurrentColor(float rgba[4]) {
    std::memcpy(rgba, fixedgl::currentColour(), 4 * sizeof(float));
}
