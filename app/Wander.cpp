#include "Wander.h"

#include "Dictionary.h"
#include "StartWord.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// A to Z folded, as lookups fold them.
std::string folded(const char* text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Characters of UTF-8 text: every byte but the continuation bytes.
size_t characters(const char* text) {
    size_t count = 0;
    for (const char* c = text; *c != '\0'; c++)
        count += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
    return count;
}

// An index in [0, count), from two draws of the generator: 30 bits, so that
// no index is favoured noticeably for any count the registry can hold.
int randomIndex(int count) {
    const long draw = static_cast<long>(lumRand()) << 15 | lumRand();
    return static_cast<int>(draw % count);
}

// Words of a definition: runs of characters between spaces.
int wordsIn(const char* text) {
    int count = 0;
    for (const char* c = text; *c != '\0'; c++)
        count += *c != ' ' && (c == text || c[-1] == ' ');
    return count;
}

} // namespace

bool Wander::canStart(const char* text, const std::string& lastStart, Dictionary& dict) {
    if (characters(text) <= 3 || !StartWord::acceptable(text)) return false;
    const std::string lower = folded(text);
    return lower != folded(lastStart.c_str()) && dict.termFound(text) == lower;
}

std::string Wander::pick(const std::string& lastStart, Dictionary& dict) {
    const std::vector<std::string> first = picks(lastStart, dict, 1);
    return first.empty() ? lastStart : first.front();
}

std::vector<std::string> Wander::picks(const std::string& lastStart, Dictionary& dict,
                                       size_t most) {
    std::set<std::string> seen; // folded texts already looked at
    std::vector<const char*> candidates, full, rest;
    for (int i = 0; i < helloApp::wordPtr; i++) {
        const char* text = helloApp::allWords[i]->mText;
        if (!seen.insert(folded(text)).second || !canStart(text, lastStart, dict)) continue;
        candidates.push_back(text);
        const int words = wordsIn(dict.lookup(text));
        (words >= kFewestWords && words <= kMostWords ? full : rest).push_back(text);
    }
    std::vector<std::string> order;
    if (candidates.empty() || most == 0) return order;
    const std::vector<const char*>& from = full.empty() ? candidates : full;
    const int first = randomIndex(static_cast<int>(from.size()));
    order.push_back(from[first]);
    // Then the others from where the draw fell, the longer definitions
    // first: no further draw, so that a seeded run picks as it always did.
    for (size_t i = 1; i < from.size() && order.size() < most; i++)
        order.push_back(from[(first + i) % from.size()]);
    if (!full.empty()) {
        for (size_t i = 0; i < rest.size() && order.size() < most; i++)
            order.push_back(rest[i]);
    }
    return order;
}
