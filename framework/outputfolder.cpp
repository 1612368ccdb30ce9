// The folder that grabs, posters and films go to (--output): made, and made
// the working directory, only when the first of them is written, so that a
// run that writes nothing (kiosk mode, a home that can't be written) leaves
// nothing behind and is not stopped by it. Without a folder they go to the
// working directory, as they always have.
#include "lum.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string folder;  // empty: the working directory
bool entered = true; // the working directory is the folder

// Makes each missing folder of path; the error of the first that could not
// be made, 0 when all are there.
int makeFolders(const std::string& path) {
    for (size_t end = 1; end <= path.size(); end++) {
        if (end < path.size() && path[end] != '/') continue;
        if (mkdir(path.substr(0, end).c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

} // namespace

void lumSetOutputFolder(const std::string& path) {
    folder = path;
    entered = path.empty();
}

bool lumEnterOutputFolder() {
    if (entered) return true;
    const int made = makeFolders(folder);
    if (chdir(folder.c_str()) != 0) {
        const int error = made != 0 ? made : errno;
        std::fprintf(stderr, "can't make the folder %s for grabs, posters and films: %s\n",
                     folder.c_str(), std::strerror(error));
        return false;
    }
    entered = true;
    return true;
}
