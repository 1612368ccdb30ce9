// One wordsnake per screen, or per area of it: a start claims its screen (or
// the area that --geometry or --monitor gave it) by owning an X selection
// named after it, as ICCCM's managers claim a screen. The selection is held
// by a small window of a connection of the program's own and goes when the
// process ends, however it ends (the X server drops a closed connection's
// selections). A start that finds the selection owned learns that another
// wordsnake holds that place; main says so and ends with status 0, so that a
// service and a session's autostart entry both enabled give one picture.
//
// LIMITATIONS: only wordsnakes are seen; a different full-screen program
// over the screen is not. A full-screen start and starts with areas of their
// own do not exclude each other.
// DEPENDENCIES: Xlib.
#include "lum.h"

#include <X11/Xlib.h>

#include <string>

namespace {

Display* claimDisplay = nullptr; // open for as long as the claim holds

std::string areaText(const int area[4]) {
    return std::to_string(area[2]) + "x" + std::to_string(area[3]) + "+" + std::to_string(area[0]) +
           "+" + std::to_string(area[1]);
}

} // namespace

bool lumClaimScreen(std::string& holder) {
    if (claimDisplay != nullptr) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return true; // the window's own opening says why
    const int screen = DefaultScreen(display);
    int area[4];
    const bool inArea = lumScreenArea(area);
    std::string name = "_WORDSNAKE_SCREEN" + std::to_string(screen);
    if (inArea) name += "_" + areaText(area);
    const Atom selection = XInternAtom(display, name.c_str(), False);
    const Window owner =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1, 1, 0, 0, 0);
    // Looked at and taken with the server grabbed: of two starts at once,
    // one takes the place and the other sees it taken.
    XGrabServer(display);
    const bool taken = XGetSelectionOwner(display, selection) != None;
    if (!taken) XSetSelectionOwner(display, selection, owner, CurrentTime);
    XUngrabServer(display);
    XSync(display, False);
    const bool ours = !taken && XGetSelectionOwner(display, selection) == owner;
    if (ours) {
        claimDisplay = display;
        return true;
    }
    const char* where = DisplayString(display);
    holder = std::string("wordsnake already runs ") +
             (inArea ? "in the area " + areaText(area) : std::string("full screen")) +
             " on the display " + (where != nullptr ? where : "") + ", screen " +
             std::to_string(screen) + "; this one ends";
    XCloseDisplay(display);
    return false;
}
