// The web page's canvas (see window.cpp).
#ifndef WINDOW_H
#define WINDOW_H

// The drawing buffer's pixels for each unit of the view: the screen's
// devicePixelRatio, at most 3.
double lumPixelsPerUnit();
// Sizes the canvas's drawing buffer for a view of width × height units (CSS
// pixels) and tells the application of the view's size.
void lumFitCanvas(int width, int height);
// Makes the drawing buffer scale times as large each way as lumFitCanvas
// made it, for one picture larger than the screen (WebGL may give less: the
// buffer it gave counts); returns the buffer's pixels for each unit of the
// view. The view keeps its size; lumFitCanvas gives the canvas back its own.
double lumEnlargeCanvas(int scale);

#endif
