// RAW writer: the bytes alone.
#include "lum.h"

#include <cerrno>
#include <cstdio>

void lumWriteRawFile(const char* name, const unsigned char* data, int byteCount) {
    FILE* file = lumOpenImageFile(name);
    if (file == nullptr) return;
    // A negative count becomes 0, since the cast alone would turn it into a huge size.
    const size_t bytes = byteCount > 0 ? static_cast<size_t>(byteCount) : 0;
    int error = 0;
    // errno is kept at once, as later calls may change it.
    if (bytes > 0 && std::fwrite(data, 1, bytes, file) != bytes) error = errno;
    lumCloseImageFile(file, name, error != 0, error);
}
