// The two GLU calls of the view frames, on the page's own GL (fixedgl.cpp),
// as the desktop's GLU (Mesa's) makes them, with the matrices of Mat4: the
// perspective multiplied into the current matrix; the eye's frame, then the
// eye moved to the origin.
//
// LIMITATIONS: the GL's single-precision matrices.
// DEPENDENCIES: the page's GL (glMultMatrixf, glTranslated), Mat4.
#include "Mat4.h"

#include <GL/gl.h>
#include <GL/glu.h>

extern "C" {

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    glMultMatrixf(Mat4::perspectiveMatrix(fovy, aspect, zNear, zFar).m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    glMultMatrixf(Mat4::eyeFrame(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ).m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

} // extern "C"
