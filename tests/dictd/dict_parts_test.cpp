// The dictionary cut into the page's parts: merged part by part into a
// running dictionary, every word that has arrived looks up as in the whole
// dictionary, every word arrives with the last part, and the parts come in
// the order a tree grown from the start term needs them.
#include "DictParts.h"
#include "Dictionary.h"
#include "FittingSelection.h"

#include "../dict/dict_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Source {
    std::vector<std::string> terms, definitions;
};

// Writes the two dictionary files of source into the working directory.
void writeWhole(const Source& s) {
    std::string index, data;
    for (size_t i = 0; i < s.terms.size(); i++) {
        index += record(s.terms[i] + "\t\n", static_cast<uint32_t>(data.size()));
        data += s.definitions[i] + '\0';
    }
    writeFile("index.def", index);
    writeFile("data.def", data);
}

// The terms and definitions of a loaded dictionary, in byte order.
Source readBack(const Dictionary& d) {
    std::vector<std::pair<std::string, std::string>> entries;
    const Hashtable& t = *d.mDefinitions;
    for (int i = 0; i < t.tableLength; i++) {
        for (const HashtableEntry* e = t.table[i]; e; e = e->next)
            entries.emplace_back(e->key, d.mDefBuffer + *static_cast<const uint32_t*>(e->value));
    }
    std::sort(entries.begin(), entries.end());
    Source s;
    for (auto& [term, definition] : entries) {
        s.terms.push_back(term);
        s.definitions.push_back(definition);
    }
    return s;
}

// Every word the program may look up: the terms and the words of every
// definition, as a ring cuts them.
std::vector<std::string> lookedUp(const Source& s) {
    std::set<std::string> words(s.terms.begin(), s.terms.end());
    for (const std::string& definition : s.definitions)
        FittingSelection::words(definition, [&](std::string_view w) { words.emplace(w); });
    return {words.begin(), words.end()};
}

// Merges the parts one by one into a dictionary that starts empty and checks,
// after each, that a word that has arrived looks up as in whole; returns how
// many words have arrived after each part.
std::vector<size_t> replay(const DictParts& cut, Dictionary& whole,
                           const std::vector<std::string>& words) {
    writeWhole(Source());
    LoadedDictionary parts;
    parts->expectMore();
    std::vector<size_t> arrived;
    for (const std::string& part : cut.parts) {
        EXPECT_TRUE(parts->merge(part.data(), part.size()));
        size_t count = 0;
        for (const std::string& w : words) {
            if (!parts->arrived(w.c_str())) continue;
            count++;
            EXPECT_STREQ(parts->lookup(w.c_str()), whole.lookup(w.c_str())) << w;
        }
        arrived.push_back(count);
    }
    return arrived;
}

const Source kSmall = {
    {"a", "definition", "mean", "meaning", "of", "state", "statement", "the", "word", "zebra"},
    {"the first letter", "a statement of the meaning of words;", "to intend",
     "what is meant by a word", "belonging to", "a condition", "a thing said", "that one",
     "a unit of language", "a striped horse xyzzy"},
};

class DictPartsTest : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(DictPartsTest, PartsMergedOneByOneAnswerAsTheWholeDictionary) {
    writeWhole(kSmall);
    LoadedDictionary whole;
    const DictParts cut(kSmall.terms, kSmall.definitions, "Definition", 16);
    ASSERT_GE(cut.parts.size(), 3u);
    const std::vector<std::string> words = lookedUp(kSmall);
    const std::vector<size_t> arrived = replay(cut, *whole.d, words);
    // The words arrive part by part, all of them with the last.
    for (size_t p = 1; p < arrived.size(); p++)
        EXPECT_GT(arrived[p], arrived[p - 1]) << p;
    EXPECT_EQ(arrived.back(), words.size());
}

