// GL state read back from the desktop's OpenGL, which keeps all of it.
//
// LIMITATIONS: none.
// DEPENDENCIES: OpenGL 1.x (compatibility profile).
#include "lum.h"

#include <GL/gl.h>

void lumCurrentColor(float rgba[4]) {
    glGetFloatv(GL_CURRENT_COLOR, rgba);
}
