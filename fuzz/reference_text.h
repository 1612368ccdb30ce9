// What the dictionary targets' reference models share: an abort that names
// the target (libFuzzer reports it as a finding), the text a reader in text
// mode gives (a CR directly before an LF dropped), and a term as a lookup
// folds it (cut to the lookup's buffer, A to Z lower-cased).
#ifndef REFERENCE_TEXT_H
#define REFERENCE_TEXT_H

#include "Dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace referencetext {

inline void check(bool ok, const char* target, const char* what) {
    if (ok) return;
    fprintf(stderr, "%s: %s\n", target, what);
    abort();
}

inline std::string textContent(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out += raw[i];
    }
    return out;
}

inline std::string lowerCased(std::string text) {
    text = text.substr(0, Dictionary::kTempTermSize - 1);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace referencetext

#endif
