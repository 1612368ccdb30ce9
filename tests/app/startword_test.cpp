// The word the tree grows from, as the environment gives it.
#include "StartWord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The limit counts bytes, not letters: the accented letter below takes two. Its bytes lie above
// 0x7f and must pass, while DEL, 0x7f itself, is refused like the controls below the space.
TEST(StartWord, OneWordWithoutSpacesOrControlsOfAtMost97Bytes) {
    const struct {
        std::string word;
        bool acceptable;
    } cases[] = {{"cat", true},
                 {"Definition", true},
                 {"caf\xc3\xa9", true},
                 {"self-evident", true},
                 {std::string(97, 'a'), true},
                 {std::string(98, 'a'), false},
                 {"", false},
                 {"two words", false},
                 {" cat", false},
                 {"tab\tbed", false},
                 {"line\n", false},
                 {"bell\x07", false},
                 {"del\x7f", false},
                 {"esc\x1b[31m", false}};
    // The quotes around the word make leading spaces and an empty word visible in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(StartWord::acceptable(c.word.c_str()), c.acceptable) << '"' << c.word << '"';
}

} // namespace
