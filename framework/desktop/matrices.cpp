// The fixed-function matrices and colour on the desktop, kept on the CPU
// beside the desktop GL's: each call makes the GL call of its name and the
// same change to the CPU's copy, made with Mat4 as Mesa makes it (to the
// bit), so that what draws can take the current matrices and colour without
// reading them back from GL.
//
// LIMITATIONS: the model-view and projection stacks and the current colour
// of the program's one GL context, as far as they change through these
// calls; a GL call made beside them (glPopAttrib giving the colour back, a
// matrix loaded between lumPushClipSpace and lumPopClipSpace) is not seen.
// DEPENDENCIES: OpenGL 1.x and GLU.
#include "lum.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <vector>

namespace {

std::vector<Mat4> modelView{Mat4()}, projection{Mat4()};
unsigned matrixMode = GL_MODELVIEW;
float colour[4] = {1, 1, 1, 1};

std::vector<Mat4>& stack() {
    return matrixMode == GL_PROJECTION ? projection : modelView;
}

Mat4& top() {
    return stack().back();
}

} // namespace

void lumMatrixMode(unsigned mode) {
    glMatrixMode(mode);
    matrixMode = mode;
}

void lumPushMatrix() {
    glPushMatrix();
    stack().push_back(top());
}

void lumPopMatrix() {
    glPopMatrix();
    if (stack().size() > 1) stack().pop_back();
}

void lumLoadIdentity() {
    glLoadIdentity();
    top() = Mat4();
}

void lumLoadMatrixf(const float* m) {
    glLoadMatrixf(m);
    top() = Mat4(m);
}

void lumMultMatrixf(const float* m) {
    glMultMatrixf(m);
    top().multiplyBy(m);
}

void lumTranslatef(float x, float y, float z) {
    glTranslatef(x, y, z);
    top().translate(x, y, z);
}

void lumRotatef(float angle, float x, float y, float z) {
    glRotatef(angle, x, y, z);
    top().rotate(angle, x, y, z);
}

void lumScalef(float x, float y, float z) {
    glScalef(x, y, z);
    top().scale(x, y, z);
}

void lumOrtho(double left, double right, double bottom, double top_, double nearZ, double farZ) {
    glOrtho(left, right, bottom, top_, nearZ, farZ);
    top().ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                static_cast<float>(top_), static_cast<float>(nearZ), static_cast<float>(farZ));
}

void lumPerspective(double fovy, double aspect, double nearZ, double farZ) {
    gluPerspective(fovy, aspect, nearZ, farZ);
    top().perspective(fovy, aspect, nearZ, farZ);
}

void lumLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
               double centreZ, double upX, double upY, double upZ) {
    gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
    top().lookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void lumColor4f(float red, float green, float blue, float alpha) {
    glColor4f(red, green, blue, alpha);
    colour[0] = red, colour[1] = green, colour[2] = blue, colour[3] = alpha;
}

void lumColor4fv(const float rgba[4]) {
    lumColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
}

const float* lumModelViewMatrix() {
    return modelView.back().m;
}

const float* lumProjectionMatrix() {
    return projection.back().m;
}

void lumCurrentColor(float rgba[4]) {
    std::memcpy(rgba, colour, sizeof colour);
}
