// Kiosk mode, for a screen in a public place (--kiosk): nothing a
// visitor presses ends the program, grabs, films, resizes or zooms, since no
// key and no button reaches the application; the pointer still moves the
// view. Kiosk mode for reading (--kiosk=read) lets the buttons through: the
// application reads and grows words with them (and does not zoom). The program ends with status 0
// on SIGTERM or SIGINT (a service manager stopping it, Ctrl+C in its terminal) and on the chord
// Ctrl+Alt+Shift+Q, always from the main loop, and gives the screen saver
// back as it does. While it runs the screen is kept awake: the X server's
// saver, xscreensaver and the desktop's idle timer are all kept away. A
// window manager's close (a close button, Alt+F4: WM_DELETE_WINDOW) is a
// visitor's key too: the kiosk refuses it, says so, and runs on.
//
// All of it sits in the desktop's event path: when the main loop starts,
// lumKioskStart replaces the key, special key, button and idle callbacks that
// luApp registered with the ones below. The close is taken away earlier,
// where Xlib turns what the server sent into events: freeglut would destroy
// the window before any callback of ours could refuse.
//
// LIMITATIONS: the window manager's other keys (switching desktops, killing a
// client with xkill) are the window manager's; run the kiosk without one, or
// take them away there.
// DEPENDENCIES: freeglut, Xlib (XESetWireToEvent), GLX, POSIX sigaction.
#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool kioskOn = false;      // set before the window opens
bool kioskButtons = false; // the buttons reach the application

// The signal that asked the program to end, 0 while none has. Set by the
// handler, read by the main loop.
volatile sig_atomic_t endSignal = 0;

void noteEndSignal(int signal) {
    endSignal = signal;
}

void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The window manager's close, as Xlib reads it from the server.
Atom protocolsAtom = None, deleteWindowAtom = None;
Bool (*plainClientMessage)(Display*, XEvent*, xEvent*) = nullptr;
int closesRefused = 0, closesSaid = 0; // the main thread's only

Bool refuseClose(Display* display, XEvent* event, xEvent* wire) {
    const Bool keep = plainClientMessage(display, event, wire);
    if (keep && event->type == ClientMessage && event->xclient.message_type == protocolsAtom &&
        event->xclient.format == 32 &&
        static_cast<Atom>(event->xclient.data.l[0]) == deleteWindowAtom) {
        closesRefused++;
        return False; // never queued: freeglut does not see it
    }
    return keep;
}

void refuseWindowManagersClose() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || plainClientMessage != nullptr) return;
    protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    deleteWindowAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    plainClientMessage = XESetWireToEvent(display, ClientMessage, refuseClose);
}

[[noreturn]] void endKiosk(const char* why) {
    std::printf("kiosk mode ended by %s\n", why);
    std::fflush(stdout);
    lumGiveScreenBack();
    lumClose();
}

void kiosk_idle_cb() {
    if (endSignal != 0) endKiosk(endSignal == SIGTERM ? "SIGTERM" : "SIGINT");
    if (closesSaid != closesRefused) {
        closesSaid = closesRefused;
        std::printf("kiosk mode refused the window manager's close\n");
        std::fflush(stdout);
    }
    lumIdleCallback();
}

void kiosk_keyboard_cb(unsigned char key, int, int) {
    if (lumKioskEndChord(key, glutGetModifiers())) endKiosk("Ctrl+Alt+Shift+Q");
}

void kiosk_special_key_cb(int, int, int) {}

void kiosk_mouse_cb(int, int, int, int) {}

} // namespace

bool lumKioskMode() {
    return kioskOn;
}

void lumSetKioskMode(bool on, bool buttons) {
    kioskOn = on;
    kioskButtons = on && buttons;
}

bool lumKioskEndChord(unsigned char key, int modifiers) {
    const int all = GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT | GLUT_ACTIVE_SHIFT;
    // With Ctrl held the key arrives as its control character.
    const bool q = key == 'q' || key == 'Q' || key == ('q' & 0x1f);
    return q && (modifiers & all) == all;
}

void lumKioskStart() {
    if (!lumKioskMode()) return;
    catchEndSignals();
    refuseWindowManagersClose();
    // Every saver that can blank the screen is kept away: the X server's,
    // xscreensaver's, and the desktop's own idle timer.
    if (!lumKeepScreenAwake())
        std::fprintf(stderr, "wordsnake: the X server's screen saver can't be held off: the "
                             "display has neither MIT-SCREEN-SAVER nor DPMS\n");
    lumHoldXScreenSaver();
    lumInhibitDesktopSaver();
    glutKeyboardFunc(kiosk_keyboard_cb);
    glutSpecialFunc(kiosk_special_key_cb);
    if (!kioskButtons) glutMouseFunc(kiosk_mouse_cb);
    glutIdleFunc(kiosk_idle_cb);
}
