// The two GLU calls of the view frames, on the page's own GL (fixedgl.cpp),
// as the desktop's GLU (Mesa's) makes them: the perspective in double
// precision, multiplied into the current matrix; the eye's frame in single
// precision, then the eye moved to the origin.
//
// LIMITATIONS: the GL's single-precision matrices.
// DEPENDENCIES: the page's GL (glMultMatrixd, glMultMatrixf, glTranslated).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

void normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; i++)
        v[i] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

extern "C" {

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    GLdouble m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    glMultMatrixd(m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    float forward[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                        static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    normalise(forward);
    float side[3];
    cross(forward, up, side);
    normalise(side);
    cross(side, forward, up);
    GLfloat m[16] = {};
    for (int i = 0; i < 3; i++) {
        m[4 * i + 0] = side[i];
        m[4 * i + 1] = up[i];
        m[4 * i + 2] = -forward[i];
    }
    m[15] = 1;
    glMultMatrixf(m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

} // extern "C"
