// Dictionary speed and memory, each figure as a ratio against a plain
// standard-library baseline measured in the same run:
//   load:   Dictionary() against reading both files whole (one read each)
//           and inserting every term into std::unordered_map<std::string,
//           uint32_t>;
//   lookup: every word of every definition, cut at spaces as the rings cut
//           them, against the same words and truncation loop on that map.
// Run in a directory holding index.def and data.def (`make bench` does).
#include "Dictionary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <malloc.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// ---- Baseline: both files whole, terms in an unordered_map ----------------

struct Baseline {
    std::unordered_map<std::string, uint32_t> terms;
    std::string data;
};

std::string readWhole(const char* name) {
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Text reading: a CR directly before an LF is dropped.
void dropCrBeforeLf(std::string& text) {
    size_t out = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
}

void loadBaseline(Baseline& b) {
    std::string index = readWhole("index.def");
    b.data = readWhole("data.def");
    dropCrBeforeLf(index);
    dropCrBeforeLf(b.data);
    b.terms.reserve(116000);
    size_t pos = 0;
    while (pos < index.size()) {
        const size_t lf = index.find('\n', pos);
        if (lf == std::string::npos || lf + 5 > index.size() || lf - pos < 1) break;
        uint32_t offset;
        memcpy(&offset, &index[lf + 1], 4);
        b.terms[index.substr(pos, lf - 1 - pos)] = offset;
        pos = lf + 5;
    }
}

const char* lookupBaseline(const Baseline& b, std::string& key, const char* term) {
    key.assign(term, strnlen(term, 254));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (size_t attempts = key.size(); attempts > 0; attempts--) {
        const auto found = b.terms.find(key);
        if (found != b.terms.end()) return b.data.data() + found->second;
        key.pop_back();
    }
    return "";
}

// ---- The dictionary --------------------------------------------------------

// Every word of every definition, cut at single spaces, each definition's
// first word capitalised as the start term is.
const std::vector<std::string>& ringWords() {
    static std::vector<std::string> words;
    if (!words.empty()) return words;
    const std::string data = readWhole("data.def");
    std::istringstream definitions(data);
    std::string definition;
    while (std::getline(definitions, definition, '\0')) {
        std::istringstream cut(definition);
        bool first = true;
        for (std::string word; std::getline(cut, word, ' ');) {
            if (word.empty()) continue;
            if (word.size() > 79) word.resize(79);
            if (first && word[0] >= 'a' && word[0] <= 'z')
                word[0] = static_cast<char>(word[0] - 32);
            first = false;
            words.push_back(word);
        }
    }
    return words;
}

void BM_LoadBaseline(benchmark::State& state) {
    for (auto _ : state) {
        Baseline b;
        loadBaseline(b);
        benchmark::DoNotOptimize(b.terms.size());
    }
}

void BM_LoadDictionary(benchmark::State& state) {
    for (auto _ : state) {
        Dictionary* d = new Dictionary();
        benchmark::DoNotOptimize(d->mDefinitions->count);
        state.PauseTiming();
        delete d;
        state.ResumeTiming();
    }
}

void BM_LookupBaseline(benchmark::State& state) {
    Baseline b;
    loadBaseline(b);
    const auto& words = ringWords();
    std::string key;
    key.reserve(256);
    for (auto _ : state) {
        size_t found = 0;
        for (const std::string& w : words)
            found += *lookupBaseline(b, key, w.c_str()) != 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["words"] = static_cast<double>(words.size());
}

void BM_LookupDictionary(benchmark::State& state) {
    Dictionary* d = new Dictionary();
    const auto& words = ringWords();
    for (auto _ : state) {
        size_t found = 0;
        for (const std::string& w : words)
            found += *d->lookup(w.c_str()) != 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["words"] = static_cast<double>(words.size());
    delete d;
}

// Repeated and interleaved at random (see main), so that the load of a
// shared machine falls on both sides of each ratio alike; the ratios use
// the fastest repetition (CPU time), the one least disturbed by others.
double fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_LoadBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(12)
    ->MinTime(0.1)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadDictionary)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(12)
    ->MinTime(0.1)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_LookupBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->MinTime(0.1)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_LookupDictionary)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->MinTime(0.1)
    ->ComputeStatistics("min", fastest);

// ---- Memory ------------------------------------------------------------------

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return atol(line.c_str() + strlen(field));
    }
    return -1;
}

// Loads one way in a child process and prints the growth of its peak
// resident memory and of its heap in use.
template <class Load> void reportMemory(const char* what, Load load) {
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::ofstream("/proc/self/clear_refs") << "5"; // peak := current
        const long rssBefore = statusKb("VmHWM:");
        const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
        load();
        const long peak = statusKb("VmHWM:") - rssBefore;
        const size_t heap = mallinfo2().uordblks + mallinfo2().hblkhd - heapBefore;
        printf("memory %-22s peak RSS +%6.1f MB, heap in use +%6.1f MB\n", what, peak / 1024.0,
               static_cast<double>(heap) / (1024.0 * 1024.0));
        fflush(stdout);
        _exit(0);
    }
    int status;
    waitpid(child, &status, 0);
}

// Collects each benchmark's fastest CPU time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const RatioReporter& r, const char* label, const char* mine, const char* base,
                double aim) {
    const auto m = r.times.find(mine);
    const auto b = r.times.find(base);
    if (m == r.times.end() || b == r.times.end()) return;
    const double ratio = m->second / b->second;
    printf("ratio %-8s %5.2f  (%s / %s, fastest CPU time; aim <= %.1f: %s)\n", label, ratio, mine,
           base, aim, ratio <= aim ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    if (access("index.def", R_OK) != 0 || access("data.def", R_OK) != 0) {
        fprintf(stderr, "dict_bench: run it where index.def and data.def are ('make bench')\n");
        return 1;
    }
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    reportMemory("Dictionary", [] { benchmark::DoNotOptimize(new Dictionary()); });
    reportMemory("unordered_map baseline", [] {
        Baseline* b = new Baseline();
        loadBaseline(*b);
        benchmark::DoNotOptimize(b);
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "load", "BM_LoadDictionary", "BM_LoadBaseline", 1.5);
    printRatio(reporter, "lookup", "BM_LookupDictionary", "BM_LookupBaseline", 1.2);
    benchmark::Shutdown();
    return 0;
}
