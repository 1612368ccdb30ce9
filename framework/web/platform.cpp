// What the run's settings ask of the page: whether it draws at every
// animation frame (?motion=display) and whether the picture stands still
// after a number of frames (?frames=N). The page has no kiosk mode and
// no part of a screen: its canvas is what the browser gives it. A reader's
// overlays are the page's own elements (#reading), not drawn in the canvas.
#include "lum.h"

extern "C" void wordsnake_stop_after(long last);

std::string lumDisplayProblem() {
    return std::string(); // the page's script has made the canvas
}

bool lumApplyPlatformSettings(const lumPlatformSettings& settings, std::string&, std::string&) {
    lumSetDisplayMotion(settings.displayMotion);
    if (settings.lastFrame > 0) wordsnake_stop_after(settings.lastFrame);
    return true;
}

// A page is a place of its own.
bool lumClaimScreen(std::string&) {
    return true;
}

// The page shows the word's page as an element of its own, and its script
// times the pointer's rests and a finger's holds.
bool lumOverlaysInWindow() {
    return false;
}
