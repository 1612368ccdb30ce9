/*
 * Checks how a dictionary is built from an "index.def" and a "data.def" on disk, and what a lookup
 * then answers. Each test writes both files byte by byte into a scratch working directory before
 * it constructs a LoadedDictionary, since loading happens in the constructor and reads from that
 * directory. The tests then either look inside the term index, its count and the definition
 * buffer, or go through lookup(), which lowers and shortens a word. A term can thus be stored and
 * still be out of a lookup's reach. The later tests read loadError() for files that are absent or
 * damaged.
 */
#include "DictReader.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

class DictionaryTest : public ::testing::Test {
  protected:
    // Made before the test body runs and removed after it, so no test sees the files of another.
    ScratchDir dir;
    // Must come before the LoadedDictionary it is meant for. A second call overwrites both files,
    // which the tests with loops rely on.
    void files(const std::string& index, const std::string& data) {
        writeFile("index.def", index);
        writeFile("data.def", data);
    }
    // Asks the index for exactly this term, with no lowering or shortening, so it tells "not
    // stored" apart from "stored but not found".
    static bool stored(LoadedDictionary& d, const char* term) {
        return d->mDefinitions->get(term) != nullptr;
    }
};

TEST_F(DictionaryTest, TermLineEndings) {
    // CR LF is first read as LF, then the one byte before the LF is dropped as the end character:
    // "cat\t\r\n" becomes "cat\t\n" and gives "cat", while "cat\r\n" becomes "cat\n" and gives
    // "ca".
    const struct {
        std::string line;
        const char* term; // what the index must store
    } cases[] = {
        {"cat\r\r\n", "cat"}, // reads as cat CR LF: CR is the end character
        {"cat\t\n", "cat"},   {"cat\t\r\n", "cat"},
        {"cat\r\n", "ca"}, // reads as cat LF: t is taken as the end character
        {"cat\n", "ca"},      {"\t\n", ""},
    };
    for (const auto& c : cases) {
        files(record(c.line, 0), "a small animal\0"s);
        LoadedDictionary d;
        EXPECT_EQ(d->mDefinitions->count, 1) << c.term;
        EXPECT_TRUE(stored(d, c.term)) << c.term;
        // An empty term can't be looked up, so that case asks for "x" and expects no definition.
        EXPECT_STREQ(d->lookup(c.term[0] ? c.term : "x"), c.term[0] ? "a small animal" : "");
    }
}

TEST_F(DictionaryTest, DefinitionsKeepTheirCrLfRule) {
    // Offsets count in the text after CR LF has become LF. On disk "two" starts at byte 7, but the
    // first definition loses one CR, so the record for b says 6. A CR with no LF after it stays.
    files(record("a\t\r\n", 0) + record("b\t\r\n", 6), "one\r\r\n\0two\r\0"s);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("a"), "one\r\n");
    EXPECT_STREQ(d->lookup("b"), "two\r");
}

TEST_F(DictionaryTest, OffsetContainingCrLfLosesTheCr) {
    // On disk the offset bytes are 0D 0A 01 00 and a further 00 follows: text
    // reading gives 0A 01 00 00, the offset 0x10A.
    std::string data(0x200, 'z');
    data.replace(0x10A, 5, "right"s + '\0');
    files("x\t\n\r\n\x01\0\0"s + record("y\t\n", 0x1F0), data);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("x"), "right");
    // The record after the shortened one must still be read from its right start. Its definition
    // is all z, so the address is compared rather than the text.
    EXPECT_EQ(d->lookup("y"), d->mDefBuffer + 0x1F0);
}

TEST_F(DictionaryTest, RecordCutShortIsDroppedAndEarlierOnesKept) {
    const std::string data = "first\0second\0"s;
    // The last record has 9 bytes, 5 of term line and 4 of offset. Cuts of 1 to 4 bytes end it in
    // or just before the offset, cuts of 5 to 7 inside the term line.
    for (size_t cut = 1; cut <= 7; cut++) {
        std::string last = record("cut\t\n", 6);
        files(record("first\t\n", 0) + record("second\t\n", 6) + last.substr(0, last.size() - cut),
              data);
        LoadedDictionary d;
        EXPECT_STREQ(d->lookup("first"), "first");
        EXPECT_STREQ(d->lookup("second"), "second");
        EXPECT_FALSE(stored(d, "cut")) << cut;
        EXPECT_EQ(d->mDefinitions->count, 2);
    }
}

TEST_F(DictionaryTest, LastOfDuplicateTermsWins) {
    std::string data(30, '\0');
    data.replace(10, 3, "ten");
    data.replace(20, 6, "twenty");
    files(record("term\t\n", 10) + record("term\t\n", 20), data);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("term"), "twenty");
    EXPECT_EQ(d->mDefinitions->count, 1);
}

TEST_F(DictionaryTest, CapitalisedTermIsStoredButNeverFound) {
    files(record("Cat\t\n", 0), "animal\0"s);
    LoadedDictionary d;
    EXPECT_TRUE(stored(d, "Cat"));
    // Queries are lowered before they are compared, so all three ask for "cat" and then its
    // beginnings, and none can equal the stored "Cat".
    for (const char* query : {"Cat", "cat", "CAT"})
        EXPECT_STREQ(d->lookup(query), "") << query;
}

