// Start-up of the word-snake program, from process start to its first frame
// on screen with the full dictionary, against a baseline measured in the same
// run: the same start-up with the dictionary load reduced to reading both
// dictionary files whole (startup_baseline). The two alternate over several
// rounds; the medians are compared. A preloaded hook (swaphook) reports when
// the first buffer swap has reached the X server.
//
// Then the program runs on for a few seconds with its first ring, pacing
// itself between frames, and its CPU use is read from /proc.
//
// Run under X in a directory holding index.def, data.def and SCALS___.PFB
// (`make bench`).
#include "Dictionary.h"
#include "bench_util.h"
#include "test_dict.h"

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::fixed;
using bench::row;

const int kRounds = 9;
const int kTimeoutMs = 60000;

// A folder with the font and a dictionary of the start term alone, holding
// the same definition as the full dictionary.
std::string prepareBaselineFolder(const std::string& here) {
    char pattern[] = "/tmp/ws-startup-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    Dictionary* full = new Dictionary();
    const std::string definition = full->lookup("Definition");
    if (chdir(folder.c_str()) != 0) std::exit(1);
    writeDictionaryFiles({{"definition", definition}});
    if (symlink((here + "/SCALS___.PFB").c_str(), "SCALS___.PFB") != 0 || chdir(here.c_str()) != 0)
        std::exit(1);
    return folder;
}

struct Child {
    pid_t pid = -1;
    int frameFd = -1; // read end: the time of the first frame
};

