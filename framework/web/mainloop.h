// The web page's main loop (see mainloop.cpp).
#ifndef MAINLOOP_H
#define MAINLOOP_H

// Before each idle step and draw that falls due, the loop asks waiting();
// while it answers true no step runs and the picture holds (the page's
// dictionary has not brought what the next step needs), and a canvas that
// changes size or comes back meanwhile is given the held picture by
// redraw(). Null: steps never wait.
void lumHoldStepsWhile(bool (*waiting)(), void (*redraw)());

#endif
