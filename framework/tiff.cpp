// TIFF writer: one uncompressed, big-endian RGB strip behind a fixed header of
// 768 bytes. Stream errors are sticky and checked when the file is closed.
#include "lum.h"

#include <cerrno>
#include <cstdio>

namespace {

void putByte(FILE* file, uint32_t value) {
    std::fputc(static_cast<int>(value & 0xFF), file);
}

void putShort(FILE* file, uint32_t value) {
    putByte(file, value >> 8);
    putByte(file, value);
}

void putLong(FILE* file, uint32_t value) {
    putShort(file, value >> 16);
    putShort(file, value);
}

const int kTiffShort = 3;
const int kTiffLong = 4;
const int kTiffHeaderBytes = 768;

// A size that does not fit a SHORT field is written as a LONG, which TIFF
// readers accept for the image size and the rows per strip.
int sizeType(int size) {
    return size > 65535 ? kTiffLong : kTiffShort;
}

} // namespace

void writeTiffFileEntry(FILE* file, int tag, int type, int count, int value) {
    putShort(file, static_cast<uint32_t>(tag));
    putShort(file, static_cast<uint32_t>(type));
    putLong(file, static_cast<uint32_t>(count));
    uint32_t field = static_cast<uint32_t>(value);
    // A single SHORT sits in the first two bytes of the value field.
    if (type == kTiffShort && count == 1) field <<= 16;
    putLong(file, field);
}

void lumWriteTiffHeader(FILE* file, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    const int entries = 9;
    const int directoryBytes = entries * 12 + 6; // count, entries, next offset
    const int bitsOffset = 8 + directoryBytes;
    const int padding = kTiffHeaderBytes - (directoryBytes + 8 + 6);

    const unsigned char header[] = {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08};
    for (const unsigned char byte : header)
        putByte(file, byte);
    putShort(file, entries);
    writeTiffFileEntry(file, 254, kTiffLong, 1, 0);                // NewSubfileType
    writeTiffFileEntry(file, 256, sizeType(width), 1, width);      // ImageWidth
    writeTiffFileEntry(file, 257, sizeType(height), 1, height);    // ImageLength
    writeTiffFileEntry(file, 258, kTiffShort, 3, bitsOffset);      // BitsPerSample
    writeTiffFileEntry(file, 262, kTiffShort, 1, 2);               // PhotometricInterpretation
    writeTiffFileEntry(file, 273, kTiffLong, 1, kTiffHeaderBytes); // StripOffsets
    writeTiffFileEntry(file, 277, kTiffShort, 1, 3);               // SamplesPerPixel
    writeTiffFileEntry(file, 278, sizeType(height), 1, height);    // RowsPerStrip
    writeTiffFileEntry(file, 279, kTiffLong, 1, static_cast<int>(static_cast<uint32_t>(bytes)));
    putLong(file, 0); // no next directory
    for (int i = 0; i < 3; i++)
        putShort(file, 8);
    for (int i = 0; i < padding; i++)
        putByte(file, 0);
}

bool lumWriteTiffFile(const char* name, const unsigned char* pixels, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    FILE* file = lumOpenImageFile(name);
    if (file == nullptr) return false;
    lumWriteTiffHeader(file, width, height);
    int error = 0;
    if (bytes > 0 && std::fwrite(pixels, 1, bytes, file) != bytes) error = errno;
    return lumCloseImageFile(file, name, error != 0, error);
}
