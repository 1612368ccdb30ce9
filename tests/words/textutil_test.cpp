/*
 * Checks copyValidUtf8, which copies text into a buffer of limited size, puts a question mark for
 * each byte that is not part of valid UTF-8 and cuts only between characters. The copied() helper
 * runs it and checks the terminator.
 */
#include "TextUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string copied(const std::string& src, size_t capacity = 80) {
    // The filler makes a missing terminator show, since no byte is zero beforehand.
    std::string dest(capacity, '#');
    const size_t written = copyValidUtf8(&dest[0], capacity, src.c_str());
    EXPECT_EQ(dest[written], '\0');
    return dest.substr(0, written);
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; i++)
        text += piece;
    return text;
}

TEST(CopyValidUtf8, ValidTextIsCopiedUnchanged) {
    for (const char* text : {"plain", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x98\x80",
                             "\xf4\x8f\xbf\xbf", "tab\there", ""}) {
        EXPECT_EQ(copied(text), text);
    }
}

TEST(CopyValidUtf8, InvalidBytesBecomeQuestionMarks) {
    const struct {
        const char* src;
        const char* expected;
    } cases[] = {
        {"\xff", "?"},
        {"a\x80"
         "b",
         "a?b"},                                       // stray continuation byte
        {"ab\xe6\x97", "ab??"},                        // sequence cut short by the end
        {"\xe6\x97z", "??z"},                          // sequence cut short by an ASCII byte
        {"\xc0\xaf", "??"},                            // overlong form of '/'
        {"\xe0\x80\xaf", "???"},                       // overlong three-byte form
        {"\xed\xa0\x80", "???"},                       // surrogate half
        {"\xf4\x90\x80\x80", "????"},                  // above U+10FFFF
        {"caf\xe9 ok", "caf? ok"},                     // Latin-1 text
        {"\xc3\xa9\xff\xc3\xa9", "\xc3\xa9?\xc3\xa9"}, // valid text around stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(copied(c.src), c.expected) << c.src;
}

TEST(CopyValidUtf8, NothingIsReadPastTheTerminator) {
    // The first byte announces three bytes, and the other two lie behind the terminator. Trusting
    // the announced length would read across it and find a valid character.
    const char bytes[] = {'\xe6', '\0', '\x97', '\xa5', '\0'};
    EXPECT_EQ(copied(bytes), "?");
    EXPECT_EQ(utf8CharLength(bytes), 0);
    EXPECT_EQ(utf8CharLength("\xe6\x97\xa5"), 3);
}

TEST(CopyValidUtf8, LongTextIsCutAtACharacterBoundary) {
    EXPECT_EQ(copied(repeat("x", 200)), repeat("x", 79));
    // 40 two-byte characters are 80 bytes: the 40th does not fit with the NUL.
    EXPECT_EQ(copied(repeat("\xc3\xa9", 40)), repeat("\xc3\xa9", 39));
    // One byte and 39 two-byte characters make 79, which with the NUL fills the 80 bytes exactly.
    EXPECT_EQ(copied("a" + repeat("\xc3\xa9", 40)), "a" + repeat("\xc3\xa9", 39));
    // 19 four-byte characters take 76 bytes; a 20th would need 80 and leave no room for the NUL.
    EXPECT_EQ(copied(repeat("\xf0\x9f\x98\x80", 30)), repeat("\xf0\x9f\x98\x80", 19));
    EXPECT_EQ(copied("abcdef", 4), "abc");
    // A capacity of 1 holds only the terminator.
    EXPECT_EQ(copied("abc", 1), "");
}

} // namespace
