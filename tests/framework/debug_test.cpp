// lumDebug: the threshold, the line format and the fatal level.
#include "lum.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Checks which messages lumDebug writes to stderr, in what form, and how level 1 and lumClose end
// the process. The threshold lumDebugLevel is a global, so TearDown puts it back to 3 for the
// tests that follow.
class Debug : public testing::Test {
  protected:
    void TearDown() override { lumDebugLevel = 3; }
};

TEST_F(Debug, WritesAtOrBelowTheThresholdOnly) {
    struct Case {
        int threshold;
        short level;
        bool written;
    } cases[] = {{3, 2, true}, {3, 3, true},  {3, 4, false}, {2, 3, false},
                 {5, 4, true}, {0, 2, false}, {3, -1, true}, {-2, -3, true}};
    // Levels compare as signed numbers, so -3 passes a threshold of -2. Level 1 is not in the
    // table because it would end the test program.
    for (const Case& c : cases) {
        lumDebugLevel = c.threshold;
        CaptureStderr();
        lumDebug(c.level, "hello");
        EXPECT_EQ(GetCapturedStderr(), c.written ? "hello\n" : "")
            << "level " << c.level << " threshold " << c.threshold;
    }
}

TEST_F(Debug, AMessageEndingInNewlineGetsAnEmptyLineAfterIt) {
    CaptureStderr();
    lumDebug(2, "Warning\n");
    EXPECT_EQ(GetCapturedStderr(), "Warning\n\n");
}

TEST(DebugDeathTest, LevelOneEndsTheProcessWithStatusMinusOne) {
    // An exit status keeps only its low 8 bits, so -1 is seen as 255.
    EXPECT_EXIT(lumDebug(1, "fatal report"), testing::ExitedWithCode(255), "fatal report");
}

TEST(DebugDeathTest, LevelOneEndsTheProcessEvenWhenNotWritten) {
    // The statement runs in a child process, so the threshold of 0 does not reach other tests. The
    // pattern "^$" demands that nothing was written.
    EXPECT_EXIT(
        {
            lumDebugLevel = 0;
            lumDebug(1, "unseen");
        },
        testing::ExitedWithCode(255), "^$");
}

TEST(DebugDeathTest, CloseEndsWithStatusZero) {
    EXPECT_EXIT(lumClose(), testing::ExitedWithCode(0), "");
}

} // namespace
