/*
 * Checks and repairs UTF-8 one character at a time: the lead byte sets the length, the second byte
 * must lie in the range that lead allows, and later bytes need only be continuations. The copy
 * advances by that same verdict.
 */
#include "TextUtil.h"

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The bounds of the second byte of a multi-byte sequence depend on its lead
// byte: they rule out overlong forms, surrogates and code points above U+10FFFF.
bool validSecondByte(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return inRange(second, 0xA0, 0xBF);
    case 0xED:
        return inRange(second, 0x80, 0x9F);
    case 0xF0:
        return inRange(second, 0x90, 0xBF);
    case 0xF4:
        return inRange(second, 0x80, 0x8F);
    default:
        return inRange(second, 0x80, 0xBF);
    }
}

// C0 and C1 could start only overlong forms, so they give 0, as do stray continuations and F5
// upwards.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (inRange(lead, 0xC2, 0xDF)) return 2;
    if (inRange(lead, 0xE0, 0xEF)) return 3;
    if (inRange(lead, 0xF0, 0xF4)) return 4;
    return 0;
}

} // namespace

int utf8CharLength(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[0] == 0) return 0;
    const int length = sequenceLength(bytes[0]);
    if (length <= 1) return length;
    // A NUL fails this range, so a truncated sequence is never read past its terminator.
    if (!validSecondByte(bytes[0], bytes[1])) return 0;
    for (int i = 2; i < length; i++) {
        if (!inRange(bytes[i], 0x80, 0xBF)) return 0;
    }
    return length;
}

size_t copyValidUtf8(char* dest, size_t capacity, const char* src) {
    size_t written = 0;
    while (*src != 0) {
        const int length = utf8CharLength(src);
        const size_t needed = length > 0 ? static_cast<size_t>(length) : 1;
        // Equality also stops, keeping a byte for the NUL: a three-byte character fits a capacity
        // of 4 but not 3.
        if (written + needed >= capacity) break;
        if (length > 0) {
            for (int i = 0; i < length; i++)
                dest[written++] = src[i];
        } else {
            dest[written++] = '?';
        }
        src += needed;
    }
    dest[written] = 0;
    return written;
}
