// The builder's WordNet reader on bytes the real database never holds, as
// fuzzing found them: a NUL inside a gloss would end the definition early in
// the dictionary files, and a lemma with a NUL or invalid UTF-8 would be
// stored as another term or reach the font broken.
#include "TermCollector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// A WordNet part of one synset at offset 0 and an index line for lemma.
bool readPart(TermCollector& collector, const std::string& lemma, const std::string& gloss) {
    const std::string data = "00000000 10 n 01 x 0 000 | " + gloss + "  \n";
    const std::string index = lemma + " n 1 1 @ 1 0 00000000  \n";
    collector.log = nullptr;
    return collector.addWordnetPart(index, data, "index.noun") && collector.finishWordnet();
}

TEST(WordnetReader, NulInAGlossStopsTheReading) {
    TermCollector collector;
    EXPECT_FALSE(readPart(collector, "cat", "feline mammal usu\0\0ly having fur"s));
    EXPECT_EQ(collector.error, "WordNet gloss of cat holds a NUL byte");
    EXPECT_TRUE(collector.terms.empty());
}

TEST(WordnetReader, LemmaThatCannotBeATermIsSkipped) {
    for (const std::string& lemma : {"ca\0t"s, "caf\xE9"s}) {
        SCOPED_TRACE(lemma);
        TermCollector collector;
        EXPECT_TRUE(readPart(collector, lemma, "a gloss"));
        EXPECT_TRUE(collector.terms.empty());
        EXPECT_EQ(collector.skipped, 1u);
    }
    TermCollector collector;
    EXPECT_TRUE(readPart(collector, "caf\xC3\xA9", "a gloss"));
    EXPECT_EQ(collector.terms.at("caf\xC3\xA9"), "a gloss");
}

} // namespace
