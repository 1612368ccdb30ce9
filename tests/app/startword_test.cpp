// The word the tree grows from, as the environment gives it.
#include "StartWord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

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
                 {"esc\x1b[31m", false},
                 // Letters, marks and digits of any script; no emoji, no symbol.
                 {"na\xc3\xafve", true},                                     // naïve
                 {"\xe6\x97\xa5\xe6\x9c\xac", true},                         // 日本
                 {"\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1", true},         // Ωμέγα
                 {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", true}, // Москва
                 {"cafe\xcc\x81", true},                                     // a combining accent
                 {"\xd9\xa3", true}, // an Arabic-Indic digit
                 {"\xc3\xa9", true}, // é alone
                 {"adder's-tongue", true},
                 {"\xf0\x9f\x90\x8d", false},      // 🐍
                 {"snake\xf0\x9f\x90\x8d", false}, // a word with an emoji
                 {"\xe2\x82\xac", false},          // € a symbol
                 {"\xe2\x80\x94", false},          // — a dash beyond ASCII
                 {"no\xc2\xa0"
                  "break",
                  false},                                   // a no-break space
                 {"caf\xe9", false},                        // Latin-1, not UTF-8
                 {"caf\xc3", false},                        // cut short
                 {std::string(48, 'a') + "\xc3\xa9", true}, // 50 bytes
                 {std::string(32, 'x') + "\xe6\x97\xa5\xe6\x9c\xac" + std::string(59, 'x'), true},
                 {std::string(33, 'x') + "\xe6\x97\xa5\xe6\x9c\xac" + std::string(59, 'x'), false}};
    for (const auto& c : cases)
        EXPECT_EQ(StartWord::acceptable(c.word.c_str()), c.acceptable) << '"' << c.word << '"';
}

} // namespace
