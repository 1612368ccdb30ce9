// A dictionary that arrives in parts: each part merged answers lookups as
// the whole dictionary does, and arrived() tells which words already do.
#include "DictReader.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Entry {
    std::string term, definition;
};

// The index and data bytes of entries, and the settled words' records.
struct Files {
    std::string index, data;
    Files(const std::vector<Entry>& entries, const std::vector<std::string>& settled = {}) {
        for (const Entry& e : entries) {
            index += record(e.term + "\t\n", static_cast<uint32_t>(data.size()));
            data += e.definition + '\0';
        }
        for (const std::string& word : settled)
            index += record(word + DictReader::kSettledMark + "\n", 0);
    }
    // As a part for Dictionary::merge.
    std::string part() const {
        std::string p;
        for (int i = 0; i < 4; i++)
            p += static_cast<char>(index.size() >> (8 * i) & 0xFF);
        return p + index + data;
    }
};

const std::vector<Entry> kFirst = {{"definition", "a concise explanation of a word"},
                                   {"a", "the first letter"}};
const std::vector<Entry> kSecond = {{"concise", "expressing much in few words"},
                                    {"explanation", "a statement that makes clear"},
                                    {"word", "a unit of language"}};
// Words of the definitions whose lookup lands on a shorter term.
const std::vector<std::string> kSettledFirst = {"an"};
const std::vector<std::string> kSettledSecond = {"words", "word;"};
// What the program looks up, whole terms and not.
const char* const kWords[] = {"definition", "a",     "an",          "concise", "explanation",
                              "Word",       "words", "word;",       "of",      "",
                              "wordy",      "Aa",    "explanations"};

class DictionaryPartsTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    void load(const Files& f) {
        writeFile("index.def", f.index);
        writeFile("data.def", f.data);
    }
};

TEST_F(DictionaryPartsTest, MergedPartsAnswerAsTheWholeDictionary) {
    std::vector<Entry> all = kFirst;
    all.insert(all.end(), kSecond.begin(), kSecond.end());
    load(Files(all));
    LoadedDictionary whole;
    load(Files(kFirst, kSettledFirst));
    LoadedDictionary parts;
    parts->expectMore();
    const std::string second = Files(kSecond, kSettledSecond).part();
    ASSERT_TRUE(parts->merge(second.data(), second.size()));
    parts->completed();
    for (const char* word : kWords) {
        EXPECT_STREQ(parts->lookup(word), whole->lookup(word)) << word;
        EXPECT_EQ(parts->termFound(word), whole->termFound(word)) << word;
    }
    EXPECT_EQ(parts->mDefinitions->count, whole->mDefinitions->count);
}

TEST_F(DictionaryPartsTest, ArrivedFollowsThePartsAndSettledWords) {
    load(Files(kFirst, kSettledFirst));
    LoadedDictionary d;
    // A dictionary that came whole never waits.
    for (const char* word : kWords)
        EXPECT_TRUE(d->arrived(word)) << word;
    d->expectMore();
    const struct {
        const char* word;
        bool before, after; // arrived before and after the second part
    } cases[] = {
        {"definition", true, true}, {"DEFINITION", true, true}, {"an", true, true},
        {"concise", false, true},   {"Word", false, true},      {"words", false, true},
        {"word;", false, true},     {"wordy", false, false},    {"of", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d->arrived(c.word), c.before) << c.word;
    const std::string second = Files(kSecond, kSettledSecond).part();
    ASSERT_TRUE(d->merge(second.data(), second.size()));
    for (const auto& c : cases)
        EXPECT_EQ(d->arrived(c.word), c.after) << c.word;
    d->completed();
    for (const auto& c : cases)
        EXPECT_TRUE(d->arrived(c.word)) << c.word;
    // A settled word is not a term: the lookup still finds the shorter one.
    EXPECT_EQ(d->termFound("words"), "word");
}

TEST_F(DictionaryPartsTest, EachPartsOffsetsCountFromItsOwnDefinitions) {
    load(Files({}));
    LoadedDictionary d;
    d->expectMore();
    for (const Entry& e : kSecond) {
        const std::string part = Files({e}).part();
        ASSERT_TRUE(d->merge(part.data(), part.size()));
    }
    for (const Entry& e : kSecond)
        EXPECT_EQ(d->lookup(e.term.c_str()), e.definition);
}

TEST_F(DictionaryPartsTest, ADamagedOrOversizedPartMergesNothing) {
    load(Files(kFirst));
    LoadedDictionary d;
    d->expectMore();
    const std::string good = Files(kSecond, kSettledSecond).part();
    std::string longIndex = good;
    longIndex[0] = '\xff'; // an index longer than the part
    const std::string oversized = "\0\0\0\0"s + std::string(Dictionary::kDefBufferSize, 'x');
    // Parts that would redefine a term the tree already holds, if any of
    // them were let in.
    const std::string redefining =
        Files(std::vector<Entry>{{"definition", "garbage"}, {"word", "more"}}).part();
    std::string midDefinition = redefining, noEnd = redefining, nulInTerm = redefining;
    midDefinition[4 + 12] = 3; // the first term's offset, into its definition
    noEnd.pop_back();          // the last definition without its NUL
    nulInTerm[4 + 2] = '\0';   // "de\0inition"
    std::string noLf = Files(std::vector<Entry>{{"definition", "garbage"}}).part();
    noLf[4 + 11] = 'x'; // the term line runs on into its offset
    const std::string html = "<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"three bytes", good.substr(0, 3)},
        {"an index longer than the part", longIndex},
        {"definitions that do not fit", oversized},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut in the index", redefining.substr(0, 4 + 20)},
        {"an HTML page served in its place", html},
        {"garbage", std::string("\x10\0\0\0garbage\tgarbage\n\x01\x02", 20)},
        {"an offset into a definition", midDefinition},
        {"a last definition without its end", noEnd},
        {"a NUL in a term", nulInTerm},
        {"a term line without its LF", noLf},
    };
    for (const auto& c : cases) {
        const size_t filled = d->mFilled;
        EXPECT_FALSE(d->merge(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(d->mDefinitions->count, 2) << c.what;
        EXPECT_EQ(d->mFilled, filled) << c.what;
        EXPECT_STREQ(d->lookup("definition"), kFirst[0].definition.c_str()) << c.what;
        for (const char* word : {"concise", "word", "words", "word;"})
            EXPECT_FALSE(d->arrived(word)) << c.what << ": " << word;
    }
    // The sound part is taken in after all of them.
    ASSERT_TRUE(d->merge(good.data(), good.size()));
    EXPECT_STREQ(d->lookup("concise"), "expressing much in few words");
    EXPECT_TRUE(d->arrived("words"));
}

} // namespace
