// What the builder keeps when the definitions do not fit: the terms the
// program reaches from "definition" first, words resolved as the program
// resolves them, then the rest while they fit.
#include "FittingSelection.h"
#include "Snake.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

std::set<std::string> writtenTerms(const FittingSelection& selection) {
    std::set<std::string> terms;
    for (const auto& entry : selection.written)
        terms.insert(*entry.first);
    return terms;
}

size_t bytesOf(const std::map<std::string, std::string>& terms,
               const std::set<std::string>& which) {
    size_t bytes = 0;
    for (const std::string& term : which)
        bytes += terms.at(term).size() + 1;
    return bytes;
}

// "definition" reaches alpha and beta; "gamma's" reaches gamma by its
// beginning; beta's second sense alone reaches delta. aardvark and zebra are
// reached by nothing, and aardvark comes first in term order.
const std::map<std::string, std::string> kTerms = {
    {"aardvark", "an animal that nothing here reaches"},
    {"alpha", "kin of gamma's"},
    {"beta", "one sense; another sense that goes on and on about delta"},
    {"definition", "alpha  betas, and more"},
    {"delta", "end"},
    {"gamma", "end"},
    {"zebra", "striped"},
};
const std::map<std::string, std::string> kFirstSenses = {{"beta", "one sense;"}};

TEST(FittingSelection, ReachableTermsGoFirst) {
    const std::set<std::string> reached = {"definition", "alpha", "beta", "gamma"};
    const FittingSelection selection(kTerms, kFirstSenses, bytesOf(kTerms, reached), false);
    EXPECT_EQ(writtenTerms(selection), reached);
    EXPECT_EQ(selection.bytes, bytesOf(kTerms, reached));
    EXPECT_EQ(selection.leftOut, 3u);
    EXPECT_EQ(selection.shortened, 0u);
    EXPECT_EQ(selection.reachableInSources, 5u);
    EXPECT_EQ(selection.reachableKept, 4u);
}

TEST(FittingSelection, ShortenedDefinitionsMakeRoomForMore) {
    // beta's first sense no longer reaches delta, but leaves room for the
    // rest in term order while they fit: aardvark and delta, not zebra.
    const std::set<std::string> reached = {"definition", "alpha", "beta", "gamma"};
    const FittingSelection selection(kTerms, kFirstSenses, bytesOf(kTerms, reached), true);
    EXPECT_EQ(selection.shortened, 1u);
    EXPECT_EQ(writtenTerms(selection),
              (std::set<std::string>{"aardvark", "alpha", "beta", "definition", "delta", "gamma"}));
    for (const auto& entry : selection.written) {
        if (*entry.first == "beta") {
            EXPECT_EQ(*entry.second, "one sense;");
        }
    }
    EXPECT_EQ(selection.leftOut, 1u);
    EXPECT_EQ(selection.reachableKept, 4u);
    EXPECT_EQ(selection.reachableInSources, 5u);
}

TEST(FittingSelection, AWordWhoseTermIsLeftOutReachesAShorterBeginning) {
    // "gammas" of definition resolves to "gammas"; when it is left out, the
    // program resolves the word to "gamma", which counts as reached.
    const std::map<std::string, std::string> terms = {
        {"definition", "gammas"}, {"gammas", std::string(50, 'x')}, {"gamma", "end"}};
    const FittingSelection selection(terms, {}, bytesOf(terms, {"definition", "gamma"}), false);
    EXPECT_EQ(writtenTerms(selection), (std::set<std::string>{"definition", "gamma"}));
    EXPECT_EQ(selection.reachableInSources, 2u);
    EXPECT_EQ(selection.reachableKept, 2u);
}

TEST(FittingSelection, EverythingFitsUnshortened) {
    const FittingSelection selection(kTerms, kFirstSenses, 1000, true);
    EXPECT_EQ(selection.written.size(), kTerms.size());
    EXPECT_EQ(selection.shortened, 0u);
    EXPECT_EQ(selection.leftOut, 0u);
    EXPECT_EQ(selection.reachableKept, 5u);
}

TEST(FittingSelection, NothingIsReachableWithoutAStartTerm) {
    // No term is a beginning of "definition": the program shows "Empty".
    const std::map<std::string, std::string> terms = {{"zebra", "striped definition"},
                                                      {"owl", "zebra"}};
    const FittingSelection selection(terms, {}, 9, false);
    EXPECT_EQ(writtenTerms(selection), (std::set<std::string>{"owl"}));
    EXPECT_EQ(selection.reachableInSources, 0u);
    EXPECT_EQ(selection.reachableKept, 0u);
}

TEST(FittingSelection, WordsAreCutAsARingCutsThem) {
    EXPECT_EQ(FittingSelection::kMaxWords, static_cast<size_t>(Snake::maxWords));
    EXPECT_EQ(FittingSelection::kWordBufferSize, static_cast<size_t>(Snake::wordBufferSize));
    // The word after the ring's last is never shown; a long word is cut to
    // the bytes of its buffer, on a character boundary.
    std::string many;
    for (int i = 0; i < Snake::maxWords; i++)
        many += "w ";
    const std::string longWord = std::string(78, 'l') + "\xC3\xA9" + "tail";
    const std::map<std::string, std::string> terms = {
        {"definition", longWord + " " + many + "omega"},
        {"omega", "never reached"},
        {std::string(78, 'l'), "reached by the cut word"},
        {std::string(78, 'l') + "\xC3\xA9", "not within the cut word"},
        {"w", "a word"}};
    std::vector<const std::string*> names, definitions;
    for (const auto& entry : terms) {
        names.push_back(&entry.first);
        definitions.push_back(&entry.second);
    }
    std::set<std::string> reached;
    for (const size_t i : FittingSelection::reachable(names, definitions))
        reached.insert(*names[i]);
    EXPECT_EQ(reached, (std::set<std::string>{"definition", std::string(78, 'l'), "w"}));
}

} // namespace
