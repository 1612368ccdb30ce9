// The web page's pointer (see pointer.cpp).
#ifndef POINTER_H
#define POINTER_H

// Takes the canvas's mouse events from emscripten's GLUT and hands them to
// the GLUT callbacks itself.
void lumTakePointer();

#endif
