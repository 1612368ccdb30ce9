// The settings registry against the real framework globals and window.
#include "gl_window.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// The settings codes that lum.h names (the grab formats share their
// numbering but are no settings). Every other code is unlisted.
const short kCodes[] = {
    LUM_DEBUG_LEVEL,
    LUM_WINDOW_WIDTH,
    LUM_WINDOW_HEIGHT,
    LUM_WINDOW_SIZE,
    LUM_SCREEN_GRAB_QUALITY,
    LUM_SCREEN_GRAB_FORMAT,
    LUM_SCREEN_GRAB_X,
    LUM_SCREEN_GRAB_Y,
    LUM_SCREEN_GRAB_WIDTH,
    LUM_SCREEN_GRAB_HEIGHT,
    LUM_SCREEN_GRAB_RECT,
    LUM_TIME_STEP,
    LUM_VIDEO_WIDTH,
    LUM_VIDEO_HEIGHT,
    LUM_VIDEO_SIZE,
    LUM_VIDEO_ARRAY_WIDTH,
    LUM_VIDEO_ARRAY_HEIGHT,
    LUM_VIDEO_ARRAY_SIZE,
    LUM_VIDEO_FPS,
    LUM_VIDEO_PROXY_COUNT,
    LUM_VIDEO_PROXY_RAW_WIDTH,
    LUM_VIDEO_PROXY_RAW_HEIGHT,
};

// The codes of several values, and the codes of their parts in order.
struct Whole {
    short code;
    int count;
    short parts[4];
};
const Whole kWholes[] = {
    {LUM_WINDOW_SIZE, 2, {LUM_WINDOW_WIDTH, LUM_WINDOW_HEIGHT}},
    {LUM_SCREEN_GRAB_RECT,
     4,
     {LUM_SCREEN_GRAB_X, LUM_SCREEN_GRAB_Y, LUM_SCREEN_GRAB_WIDTH, LUM_SCREEN_GRAB_HEIGHT}},
    {LUM_VIDEO_SIZE, 2, {LUM_VIDEO_WIDTH, LUM_VIDEO_HEIGHT}},
    {LUM_VIDEO_ARRAY_SIZE, 2, {LUM_VIDEO_ARRAY_WIDTH, LUM_VIDEO_ARRAY_HEIGHT}},
};

bool isListed(int code) {
    for (const short c : kCodes)
        if (c == code) return true;
    return false;
}

int countOf(short code) {
    for (const Whole& w : kWholes)
        if (w.code == code) return w.count;
    return 1;
}

// Writes through the registry, reporting whether it refused (its report on
// stderr).
bool refused(short code, const int* values) {
    CaptureStderr();
    lumSetIntegerv(code, values);
    return GetCapturedStderr() == "Bad parameter passed to lumSetIntegerv\n";
}

// Saves and restores the framework's settings around a test.
class Settings : public testing::Test {
  protected:
    void SetUp() override {
        for (int* v : kGlobals)
            saved_.push_back(*v);
    }
    void TearDown() override {
        size_t k = 0;
        for (int* v : kGlobals)
            *v = saved_[k++];
    }

  private:
    int* const kGlobals[19] = {&lumDebugLevel,
                               &lumWindowWidth,
                               &lumWindowHeight,
                               &lumScreenGrabQuality,
                               &lumScreenGrabFormat,
                               &lumScreenGrabX,
                               &lumScreenGrabY,
                               &lumScreenGrabWidth,
                               &lumScreenGrabHeight,
                               &lumTimeStep,
                               &lumVideoWidth,
                               &lumVideoHeight,
                               &lumVideoArrayWidth,
                               &lumVideoArrayHeight,
                               &lumVideoFPS,
                               &lumVideoProxyCount,
                               &lumVideoProxyRawWidth,
                               &lumVideoProxyRawHeight,
                               &frameDepth};
    std::vector<int> saved_;
};

