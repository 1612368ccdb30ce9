// The framework clock: milliseconds since GLUT started, lumTimeStep of them a
// tick; or, for a film rendered frame by frame, the film's own time, which
// moves only when the film says so.
#include "lum.h"

#include <GL/freeglut.h>

namespace {

bool filmClock = false;
long filmMs = 0;

} // namespace

int lumCurrentTimeMillis() {
    const int step = lumTimeStep >= 1 ? lumTimeStep : 1;
    if (filmClock) return static_cast<int>(filmMs / step);
    return glutGet(GLUT_ELAPSED_TIME) / step;
}

void lumSetFilmClock(long ms) {
    filmClock = true;
    filmMs = ms;
}
