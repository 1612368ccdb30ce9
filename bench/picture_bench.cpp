// Posters and smooth text on the real application, in a full-screen window
// (run under Xvfb at 1024 x 768) with the real font and dictionary of the
// working directory (`make bench` runs it in build/run). A deterministic tree
// is grown as frame_bench grows it: a fixed seed, the words divided in
// registry order.
//
// --poster SCALE (a process of its own, so that its peak resident memory is
// its own): the tree of 9,999 words, one poster at SCALE times the window; its time against one
// frame's, and the growth of peak resident memory while it renders, against the 64 MB aim.
// --smooth: frame cost of the smooth look against the plain look's at 9,999
// words (the two alternate frame by frame), and the measure of smooth text
// (mean absolute difference from a 4 x 4 reference over small words) for
// the first ring, 1,000 words and the full tree. --crops FOLDER writes the
// pictures of docs/pictures.md.
#include "GlyphFont.h"
#include "Poster.h"
#include "GlyphCache.h"
#include "TextLook.h"
#include "TreeGrowth.h"
#include "bench_util.h"
#include "bench_window.h"
#include "helloApp.h"
#include "luApp.h"
#include "lum.h"
#include "text_measure.h"

#include <GL/freeglut.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::fixed;

const unsigned kSeed = 7;

helloApp* openProgram() {
    return bench::openProgram(kSeed, "picture_bench");
}

double programFrame(helloApp* app) {
    const double start = bench::wallMs();
    lumOpenOrvaFrame();
    app->draw();
    lumCloseOrvaFrame();
    glFinish();
    return bench::wallMs() - start;
}

void settle(helloApp* app) {
    for (int i = 0; i < 25; i++)
        programFrame(app);
}

int posterPass(int scale) {
    helloApp* app = openProgram();
    programFrame(app);
    growTreeTo(helloApp::registrySize - 1);
    settle(app);
    std::vector<double> frames;
    for (int i = 0; i < 9; i++)
        frames.push_back(programFrame(app));
    const double frame = bench::median(frames);
    // The poster's memory includes its font, made by the first poster.
    const long before = bench::statusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // peak resident memory starts anew
    Poster poster(scale);
    const std::string name = poster.nextName();
    const double start = bench::wallMs();
    const bool saved = app->poster(poster);
    const double ms = bench::wallMs() - start;
    const long peak = bench::statusKb("VmHWM:");
    std::remove(name.c_str());
    if (!saved) return 1;
    const int w = lumWindowWidth * scale, h = lumWindowHeight * scale;
    char what[96], note[200];
    std::snprintf(what, sizeof what, "poster %dx (%d x %d), 9,999 words", scale, w, h);
    std::snprintf(note, sizeof note, "the poster's time against one frame's (median of 9)");
    bench::row(std::string(what) + ": time", fixed(ms / 1000, "s", 2), fixed(frame, "ms"),
               ms / frame, 0, note);
    const double growth = (peak - before) / 1024.0;
    bench::aimRow(std::string(what) + ": peak RSS growth", fixed(growth, "MB"), "", "<= 64 MB",
                  growth <= 64, "VmHWM while it renders over VmRSS before");
    return 0;
}

void measureRow(const char* what, const measure::Figures& f) {
    char program[64], baseline[64], note[160];
    std::snprintf(program, sizeof program, "%.2f /255 smooth", f.smooth);
    std::snprintf(baseline, sizeof baseline, "%.2f /255 plain", f.plain);
    std::snprintf(note, sizeof note,
                  "mean absolute difference from a 4x4 reference over %ld pixels of words "
                  "with an em under 12 px",
                  f.pixels);
    bench::row(std::string("smooth text measure, ") + what, program, baseline,
               f.plain > 0 ? f.smooth / f.plain : 0, 0.5, note);
}

int smoothPass() {
    helloApp* app = openProgram();
    programFrame(app);
    settle(app);
    GlyphFont* smooth = GlyphFont::openFiner(4, helloApp::appFont);
    GlyphFont* reference = GlyphFont::openFiner(4, helloApp::appFont);
    if (smooth == nullptr || reference == nullptr) return 1;
    measureRow("first ring", measure::smoothText(helloApp::appFont, smooth, reference));
    growTreeTo(1000);
    settle(app);
    measureRow("1,000 words", measure::smoothText(helloApp::appFont, smooth, reference));
    growTreeTo(helloApp::registrySize - 1);
    settle(app);
    measureRow("9,999 words", measure::smoothText(helloApp::appFont, smooth, reference));
    // Frame cost: the two looks alternate, so that the machine's load falls
    // on both alike.
    std::vector<double> plain, smoothed;
    for (int i = 0; i < 40; i++) {
        GlyphCache::setLook(nullptr, false);
        plain.push_back(programFrame(app));
        GlyphCache::setLook(smooth, true, TextLook::kSmoothBias);
        smoothed.push_back(programFrame(app));
    }
    GlyphCache::setLook(nullptr, false);
    const double p = bench::median(plain), s = bench::median(smoothed);
    bench::row("smooth text frame, 9,999 words", fixed(s, "ms"), fixed(p, "ms"), s / p, 1.15,
               "median of 40 frames each, alternating, against the plain look");
    return 0;
}

void writePpm(const std::string& name, const measure::Picture& p) {
    std::ofstream out(name, std::ios::binary);
    out << "P6 " << p.width << " " << p.height << " 255\n";
    out.write(reinterpret_cast<const char*>(p.pixels.data()),
              static_cast<std::streamsize>(p.pixels.size()));
}

// The pictures of docs/pictures.md: one frame of 1,000 words in the plain and the
// smooth look (plain.ppm, smooth.ppm) and a 4x poster of it (poster-0000.tif),
// into folder.
int cropsPass(const std::string& folder) {
    helloApp* app = openProgram();
    programFrame(app);
    growTreeTo(1000);
    settle(app);
    GlyphFont* smooth = GlyphFont::openFiner(TextLook::kSmoothRaster, helloApp::appFont);
    if (smooth == nullptr) return 1;
    writePpm(folder + "/plain.ppm", measure::redrawn(helloApp::appFont, 1));
    GlyphCache::setLook(smooth, true, TextLook::kSmoothBias);
    writePpm(folder + "/smooth.ppm", measure::redrawn(smooth, 1));
    GlyphCache::setLook(nullptr, false);
    if (chdir(folder.c_str()) != 0) return 1;
    Poster poster(4);
    return app->poster(poster) ? 0 : 1;
}

void runChild(const char* self, const char* mode, const char* arg) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, mode, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "picture_bench %s %s failed\n", mode, arg);
}

} // namespace

int main(int argc, char** argv) {
    if (access("index.def", R_OK) != 0 || access("SCALS___.PFB", R_OK) != 0 ||
        std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "picture_bench: run it under X where index.def, data.def and "
                             "SCALS___.PFB are ('make bench')\n");
        return 1;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--poster" && argc > 2) return posterPass(std::atoi(argv[2]));
    if (mode == "--smooth") return smoothPass();
    if (mode == "--crops" && argc > 2) return cropsPass(argv[2]);
    runChild("/proc/self/exe", "--poster", "4");
    runChild("/proc/self/exe", "--poster", "16");
    return smoothPass();
}
