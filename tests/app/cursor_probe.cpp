// Prints "hidden" when the X cursor shown at the pointer is fully
// transparent, "visible" otherwise. Used by the end-to-end tests.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: cannot open display\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "cursor_probe: no cursor image\n");
        return 2;
    }
    bool visible = false;
    for (int i = 0; i < image->width * image->height; i++)
        if ((image->pixels[i] >> 24) & 0xFF) visible = true;
    std::puts(visible ? "visible" : "hidden");
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
