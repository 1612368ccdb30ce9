// Keeps the screen awake for an installation: the X screen saver suspended
// (MIT-SCREEN-SAVER) and display power saving (DPMS) switched off, through a
// connection of its own to the display. Both are given back on the way out:
// the suspension ends with the connection (the server sees to that, also when
// the process is killed); DPMS, a setting of the server, is switched on again
// here, at exit.
//
// LIMITATIONS: a process killed with SIGKILL leaves DPMS switched off (xset
// +dpms gives it back); savers of their own (xscreensaver, a desktop's idle
// timer) are kept away elsewhere: xscreensaverhold.cpp, desktopinhibit.cpp.
// DEPENDENCIES: Xlib, libXss (XScreenSaverSuspend), libXext (DPMS).
#include "lum.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <unistd.h>

#include <cstdlib>

namespace {

Display* awakeDisplay = nullptr; // the connection that holds the suspension
bool dpmsWasEnabled = false;     // DPMS was on and has been switched off here
bool exitHookSet = false;

// Errors of the requests below (a server that refuses one) are not fatal:
// the screen then blanks as the server decides.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Sends the requests of `requests` and waits for the server's answers, with
// any error ignored; Xlib's error handler is the process's, so the one in
// place (freeglut's) is restored after.
template <typename Requests> void quietly(Requests requests) {
    const auto previous = XSetErrorHandler(ignoreError);
    requests();
    XSync(awakeDisplay, False);
    XSetErrorHandler(previous);
}

// Xlib's answer to a connection that broke: the process is already on its
// way out (the display went away), so it leaves without another exit.
int leaveAtOnce(Display*) {
    _exit(1);
}

void giveBackAtExit() {
    XSetIOErrorHandler(leaveAtOnce);
    lumGiveScreenBack();
}

} // namespace

bool lumKeepScreenAwake() {
    if (awakeDisplay) return true;
    awakeDisplay = XOpenDisplay(nullptr);
    if (!awakeDisplay) return false;
    int event = 0, error = 0;
    const bool saver = XScreenSaverQueryExtension(awakeDisplay, &event, &error);
    const bool dpms = DPMSQueryExtension(awakeDisplay, &event, &error) && DPMSCapable(awakeDisplay);
    quietly([&] {
        if (saver) XScreenSaverSuspend(awakeDisplay, True);
        CARD16 level = 0;
        BOOL enabled = False;
        if (dpms && DPMSInfo(awakeDisplay, &level, &enabled) && enabled) {
            // A screen that power saving has already dimmed comes on first.
            if (level != DPMSModeOn) DPMSForceLevel(awakeDisplay, DPMSModeOn);
            DPMSDisable(awakeDisplay);
            dpmsWasEnabled = true;
        }
        // Whatever blanking has begun ends now.
        XResetScreenSaver(awakeDisplay);
    });
    if (!exitHookSet) exitHookSet = std::atexit(giveBackAtExit) == 0;
    return saver || dpms;
}

void lumGiveScreenBack() {
    if (!awakeDisplay) return;
    quietly([&] {
        if (dpmsWasEnabled) DPMSEnable(awakeDisplay);
        XScreenSaverSuspend(awakeDisplay, False);
    });
    dpmsWasEnabled = false;
    XCloseDisplay(awakeDisplay);
    awakeDisplay = nullptr;
}
