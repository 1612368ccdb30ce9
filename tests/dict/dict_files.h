// Helpers for dictionary tests: a scratch working directory, a run of the
// dictionary builder, and the raw bytes of "index.def" records.
#ifndef DICT_FILES_H
#define DICT_FILES_H

#include "Dictionary.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Creates a fresh directory, makes it the working directory, and on
// destruction goes back and removes it.
class ScratchDir {
  public:
    ScratchDir() {
        char pattern[] = "/tmp/dict-test-XXXXXX";
        path = mkdtemp(pattern);
        char here[4096];
        previous = getcwd(here, sizeof here);
        if (chdir(path.c_str()) != 0) abort();
    }
    ~ScratchDir() {
        if (chdir(previous.c_str()) != 0) abort();
        const std::string command = "rm -rf '" + path + "'";
        if (system(command.c_str()) != 0) abort();
    }
    std::string path;

  private:
    std::string previous;
};

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef WS_BUILD_DIR
// What a run of the dictionary builder gave: its exit status and output.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs mkdict in the working directory with the given arguments.
inline ToolRun mkdict(const std::string& arguments) {
    const std::string command =
        WS_BUILD_DIR "/tools/mkdict --quiet " + arguments + " >run.out 2>run.err";
    const int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile("run.out"), readFile("run.err")};
}
#endif

// One index record: the term line as it stands on disk, then the offset.
inline std::string record(const std::string& termLine, uint32_t offset) {
    std::string r = termLine;
    for (int i = 0; i < 4; i++)
        r += static_cast<char>(offset >> (8 * i) & 0xFF);
    return r;
}

// A dictionary loaded for one test, freed when the test ends.
class LoadedDictionary {
  public:
    LoadedDictionary() : d(new Dictionary()) {}
    ~LoadedDictionary() { delete d; }
    LoadedDictionary(const LoadedDictionary&) = delete;
    LoadedDictionary& operator=(const LoadedDictionary&) = delete;
    Dictionary* operator->() const { return d; }
    Dictionary* d;
};

#endif
