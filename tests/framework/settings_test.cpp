// The settings registry against the real framework globals and window.
#include "gl_window.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

struct Binding {
    short code;
    int count;
    int* vars[4];
    bool writable;
};

// Every listed code with the globals it is bound to, in array order.
const Binding kTable[] = {
    {LUM_DEBUG_LEVEL, 1, {&lumDebugLevel}, true},
    {LUM_WINDOW_WIDTH, 1, {&lumWindowWidth}, true},
    {LUM_WINDOW_HEIGHT, 1, {&lumWindowHeight}, true},
    {LUM_WINDOW_SIZE, 2, {&lumWindowWidth, &lumWindowHeight}, true},
    {LUM_SCREEN_GRAB_QUALITY, 1, {&lumScreenGrabQuality}, true},
    {LUM_SCREEN_GRAB_FORMAT, 1, {&lumScreenGrabFormat}, true},
    {LUM_SCREEN_GRAB_X, 1, {&lumScreenGrabX}, true},
    {LUM_SCREEN_GRAB_Y, 1, {&lumScreenGrabY}, true},
    {LUM_SCREEN_GRAB_WIDTH, 1, {&lumScreenGrabWidth}, true},
    {LUM_SCREEN_GRAB_HEIGHT, 1, {&lumScreenGrabHeight}, true},
    {LUM_SCREEN_GRAB_RECT,
     4,
     {&lumScreenGrabX, &lumScreenGrabY, &lumScreenGrabWidth, &lumScreenGrabHeight},
     true},
    {LUM_TIME_STEP, 1, {&lumTimeStep}, true},
    {LUM_VIDEO_WIDTH, 1, {&lumVideoWidth}, false},
    {LUM_VIDEO_HEIGHT, 1, {&lumVideoHeight}, false},
    {LUM_VIDEO_SIZE, 2, {&lumVideoWidth, &lumVideoHeight}, false},
    {LUM_VIDEO_ARRAY_WIDTH, 1, {&lumVideoArrayWidth}, true},
    {LUM_VIDEO_ARRAY_HEIGHT, 1, {&lumVideoArrayHeight}, true},
    {LUM_VIDEO_ARRAY_SIZE, 2, {&lumVideoArrayWidth, &lumVideoArrayHeight}, true},
    {LUM_VIDEO_FPS, 1, {&lumVideoFPS}, true},
    {LUM_VIDEO_PROXY_COUNT, 1, {&lumVideoProxyCount}, true},
    {LUM_VIDEO_PROXY_RAW_WIDTH, 1, {&lumVideoProxyRawWidth}, true},
    {LUM_VIDEO_PROXY_RAW_HEIGHT, 1, {&lumVideoProxyRawHeight}, true},
};

bool isListed(int code) {
    for (const Binding& b : kTable)
        if (b.code == code) return true;
    return false;
}

// Saves and restores every bound global around a test.
class Settings : public testing::Test {
  protected:
    void SetUp() override {
        for (const Binding& b : kTable)
            for (int i = 0; i < b.count; i++)
                saved_.push_back(*b.vars[i]);
    }
    void TearDown() override {
        size_t k = 0;
        for (const Binding& b : kTable)
            for (int i = 0; i < b.count; i++)
                *b.vars[i] = saved_[k++];
    }

  private:
    std::vector<int> saved_;
};

TEST_F(Settings, EveryCodeReadsItsGlobalsInOrder) {
    int next = 1000;
    for (const Binding& b : kTable) {
        if (b.code == LUM_DEBUG_LEVEL) continue; // keep reports visible
        for (int i = 0; i < b.count; i++)
            *b.vars[i] = next++;
        int values[4] = {-7, -7, -7, -7};
        lumGetIntegerv(b.code, values);
        for (int i = 0; i < b.count; i++)
            EXPECT_EQ(values[i], *b.vars[i]) << "code " << b.code;
        for (int i = b.count; i < 4; i++)
            EXPECT_EQ(values[i], -7) << "code " << b.code;
    }
}

TEST_F(Settings, EveryWritableCodeStoresWithoutChangingTheCallersArray) {
    for (const Binding& b : kTable) {
        if (!b.writable || b.code == LUM_WINDOW_SIZE || b.code == LUM_DEBUG_LEVEL) continue;
        const int values[4] = {11, 12, 13, 14};
        int copy[4] = {11, 12, 13, 14};
        CaptureStderr();
        lumSetIntegerv(b.code, copy);
        EXPECT_EQ(GetCapturedStderr(), "") << "code " << b.code;
        for (int i = 0; i < b.count; i++)
            EXPECT_EQ(*b.vars[i], values[i]) << "code " << b.code;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(copy[i], values[i]);
    }
}

TEST_F(Settings, RectangleWrittenWholeReadsBackOneByOne) {
    const int rect[4] = {10, 20, 300, 200};
    lumSetIntegerv(LUM_SCREEN_GRAB_RECT, rect);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_X), 10);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_Y), 20);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_WIDTH), 300);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_HEIGHT), 200);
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
