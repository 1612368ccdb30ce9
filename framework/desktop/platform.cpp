// What the run's settings ask of the desktop: kiosk mode, the motion, and the part of the
// screen the window fills, named by a geometry or by a monitor's number as
// xrandr --listmonitors numbers them. Checked against the X screen once,
// before the window opens.
//
// DEPENDENCIES: Xlib, XRandR (the monitors), freeglut (the screen's size).
#include "glxwindow.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string>

namespace {

std::string areaText(const int area[4]) {
    return std::to_string(area[2]) + "x" + std::to_string(area[3]) + "+" + std::to_string(area[0]) +
           "+" + std::to_string(area[1]);
}

// The area of monitor number (x, y, width, height) and how many monitors
// there are; false when XRandR can't list them.
bool monitorArea(int number, int area[4], int& count) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int events = 0, errors = 0;
    XRRMonitorInfo* monitors = nullptr;
    count = 0;
    if (XRRQueryExtension(display, &events, &errors))
        monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    const bool found = monitors != nullptr && number >= 0 && number < count;
    if (found) {
        const XRRMonitorInfo& m = monitors[number];
        area[0] = m.x;
        area[1] = m.y;
        area[2] = m.width;
        area[3] = m.height;
    }
    if (monitors != nullptr) XRRFreeMonitors(monitors);
    XCloseDisplay(display);
    return monitors != nullptr;
}

// The monitor's area; one that is not there gives the first monitor's (or
// the whole screen when none can be listed), with a note that says so.
bool chooseMonitor(int number, int area[4], std::string& note) {
    int count = 0;
    const bool listed = monitorArea(number, area, count);
    if (listed && number < count) return true;
    if (listed && count > 0 && monitorArea(0, area, count)) {
        note = "there is no monitor " + std::to_string(number) + " (" + std::to_string(count) +
               (count == 1 ? " monitor" : " monitors") + "): filling monitor 0, " + areaText(area);
        return true;
    }
    note = "there is no monitor " + std::to_string(number) +
           " (the monitors can't be listed): filling the whole screen";
    return false;
}

} // namespace

std::string lumDisplayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no display: DISPLAY is not set (run it in a desktop session, or set DISPLAY, such "
               "as DISPLAY=:0)";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::string("can't open the display DISPLAY=") + name +
               " (is an X server running there, and may this user use it?)";
    XCloseDisplay(display);
    return std::string();
}

bool lumApplyPlatformSettings(const lumPlatformSettings& settings, std::string& why,
                              std::string& note) {
    lumSetKioskMode(settings.kiosk, settings.kioskReading);
    lumSetDisplayMotion(settings.displayMotion);
    lumSetSaverWindow(settings.saverWindow, settings.windowId);
    // Another program's window has its own size and place.
    if (settings.saverWindow) {
        lumSetScreenArea(nullptr);
        return true;
    }
    int area[4];
    bool hasArea = settings.hasArea;
    if (hasArea) {
        for (int i = 0; i < 4; i++)
            area[i] = settings.area[i];
    } else if (settings.monitor >= 0) {
        hasArea = chooseMonitor(settings.monitor, area, note);
    }
    const int screenW = glutGet(GLUT_SCREEN_WIDTH), screenH = glutGet(GLUT_SCREEN_HEIGHT);
    if (hasArea && (area[0] + area[2] > screenW || area[1] + area[3] > screenH)) {
        why = areaText(area) + " lies outside the screen, which is " + std::to_string(screenW) +
              "x" + std::to_string(screenH);
        return false;
    }
    lumSetScreenArea(hasArea ? area : nullptr);
    return true;
}

// The desktop's window draws the word's page over the picture itself.
bool lumOverlaysInWindow() {
    return true;
}
