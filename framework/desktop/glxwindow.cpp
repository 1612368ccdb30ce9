// Drawing into another program's window: a screensaver's (xscreensaver's
// XSCREENSAVER_WINDOW, or --window-id), or the root window (--root). The GL
// context is made here with GLX on a connection of its own, for a frame
// buffer configuration of the window's own visual (the window was made by
// its owner, with the visual it chose); the window's size is read at the
// start and followed through its ConfigureNotify events. No input is asked
// for: the keys and the pointer stay the owner's.
//
// LIMITATIONS: a window whose visual GL can't draw into (no GLX frame
// buffer configuration has it) is refused; one without a double buffer is
// drawn in its front buffer. The window's owner may take it away at any
// moment: X errors about it then end the run with status 0, as its
// DestroyNotify does.
// DEPENDENCIES: Xlib, GLX 1.3.
#include "glxwindow.h"

#include "lum.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <unistd.h>

namespace {

bool chosen = false;
unsigned long chosenId = 0; // 0: the root window

Display* display = nullptr;
Window window = 0;
GLXContext context = nullptr;
bool doubleBuffered = true;
bool gone = false; // the window went away, or X said so of it

// X errors about the window (its owner destroyed it while a frame was on
// its way) mean that it has gone; others are said and let pass.
int noteError(Display* from, XErrorEvent* error) {
    if (error->resourceid == window) {
        gone = true;
        return 0;
    }
    char text[160];
    XGetErrorText(from, error->error_code, text, sizeof text);
    std::fprintf(stderr, "wordsnake: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// A connection that broke (the display went away): the process leaves at
// once, as the GLUT window's would.
int leaveAtOnce(Display*) {
    std::fprintf(stderr, "wordsnake: the display went away\n");
    _exit(1);
}

// The frame buffer configuration of the window's visual that suits the
// picture best: double buffered with a depth buffer before either alone.
GLXFBConfig configFor(VisualID visual, int screen) {
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
    GLXFBConfig best = nullptr;
    int bestScore = -1;
    for (int i = 0; i < count; i++) {
        int id = 0, render = 0, drawable = 0, doubled = 0, depth = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_VISUAL_ID, &id);
        glXGetFBConfigAttrib(display, configs[i], GLX_RENDER_TYPE, &render);
        glXGetFBConfigAttrib(display, configs[i], GLX_DRAWABLE_TYPE, &drawable);
        glXGetFBConfigAttrib(display, configs[i], GLX_DOUBLEBUFFER, &doubled);
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        if (static_cast<VisualID>(id) != visual || !(render & GLX_RGBA_BIT) ||
            !(drawable & GLX_WINDOW_BIT))
            continue;
        const int score = (doubled ? 2 : 0) + (depth >= 16 ? 1 : 0);
        if (score > bestScore) {
            best = configs[i];
            bestScore = score;
        }
    }
    if (best != nullptr) {
        int doubled = 0;
        glXGetFBConfigAttrib(display, best, GLX_DOUBLEBUFFER, &doubled);
        doubleBuffered = doubled != 0;
    }
    if (configs != nullptr) XFree(configs);
    return best;
}

bool refuse(const char* why) {
    if (chosenId != 0)
        std::fprintf(stderr, "wordsnake: can't draw into the window 0x%lx: %s\n", chosenId, why);
    else
        std::fprintf(stderr, "wordsnake: can't draw on the root window: %s\n", why);
    return false;
}

} // namespace

void lumSetSaverWindow(bool on, unsigned long id) {
    chosen = on;
    chosenId = on ? id : 0;
    if (on) lumEndSaverAtOnceOnSignal();
}

bool lumSaverWindowChosen() {
    return chosen;
}

bool lumOpenSaverWindow() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return refuse("the display does not answer");
    XSetErrorHandler(noteError);
    XSetIOErrorHandler(leaveAtOnce);
    window = chosenId != 0 ? static_cast<Window>(chosenId) : DefaultRootWindow(display);
    XWindowAttributes attributes{};
    const Status found = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    if (!found || gone) return refuse("there is no such window");
    const int screen = XScreenNumberOfScreen(attributes.screen);
    const GLXFBConfig config = configFor(XVisualIDFromVisual(attributes.visual), screen);
    if (config == nullptr) return refuse("GL can't draw with the window's visual");
    context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (context == nullptr) return refuse("GL can't make a context for it");
    if (!glXMakeContextCurrent(display, window, window, context))
        return refuse("GL can't draw into it");
    // The owner's window is followed: its size and its end.
    XSelectInput(display, window, attributes.your_event_mask | StructureNotifyMask);
    XSync(display, False);
    if (gone) return refuse("it went away");
    lumWindowWidth = attributes.width;
    lumWindowHeight = attributes.height;
    return true;
}

void lumSwapSaverWindow() {
    if (gone) return;
    if (doubleBuffered)
        glXSwapBuffers(display, window);
    else
        glFlush();
}

bool lumReadSaverEvents() {
    while (!gone && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) gone = true;
        if (event.type == ConfigureNotify && event.xconfigure.window == window &&
            (event.xconfigure.width != lumWindowWidth ||
             event.xconfigure.height != lumWindowHeight))
            reshape_cb(event.xconfigure.width, event.xconfigure.height);
    }
    return !gone;
}
