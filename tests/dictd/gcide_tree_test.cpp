// The words of a GCIDE tree beyond ASCII as the lookup finds them: a tree of
// Webster's dictionary (built by dictd_packages_build.sh) grown whole, as the
// program divides its words, has no word whose lookup ends in a term of one
// or two letters because of an accent ("élite" once found "e"), and the
// words that folding found are counted against the lookup as it was.
#include "AccentFold.h"
#include "DataFolder.h"
#include "DictReader.h"
#include "Dictionary.h"
#include "Snake.h"
#include "TreeGrowth.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"
#include "words_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

Dictionary* gcide() {
    static Dictionary* dictionary = []() -> Dictionary* {
        const std::string folder = std::string(WS_BUILD_DIR) + "/tests/dictd/run/gcide";
        if (access((folder + "/index.def").c_str(), R_OK) != 0) return nullptr;
        DataFolder::set(folder);
        auto* d = new Dictionary();
        DataFolder::set("");
        return d->loadError().empty() ? d : nullptr;
    }();
    return dictionary;
}

// The term the lookup found before words beyond ASCII had other spellings.
std::string oldTermFound(Dictionary& d, const char* term) {
    char work[Dictionary::kTempTermSize];
    const size_t length = strnlen(term, Dictionary::kTempTermSize - 1);
    memcpy(work, term, length);
    work[length] = '\0';
    DictReader::toLower(work);
    for (size_t attempts = 0; attempts < length; attempts++) {
        if (d.mDefinitions->get(work)) return work;
        work[strlen(work) - 1] = '\0';
    }
    return "";
}

size_t characters(const std::string& text) {
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool beyondAscii(const char* text) {
    for (const char* p = text; *p; p++) {
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    }
    return false;
}

} // namespace

TEST(GcideTree, NoWordOfTheTreeEndsInAShortTermBecauseOfAnAccent) {
    Dictionary* dict = gcide();
    ASSERT_NE(dict, nullptr) << "no GCIDE dictionary in the build (dictd_packages_build)";
    lumSrand(7);
    resetRegistries();
    std::unique_ptr<Snake> tree(new Snake(dict->lookup("definition"), nullptr, 0, 0, 0, dict));
    const int words = growTreeTo(helloApp::registrySize - 1);
    size_t beyond = 0, shortBefore = 0, shortNow = 0, folded = 0;
    std::string examples;
    for (int i = 0; i < words; i++) {
        const char* text = helloApp::allWords[i]->mText;
        if (!beyondAscii(text)) continue;
        beyond++;
        // What the word would find spelt in plain letters: a term of more
        // than two letters means a short one is the accent's doing.
        const std::string plain = AccentFold::folded(text);
        const bool plainFindsMore = characters(oldTermFound(*dict, plain.c_str())) > 2;
        const std::string before = oldTermFound(*dict, text);
        const std::string now = dict->termFound(text);
        if (plainFindsMore && characters(before) <= 2) shortBefore++;
        if (plainFindsMore && characters(now) <= 2) {
            shortNow++;
            examples += " " + std::string(text) + "->" + now;
        }
        if (now != before) folded++;
    }
    std::printf("GCIDE tree of %d words: %zu beyond ASCII; %zu found by their other spellings; "
                "ending in a term of one or two letters because of an accent: %zu before, %zu "
                "now\n",
                words, beyond, folded, shortBefore, shortNow);
    EXPECT_GT(beyond, 20u);
    EXPECT_GT(folded, 0u);
    EXPECT_EQ(shortNow, 0u) << examples;
}
