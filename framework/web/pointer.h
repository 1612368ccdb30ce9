// The web page's pointer (see pointer.cpp).
#ifndef POINTER_H
#define POINTER_H

// Takes the canvas's mouse events from emscripten's GLUT and hands them to
// the GLUT callbacks itself.
void lumTakePointer();
// Until the mouse has moved over the canvas, the pointer rests in the middle
// of a canvas of width by height pixels: the application hears of a move
// there.
void lumRestPointer(int width, int height);

// A still picture (see mainloop.cpp) is drawn again on the next animation
// frame.
void lumRedrawWhenStill();

#endif
