// Prints the state of the X screen saver: "on" while it blanks the screen,
// "off" while it does not, "disabled" when the server has none. With the
// argument "idle": the milliseconds since the server last saw input, on the
// server's own clock, which also times the saver.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "saver_probe: no display\n");
        return 2;
    }
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "saver_probe: no screen-saver extension\n");
        return 2;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    if (idle)
        std::printf("%lu\n", info->idle);
    else
        std::puts(info->state == ScreenSaverOn    ? "on"
                  : info->state == ScreenSaverOff ? "off"
                                                  : "disabled");
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
