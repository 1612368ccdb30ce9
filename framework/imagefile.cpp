// Image files. Every writer opens its file here and closes it through
// lumCloseImageFile, so that a file that can't be created is reported with
// its reason (the program goes on: one grab lost is no reason to lose the
// picture) and a file that could not be written completely does not stay
// behind.
#include "lum.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

FILE* lumOpenImageFile(const char* name) {
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        // Why, too: a folder that can't be written and a missing one call
        // for different mends.
        const int error = errno;
        std::fprintf(stderr, "can't open %s: %s (errno %d)\n", name, std::strerror(error), error);
    }
    return file;
}

bool lumCloseImageFile(FILE* file, const char* name, bool failed, int error) {
    errno = 0;
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    if (!flushed && error == 0) error = errno;
    struct stat opened {};
    const bool regular = fstat(fileno(file), &opened) == 0 && S_ISREG(opened.st_mode);
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!closed && error == 0) error = errno;
    if (flushed && closed && !failed) return true;
    // The reason, too: a full disk ("No space left on device") calls for
    // room, not for another folder.
    if (error != 0)
        std::fprintf(stderr, "can't write %s: %s (errno %d)\n", name, std::strerror(error), error);
    else
        std::fprintf(stderr, "can't write %s\n", name);
    // A truncated image would pass for a saved one. Remove it, but only when
    // the name still leads to the regular file that was written (never a
    // device such as /dev/full, never what a symbolic link points at).
    struct stat named {};
    if (regular && lstat(name, &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        std::remove(name);
    return false;
}
