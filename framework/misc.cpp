// Small utilities: the clock, HSB colour and random numbers; the TIFF and RAW
// image writers.
#include "lum.h"

#include <GL/freeglut.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

int lumCurrentTimeMillis() {
    const int step = lumTimeStep >= 1 ? lumTimeStep : 1;
    return glutGet(GLUT_ELAPSED_TIME) / step;
}

void lumColorHsb(float hue, float saturation, float brightness, float alpha) {
    if (saturation == 0) {
        glColor4f(brightness, brightness, brightness, alpha);
        return;
    }
    const float h = static_cast<float>((hue - std::floor(hue)) * 6.0);
    if (!(h >= 0.0f && h < 6.0f)) return; // not finite, or rounded up to a whole turn
    const float f = static_cast<float>(h - std::floor(h));
    const float p = (1 - saturation) * brightness;
    const float q = (1 - saturation * f) * brightness;
    const float t = (1 - (1 - f) * saturation) * brightness;
    switch (static_cast<int>(h)) {
    case 0:
        glColor4f(brightness, t, p, alpha);
        break;
    case 1:
        glColor4f(q, brightness, p, alpha);
        break;
    case 2:
        glColor4f(p, brightness, t, alpha);
        break;
    case 3:
        glColor4f(p, q, brightness, alpha);
        break;
    case 4:
        glColor4f(t, p, brightness, alpha);
        break;
    case 5:
        glColor4f(brightness, p, q, alpha);
        break;
    default:
        break;
    }
}

// The C standard's example generator, the same sequence on every platform.
static uint32_t randState = 1;

void lumSrand(unsigned seed) {
    randState = seed;
}

int lumRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 32767u);
}

float lumRandomf() {
    const float x = static_cast<float>(lumRand() * 2 + 1);
    return x * (1.0f / 32768.0f) - 1.0f;
}

// ---------------------------------------------------------------------------
// Image files. Every writer opens its file here and closes it through
// lumCloseImageFile, so that a file that can't be created ends the program and
// a file that could not be written completely does not stay behind.

FILE* lumOpenImageFile(const char* name) {
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::fprintf(stderr, "can't open %s\n", name);
        std::exit(1);
    }
    return file;
}

bool lumCloseImageFile(FILE* file, const char* name, bool failed) {
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    struct stat opened {};
    const bool regular = fstat(fileno(file), &opened) == 0 && S_ISREG(opened.st_mode);
    const bool closed = std::fclose(file) == 0;
    if (flushed && closed && !failed) return true;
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

// ---------------------------------------------------------------------------
// TIFF writer: one uncompressed, big-endian RGB strip behind a fixed header of
// 768 bytes. Stream errors are sticky and checked when the file is closed.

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

void lumWriteTiffFile(const char* name, const unsigned char* pixels, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    const int entries = 9;
    const int directoryBytes = entries * 12 + 6; // count, entries, next offset
    const int bitsOffset = 8 + directoryBytes;
    const int padding = kTiffHeaderBytes - (directoryBytes + 8 + 6);

    FILE* file = lumOpenImageFile(name);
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
    if (bytes > 0) std::fwrite(pixels, 1, bytes, file);
    lumCloseImageFile(file, name);
}

// ---------------------------------------------------------------------------
// RAW writer: the bytes alone.

void lumWriteRawFile(const char* name, const unsigned char* data, int byteCount) {
    FILE* file = lumOpenImageFile(name);
    if (byteCount > 0) std::fwrite(data, 1, static_cast<size_t>(byteCount), file);
    lumCloseImageFile(file, name);
}
