/*
 * Checks the register of defined words through helloApp's static members; its count outlives a
 * test, so each test sets definedPtr before it registers a word.
 */
#include "helloApp.h"

#include <gtest/gtest.h>

namespace {

TEST(Registries, ComparisonIsExactAndCaseSensitive) {
    helloApp::definedPtr = 0;
    char startTerm[] = "definition";
    helloApp::defined(startTerm);
    EXPECT_EQ(helloApp::definedPtr, 1);
    EXPECT_TRUE(helloApp::alreadyDefined("definition"));
    EXPECT_FALSE(helloApp::alreadyDefined("Definition"));
    EXPECT_FALSE(helloApp::alreadyDefined("definition,"));
    EXPECT_FALSE(helloApp::alreadyDefined("definitio"));
    char other[] = "cat";
    helloApp::defined(other);
    EXPECT_TRUE(helloApp::alreadyDefined("cat"));
    EXPECT_TRUE(helloApp::alreadyDefined("definition"));
}

TEST(Registries, KeepsTheCallersPointer) {
    helloApp::definedPtr = 0;
    char text[] = "cat";
    helloApp::defined(text);
    EXPECT_EQ(helloApp::definedWords[0], text);
    // The register and this buffer are the same memory, so editing the buffer changes which word
    // counts as defined.
    text[0] = 'b';
    EXPECT_TRUE(helloApp::alreadyDefined("bat"));
    EXPECT_FALSE(helloApp::alreadyDefined("cat"));
}

TEST(Registries, FullRegisterWritesNothingMore) {
    static char text[] = "word";
    // One slot is left: the first call takes it and the second must change neither the count nor
    // that slot.
    helloApp::definedPtr = helloApp::registrySize - 1;
    helloApp::defined(text);
    EXPECT_EQ(helloApp::definedPtr, helloApp::registrySize);
    char extra[] = "extra";
    helloApp::defined(extra);
    EXPECT_EQ(helloApp::definedPtr, helloApp::registrySize);
    EXPECT_EQ(helloApp::definedWords[helloApp::registrySize - 1], text);
    // Otherwise the count would stay full for whatever test runs next.
    helloApp::definedPtr = 0;
}

} // namespace
