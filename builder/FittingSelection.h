// Chooses the terms that go into the dictionary files when the definitions
// pass the loader's limit: first the terms the program can reach, breadth
// first from the start term through the words of the kept definitions, then
// the rest in term order, each while it fits.
//
// A word is resolved to a term as the program resolves it (the word cut at
// single spaces as a ring cuts its definition, then Dictionary's longest
// known beginning), so a word whose own term is missing reaches the term of
// a shorter beginning.
#ifndef FITTINGSELECTION_H
#define FITTINGSELECTION_H

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class FittingSelection {
  public:
    // The term the program starts from, as it asks for it.
    static constexpr const char* kStartTerm = "Definition";
    // Most words a ring cuts from a definition, and the bytes of a word's
    // text with its NUL: the ring's own limits.
    static constexpr size_t kMaxWords = 4000;
    static constexpr size_t kWordBufferSize = 80;

    // Chosen terms and definitions, in term order.
    std::vector<std::pair<const std::string*, const std::string*>> written;
    size_t bytes = 0;              // of the written definitions, each with its NUL
    size_t leftOut = 0;            // terms that did not fit
    size_t shortened = 0;          // definitions written as their first sense
    size_t reachableInSources = 0; // terms reachable in all the input
    size_t reachableKept = 0;      // terms reachable in what is written

    // Selects from terms; each definition takes its size plus one byte of
    // budget. With shorten, a definition with an entry in firstSenses goes
    // as that first sense, should the whole input not fit.
    FittingSelection(const std::map<std::string, std::string>& terms,
                     const std::map<std::string, std::string>& firstSenses, size_t budget,
                     bool shorten);

    // Visits the words of a definition as a ring cuts them.
    static void words(const std::string& definition,
                      const std::function<void(std::string_view)>& visit);

    // Indices of the terms reachable from kStartTerm, breadth first; terms
    // in byte order, definitions beside them.
    static std::vector<size_t> reachable(const std::vector<const std::string*>& terms,
                                         const std::vector<const std::string*>& definitions);
};

#endif