// What a code accepts it gives back, as many values as it holds and no
// more, after every other code has been written too (no two codes share a
// setting unless one is a whole of parts), and the caller's array stays as
// it was. The window's size (which resizes the window) and the report
// threshold (which would hide the reports) have tests of their own; the
// video input's size is only read.
TEST_F(Settings, EveryCodeGivesBackWhatItWasGiven) {
    const auto skipped = [](short code) {
        return code == LUM_WINDOW_SIZE || code == LUM_DEBUG_LEVEL;
    };
    const auto readOnly = [](short code) {
        return code == LUM_VIDEO_WIDTH || code == LUM_VIDEO_HEIGHT || code == LUM_VIDEO_SIZE;
    };
    const auto givenTo = [](short code, int i) { return 1000 + 4 * code + i; };
    // The parts first, then the wholes, whose values then stand.
    for (const bool wholes : {false, true})
        for (const short code : kCodes) {
            if (skipped(code) || (countOf(code) > 1) != wholes) continue;
            int given[4];
            for (int i = 0; i < 4; i++)
                given[i] = givenTo(code, i);
            EXPECT_EQ(refused(code, given), readOnly(code)) << "code " << code;
            EXPECT_EQ(given[0], givenTo(code, 0)) << "the caller's array changed, code " << code;
        }
    for (const short code : kCodes) {
        if (skipped(code) || readOnly(code)) continue;
        // A part reads what its whole was given last.
        short from = code;
        int at = 0;
        for (const Whole& w : kWholes)
            for (int i = 0; i < w.count; i++)
                if (w.parts[i] == code && !readOnly(w.code) && !skipped(w.code))
                    from = w.code, at = i;
        int back[4] = {-7, -7, -7, -7};
        lumGetIntegerv(code, back);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(back[i], i < countOf(code) ? givenTo(from, at + i) : -7)
                << "code " << code << " value " << i;
    }
}

// A code of several values and the codes of its parts are the same settings:
// each written part reads back in the whole, and a whole written reads back
// part by part.
TEST_F(Settings, AWholeReadsItsPartsAndWritesThem) {
    lumVideoWidth = 320; // the video input's size is only read
    lumVideoHeight = 240;
    for (const Whole& w : kWholes) {
        const bool readOnly = w.code == LUM_VIDEO_SIZE;
        int value = 10;
        for (int i = 0; i < w.count && !readOnly; i++, value += 10)
            lumSetIntegerv(w.parts[i], &value);
        int whole[4] = {};
        lumGetIntegerv(w.code, whole);
        for (int i = 0; i < w.count; i++)
            EXPECT_EQ(whole[i], readOnly ? (i == 0 ? 320 : 240) : 10 * (i + 1))
                << "code " << w.code << " part " << i;
        if (readOnly || w.code == LUM_WINDOW_SIZE) continue; // writing the size resizes
        const int values[4] = {7, 8, 9, 6};
        lumSetIntegerv(w.code, values);
        for (int i = 0; i < w.count; i++)
            EXPECT_EQ(lumGetInteger(w.parts[i]), values[i]) << "code " << w.code << " part " << i;
    }
}

// The registry reads the framework's own state: the window's size as the
// window reported it, and a time step that the clock divides by.
TEST_F(Settings, CodesReadWhatTheFrameworkUses) {
    reshape_cb(640, 480);
    int size[2] = {};
    lumGetIntegerv(LUM_WINDOW_SIZE, size);
    EXPECT_EQ(size[0], 640);
    EXPECT_EQ(size[1], 480);
    EXPECT_EQ(lumGetInteger(LUM_WINDOW_WIDTH), 640);
    EXPECT_EQ(lumGetInteger(LUM_WINDOW_HEIGHT), 480);
    reshape_cb(1024, 768);

    usleep(20000);
    const int before = lumCurrentTimeMillis();
    const int ten = 10;
    lumSetIntegerv(LUM_TIME_STEP, &ten);
    const int tenths = lumCurrentTimeMillis();
    const int one = 1;
    lumSetIntegerv(LUM_TIME_STEP, &one);
    const int after = lumCurrentTimeMillis();
    ASSERT_GE(before, 20);
    EXPECT_GE(tenths, before / 10);
    EXPECT_LE(tenths, after / 10);
}

TEST_F(Settings, UnlistedCodesReportAndTouchNothing) {
    for (int code = -40; code < 260; code++) {
        if (isListed(code)) continue;
        int values[4] = {5, 6, 7, 8};
        CaptureStderr();
        lumGetIntegerv(static_cast<short>(code), values);
        EXPECT_EQ(GetCapturedStderr(), "Bad parameter passed to lumGetIntegerv\n") << code;
        EXPECT_EQ(values[0], 5);
        EXPECT_EQ(values[3], 8);

        const int before = lumScreenGrabQuality;
        CaptureStderr();
        lumSetIntegerv(static_cast<short>(code), values);
        EXPECT_EQ(GetCapturedStderr(), "Bad parameter passed to lumSetIntegerv\n") << code;
        EXPECT_EQ(lumScreenGrabQuality, before);
    }
}

