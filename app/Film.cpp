#include "Film.h"

#include "OffscreenBuffer.h"
#include "Settings.h"
#include "helloApp.h"
#include "luRecorder.h"
#include "lum.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Whether a program named name can be started from the PATH.
bool onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The largest picture GL draws here, width and height.
void largestPicture(int most[2]) {
    GLint viewport[2] = {0, 0}, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    most[0] = std::min(viewport[0], renderbuffer);
    most[1] = std::min(viewport[1], renderbuffer);
}

std::string minutesAndSeconds(double seconds) {
    const long whole = std::lround(std::fmax(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// How far the film has got: on a terminal a bar, rewritten a few times a
// second; elsewhere a line at each tenth of the film.
class Progress {
  public:
    Progress(const char* name, long total, int rate)
        : mName(name), mTotal(total), mRate(rate), mTerminal(isatty(2) == 1),
          mStart(std::chrono::steady_clock::now()) {}

    void frameDone(long done) {
        const double spent = secondsSince(mStart);
        if (mTerminal) {
            if (done < mTotal && spent - mLastShown < 0.25) return;
            mLastShown = spent;
            const int width = 30;
            const int filled = static_cast<int>(width * done / mTotal);
            std::fprintf(stderr, "\r%s [%s%s] %ld/%ld frames, %.1f of %.1f s, %s left ", mName,
                         std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                         done, mTotal, static_cast<double>(done) / mRate,
                         static_cast<double>(mTotal) / mRate, left(done, spent).c_str());
            if (done == mTotal) std::fputc('\n', stderr);
        } else {
            const long tenth = done * 10 / mTotal;
            if (tenth == mTenthShown) return;
            mTenthShown = tenth;
            std::fprintf(stderr, "%s: %ld of %ld frames (%ld%%), %s left\n", mName, done, mTotal,
                         tenth * 10, left(done, spent).c_str());
        }
        std::fflush(stderr);
    }

  private:
    static double secondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::string left(long done, double spent) const {
        return minutesAndSeconds(done > 0 ? spent / done * (mTotal - done) : 0);
    }

    const char* mName;
    long mTotal;
    int mRate;
    bool mTerminal;
    std::chrono::steady_clock::time_point mStart;
    double mLastShown = -1;
    long mTenthShown = 0;
};

} // namespace

long Film::frameCount(double seconds, int rate) {
    return std::lround(seconds * rate);
}

long Film::stepAfter(long frame, int rate) {
    // In whole units of a thousandth of a millisecond times the rate: no
    // rounding between the two clocks.
    const long moment = frame * 1000, step = static_cast<long>(rate) * kStepMs;
    return (moment + step - 1) / step;
}

float Film::shareOfStep(long frame, int rate, long step) {
    if (step == 0) return 1;
    const long moment = frame * 1000, stepLength = static_cast<long>(rate) * kStepMs;
    const long before = (step - 1) * stepLength; // the step before, in the same units
    return static_cast<float>(moment - before) / static_cast<float>(stepLength);
}

int Film::render(helloApp& app, const Settings& settings) {
    if (!onPath("ffmpeg")) {
        std::fprintf(stderr, "can't make a film: ffmpeg not found (install the package ffmpeg)\n");
        return 1;
    }
    const int width = settings.filmSize[0] > 0 ? settings.filmSize[0] : glutGet(GLUT_SCREEN_WIDTH);
    const int height =
        settings.filmSize[1] > 0 ? settings.filmSize[1] : glutGet(GLUT_SCREEN_HEIGHT);
    if (!lumOpenWindow()) return 1;
    lumGlobalGLSettings();
    int most[2];
    largestPicture(most);
    if (width > most[0] || height > most[1]) {
        std::fprintf(stderr, "can't make a film of %dx%d: GL here draws at most %dx%d\n", width,
                     height, most[0], most[1]);
        return 1;
    }
    OffscreenBuffer frame;
    if (!frame.make(width, height)) {
        std::fprintf(stderr, "can't make a film of %dx%d: GL can't make a picture that size\n",
                     width, height);
        return 1;
    }
    luRecorder film;
    if (!film.start("film", width, height, settings.filmRate)) return 1;

    // The film's picture is the window's picture at the film's size.
    lumRegisterApp(&app);
    lumWindowWidth = width;
    lumWindowHeight = height;
    app.resize(0, 0, static_cast<float>(width), static_cast<float>(height));
    const long total = frameCount(settings.filmSeconds, settings.filmRate);
    Progress progress(film.fileName(), total, settings.filmRate);
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    long step = -1;
    for (long done = 0; done < total && film.recording();) {
        // Step the tree until its last step is at or after this frame's
        // moment; the frame shows the picture that far between the last two.
        const long due = stepAfter(done, settings.filmRate);
        while (step < due) {
            step++;
            lumSetFilmClock(step * kStepMs);
            if (step > 0) app.idle();
            lumOpenOrvaFrame();
            app.draw();
            lumCloseOrvaFrame();
        }
        // Every frame is drawn from the record of the last two steps, at any
        // rate the same way: a frame at a step's moment is that step's.
        lumOpenOrvaFrame();
        app.drawBetween(shareOfStep(done, settings.filmRate, due), 1, identity);
        lumCloseOrvaFrame();
        film.frame();
        progress.frameDone(++done);
    }
    const bool whole = film.recording() && film.frameCount() == total;
    film.stop();
    return whole ? 0 : 1;
}
