// Motion at the display's rate and films rendered frame by frame.
//
// - The window's CPU at the first ring with display motion against one
//   picture a step: the real program as a child process (in kiosk mode, so
//   that SIGTERM ends it and it prints its figures), its CPU read from /proc
//   over the same seconds once it has drawn its first frames; the two
//   alternate, twice, so that the load of a shared machine falls on both.
// - The frame of a tree of 9,999 words drawn between two steps (each text's
//   place and colour taken half way, under the scene's matrix) against the
//   step's own frame, alternately in one window (--moment, a process of its
//   own).
// - A film frame's render time at 1920 x 1080 and 3840 x 2160 against a
//   window frame of the same steps (the first two seconds of a tree), from
//   the film's own progress lines (from its first tenth to its end), and the
//   peak resident memory of the program rendering a 4K film against one of
//   640 x 360 (ffmpeg, a process of its own, not counted).
#include "Film.h"
#include "TreeGrowth.h"
#include "bench_util.h"
#include "bench_window.h"
#include "helloApp.h"
#include "lum.h"

#include <GL/freeglut.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::fixed;
using bench::row;

const unsigned kSeed = 7;
const double kWindowSeconds = 8;
const double kFilmSeconds = 2;
const char* const kFilmSecondsText = "2";

// ---- The program as a child process -------------------------------------

struct Child {
    pid_t pid = -1;
    FILE* err = nullptr; // its standard error, read as it comes
};

