// RAW writer: the bytes alone.
#include "lum.h"

#include <cstdio>

void lumWriteRawFile(const char* name, const unsigned char* data, int byteCount) {
    FILE* file = lumOpenImageFile(name);
    if (file == nullptr) return;
    // A negative count would turn into a huge size_t, so zero or less leaves an empty file.
    if (byteCount > 0) std::fwrite(data, 1, static_cast<size_t>(byteCount), file);
    lumCloseImageFile(file, name);
}