TEST_F(DictionaryTest, EmptyIndexFindsNothing) {
    files("", "something\0"s);
    LoadedDictionary d;
    EXPECT_EQ(d->mDefinitions->count, 0);
    EXPECT_STREQ(d->lookup("something"), "");
}

TEST_F(DictionaryTest, MalformedRecordsAreSkipped) {
    const std::string overlong(98, 'o'); // 98 + end character + LF = 100 bytes
    const std::string longest(97, 'l');  // 97 + end character + LF = 99 bytes
    const std::string data = "good\0edge\0tail"s;
    // Good records stand between bad ones, so losing the place after a skip would show. The data
    // has 14 bytes with definitions at 0, 5 and 10, which makes 14 the first offset out of range.
    files(record(overlong + "\t\n", 0) + record("\n", 0) + record("good\t\n", 0) +
              record(longest + "\t\n", 5) + record("far\t\n", 14) + record("edge\t\n", 5) +
              record("edge\t\n", 1000) + record("tail\t\n", 10) + record("\r", 0),
          data);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("good"), "good");
    EXPECT_STREQ(d->lookup(longest.c_str()), "edge");
    EXPECT_FALSE(stored(d, overlong.c_str()));
    // An overlong term must not be stored under its first 97 characters either.
    EXPECT_FALSE(stored(d, overlong.substr(0, 97).c_str()));
    EXPECT_FALSE(stored(d, "far"));          // offset at the end of the data
    EXPECT_STREQ(d->lookup("edge"), "edge"); // the bad duplicate is ignored
    EXPECT_STREQ(d->lookup("tail"), "tail"); // no NUL: ends with the data
    EXPECT_EQ(d->mDefinitions->count, 4);
}

TEST_F(DictionaryTest, OnlyTheFirst8800000BytesAreLoaded) {
    const size_t limit = DictReader::kMaxDataBytes;
    std::string data(limit + 100, 'x');
    data[0] = '\0';
    // The first definition starts 3 bytes before the limit and so keeps just "xxx"; the second
    // starts beyond it and its record is dropped.
    files(record("cut\t\n", static_cast<uint32_t>(limit - 3)) +
              record("past\t\n", static_cast<uint32_t>(limit + 10)),
          data);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("cut"), "xxx");
    EXPECT_FALSE(stored(d, "past"));
    // Bytes past the limit must stay zero, as they end the definition that was cut. One byte in
    // every 4096 is sampled.
    for (size_t i = limit; i < Dictionary::kDefBufferSize; i += 4096)
        ASSERT_EQ(d->mDefBuffer[i], 0);
}

