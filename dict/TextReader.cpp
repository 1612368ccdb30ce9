#include "TextReader.h"

#include <cstring>

TextReader::TextReader(FILE* file, size_t blockSize)
    : mFile(file), mBlock(new char[blockSize < 2 ? 2 : blockSize]),
      mBlockSize(blockSize < 2 ? 2 : blockSize) {}

TextReader::~TextReader() {
    delete[] mBlock;
}

// Drops every CR that is directly followed by an LF within block[0, n);
// returns the new length.
static size_t dropCrBeforeLf(char* block, size_t n) {
    char* cr = static_cast<char*>(memchr(block, '\r', n));
    if (!cr) return n;
    char* out = cr;
    for (const char* in = cr; in < block + n; in++) {
        if (*in == '\r' && in + 1 < block + n && in[1] == '\n') continue;
        *out++ = *in;
    }
    return static_cast<size_t>(out - block);
}

// Refills the block once all of it has been delivered. A CR ending a raw
// block is held back until the next byte shows whether it is dropped.
// Returns false when nothing more can arrive.
bool TextReader::fill() {
    while (mPos == mEnd) {
        if (mAtEnd) return false;
        size_t n = 0;
        if (mHeldCr) mBlock[n++] = '\r';
        mHeldCr = false;
        const size_t raw = fread(mBlock + n, 1, mBlockSize - n, mFile);
        if (raw == 0) mAtEnd = true;
        n += raw;
        if (!mAtEnd && mBlock[n - 1] == '\r') {
            mHeldCr = true;
            n--;
        }
        mPos = 0;
        mEnd = dropCrBeforeLf(mBlock, n);
    }
    return true;
}

size_t TextReader::readLine(char* line, size_t size) {
    size_t got = 0;
    while (got + 1 < size && fill()) {
        const size_t room = size - 1 - got;
        const size_t avail = mEnd - mPos < room ? mEnd - mPos : room;
        const char* from = mBlock + mPos;
        const char* lf = static_cast<const char*>(memchr(from, '\n', avail));
        const size_t take = lf ? static_cast<size_t>(lf - from) + 1 : avail;
        memcpy(line + got, from, take);
        mPos += take;
        got += take;
        if (lf) break;
    }
    line[got] = '\0';
    return got;
}

size_t TextReader::read(char* dest, size_t count) {
    size_t got = 0;
    while (got < count && fill()) {
        const size_t avail = mEnd - mPos;
        const size_t take = avail < count - got ? avail : count - got;
        memcpy(dest + got, mBlock + mPos, take);
        mPos += take;
        got += take;
    }
    return got;
}
