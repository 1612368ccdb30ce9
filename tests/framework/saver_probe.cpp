// Prints the state of the X screen saver: "on" while it blanks the screen,
// "off" while it does not, "disabled" when the server has none.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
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
    std::puts(info->state == ScreenSaverOn    ? "on"
              : info->state == ScreenSaverOff ? "off"
                                              : "disabled");
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
