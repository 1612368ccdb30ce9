// The window of another program that the picture is drawn into: a
// screensaver's window (xscreensaver hands its hacks one), the root window,
// or any window named by its id. freeglut makes only windows of its own, so
// this is a window seam of its own beside GLUT's (window.cpp, mainloop.cpp):
// GLX on that window, its size followed, and a main loop of its own that
// handles no key and no pointer (the window's owner has them). window.cpp
// and mainloop.cpp hand over to it when lumSetSaverWindow chose it.
#ifndef GLXWINDOW_H
#define GLXWINDOW_H

// Chooses the window to draw into: on, the window id, or 0 for the root
// window of the display's default screen; off, GLUT's own window.
void lumSetSaverWindow(bool on, unsigned long id);
// Whether the run draws into another program's window.
bool lumSaverWindowChosen();
// Makes a GL context on the chosen window and makes it current; the
// window's size becomes the window size. False, after a line on standard
// error, when there is no such window or GL can't draw into it.
bool lumOpenSaverWindow();
// Shows the frame just drawn.
void lumSwapSaverWindow();
// Runs the idle step and the draw (draw: the main loop's display callback)
// until lumLeaveSaverLoop, SIGTERM or SIGINT (status 0), or the window goes
// away (status 0). Between frames it reads the window's events: a new size
// reaches the application as a reshaped window would.
void lumRunSaverLoop(void (*draw)());
// From the moment the saver's window is chosen until its loop runs (the
// dictionary loading), SIGTERM and SIGINT end the process at once with
// status 0: a saver may end its hack at any moment.
void lumEndSaverAtOnceOnSignal();
void lumLeaveSaverLoop();
// The idle step asks for a draw.
void lumPostSaverRedisplay();
// Reads the window's events that have come: a new size is handed to the
// application (reshape_cb). False once the window has gone.
bool lumReadSaverEvents();

#endif
