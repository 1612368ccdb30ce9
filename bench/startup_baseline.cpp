// The start-up benchmark's baseline: the word-snake program's own start-up
// with the dictionary load reduced to reading both dictionary files whole.
// It reads index.def and data.def of the working directory in one piece each,
// then moves to the folder given as its argument, which holds the font and a
// dictionary of the start term alone, and starts the application there: the
// same framework, window, font and first ring as the program, with nearly
// nothing to parse.
#include "helloApp.h"
#include "lum.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char> readWhole(const char* name) {
    std::vector<char> bytes;
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_baseline FOLDER\n");
        return 1;
    }
    lumOpen();
    // Kept, as the program keeps its dictionary.
    auto* index = new std::vector<char>(readWhole("index.def"));
    auto* data = new std::vector<char>(readWhole("data.def"));
    if (index->empty() || data->empty() || chdir(argv[1]) != 0) return 1;
    helloApp* app = new helloApp();
    app->selfStart();
    return 0;
}
