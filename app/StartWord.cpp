/*
 * Checks a proposed start word byte by byte, and reports on standard output when the dictionary's
 * match for it differs from the word in lower case.
 */
#include "StartWord.h"

#include "Dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const StartWord::kDefault = "Definition";

bool StartWord::acceptable(const char* word) {
    const size_t length = std::strlen(word);
    if (length == 0 || length > kMaxBytes) return false;
    for (size_t i = 0; i < length; i++) {
        // Unsigned, so that the bytes of UTF-8 letters count as 128 and up; where char is signed
        // they would be negative and refused as control characters.
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

void StartWord::tellShownTerm(const std::string& word, Dictionary& dict) {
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
    std::fflush(stdout);
}
