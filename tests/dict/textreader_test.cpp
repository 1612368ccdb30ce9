/*
 * Checks text reading against a simple model of its rule: raw bytes go into a temporary file, are
 * read back through a TextReader in fixed chunks or in lines, and must equal what expected() makes
 * of the same bytes. The reader's block size is varied down to 2, so that a CR and its LF often
 * fall into different blocks. Fixed cases come first, then random ones, then a test that mixes
 * both ways of reading on one reader.
 */
#include "TextReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

// What text reading must deliver: every CR directly before an LF dropped.
std::string expected(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); i++) {
        // The test looks at the raw bytes, not at the output, so only the CR next to the LF goes:
        // "cat\r\r\nx" becomes "cat\r\nx", which still holds a CR LF.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out += raw[i];
    }
    return out;
}

FILE* fileWith(const std::string& raw) {
    FILE* f = tmpfile();
    fwrite(raw.data(), 1, raw.size(), f);
    // The position is at the end after writing; without this the reader would find nothing. The
    // caller closes the file.
    rewind(f);
    return f;
}

std::string readAllInChunks(const std::string& raw, size_t block, size_t chunk) {
    FILE* f = fileWith(raw);
    TextReader reader(f, block);
    std::string out;
    char buf[64];
    size_t n;
    while ((n = reader.read(buf, chunk)) > 0) {
        out.append(buf, n);
        // A short read is taken as the end of the text, and the read after the loop must then give
        // 0.
        if (n < chunk) break;
    }
    EXPECT_EQ(reader.read(buf, chunk), 0u);
    fclose(f);
    return out;
}

std::string readAllInLines(const std::string& raw, size_t block, size_t lineSize) {
    FILE* f = fileWith(raw);
    TextReader reader(f, block);
    std::string out;
    char line[64];
    size_t n;
    bool ended = false;
    while ((n = reader.readLine(line, lineSize)) > 0) {
        EXPECT_FALSE(ended) << "a line after the last one";
        EXPECT_EQ(line[n], '\0');
        EXPECT_LE(n, lineSize - 1);
        const std::string got(line, n);
        // A line ends at its first LF, when it is full, or at the end.
        EXPECT_TRUE(got.find('\n') == std::string::npos || got.find('\n') == n - 1) << got;
        // A line without LF that still had room can only be the last. A full one may continue:
        // with lineSize 3, "abc" comes as "ab" and "c".
        ended = got.back() != '\n' && n < lineSize - 1;
        out += got;
    }
    fclose(f);
    return out;
}

const char* const kCases[] = {
    "",       "cat\r\r\nx", "a\r\nb",     "\r\n",      "\r",          "a\r",
    "\r\r\r", "\r\rx\r\n",  "\n\r\n\r\n", "x\r\n\r\r", "tab\t\n\x1a", "\r\n\r",
};

TEST(TextReader, DropsCrBeforeLfAcrossEveryBlockBoundary) {
    for (const char* c : kCases) {
        std::string raw(c);
        // The length 3 keeps the leading NUL. The added CR stands right before the second copy, so
        // a case starting with LF gains a CR LF at the join.
        raw += std::string("\0z\r", 3) + raw; // NUL bytes pass through
        for (size_t block = 2; block <= 9; block++) {
            for (size_t chunk : {1, 2, 3, 4, 7, 64}) {
                ASSERT_EQ(readAllInChunks(raw, block, chunk), expected(raw))
                    << "block " << block << " chunk " << chunk;
            }
            for (size_t lineSize : {2, 3, 5, 64}) {
                ASSERT_EQ(readAllInLines(raw, block, lineSize), expected(raw))
                    << "block " << block << " line " << lineSize;
            }
        }
    }
}

TEST(TextReader, RandomInputsMatchTheRule) {
    std::mt19937 random(12345);
    // CR is listed twice to make runs of CRs and CR LF pairs more frequent.
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\r'};
    for (int round = 0; round < 400; round++) {
        std::string raw;
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; i++)
            raw += alphabet[random() % sizeof alphabet];
        const size_t block = 2 + random() % 7;
        ASSERT_EQ(readAllInChunks(raw, block, 1 + random() % 9), expected(raw));
        ASSERT_EQ(readAllInLines(raw, block, 2 + random() % 9), expected(raw));
    }
}

TEST(TextReader, LineAndFixedReadsShareOnePosition) {
    // The literal is split because "d" is a hex digit and would otherwise join the \x03 escape.
    FILE* f = fileWith("cat\r\r\n\r\n\x01\x02\x03"
                       "dog\t\r\n");
    TextReader reader(f, 3);
    char line[100];
    EXPECT_EQ(reader.readLine(line, sizeof line), 5u);
    EXPECT_STREQ(line, "cat\r\n");
    char offset[4];
    // Four bytes are asked for and five are consumed: the CR of "\r\n" is dropped and doesn't
    // count.
    ASSERT_EQ(reader.read(offset, 4), 4u);
    EXPECT_EQ(std::string(offset, 4), "\n\x01\x02\x03");
    EXPECT_EQ(reader.readLine(line, sizeof line), 5u);
    EXPECT_STREQ(line, "dog\t\n");
    EXPECT_EQ(reader.readLine(line, sizeof line), 0u);
    EXPECT_STREQ(line, "");
    fclose(f);
}

} // namespace
