#include "Film.h"

#include "OffscreenBuffer.h"
#include "Poster.h"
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

// Draws the picture of the moment share between the last two steps, width x
// height pixels, a tile at a time into the bound tile buffer, and reads each
// back into its place among pixels (RGB, the bottom row first).
void drawTiles(helloApp& app, float share, int width, int height, unsigned char* pixels) {
    const int tileWidth = std::min(width, Film::kTileWidth);
    const int tileHeight = std::min(height, Film::kTileHeight);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    lumOpenOrvaFrame();
    float clip[16];
    for (int y = 0; y < height; y += tileHeight) {
        for (int x = 0; x < width; x += tileWidth) {
            const int w = std::min(tileWidth, width - x), h = std::min(tileHeight, height - y);
            glViewport(0, 0, w, h);
            Poster::tileClip(x, y, w, h, width, height, clip);
            app.drawBetween(share, 1, clip);
            glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels + (static_cast<size_t>(y) * width + x) * 3);
        }
    }
    lumCloseOrvaFrame();
    glPopClientAttrib();
}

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
    // A frame larger than a tile is drawn in tiles: the buffers of a 4K
    // film's whole frame would take 66 MB.
    const int tileWidth = std::min(width, kTileWidth), tileHeight = std::min(height, kTileHeight);
    int most[2];
    largestPicture(most);
    if (tileWidth > most[0] || tileHeight > most[1]) {
        std::fprintf(stderr, "can't make a film of %dx%d: GL here draws at most %dx%d\n", width,
                     height, most[0], most[1]);
        return 1;
    }
    OffscreenBuffer tile;
    if (!tile.make(tileWidth, tileHeight)) {
        std::fprintf(stderr, "can't make a film of %dx%d: GL can't make a picture of %dx%d\n",
                     width, height, tileWidth, tileHeight);
        return 1;
    }
    // One frame's buffer: the next frame is drawn while it is written to
    // ffmpeg, which keeps frames of its own while it encodes.
    luRecorder film;
    if (!film.start("film", width, height, settings.filmRate, 1)) return 1;

    // The film's picture is the window's picture at the film's size.
    lumRegisterApp(&app);
    lumWindowWidth = width;
    lumWindowHeight = height;
    app.resize(0, 0, static_cast<float>(width), static_cast<float>(height));
    const long total = frameCount(settings.filmSeconds, settings.filmRate);
    Progress progress(film.fileName(), total, settings.filmRate);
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
        const float share = shareOfStep(done, settings.filmRate, due);
        film.frameFrom(
            [&](unsigned char* pixels) { drawTiles(app, share, width, height, pixels); });
        progress.frameDone(++done);
    }
    const bool whole = film.recording() && film.frameCount() == total;
    film.stop();
    return whole ? 0 : 1;
}
