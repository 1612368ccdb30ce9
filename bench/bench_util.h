// Small helpers shared by the GL benchmarks: clocks, medians, the process's
// memory figures, and the result rows that the bench harness gathers into one
// table ("ROW" lines: what was measured, the program's figure, the baseline's,
// their ratio and the aim).
#ifndef BENCH_UTIL_H
#define BENCH_UTIL_H

#include "test_dict.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

// Monotonic wall clock, milliseconds.
inline double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// CPU time of the calling thread, milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// CPU time of the whole process (all threads), milliseconds.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

// A field of /proc/self/status (or of process pid's) in kB ("VmRSS:",
// "VmHWM:"), or -1.
inline long statusKb(const char* field, pid_t pid = 0) {
    std::ifstream status(pid > 0 ? "/proc/" + std::to_string(pid) + "/status"
                                 : std::string("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return -1;
}

// Bytes of heap the program holds (small blocks and mapped ones).
inline double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// One row of the result table. A ratio and an aim of 0 are left empty.
inline void row(const std::string& what, const std::string& program, const std::string& baseline,
                double ratio = 0, double aim = 0, const std::string& note = "") {
    char ratioText[32] = "";
    char aimText[32] = "";
    if (ratio > 0) std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    if (aim > 0)
        std::snprintf(aimText, sizeof aimText, "<= %.2f %s", aim, ratio <= aim ? "met" : "NOT met");
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%s\n", what.c_str(), program.c_str(), baseline.c_str(),
                ratioText, aimText, note.c_str());
    std::fflush(stdout);
}

// A row whose aim is not a ratio: the aim's text and whether it was met.
inline void aimRow(const std::string& what, const std::string& program, const std::string& baseline,
                   const std::string& aim, bool met, const std::string& note = "") {
    std::printf("ROW\t%s\t%s\t%s\t\t%s %s\t%s\n", what.c_str(), program.c_str(), baseline.c_str(),
                aim.c_str(), met ? "met" : "NOT met", note.c_str());
    std::fflush(stdout);
}

// The value below which a share p (0 to 1) of the values lie (nearest rank).
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(p * static_cast<double>(values.size()) + 0.999999);
    rank = std::min(std::max<size_t>(rank, 1), values.size());
    return values[rank - 1];
}

inline std::string fixed(double value, const char* unit, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

// A scratch folder (under /tmp) holding the font of folder here and a
// dictionary whose tree fills the word registry within seconds: every ring
// has 4000 words, "x0" to "x99" and then "x" again and again, each of which
// a lookup finds as "x" (the full registry's end-to-end test grows the same
// tree). Returns its path; the working directory stays here.
inline std::string fullTreeFolder(const std::string& here) {
    char pattern[] = "/tmp/ws-full-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::exit(1);
    std::string words = "x0";
    for (int i = 1; i < 4000; i++)
        words += i < 100 ? " x" + std::to_string(i) : std::string(" x");
    writeDictionaryFiles({{"definition", words}, {"x", words}});
    if (symlink((here + "/SCALS___.PFB").c_str(), "SCALS___.PFB") != 0 || chdir(here.c_str()) != 0)
        std::exit(1);
    return pattern;
}

} // namespace bench

#endif