TEST_F(DictionaryTest, LookupTriesEverShorterBeginnings) {
    std::string index, data;
    for (const char* term : {"walk", "cat", "cats", "w"}) {
        index += record(term + "\t\n"s, static_cast<uint32_t>(data.size()));
        data += "def of "s + term + '\0';
    }
    files(index, data);
    LoadedDictionary d;
    // One character at a time is dropped from the end and the longest stored beginning wins:
    // "catsup" stops at "cats" before it gets to "cat". Words are never lengthened, so "ca" finds
    // nothing.
    const struct {
        const char* query;
        const char* definition;
    } cases[] = {
        {"walking", "def of walk"},
        {"Cat", "def of cat"},
        {"CAT", "def of cat"},
        {"cats", "def of cats"},
        {"catsup", "def of cats"},
        {"wxyz", "def of w"},
        {"Walk,", "def of walk"},
        {"xyz", ""},
        {"", ""},
        {"ca", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(d->lookup(c.query), c.definition) << c.query;
    // The same address, not just equal text: a lookup points into the definition buffer, and
    // "walk" was written at offset 0.
    EXPECT_EQ(d->lookup("walk"), d->lookup("Walking"));
    EXPECT_EQ(d->lookup("walk"), d->mDefBuffer);
}

TEST_F(DictionaryTest, EmptyTermIsNeverTried) {
    files(record("\t\n", 0), "empty\0"s);
    LoadedDictionary d;
    // Without this the test would prove nothing, as the empty term has to be there to be passed
    // over. "qq" is tried as "qq" and "q", and then the search ends.
    ASSERT_TRUE(stored(d, ""));
    EXPECT_STREQ(d->lookup(""), "");
    EXPECT_STREQ(d->lookup("qq"), "");
}

TEST_F(DictionaryTest, LookupLeavesTheCallersTextAndHandlesLongTerms) {
    files(record("walk\t\n", 0), "go on foot\0"s);
    LoadedDictionary d;
    // A writable array, so that lowering or shortening in place would show in the comparison
    // below.
    char query[] = "WaLKing";
    EXPECT_STREQ(d->lookup(query), "go on foot");
    EXPECT_STREQ(query, "WaLKing");
    const std::string longTerm = "walk" + std::string(5000, 'x');
    EXPECT_STREQ(d->lookup(longTerm.c_str()), "go on foot");
    const std::string noMatch(5000, 'q');
    EXPECT_STREQ(d->lookup(noMatch.c_str()), "");
}

TEST(DictReader, ToLowerChangesOnlyAToZ) {
    // Includes the neighbours of both letter ranges, @ and [ around A to Z and ` and { around a to
    // z, and two bytes above 0x7F.
    char text[] = "ABC xyz 123 [@`{] \xC9\xE9 Z";
    DictReader::toLower(text);
    EXPECT_STREQ(text, "abc xyz 123 [@`{] \xC9\xE9 z");
}

class MissingFileTest : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// A file that can't be opened leaves the dictionary empty and says why, with
// a hint at how to make the files; the caller decides what follows.
TEST_F(MissingFileTest, AMissingFileIsReportedWithAHint) {
    const struct {
        const char* present;
        std::string content;
        const char* message;
    } cases[] = {
        {"data.def", "x\0"s, "can't open index.def\n.*make data"},
        {"index.def", record("x\t\n", 0), "can't open data.def\n.*mkdict"},
    };
    for (const auto& c : cases) {
        // The cases share one directory, so the file left by the previous case has to go or
        // nothing would be missing.
        std::remove("index.def");
        std::remove("data.def");
        writeFile(c.present, c.content);
        LoadedDictionary d;
        EXPECT_THAT(d->loadError(), ::testing::ContainsRegex(c.message)) << c.present;
        EXPECT_STREQ(d->lookup("x"), "");
    }
}

// Files that open and read but make no dictionary: an empty index, one that
// is mostly noise, one cut inside a record, definitions that end before the
// index's offsets. Each is said in one line that names the file at fault;
// what could be read is still loaded. A sound dictionary is silent, also
// with a bad record among many good ones.
TEST_F(MissingFileTest, ADamagedDictionaryIsSaidInOneLineNamingTheFile) {
    // Ten records whose definitions take 13 bytes each, at offsets 0, 13, 26 and so on up to 117.
    std::string good, data;
    for (int i = 0; i < 10; i++) {
        good += record("term" + std::to_string(i) + "\t\n", static_cast<uint32_t>(data.size()));
        data += "definition " + std::to_string(i) + '\0';
    }
    const std::string overlong = record(std::string(150, 'x') + "\t\n", 0);
    std::string noise;
    // A fixed formula gives the same noise on each run; the expected message still leaves its
    // record counts open.
    for (int i = 0; i < 4000; i++)
        noise += static_cast<char>((i * 7919 + 13) % 251);
    // With "data.def" cut to 60 bytes, the definitions at 65 to 117 are the 5 counted; the one at
    // 52 begins inside and is not counted, though its end is lost. One bad record in 11 is silent,
    // two in 3 are not.
    const struct {
        const char* name;
        std::string index, data;
        const char* message; // empty: none
    } cases[] = {
        {"both empty", "", "", "index.def is empty: it holds no term\n"},
        {"an empty index", "", data, "index.def is empty: it holds no term\n"},
        {"an index of noise", noise, data,
         "index.def is damaged: [0-9]+ of its [0-9]+ records "
         "can't be read\n"},
        {"records mostly overlong", record("term0\t\n", 0) + overlong + overlong, data,
         "index.def is damaged: 2 of its 3 records can't be read\n"},
        {"an index cut inside a record", good.substr(0, good.size() - 2), data,
         "index.def is cut short: it ends inside the record after its first 9\n"},
        {"an index cut inside a term line", good + "term10", data,
         "index.def is cut short: it ends inside the record after its first 10\n"},
        {"an empty data.def", good, "",
         "data.def is shorter than index.def needs: 10 of 10 definitions begin past its 0 bytes\n"},
        {"a data.def cut short", good, data.substr(0, 60),
         "data.def is shorter than index.def needs: 5 of 10 definitions begin past its 60 bytes\n"},
        {"a sound dictionary", good, data, ""},
        {"one overlong record of many", good + overlong, data, ""},
    };
    for (const auto& c : cases) {
        writeFile("index.def", c.index);
        writeFile("data.def", c.data);
        LoadedDictionary d;
        if (*c.message == '\0') {
            EXPECT_EQ(d->loadError(), "") << c.name;
        } else {
            EXPECT_THAT(d->loadError(), ::testing::MatchesRegex(c.message)) << c.name;
        }
        // Only cases with the whole index are looked up. A reported error doesn't stop lookups:
        // "definition 0" is still found when "data.def" is cut to 60 bytes.
        if (c.index == good) {
            EXPECT_STREQ(d->lookup("term0"), c.data.empty() ? "" : "definition 0") << c.name;
        }
    }
}

TEST_F(MissingFileTest, LoadedFilesLeaveNoError) {
    writeFile("index.def", record("x\t\n", 0));
    writeFile("data.def", "ex\0"s);
    LoadedDictionary d;
    EXPECT_EQ(d->loadError(), "");
    EXPECT_STREQ(d->lookup("x"), "ex");
}

} // namespace
