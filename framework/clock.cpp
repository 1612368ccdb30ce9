// The framework clock: milliseconds since GLUT started, lumTimeStep of them a
// tick.
#include "lum.h"

#include <GL/freeglut.h>

int lumCurrentTimeMillis() {
    const int step = lumTimeStep >= 1 ? lumTimeStep : 1;
    return glutGet(GLUT_ELAPSED_TIME) / step;
}
