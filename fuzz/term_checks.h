// What the dictionary builder's readers must leave in a TermCollector,
// whatever their input: terms that the dictionary files can hold and the
// loader finds (1 to 97 bytes, no A to Z, none of a reader's separators,
// valid UTF-8) and definitions valid UTF-8 without NUL or LF. A broken rule
// aborts with the target's name, which libFuzzer reports as a finding.
#ifndef TERM_CHECKS_H
#define TERM_CHECKS_H

#include "DictReader.h"
#include "TermCollector.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace termchecks {

inline void check(bool ok, const char* target, const char* what) {
    if (ok) return;
    fprintf(stderr, "%s: %s\n", target, what);
    abort();
}

// notInTerm: the bytes no term may hold (NUL included by its length);
// emptyDefinitions: whether the reader may collect a term with no text.
inline void checkTerms(const TermCollector& collector, const char* target,
                       const std::string& notInTerm, bool emptyDefinitions) {
    for (const auto& entry : collector.terms) {
        const std::string& term = entry.first;
        const std::string& definition = entry.second;
        check(!term.empty() && term.size() <= DictReader::kMaxTerm, target,
              "term size out of range");
        check(term.find_first_of(notInTerm) == std::string::npos, target,
              "a separator or NUL in a term");
        for (const char c : term)
            check(c < 'A' || c > 'Z', target, "capital letter in a term");
        check(firstInvalidUtf8(term) == std::string::npos, target, "term is not UTF-8");
        check(emptyDefinitions || !definition.empty(), target, "empty definition");
        check(definition.find_first_of(std::string("\0\n", 2)) == std::string::npos, target,
              "NUL or LF in a definition");
        check(firstInvalidUtf8(definition) == std::string::npos, target, "definition is not UTF-8");
    }
}

} // namespace termchecks

#endif
