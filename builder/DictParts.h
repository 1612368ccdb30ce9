// Cuts a dictionary into parts in the order a tree may need them, for a
// page that starts with the first part and merges the rest as they arrive
// (Dictionary::merge): the start term alone first, then the terms reached
// from it breadth first through the words of their definitions (a word
// resolved to a term as the program resolves it), then every other term in
// byte order; the parts grow from a few kilobytes to at most kMostBytes of
// definitions, so that the first come soon, the rest in few requests, and
// none takes the page's main thread long to merge.
//
// Each word of a definition that is not itself a term is settled in the part
// that holds the term its lookup finds (or, when it finds none, in the part of
// the first definition that holds the word), so that a running program knows
// when its lookup answers as the whole dictionary's (Dictionary::arrived).
//
// The term lists (one per first byte of the terms, "term TAB part" lines in
// byte order) let the page find the part of any word: the term its lookup
// finds begins with the same byte.
#ifndef DICTPARTS_H
#define DICTPARTS_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class DictParts {
  public:
    // Definition bytes of the second part; each part after it has twice as
    // many as the one before, up to kMostBytes.
    static constexpr size_t kFirstBytes = 4096;
    static constexpr size_t kMostBytes = 256 * 1024;

    // terms in byte order, lower case, with their definitions beside them;
    // start as the program asks for it ("Definition"); firstBytes the
    // definition bytes of the second part.
    DictParts(const std::vector<std::string>& terms, const std::vector<std::string>& definitions,
              const std::string& start, size_t firstBytes = kFirstBytes);

    // The parts, each as Dictionary::merge takes it.
    std::vector<std::string> parts;
    // The part of each term, and the terms in the order of the parts.
    std::vector<size_t> partOf;
    std::vector<size_t> order;
    // The term lists, by first byte.
    std::map<unsigned char, std::string> termLists;
    // Words settled, over all parts.
    size_t settled = 0;
    // Rings nest five deep, so a tree grown from the start word looks up the
    // terms within four divisions of it (the start term being none): they
    // lie in the first `reach` parts, which a page may fetch ahead of need.
    static constexpr int kReachDivisions = 4;
    size_t reach = 0;

  private:
    void assignParts(const std::vector<std::string>& definitions, size_t firstBytes);
    void write(const std::vector<std::string>& terms, const std::vector<std::string>& definitions,
               const std::vector<std::vector<std::string>>& settledIn);
};

#endif