// Starts the program with args in folder, its standard output to out, its
// standard error to a pipe.
Child startProgram(const std::vector<std::string>& args, const std::string& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::exit(1);
    std::fflush(stdout);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        std::vector<char*> argv{const_cast<char*>(WS_WORDSNAKE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen(out.c_str(), "w", stdout)) _exit(127);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(WS_WORDSNAKE, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    child.err = fdopen(pipeEnds[0], "r");
    return child;
}

// The CPU milliseconds the process has used so far (user and system), from
// /proc; -1 once it is gone.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return -1;
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i >= 14) ticks += std::atof(field.c_str());
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long framesIn(const std::string& file) {
    std::ifstream in(file);
    long n = 0;
    in >> n;
    return n;
}

int endChild(Child& child, int signal) {
    if (signal != 0) kill(child.pid, signal);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (child.err != nullptr) std::fclose(child.err);
    child.err = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string lastLine(const std::string& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// ---- The window's CPU, display motion against a picture a step -----------

struct WindowRun {
    double cpuPercent = 0;
    std::string stats; // the program's own figures line
};

WindowRun runWindow(const std::string& folder, bool display) {
    const std::string frames = folder + "/frames", out = folder + "/out.txt";
    std::vector<std::string> args{"--kiosk",      "--stats", "--seed", std::to_string(kSeed),
                                  "--frame-file", frames};
    if (display) args.insert(args.end(), {"--motion", "display"});
    Child child = startProgram(args, out);
    // Its first frames drawn: the start-up is not counted.
    for (int i = 0; i < 3000 && framesIn(frames) < 30; i++)
        usleep(10000);
    const double c0 = cpuMs(child.pid), t0 = bench::wallMs();
    usleep(static_cast<useconds_t>(kWindowSeconds * 1e6));
    const double c1 = cpuMs(child.pid), t1 = bench::wallMs();
    endChild(child, SIGTERM);
    WindowRun run;
    run.cpuPercent = 100 * (c1 - c0) / (t1 - t0);
    run.stats = lastLine(out);
    return run;
}

void windowCpuRow(const std::string& folder) {
    WindowRun step, display;
    for (int round = 0; round < 2; round++) {
        const WindowRun s = runWindow(folder, false), d = runWindow(folder, true);
        step.cpuPercent += s.cpuPercent / 2;
        display.cpuPercent += d.cpuPercent / 2;
        step.stats = s.stats;
        display.stats = d.stats;
    }
    const double ratio = display.cpuPercent / step.cpuPercent;
    row("display motion, first ring: CPU", fixed(display.cpuPercent, "% of a core"),
        fixed(step.cpuPercent, "% (a picture a step)"), ratio, 2.6,
        "the program's process over " + std::to_string(static_cast<int>(kWindowSeconds)) +
            " s, twice each, alternated; its figures: display motion \"" + display.stats +
            "\", a picture a step \"" + step.stats + "\"; aim at 60 Hz");
}

// ---- A frame between two steps at 9,999 words ------------------------------

void timed(const std::function<void()>& frame, std::vector<double>& ms) {
    const double t0 = bench::wallMs();
    lumOpenOrvaFrame();
    frame();
    lumCloseOrvaFrame();
    glFinish();
    ms.push_back(bench::wallMs() - t0);
}

int momentPass() {
    helloApp* app = bench::openProgram(kSeed, "motion_bench");
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto step = [app] { app->draw(); };
    auto between = [app] { app->drawBetween(0.5f, 1, identity); };
    std::vector<double> stepMs, betweenMs;
    timed(step, stepMs);
    growTreeTo(helloApp::registrySize - 1);
    for (int i = 0; i < 25; i++) // every ring settles
        timed(step, stepMs);
    stepMs.clear();
    const double start = bench::wallMs();
    while (stepMs.size() < 15 || bench::wallMs() - start < 8000) {
        timed(step, stepMs);
        timed(between, betweenMs);
        if (stepMs.size() >= 300) break;
    }
    const double s = bench::median(stepMs), b = bench::median(betweenMs);
    char note[200];
    std::snprintf(note, sizeof note,
                  "%d words, 1024 x 768, median of %zu each, alternated; the step's frame walks "
                  "the tree and draws it, the frame between draws from the record of two steps",
                  helloApp::wordPtr, betweenMs.size());
    row("frame between two steps, 9,999 words", fixed(b, "ms"), fixed(s, "ms (a step's)"), b / s,
        1.10, note);
    return 0;
}

// ---- Films -------------------------------------------------------------------

struct FilmRun {
    double frameMs = 0; // a frame, from the film's first tenth to its end
    double peakMb = 0;  // the program's own peak resident memory
    long frames = 0;
    double seconds = 0; // the whole run, start-up included
};

FilmRun runFilm(const std::string& folder, const std::string& size) {
    const double start = bench::wallMs();
    Child child = startProgram({"--seed", std::to_string(kSeed), "--film", kFilmSecondsText,
                                "--film-size", size, "--output", folder + "/films"},
                               folder + "/out.txt");
    FilmRun run;
    double firstTenth = 0;
    long framesAtTenth = 0, total = 0;
    char line[512];
    long peakKb = 0;
    while (std::fgets(line, sizeof line, child.err) != nullptr) {
        long done = 0;
        const char* of = std::strstr(line, ": ");
        if (of != nullptr && std::sscanf(of + 2, "%ld of %ld frames", &done, &total) == 2) {
            if (framesAtTenth == 0) {
                framesAtTenth = done;
                firstTenth = bench::wallMs();
            }
            run.frames = done;
            run.frameMs = done > framesAtTenth ? (bench::wallMs() - firstTenth) /
                                                     static_cast<double>(done - framesAtTenth)
                                               : 0;
        }
        peakKb = std::max(peakKb, bench::statusKb("VmHWM:", child.pid));
    }
    // The last reading, as the film ends: the process is a zombie once its
    // standard error closes, so read before it is reaped.
    peakKb = std::max(peakKb, bench::statusKb("VmHWM:", child.pid));
    if (endChild(child, 0) != 0)
        std::fprintf(stderr, "motion_bench: the %s film failed\n", size.c_str());
    run.peakMb = static_cast<double>(peakKb) / 1024.0;
    run.seconds = (bench::wallMs() - start) / 1000;
    std::system(("rm -rf '" + folder + "/films'").c_str());
    return run;
}

// The window's frames of the same steps: the first two seconds of a tree,
// a step and its frame each, unpaced.
int windowFramesPass() {
    helloApp* app = bench::openProgram(kSeed, "motion_bench");
    std::vector<double> ms;
    auto step = [app] { app->draw(); };
    timed(step, ms);
    ms.clear();
    for (long i = 0; i < Film::frameCount(kFilmSeconds, 25); i++) {
        app->idle();
        timed(step, ms);
    }
    std::printf("WINDOW %.3f\n", bench::median(ms));
    return 0;
}

double windowFrameMs(const char* self) {
    std::fflush(stdout);
    FILE* child = popen((std::string("'") + self + "' --window-frames").c_str(), "r");
    if (child == nullptr) return 0;
    char line[256];
    double ms = 0;
    while (std::fgets(line, sizeof line, child) != nullptr)
        std::sscanf(line, "WINDOW %lf", &ms);
    pclose(child);
    return ms;
}

void filmRows(const std::string& folder, const char* self) {
    const double window = windowFrameMs(self);
    const char* sizes[] = {"1920x1080", "3840x2160"};
    FilmRun fourK;
    for (const char* size : sizes) {
        const FilmRun film = runFilm(folder, size);
        if (std::strcmp(size, "3840x2160") == 0) fourK = film;
        char what[96], note[240];
        std::snprintf(what, sizeof what, "film frame, %s", size);
        std::snprintf(note, sizeof note,
                      "%ld frames of a %.0f s film at 25/s, from its first tenth to its end "
                      "(rendering, read-back, hand-over to ffmpeg, and waiting for it); the whole "
                      "run %.1f s; against the window's frame of the same steps at 1024 x 768",
                      film.frames, kFilmSeconds, film.seconds);
        row(what, fixed(film.frameMs, "ms"), fixed(window, "ms (window)"),
            window > 0 ? film.frameMs / window : 0, 0, note);
    }
    const FilmRun small = runFilm(folder, "640x360");
    const double growth = fourK.peakMb - small.peakMb;
    char note[200];
    std::snprintf(note, sizeof note,
                  "the program's own VmHWM rendering a %.0f s film: 3840 x 2160 %.0f MB, "
                  "640 x 360 %.0f MB (ffmpeg not counted)",
                  kFilmSeconds, fourK.peakMb, small.peakMb);
    bench::aimRow("film 3840x2160: peak RSS growth", fixed(growth, "MB"),
                  fixed(small.peakMb, "MB (640x360)"), "<= 64 MB", growth <= 64, note);
}

} // namespace

int main(int argc, char** argv) {
    if (access("index.def", R_OK) != 0 || access("data.def", R_OK) != 0 ||
        access("SCALS___.PFB", R_OK) != 0 || std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "motion_bench: run it under X where index.def, data.def and "
                             "SCALS___.PFB are ('make bench')\n");
        return 1;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--moment") return momentPass();
    if (mode == "--window-frames") return windowFramesPass();
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    char folder[] = "/tmp/motion_bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    windowCpuRow(folder);
    std::fflush(stdout);
    if (std::system(("'" + std::string(self) + "' --moment | grep '^ROW'").c_str()) != 0)
        std::fprintf(stderr, "motion_bench --moment failed\n");
    filmRows(folder, self);
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
