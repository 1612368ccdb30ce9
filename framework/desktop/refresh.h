// The display's refresh, for a main loop that draws at its rate: how often
// the screen shows a new picture, and whether the driver can hold each swap
// of the buffers to it.
#ifndef REFRESH_H
#define REFRESH_H

// The refresh rate of the screen that the window is on, in hertz: XRandR's
// rate of its current mode, 60 when none is known (a virtual screen's 0).
double lumRefreshRate();
// Asks the driver to swap the buffers of the current GL context at the
// display's refresh (a swap interval of 1); whether it took the request. A
// driver that takes it may still swap at once (a virtual screen has no
// refresh): the main loop checks how fast frames come.
bool lumSyncSwapsToRefresh();

#endif
