/*
 * Respells a word one character at a time for a second try at looking it up. A shared loop decodes
 * the UTF-8 and hands each character, with its source bytes, to a lambda that appends to the
 * result. The list of alternatives is then built from the lower-case and folded results, without
 * repeats.
 */
#include "AccentFold.h"

#include "Utf8Text.h"

#include <cstring>

namespace {

// term's characters, each given to take (a valid character or kInvalid with
// its one byte).
template <typename Take> void eachCharacter(const char* term, Take take) {
    const size_t length = strlen(term);
    for (size_t at = 0, bytes = 0; at < length; at += bytes) {
        const uint32_t c = Utf8Text::decode(term, length, at, &bytes);
        take(c, term + at, bytes);
    }
}

} // namespace

std::string AccentFold::lowerCase(const char* term) {
    std::string out;
    eachCharacter(term, [&](uint32_t c, const char* bytes, size_t count) {
        if (c == Utf8Text::kInvalid)
            out.append(bytes, count);
        else
            Utf8Text::append(out, Utf8Text::lowerOf(c));
    });
    return out;
}

std::string AccentFold::folded(const char* term) {
    std::string out;
    eachCharacter(term, [&](uint32_t c, const char* bytes, size_t count) {
        if (c == Utf8Text::kInvalid) {
            out.append(bytes, count);
            return;
        }
        if (Utf8Text::combiningAccent(c)) return;
        const uint32_t lower = Utf8Text::lowerOf(c);
        // Looked up after lower-casing, so "É" and "é" fold alike. The result is a string because
        // one letter can become several, as "æ" becomes "ae".
        const char* plain = Utf8Text::foldOf(lower);
        if (plain == nullptr) {
            Utf8Text::append(out, lower);
            return;
        }
        for (const char* p = plain; *p; p++)
            Utf8Text::append(out, Utf8Text::lowerOf(*p));
    });
    return out;
}

std::vector<std::string> AccentFold::alternatives(const char* term) {
    std::vector<std::string> others;
    if (!Utf8Text::beyondAscii(term)) return others;
    std::string lower = lowerCase(term);
    std::string plain = folded(term);
    if (lower != term) others.push_back(lower);
    // "cafÉ" gives "café" and "cafe"; "naïve" is in lower case already, so it gives "naive" alone.
    if (plain != term && plain != lower) others.push_back(plain);
    return others;
}