// Starts a program in folder with the swap hook; with exitAfterFirst it ends
// itself after its first frame. countFd, if not -1, receives the swap count,
// timesFd the time of every swap; outFd, if not -1, the program's standard
// output (else it is thrown away).
Child launch(const std::vector<std::string>& command, const std::string& folder,
             bool exitAfterFirst, int countFd, int timesFd = -1, int outFd = -1) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        close(pipeFds[0]);
        dup2(outFd >= 0 ? outFd : open("/dev/null", O_WRONLY), STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("LD_PRELOAD", WS_SWAPHOOK, 1);
        setenv("WS_FIRST_FRAME_FD", std::to_string(pipeFds[1]).c_str(), 1);
        if (exitAfterFirst) setenv("WS_EXIT_AFTER_FIRST", "1", 1);
        if (countFd >= 0) setenv("WS_SWAP_COUNT_FD", std::to_string(countFd).c_str(), 1);
        if (timesFd >= 0) setenv("WS_SWAP_TIMES_FD", std::to_string(timesFd).c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    child.frameFd = pipeFds[0];
    return child;
}

// Monotonic time of the child's first frame, ms, or -1 after the time-out.
double firstFrameMs(const Child& child) {
    pollfd p{child.frameFd, POLLIN, 0};
    int64_t ns = 0;
    const bool got =
        poll(&p, 1, kTimeoutMs) == 1 && read(child.frameFd, &ns, sizeof ns) == sizeof ns;
    close(child.frameFd);
    return got ? static_cast<double>(ns) * 1e-6 : -1;
}

// Process start to first frame, ms, of one run that ends at its first frame.
double startToFirstFrame(const std::vector<std::string>& command, const std::string& folder) {
    const double start = bench::wallMs();
    const Child child = launch(command, folder, true, -1);
    const double frame = firstFrameMs(child);
    if (frame < 0) kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (frame < 0) {
        std::fprintf(stderr, "startup_bench: %s showed no frame\n", command[0].c_str());
        std::exit(1);
    }
    return frame - start;
}

double readWholeMs() {
    std::vector<double> times;
    for (int i = 0; i < kRounds; i++) {
        const double t0 = bench::wallMs();
        for (const char* name : {"index.def", "data.def"}) {
            FILE* file = std::fopen(name, "rb");
            std::fseek(file, 0, SEEK_END);
            std::vector<char> bytes(static_cast<size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::exit(1);
            std::fclose(file);
        }
        times.push_back(bench::wallMs() - t0);
    }
    return bench::median(times);
}

void startupRows(const std::string& here, const std::string& baselineFolder) {
    const std::vector<std::string> program = {WS_WORDSNAKE};
    const std::vector<std::string> baseline = {WS_STARTUP_BASELINE, baselineFolder};
    startToFirstFrame(program, here); // warm the file cache and the shader cache
    startToFirstFrame(baseline, here);
    std::vector<double> programMs, baselineMs;
    for (int i = 0; i < kRounds; i++) {
        const bool programFirst = i % 2 == 0;
        if (programFirst) programMs.push_back(startToFirstFrame(program, here));
        baselineMs.push_back(startToFirstFrame(baseline, here));
        if (!programFirst) programMs.push_back(startToFirstFrame(program, here));
    }
    const double p = bench::median(programMs), b = bench::median(baselineMs);
    char note[160];
    std::snprintf(note, sizeof note,
                  "median of %d runs each; reading both files whole alone: %.1f ms", kRounds,
                  readWholeMs());
    row("start-up to first frame", fixed(p, "ms"), fixed(b, "ms"), p / b, 1.5, note);
}

// ---- CPU while the program paces between frames -----------------------------

struct CpuSample {
    double wall = 0, process = 0, mainThread = 0;
    int64_t swaps = 0;
};

// utime + stime of a /proc stat file, ms.
double statCpuMs(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) // fields 14 and 15
        if (i >= 14) ticks += std::atof(field.c_str());
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

CpuSample sample(pid_t pid, int countFd) {
    CpuSample s;
    s.wall = bench::wallMs();
    const std::string proc = "/proc/" + std::to_string(pid);
    s.process = statCpuMs(proc + "/stat");
    s.mainThread = statCpuMs(proc + "/task/" + std::to_string(pid) + "/stat");
    if (pread(countFd, &s.swaps, sizeof s.swaps, 0) != sizeof s.swaps) s.swaps = 0;
    return s;
}

// An unnamed scratch file, open for reading and writing.
int scratchFile() {
    char pattern[] = "/tmp/ws-pacing-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::exit(1);
    unlink(pattern);
    return fd;
}

// Milliseconds between consecutive swaps that both fall between from and to
// (monotonic clock, ms), read from the hook's file of swap times.
std::vector<double> swapIntervals(int timesFd, double from, double to) {
    std::vector<double> intervals;
    int64_t ns = 0;
    double last = -1;
    for (off_t at = 0; pread(timesFd, &ns, sizeof ns, at) == sizeof ns; at += sizeof ns) {
        const double ms = static_cast<double>(ns) * 1e-6;
        if (ms < from || ms > to) continue;
        if (last >= 0) intervals.push_back(ms - last);
        last = ms;
    }
    return intervals;
}

// The figures of a running program over a stretch of seconds.
struct Paced {
    double wall = 0, core = 0, mainCore = 0, rate = 0, p50 = 0, p99 = 0;
    size_t intervals = 0;
};

// Samples the child for seconds: its CPU use from /proc, its frame rate, and
// the intervals between its swaps, which follow the starts of its draws.
Paced measure(pid_t pid, int countFd, int timesFd, int seconds) {
    const CpuSample a = sample(pid, countFd);
    usleep(static_cast<useconds_t>(seconds) * 1000000);
    const CpuSample b = sample(pid, countFd);
    const std::vector<double> intervals = swapIntervals(timesFd, a.wall, b.wall);
    Paced p;
    p.wall = b.wall - a.wall;
    p.core = 100 * (b.process - a.process) / p.wall;
    p.mainCore = 100 * (b.mainThread - a.mainThread) / p.wall;
    p.rate = static_cast<double>(b.swaps - a.swaps) * 1000 / p.wall;
    p.p50 = bench::percentile(intervals, 0.5);
    p.p99 = bench::percentile(intervals, 0.99);
    p.intervals = intervals.size();
    return p;
}

void stop(const Child& child, int countFd, int timesFd) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    close(countFd);
    close(timesFd);
}

// The real program on its first ring, paced by its idle step, for 10 s after
// a second of settling.
void pacingRow(const std::string& here) {
    const int countFd = scratchFile(), timesFd = scratchFile();
    const Child child = launch({WS_WORDSNAKE}, here, false, countFd, timesFd);
    if (firstFrameMs(child) < 0) std::exit(1);
    usleep(1000000);
    const Paced p = measure(child.pid, countFd, timesFd, 10);
    stop(child, countFd, timesFd);
    char value[64], note[200];
    std::snprintf(value, sizeof value, "%.1f%% of a core, %.2f frames/s", p.core, p.rate);
    std::snprintf(note, sizeof note,
                  "the program itself on its first ring over %.0f s; main thread %.1f%% of a core",
                  p.wall / 1000, p.mainCore);
    bench::aimRow("CPU of the running program", value, "", "<= 10% at 25.0 +- 0.3/s",
                  p.core <= 10 && std::fabs(p.rate - 25) <= 0.3, note);
    std::snprintf(value, sizeof value, "p50 %.1f ms, p99 %.1f ms", p.p50, p.p99);
    std::snprintf(note, sizeof note, "%zu intervals between buffer swaps of the same run",
                  p.intervals);
    bench::aimRow("  start to start of its draws", value, "", "p99 <= 42 ms", p.p99 <= 42, note);
}

// Waits (up to two minutes) for a line starting with prefix in the file.
bool waitForLine(int fd, const std::string& prefix) {
    for (int i = 0; i < 1200; i++) {
        char text[65536];
        const ssize_t n = pread(fd, text, sizeof text - 1, 0);
        if (n > 0 && ("\n" + std::string(text, static_cast<size_t>(n))).find("\n" + prefix) !=
                         std::string::npos)
            return true;
        usleep(100000);
    }
    return false;
}

// The real program once its registry is full (a dictionary that fills it
// within seconds), for 10 s: the pace holds, beside the same tree paced in
// the frame benchmark's own process.
void fullRegistryRow(const std::string& here) {
    const std::string folder = bench::fullTreeFolder(here);
    const int countFd = scratchFile(), timesFd = scratchFile(), outFd = scratchFile();
    const Child child = launch({WS_WORDSNAKE}, folder, false, countFd, timesFd, outFd);
    const bool full = firstFrameMs(child) >= 0 && waitForLine(outFd, "word registry full");
    if (full) usleep(2000000); // the last rings settle
    const Paced p = full ? measure(child.pid, countFd, timesFd, 10) : Paced{};
    stop(child, countFd, timesFd);
    close(outFd);
    std::system(("rm -rf '" + folder + "'").c_str());
    if (!full) {
        std::fprintf(stderr, "startup_bench: the registry did not fill\n");
        std::exit(1);
    }
    char value[64], note[240];
    std::snprintf(value, sizeof value, "%.1f%% of a core, %.2f frames/s", p.core, p.rate);
    std::snprintf(note, sizeof note,
                  "the program itself with 9,999 words registered, over %.0f s: main thread "
                  "%.1f%% of a core, swap to swap p50 %.1f ms, p99 %.1f ms; the same tree paced "
                  "in-process: the row 'pacing, full registry (in this process)'",
                  p.wall / 1000, p.mainCore, p.p50, p.p99);
    bench::aimRow("pacing, full registry (the program)", value, "", "25.0 +- 0.3/s",
                  std::fabs(p.rate - 25) <= 0.3, note);
}

} // namespace

int main() {
    if (access("index.def", R_OK) != 0 || access("data.def", R_OK) != 0 ||
        access("SCALS___.PFB", R_OK) != 0 || std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "startup_bench: run it under X where index.def, data.def and "
                             "SCALS___.PFB are ('make bench')\n");
        return 1;
    }
    char cwd[4096];
    const std::string here = getcwd(cwd, sizeof cwd);
    const std::string baselineFolder = prepareBaselineFolder(here);
    startupRows(here, baselineFolder);
    pacingRow(here);
    fullRegistryRow(here);
    std::system(("rm -rf '" + baselineFolder + "'").c_str());
    return 0;
}
