// Text helpers for the words of a ring: word texts come as raw bytes from the
// dictionary file, but the font reads UTF-8 and must only ever see valid text.
#ifndef TEXTUTIL_H
#define TEXTUTIL_H

#include <cstddef>

// Length in bytes of the valid UTF-8 character at the start of text, or 0 when
// the bytes there are not one (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, a code point above U+10FFFF, or NUL).
int utf8CharLength(const char* text);

// Copies src into dest, a buffer of capacity bytes (at least 1), as valid
// UTF-8: each byte that does not belong to a valid character becomes '?', and
// the copy ends before the first character that would not fit with the NUL.
// Valid text that fits is copied unchanged. Returns the bytes written.
size_t copyValidUtf8(char* dest, size_t capacity, const char* src);

#endif
