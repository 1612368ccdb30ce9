// Characters of UTF-8 text one by one, and what the program needs to know of
// a character beyond ASCII: its lower case, the ASCII its accents fold to,
// and whether it may be part of a word (a letter, a mark or a digit). The
// tables come from tools/unicode_tables.py (UnicodeTables.inc).
#ifndef UTF8TEXT_H
#define UTF8TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

class Utf8Text {
  public:
    static const uint32_t kInvalid = 0xFFFFFFFF;

    // The character that starts at text[at] (text being length bytes) and
    // the bytes it takes in *bytes; kInvalid, with *bytes 1, for a byte that
    // starts no valid UTF-8 sequence (a stray, overlong or cut one).
    static uint32_t decode(const char* text, size_t length, size_t at, size_t* bytes);
    // Appends character c as UTF-8.
    static void append(std::string& out, uint32_t c);
    // Whether text holds a byte beyond ASCII.
    static bool beyondAscii(const char* text);
    // Whether text is valid UTF-8 throughout.
    static bool valid(const char* text);

    // c's lower case (A-Z and the cased letters of Latin, Greek and
    // Cyrillic), else c.
    static uint32_t lowerOf(uint32_t c);
    // The ASCII that a Latin letter with accents or a ligature folds to
    // ("e" for é, "AE" for Æ, "ss" for ß), or null.
    static const char* foldOf(uint32_t c);
    // Whether c is a combining mark that folding drops (U+0300 to U+036F).
    static bool combiningAccent(uint32_t c);
    // Whether c, beyond ASCII, is a letter, a mark or a digit (Unicode's
    // general categories L, M and N).
    static bool wordCharacter(uint32_t c);
};

#endif