TEST_F(Settings, OnlyTheLow16BitsOfACodeCount) {
    // 65536 + 31 arrives as 31 once narrowed to a 16-bit code.
    const int code = 65536 + LUM_SCREEN_GRAB_FORMAT;
    lumScreenGrabFormat = 39;
    EXPECT_EQ(lumGetInteger(static_cast<short>(code)), 39);
}

TEST_F(Settings, ReadOnlyVideoCodesRefuseWritesButRead) {
    lumVideoWidth = 320;
    lumVideoHeight = 240;
    for (short code : {LUM_VIDEO_WIDTH, LUM_VIDEO_HEIGHT, LUM_VIDEO_SIZE}) {
        const int values[2] = {1, 2};
        CaptureStderr();
        lumSetIntegerv(code, values);
        EXPECT_EQ(GetCapturedStderr(), "Bad parameter passed to lumSetIntegerv\n");
    }
    int size[2];
    lumGetIntegerv(LUM_VIDEO_SIZE, size);
    EXPECT_EQ(size[0], 320);
    EXPECT_EQ(size[1], 240);
}

TEST_F(Settings, TimeStepBelowOneIsRefused) {
    for (int step : {0, -3}) {
        CaptureStderr();
        lumSetIntegerv(LUM_TIME_STEP, &step);
        EXPECT_EQ(GetCapturedStderr(), "Bad parameter passed to lumSetIntegerv\n");
        EXPECT_EQ(lumTimeStep, 1);
    }
    lumTimeStep = 0; // set directly: the clock still must not divide by zero
    EXPECT_GE(lumCurrentTimeMillis(), 0);
}

TEST_F(Settings, DebugLevelOneSilencesBadCodeReports) {
    const int one = 1;
    lumSetIntegerv(LUM_DEBUG_LEVEL, &one);
    int values[1] = {9};
    CaptureStderr();
    lumGetIntegerv(25, values);
    lumSetIntegerv(25, values);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(values[0], 9);
}

TEST_F(Settings, GetIntegerServesSingleValuesAndTheFirstOfMany) {
    lumWindowWidth = 640;
    lumWindowHeight = 480;
    EXPECT_EQ(lumGetInteger(LUM_WINDOW_SIZE), 640);
    CaptureStderr();
    EXPECT_EQ(lumGetInteger(25), 0);
    EXPECT_EQ(GetCapturedStderr(), "Bad parameter passed to lumGetIntegerv\n");
}

TEST_F(Settings, WidthOrHeightAloneOnlyStoresTheNumber) {
    lumScreenGrabBuffer = new unsigned char[3];
    lumScreenGrabFlipper = new unsigned char[3];
    const int w = 500;
    lumSetIntegerv(LUM_WINDOW_WIDTH, &w);
    EXPECT_EQ(lumWindowWidth, 500);
    EXPECT_NE(lumScreenGrabBuffer, nullptr);
    EXPECT_NE(lumScreenGrabFlipper, nullptr);
    pumpEvents(5);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024); // the window did not change
    delete[] lumScreenGrabBuffer;
    delete[] lumScreenGrabFlipper;
    lumScreenGrabBuffer = lumScreenGrabFlipper = nullptr;
}

} // namespace

// Resizing through the registry, in a child so that the shared window keeps
// its full-screen size for the other tests.
static void resizeThroughTheRegistry() {
    lumScreenGrabBuffer = new unsigned char[30];
    lumScreenGrabFlipper = new unsigned char[30];
    const int size[2] = {100, 100};
    lumSetIntegerv(LUM_WINDOW_SIZE, size);
    if (lumWindowWidth != 100 || lumWindowHeight != 100) std::exit(3);
    if (lumScreenGrabBuffer || lumScreenGrabFlipper) std::exit(4);
    // Without a window manager the first request from full screen may stop
    // at the toolkit's default size; a second one takes effect.
    waitForWindowSize(100, 100, 100);
    lumSetIntegerv(LUM_WINDOW_SIZE, size);
    if (!waitForWindowSize(100, 100, 300)) std::exit(5);
    if (glutGet(GLUT_WINDOW_WIDTH) != 100) std::exit(6);
    std::exit(0);
}

TEST(SettingsDeathTest, WindowSizeResizesAndReleasesTheGrabBuffers) {
    EXPECT_EXIT(resizeThroughTheRegistry(), testing::ExitedWithCode(0), "");
}
