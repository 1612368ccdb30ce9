/*
 * Vets a candidate start word one character at a time, and reports when the dictionary's lookup
 * lands on another term.
 */
#include "StartWord.h"

#include "Dictionary.h"
#include "Utf8Text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const StartWord::kDefault = "Definition";

bool StartWord::acceptable(const char* word) {
    const size_t length = std::strlen(word);
    if (length == 0 || length > kMaxBytes) return false;
    // decode sets bytes, which carries at to the next character's first byte.
    for (size_t at = 0, bytes = 0; at < length; at += bytes) {
        const uint32_t c = Utf8Text::decode(word, length, at, &bytes);
        if (c == Utf8Text::kInvalid) return false;
        if (c < 0x80 ? c <= ' ' || c == 0x7f : !Utf8Text::wordCharacter(c)) return false;
    }
    return true;
}

void StartWord::tellShownTerm(const std::string& word, Dictionary& dict) {
    // Lowers ASCII letters only, so that "Definition" found as "definition" prints nothing.
    std::string lower = word;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::string found = dict.termFound(word.c_str());
    if (found == lower) return;
    if (found.empty())
        std::printf("start word \"%s\": no beginning of it is known, showing \"Empty\"\n",
                    word.c_str());
    else
        std::printf("start word \"%s\": showing \"%s\"\n", word.c_str(), found.c_str());
    // Output to a pipe or file is block-buffered: unflushed, the line could wait until exit.
    std::fflush(stdout);
}
