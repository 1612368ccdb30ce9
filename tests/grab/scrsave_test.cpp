// scrsave, the external grab command, without a display: bad arguments and a
// missing display end it with a message and a non-zero status, and no file.
#include "image_check.h"

#include <gtest/gtest.h>

namespace {

const std::string kScrsave = std::string(WS_BUILD_DIR) + "/tools/scrsave";

// The arguments are pasted unquoted behind the command, so their quoting is left to the shell: ''
// arrives as an empty name. The message needs to be just a part of the output.
struct BadCall {
    const char* arguments;
    const char* message;
};

class ScrsaveRefusal : public testing::TestWithParam<BadCall> {
  protected:
    TempDir dir;
};

TEST_P(ScrsaveRefusal, ExplainsAndFails) {
    std::string output;
    const int status = runCommand(kScrsave + " " + GetParam().arguments, &output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    EXPECT_FALSE(fileExists("out.rgb"));
}

// In order: no arguments, one too few, one too many, a word for a number, trailing letters, a
// negative offset, a zero width, a height beyond 32 bits, an empty name. The last row has
// well-formed numbers, but 70000 is over the limit, so it expects that limit in the message
// instead of the usage line.
INSTANTIATE_TEST_SUITE_P(Arguments, ScrsaveRefusal,
                         testing::Values(BadCall{"", "usage: scrsave NAME X Y WIDTH HEIGHT"},
                                         BadCall{"out.rgb 0 0 10", "usage: scrsave"},
                                         BadCall{"out.rgb 0 0 10 10 11", "usage: scrsave"},
                                         BadCall{"out.rgb zero 0 10 10", "usage: scrsave"},
                                         BadCall{"out.rgb 0 0 10 10px", "usage: scrsave"},
                                         BadCall{"out.rgb -1 0 10 10", "usage: scrsave"},
                                         BadCall{"out.rgb 0 0 0 10", "usage: scrsave"},
                                         BadCall{"out.rgb 0 0 10 99999999999", "usage: scrsave"},
                                         BadCall{"'' 0 0 10 10", "usage: scrsave"},
                                         BadCall{"out.rgb 0 0 70000 10", "at most 65535"}));

// The arguments are valid here, so the failure has to come from the display. DISPLAY is first
// unset, then names display :4711, which the message must repeat in quotes.
TEST(Scrsave, WithoutADisplayItSaysSo) {
    TempDir dir;
    std::string output;
    EXPECT_NE(runCommand("env -u DISPLAY " + kScrsave + " out.rgb 0 0 10 10", &output), 0);
    EXPECT_NE(output.find("scrsave: can't open display"), std::string::npos) << output;
    EXPECT_NE(runCommand("DISPLAY=:4711 " + kScrsave + " out.rgb 0 0 10 10", &output), 0);
    EXPECT_NE(output.find("scrsave: can't open display \":4711\""), std::string::npos) << output;
    EXPECT_FALSE(fileExists("out.rgb"));
}

} // namespace
