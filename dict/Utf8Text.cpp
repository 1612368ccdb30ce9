/*
 * Turns UTF-8 bytes into code points and back, and answers questions about single code points.
 * decode is the strict reader on which valid builds, stepping through a text by the byte counts it
 * returns. lowerOf, foldOf and wordCharacter find their answers by binary search in the included
 * tables, which must therefore stay in ascending order. No call leaves state behind for the next.
 */
#include "Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace {

struct CodePair {
    uint32_t from, to;
};
struct CodeFold {
    uint32_t from;
    const char* to;
};
struct CodeRange {
    // Both ends belong to the range. Ranges must not overlap, since wordCharacter tests just one
    // of them.
    uint32_t first, last;
};

#include "UnicodeTables.inc"

} // namespace

uint32_t Utf8Text::decode(const char* text, size_t length, size_t at, size_t* bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    *bytes = 1;
    const unsigned char lead = s[at];
    if (lead < 0x80) return lead;
    size_t need;
    uint32_t c, least;
    // Leads 0xC0 and 0xC1 could start only overlong forms of ASCII, and leads above 0xF4 only
    // values past 0x10FFFF, so they are refused along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return kInvalid;
    }
    // The lead is among the length - at bytes left, so equality already means a cut sequence: E2
    // 82 at the end has 2 left and needs 2 more.
    if (length - at <= need) return kInvalid;
    for (size_t k = 1; k <= need; k++) {
        if ((s[at + k] & 0xC0) != 0x80) return kInvalid;
        c = c << 6 | (s[at + k] & 0x3F);
    }
    // E2 82 AC grows from 0x2 over 0x82 to 0x20AC and passes; E0 80 80 gives 0, below its least of
    // 0x800, and is refused as overlong. Surrogates are no characters of their own.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
    *bytes = need + 1;
    return c;
}

void Utf8Text::append(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool Utf8Text::beyondAscii(const char* text) {
    for (const char* p = text; *p; p++) {
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    }
    return false;
}

bool Utf8Text::valid(const char* text) {
    const size_t length = strlen(text);
    for (size_t at = 0, bytes = 0; at < length; at += bytes) {
        if (decode(text, length, at, &bytes) == kInvalid) return false;
    }
    return true;
}

uint32_t Utf8Text::lowerOf(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c < 0x80) return c;
    const auto* end = kLowerCase + sizeof kLowerCase / sizeof *kLowerCase;
    const auto* found = std::lower_bound(kLowerCase, end, c,
                                         [](const CodePair& p, uint32_t v) { return p.from < v; });
    return found != end && found->from == c ? found->to : c;
}

const char* Utf8Text::foldOf(uint32_t c) {
    const auto* end = kFolded + sizeof kFolded / sizeof *kFolded;
    const auto* found =
        std::lower_bound(kFolded, end, c, [](const CodeFold& p, uint32_t v) { return p.from < v; });
    return found != end && found->from == c ? found->to : nullptr;
}

bool Utf8Text::combiningAccent(uint32_t c) {
    return c >= 0x300 && c <= 0x36F;
}

bool Utf8Text::wordCharacter(uint32_t c) {
    const auto* end = kWordCharacters + sizeof kWordCharacters / sizeof *kWordCharacters;
    // This finds the first range that starts after c, so only the one before it can hold c; at the
    // table's start there is none.
    const auto* found = std::upper_bound(
        kWordCharacters, end, c, [](uint32_t v, const CodeRange& r) { return v < r.first; });
    return found != kWordCharacters && c <= (found - 1)->last;
}
