// Buffered text reading over a C stream, with the text-mode rule applied
// here rather than left to the platform: a CR directly followed by an LF is
// dropped, so the pair arrives as one LF. A lone CR, a CR at the very end,
// NUL and every other byte arrive unchanged. The rule holds across block
// boundaries and for line reads and fixed-count reads alike.
#ifndef TEXTREADER_H
#define TEXTREADER_H

#include <cstddef>
#include <cstdio>

class TextReader {
  public:
    // Reads from file (not owned, not closed) in raw blocks of blockSize bytes.
    explicit TextReader(FILE* file, size_t blockSize = 1 << 16);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Reads bytes up to and including the first LF, at most size - 1 of
    // them, and puts a NUL after them (size >= 1). Returns the number of
    // bytes read, 0 at the end of the file.
    size_t readLine(char* line, size_t size);
    // Reads up to count bytes; returns how many arrived (fewer only at the end).
    size_t read(char* dest, size_t count);

  private:
    bool fill();

    FILE* mFile;
    char* mBlock;
    size_t mBlockSize;
    size_t mPos = 0;      // next byte to deliver
    size_t mEnd = 0;      // end of the translated bytes in mBlock
    bool mHeldCr = false; // a CR at the end of the last raw block, not yet decided
    bool mAtEnd = false;
};

#endif
