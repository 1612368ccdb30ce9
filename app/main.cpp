// wordsnake: reads the settings, opens the framework, creates the application
// and hands it control. Every way the program ends before the main loop is
// decided here, with its message and status.
#include "DataFolder.h"
#include "FrameWords.h"
#include "Film.h"
#include "Poster.h"
#include "Reading.h"
#include "Settings.h"
#include "helloApp.h"
#include "lum.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The application, for the frame probe's lines.
helloApp* probedApp = nullptr;
bool probeWords = false, probeMiddle = false;

// What the frame file holds after the count: the words drawn, and where the
// tree's middle shows.
const char* probeLines() {
    static std::string lines;
    lines = probeWords ? FrameWords::lines() : "";
    if (probeMiddle && probedApp != nullptr) lines += probedApp->middleLine();
    return lines.c_str();
}

// The settings' wish for the platform.
lumPlatformSettings platformSettings(const Settings& settings) {
    lumPlatformSettings platform;
    platform.kiosk = settings.kiosk;
    platform.kioskReading = settings.kioskReading;
    platform.hasArea = settings.hasArea;
    for (int i = 0; i < 4; i++)
        platform.area[i] = settings.area[i];
    platform.monitor = settings.monitor;
    platform.lastFrame = settings.lastFrame;
    platform.displayMotion = settings.displayMotion;
    platform.saverWindow = settings.saverWindow();
    platform.windowId = settings.windowId;
    return platform;
}

// The part of the screen and the poster scale, checked against the screen
// once the toolkit knows it; false after a message when they don't fit.
bool fitScreen(const Settings& settings) {
    std::string why, note;
    if (!lumApplyPlatformSettings(platformSettings(settings), why, note)) {
        if (settings.areaSource == "--geometry")
            std::fprintf(stderr, "wordsnake: --geometry %s\n", why.c_str());
        else
            std::fprintf(stderr, "WORDSNAKE_GEOMETRY=%s\n", why.c_str());
        return false;
    }
    if (!note.empty()) std::fprintf(stderr, "wordsnake: %s\n", note.c_str());
    if (settings.posterScale == 0) return true;
    std::string error;
    const std::string scale = std::to_string(settings.posterScale);
    if (Poster::parseScale(scale.c_str(), glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT),
                           error) == 0) {
        std::fprintf(stderr, "%s %s\n", settings.posterScaleSource.c_str(), error.c_str());
        return false;
    }
    return true;
}

// --stats: the line of figures, as the program ends, however it ends.
void printRunStats() {
    const lumRunFigures run = lumRunStats();
    const double seconds = run.seconds > 0 ? run.seconds : 0;
    const double per = seconds > 0 ? 1 / seconds : 0;
    std::printf("frames: %ld drawn in %.1f s (%.1f/s), steps: %ld (%.1f/s)\n", run.frames, seconds,
                run.frames * per, run.steps, run.steps * per);
    std::fflush(stdout);
}

} // namespace

// The program ends through exit rather than a return from main, so that the
// web page, whose runtime outlives main, hears of the end and its status too.
int main(int argc, char** argv) {
    Settings settings;
    const Settings::Outcome outcome =
        Settings::parse(argc, argv, Settings::processEnvironment, settings, stdout, stderr);
    if (!outcome.run) std::exit(outcome.status);
    const std::string display = lumDisplayProblem();
    if (!display.empty()) {
        std::fprintf(stderr, "wordsnake: %s\n", display.c_str());
        std::exit(1);
    }
    lumOpen();
    if (settings.hasSeed) lumSrand(settings.seed);
    if (!fitScreen(settings)) std::exit(1);
    // One picture per screen or area; a film rendered off screen takes none,
    // nor does a hack in a saver's window (the saver decides what it shows).
    std::string holder;
    if (settings.filmSeconds <= 0 && !settings.saverWindow() && !lumClaimScreen(holder)) {
        std::fprintf(stderr, "wordsnake: %s\n", holder.c_str());
        std::exit(0);
    }
    if (!lumFrameProbe(settings.frameFile.c_str())) std::exit(1);
    probeWords = settings.frameWords;
    probeMiddle = settings.frameMiddle;
    if (probeWords || probeMiddle) lumFrameProbeLines(probeLines);
    if (settings.stats) std::atexit(printRunStats);
    // Written files go to the output folder, which becomes the working
    // directory then: the data files are found where they were meant.
    if (!settings.output.empty() && settings.dataDir.empty()) {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) settings.dataDir = here;
    }
    DataFolder::set(settings.dataDir);
    lumSetOutputFolder(settings.output);
    // A film keeps its own time from the start.
    if (settings.filmSeconds > 0) lumSetFilmClock(0);
    // Where the platform shows its own panel (the page), the program never
    // draws one, nor reads a pointer that rests before anyone has moved it.
    Reading::panelsInWindow = lumOverlaysInWindow();
    helloApp* app = new helloApp(settings);
    probedApp = app;
    if (!app->loadError().empty()) {
        std::fputs(app->loadError().c_str(), stderr);
        std::exit(1);
    }
    if (settings.filmSeconds > 0) std::exit(Film::render(*app, settings));
    app->selfStart();
    std::exit(lumExitStatus());
}
