// The lookup of words with letters beyond ASCII: a word not held as it
// stands is tried in lower case and with its accents folded before it is
// shortened ("café" finds "cafe", not "ca"), and a word of plain ASCII is
// looked up exactly as before, over all of WordNet's definition words.
#include "AccentFold.h"
#include "DictReader.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

void files(const std::vector<std::string>& terms) {
    std::string index, data;
    for (const std::string& term : terms) {
        index += record(term + "\t\n", static_cast<uint32_t>(data.size()));
        data += "def of " + term + '\0';
    }
    writeFile("index.def", index);
    writeFile("data.def", data);
}

struct Case {
    const char* word;
    const char* found; // the term found ("" for none)
};

void expectCases(LoadedDictionary& d, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(d->termFound(c.word), c.found);
        EXPECT_EQ(std::string(d->lookup(c.word)), *c.found ? "def of "s + c.found : "");
    }
}

// The lookup as it was before words beyond ASCII had other spellings.
const char* oldLookup(Dictionary& d, const char* term, char* work) {
    const size_t length = strnlen(term, Dictionary::kTempTermSize - 1);
    memcpy(work, term, length);
    work[length] = '\0';
    DictReader::toLower(work);
    for (size_t attempts = 0; attempts < length; attempts++) {
        if (const void* offset = d.mDefinitions->get(work))
            return d.mDefBuffer + *static_cast<const uint32_t*>(offset);
        work[strlen(work) - 1] = '\0';
    }
    return "";
}

} // namespace

// A dictionary with accented and plain entries, as GCIDE over WordNet has.
TEST(AccentFold, AccentedWordsFindTheirOwnTermFirstThenTheFoldedOne) {
    ScratchDir dir;
    files({"café", "cafe", "ca", "élite", "naive", "aesop", "москва", "c"});
    LoadedDictionary d;
    expectCases(d, {
                       {"café", "café"},       // as it stands
                       {"Café", "café"},       // A to Z lower-cased, as ever
                       {"CAFÉ", "café"},       // lower case beyond A to Z
                       {"cafés", "café"},      // shortened only after the other spellings
                       {"ÉLITE", "élite"},     // its lower case before its folded form
                       {"naïve", "naive"},     // folded
                       {"NAÏVE", "naive"},     // lower-cased and folded
                       {"Æsop", "aesop"},      // a ligature folds to its letters
                       {"cafe\u0301", "cafe"}, // a combining accent is dropped
                       {"МОСКВА", "москва"},   // Cyrillic lower case
                       {"cafe", "cafe"},       // plain ASCII as before
                       {"cafeteria", "cafe"},  // plain ASCII shortened as before
                       {"🐍", ""},              // no letter, no term
                   });
}

TEST(AccentFold, FoldingComesBeforeShortening) {
    ScratchDir dir;
    // WordNet holds "cafe", "facade" and "ca" (calcium) but no accented word.
    files({"cafe", "ca", "facade", "fa", "naivete", "na", "elite", "e", "abb"});
    LoadedDictionary d;
    expectCases(d, {
                       {"café", "cafe"},
                       {"Façade", "facade"},
                       {"naïveté", "naivete"},
                       {"élite", "elite"},
                       {"Abbé", "abb"}, // no folded term: shortened as before
                       {"élan", "e"},   // shortened, folded at its first letter
                       {"ca", "ca"},
                   });
}

TEST(AccentFold, OtherSpellings) {
    EXPECT_EQ(AccentFold::lowerCase("CAFÉ Ωμέγα ŁÓDŹ"), "café ωμέγα łódź");
    EXPECT_EQ(AccentFold::folded("Ærøskøbing Straße Łódź naïve"), "aeroskobing strasse lodz naive");
    EXPECT_TRUE(AccentFold::alternatives("walking").empty());
    EXPECT_EQ(AccentFold::alternatives("café"), std::vector<std::string>{"cafe"});
    EXPECT_EQ(AccentFold::alternatives("cafÉ"), (std::vector<std::string>{"café", "cafe"}));
    // Bytes that are no UTF-8 stay as they are, and are tried no other way.
    EXPECT_TRUE(AccentFold::alternatives("caf\xC3").empty());
}

// Every word of every WordNet definition, cut as a ring cuts them, looks up
// the very same definition as before when it is plain ASCII.
TEST(AccentFold, PlainWordsOfWordNetLookUpAsBefore) {
    ScratchDir dir;
    const ToolRun built = mkdict("--wordnet --out .");
    ASSERT_EQ(built.status, 0) << built.err;
    LoadedDictionary d;
    std::vector<std::string> definitions;
    const std::string data = readFile("data.def");
    for (size_t at = 0; at < data.size();) {
        const size_t end = data.find('\0', at);
        definitions.push_back(data.substr(at, end - at));
        at = end == std::string::npos ? data.size() : end + 1;
    }
    ASSERT_GT(definitions.size(), 80000u);
    char work[Dictionary::kTempTermSize];
    size_t plain = 0, beyond = 0, changed = 0, changedPlain = 0;
    for (const std::string& definition : definitions) {
        std::istringstream words(definition);
        for (std::string word; words >> word;) {
            if (word.size() > 79) word.resize(79);
            const char* before = oldLookup(*d.d, word.c_str(), work);
            const char* now = d->lookup(word.c_str());
            const bool ascii = std::none_of(word.begin(), word.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x80;
            });
            (ascii ? plain : beyond)++;
            const bool same = now == before || (*now == '\0' && *before == '\0');
            if (!same) (ascii ? changedPlain : changed)++;
        }
    }
    EXPECT_GT(plain, 1000000u);
    EXPECT_EQ(changedPlain, 0u);
    // WordNet's glosses are ASCII; a word beyond it would be looked up anew.
    std::printf("WordNet definition words: %zu plain, %zu beyond ASCII, of which %zu look up "
                "differently\n",
                plain, beyond, changed);
}
