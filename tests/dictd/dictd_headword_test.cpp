// GCIDE's headwords in the letters their accent codes stand for, read from
// the real database (package dict-gcide) as the builder reads it: each index
// spelling of the table becomes its UTF-8 term, a real apostrophe stays, and
// a plain spelling the index gives stays a term beside the accented one.
#include "DictdDatabase.h"
#include "DictdHeadword.h"
#include "TermCollector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kBase = "/usr/share/dictd/gcide";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Gcide {
    std::map<std::string, std::string> terms;        // as the builder collects them
    std::multimap<std::string, std::string> entries; // index spelling -> entry
    size_t respelled = 0;
};

const Gcide& gcide() {
    static Gcide db;
    static bool read = false;
    if (read) return db;
    read = true;
    const std::string index = fileText(kBase + ".index");
    const std::string data = fileText(kBase + ".dict.dz");
    EXPECT_FALSE(index.empty() || data.empty()) << kBase << ": install dict-gcide";
    TermCollector collector;
    collector.log = nullptr;
    EXPECT_TRUE(collector.addDictd(index, data, kBase + ".index", kBase + ".dict.dz"))
        << collector.error;
    db.terms = collector.terms;
    db.respelled = collector.respelled;
    std::string content, error;
    if (!DictdDatabase::inflate(data, content, error)) return db;
    std::istringstream lines(index);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string headword, offset, length;
        std::getline(fields, headword, '\t');
        std::getline(fields, offset, '\t');
        std::getline(fields, length, '\t');
        uint64_t at, size;
        size_t bad;
        if (DictdDatabase::decodeNumber(offset, at, bad) &&
            DictdDatabase::decodeNumber(length, size, bad) && at + size <= content.size())
            db.entries.emplace(headword, content.substr(at, size));
    }
    return db;
}

struct Spelling {
    const char* index; // as gcide.index writes the headword
    const char* term;  // the term the builder makes of it
    const char* start; // words of that term's definition
};

// Spellings of the real index, with the codes each stands for.
const Spelling kSpellings[] = {
    {"Caf'e", "café", "A coffeehouse; a restaurant"},                    // ['e]
    {"'Elite", "élite", "A choice or select body"},                      // ['E] at the start
    {"Abb'e", "abbé", "The French word answering to the English abbot"}, // ['e] at the end
    {"Prot'eg'e", "protégé", "One under the care"},                      // two codes
    {"Honv'eds'eg", "honvédség", "See Army organization"},               // within the word
    {"C'ordoba", "córdoba", "The monetary unit of Nicaragua"},           // ['o]
    {"Forendih'az", "förendiház", ""},                                   // ["o] and ['a]
    {"Mel'ee", "mêlée", "A fight in which the combatants"},              // [^e] and ['e]
    {"AEneid", "æneid", "The great epic poem of Virgil"},                // [AE]
    {"Aerial", "aërial", "Of or pertaining to the air"},                 // ["e]
    {"Naivet'e", "naïveté", "The state or quality of being naive"},      // ["i] and ['e]
};

// Apostrophes that are the word's own, which the entries do not code.
const Spelling kApostrophes[] = {
    {"Adder's-tongue", "adder's-tongue", "A genus of ferns"},
    {"Four-o'clock", "four-o'clock", ""},
    {"O'er", "o'er", "Over"},
    {"Can't", "can't", ""},
    {"thymidine-5'-phosphate", "thymidine-5'-phosphate", ""},
    {"mu'adhdhin", "mu'adhdhin", "Same as muezzin"},
    {"Will-o'-the-wisp", "will-o'-the-wisp", ""},
};

void expectTerm(const Spelling& s) {
    SCOPED_TRACE(s.index);
    const auto found = gcide().terms.find(s.term);
    ASSERT_NE(found, gcide().terms.end()) << "no term " << s.term;
    EXPECT_NE(found->second.find(s.start), std::string::npos) << found->second.substr(0, 160);
}

} // namespace

TEST(DictdHeadword, AccentCodesBecomeTheirLetters) {
    for (const Spelling& s : kSpellings) {
        expectTerm(s);
        SCOPED_TRACE(s.index);
        const auto entry = gcide().entries.find(s.index);
        ASSERT_NE(entry, gcide().entries.end());
        bool flattened = true;
        const std::string spelled = DictdHeadword::spelled(s.index, entry->second, &flattened);
        std::string lower = spelled;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        EXPECT_NE(spelled, s.index);
        // An apostrophe of the index spelling was a code: the spelling is none.
        const bool apostrophe = std::string(s.index).find('\'') != std::string::npos;
        EXPECT_EQ(flattened, apostrophe);
        std::string term = s.index;
        for (char& c : term)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        EXPECT_EQ(gcide().terms.count(term), apostrophe ? 0u : 1u)
            << term << ": a spelling with codes is no term, a plain one stays";
    }
}

TEST(DictdHeadword, RealApostrophesStay) {
    for (const Spelling& s : kApostrophes) {
        expectTerm(s);
        SCOPED_TRACE(s.index);
        const auto entry = gcide().entries.find(s.index);
        ASSERT_NE(entry, gcide().entries.end());
        bool flattened = true;
        EXPECT_EQ(DictdHeadword::spelled(s.index, entry->second, &flattened), s.index);
        EXPECT_FALSE(flattened);
    }
}

TEST(DictdHeadword, NoTermKeepsAFlattenedAcuteCode) {
    // Every headword spelled "'e" whose entry codes it is a term in its
    // letters: none of the index's flattened acute e's is left as a term.
    size_t left = 0, checked = 0;
    for (const auto& [index, entry] : gcide().entries) {
        if (index.find(' ') != std::string::npos || index.find("'e") == std::string::npos) continue;
        bool flattened = false;
        const std::string spelled = DictdHeadword::spelled(index, entry, &flattened);
        if (!flattened) continue;
        checked++;
        std::string term = index;
        for (char& c : term)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (gcide().terms.count(term)) left++;
    }
    EXPECT_GT(checked, 200u);
    EXPECT_EQ(left, 0u);
    // The count the builder reports; its figure of 2027-01-02 was 1459.
    EXPECT_GT(gcide().respelled, 1000u);
}