TEST_F(DictPartsTest, TheStartTermComesAloneThenWhatItsRingReaches) {
    const DictParts cut(kSmall.terms, kSmall.definitions, "Definition", 16);
    const auto number = [&](const char* term) {
        return std::find(kSmall.terms.begin(), kSmall.terms.end(), term) - kSmall.terms.begin();
    };
    EXPECT_EQ(cut.order.front(), number("definition"));
    EXPECT_EQ(std::count(cut.partOf.begin(), cut.partOf.end(), 0), 1);
    // Breadth first: the first ring's terms ("a", "statement", "of", "the",
    // "meaning", "word" for "words;") before the terms of their definitions,
    // and "zebra", reached from nothing, last.
    const std::vector<const char*> ring = {"a", "statement", "of", "the", "meaning", "word"};
    for (const char* term : ring) {
        for (const char* later : {"mean", "zebra"})
            EXPECT_LT(cut.partOf[number(term)], cut.partOf[number(later)] + 1) << term;
    }
    EXPECT_EQ(cut.order.back(), number("zebra"));
    EXPECT_EQ(cut.order.size(), kSmall.terms.size());
}

TEST_F(DictPartsTest, TheReachEndsWithThePartOfTheTermsFourDivisionsAway) {
    // A chain: each term's definition is the next term, "six" five
    // divisions from "definition", "zero" reached from nothing.
    const std::vector<std::string> terms = {"definition", "five",  "four", "one",
                                            "six",        "three", "two",  "zero"};
    const std::vector<std::string> definitions = {"one", "six",  "five",  "two",
                                                  "end", "four", "three", "none"};
    const DictParts cut(terms, definitions, "Definition", 1);
    const auto part = [&](const char* term) {
        return cut.partOf[std::find(terms.begin(), terms.end(), term) - terms.begin()];
    };
    EXPECT_EQ(cut.reach, part("four") + 1);
    EXPECT_GT(part("five"), part("four"));
    EXPECT_GE(part("five"), cut.reach);
    EXPECT_GE(part("zero"), cut.reach);
    // A dictionary all of whose terms are near the start is reached whole.
    const DictParts small(kSmall.terms, kSmall.definitions, "Definition", 16);
    EXPECT_LT(small.partOf[std::find(kSmall.terms.begin(), kSmall.terms.end(), "mean") -
                           kSmall.terms.begin()],
              small.reach);
    EXPECT_LE(small.reach, small.parts.size());
}

TEST_F(DictPartsTest, TermListsNameEachTermsPartUnderItsFirstByte) {
    const DictParts cut(kSmall.terms, kSmall.definitions, "Definition", 16);
    size_t listed = 0;
    for (const auto& [first, list] : cut.termLists) {
        std::istringstream lines(list);
        std::string term, part;
        while (std::getline(lines, term, '\t') && std::getline(lines, part)) {
            const size_t number =
                std::find(kSmall.terms.begin(), kSmall.terms.end(), term) - kSmall.terms.begin();
            ASSERT_LT(number, kSmall.terms.size()) << term;
            EXPECT_EQ(static_cast<unsigned char>(term[0]), first);
            EXPECT_EQ(std::stoul(part), cut.partOf[number]) << term;
            listed++;
        }
    }
    EXPECT_EQ(listed, kSmall.terms.size());
}

// The same on what users have: WordNet, as `make data` builds it (the build
// makes it for the tests).
TEST_F(DictPartsTest, WordNetMergedPartByPartAnswersAsTheWhole) {
    const std::string run = WS_WORDNET_DICT;
    ASSERT_TRUE(std::filesystem::exists(run + "/index.def"))
        << "no WordNet dictionary in " << run
        << ": the build makes it from WordNet's files (package wordnet-base)";
    for (const char* name : {"index.def", "data.def"})
        std::filesystem::copy_file(run + "/" + name, name);
    LoadedDictionary whole;
    const Source wordnet = readBack(*whole.d);
    const DictParts cut(wordnet.terms, wordnet.definitions, "Definition");
    const std::vector<std::string> words = lookedUp(wordnet);
    const std::vector<size_t> arrived = replay(cut, *whole.d, words);
    // Words spread over more than one line wait for the whole dictionary.
    size_t multiLine = 0;
    for (const std::string& w : words)
        multiLine += w.find_first_of("\r\n") != std::string::npos;
    EXPECT_EQ(arrived.back() + multiLine, words.size());
    EXPECT_LT(cut.parts.front().size() + cut.parts[1].size(), 16384u);
}

} // namespace
