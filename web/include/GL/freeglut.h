// The web's GLUT (emscripten's) has the standard GLUT interface only, which is
// all that the shared code uses; it is found under this name there too.
#include <GL/freeglut_std.h>
