#include "DataFolder.h"

#include <cstdio>
#include <cstdlib>

const char* const DataFolder::kVariable = "WORDSNAKE_DATA_DIR";

std::string DataFolder::folder() {
    const char* value = std::getenv(kVariable);
    if (!value || !*value) return std::string();
    std::string folder(value);
    bool usable = folder[0] == '/' && folder.size() <= kMaxPath;
    for (unsigned char c : folder) {
        if (c < 0x20 || c == 0x7f) usable = false;
    }
    if (!usable) {
        // The value itself is not echoed: it may hold control characters.
        std::fprintf(stderr,
                     "%s must name a folder by its absolute path (at most %zu bytes, "
                     "no control characters), or be unset to read the data files "
                     "from the working directory\n",
                     kVariable, kMaxPath);
        std::exit(1);
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string DataFolder::path(const char* name) {
    const std::string dir = folder();
    if (dir.empty()) return name;
    return dir == "/" ? dir + name : dir + "/" + name;
}

std::string DataFolder::where() {
    const std::string dir = folder();
    if (dir.empty()) return "the working directory";
    return dir + " (" + kVariable + ")";
}
