// GL state read back from the page's own GL (fixedgl.cpp), which keeps all of
// it in C++: reading it never waits for the browser.
//
// LIMITATIONS: none.
// DEPENDENCIES: the page's GL.
#include "lum.h"

#include <GL/gl.h>

void lumCurrentColor(float rgba[4]) {
    glGetFloatv(GL_CURRENT_COLOR, rgba);
}
