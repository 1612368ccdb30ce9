// The state that lumOpen leaves behind, before any window exists.
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The framework's settings as plain values, to compare two moments.
struct State {
    int ints[21];
    float floats[6];
    bool flags[5];
    const void* pointers[4];
    std::string fontNames;

    static State now() {
        State s{{lumWindowWidth,
                 lumWindowHeight,
                 frameDepth,
                 lumDebugLevel,
                 lumScreenGrabQuality,
                 lumScreenGrabFormat,
                 lumScreenGrabX,
                 lumScreenGrabY,
                 lumScreenGrabWidth,
                 lumScreenGrabHeight,
                 lumTimeStep,
                 lumVideoProxyCount,
                 lumVideoProxyRawWidth,
                 lumVideoProxyRawHeight,
                 lumVideoFPS,
                 lumVideoWidth,
                 lumVideoHeight,
                 lumVideoArrayWidth,
                 lumVideoArrayHeight,
                 lumtCurrentFont,
                 static_cast<int>(lumDisplayMode)},
                {lumWindowBgColor[0], lumWindowBgColor[1], lumWindowBgColor[2], lumScreenFov,
                 lumScreenNear, lumScreenFar},
                {lumWindowClear, lumScreenGrabFlip, lumVideoOpened, lumVideoMirrorImage,
                 lumVideoProxyRepeating},
                {lumScreenGrabBuffer, lumScreenGrabFlipper, lumTesselator, lumtFontList[49]},
                {}};
        for (const auto& name : lumtFontNames)
            s.fontNames += std::string(name) + "|";
        return s;
    }
};

// Every setting written over before the framework opens, as a program that
// ran a while would have changed it.
void scribble() {
    lumWindowWidth = lumWindowHeight = frameDepth = 7;
    lumDebugLevel = 9;
    lumScreenGrabQuality = 5;
    lumScreenGrabFormat = LUM_GRAB_JPEG;
    lumScreenGrabX = lumScreenGrabY = lumScreenGrabWidth = lumScreenGrabHeight = 3;
    lumVideoProxyCount = 4;
    lumVideoProxyRawWidth = lumVideoProxyRawHeight = 4;
    lumVideoFPS = 1;
    lumtCurrentFont = 3;
    lumWindowBgColor[1] = 0.5f;
    lumScreenFov = lumScreenNear = lumScreenFar = 10;
    lumWindowClear = lumScreenGrabFlip = false;
    lumVideoOpened = lumVideoMirrorImage = lumVideoProxyRepeating = true;
    static unsigned char scratch[4];
    lumScreenGrabBuffer = lumScreenGrabFlipper = scratch;
    lumTesselator = scratch;
    lumtFontNames[4][0] = 'x';
}

// The state a process starts with is the state lumOpen gives: lumOpen sets
// every setting rather than relying on what the process loaded, and the two
// agree, so code that runs before it sees the same framework as after.
TEST(Open, GivesEverySettingTheValueAProcessStartsWith) {
    const State atLoad = State::now();
    scribble();
    lumOpen();
    const State opened = State::now();
    for (size_t i = 0; i < std::size(atLoad.ints); i++)
        EXPECT_EQ(opened.ints[i], atLoad.ints[i]) << "integer setting " << i;
    for (size_t i = 0; i < std::size(atLoad.floats); i++)
        EXPECT_EQ(opened.floats[i], atLoad.floats[i]) << "float setting " << i;
    for (size_t i = 0; i < std::size(atLoad.flags); i++)
        EXPECT_EQ(opened.flags[i], atLoad.flags[i]) << "flag " << i;
    for (size_t i = 0; i < std::size(atLoad.pointers); i++)
        EXPECT_EQ(opened.pointers[i], atLoad.pointers[i]) << "pointer " << i;
    EXPECT_EQ(opened.fontNames, atLoad.fontNames);
    EXPECT_TRUE(lumTextInited);

    // Reports up to level 3 are written, finer ones not.
    testing::internal::CaptureStderr();
    lumDebug(3, "level three");
    lumDebug(4, "level four");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "level three\n");

    int size[2] = {-1, -1};
    lumGetIntegerv(LUM_WINDOW_SIZE, size);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_FORMAT), 40);

    // The clock starts at GLUT's initialisation.
    EXPECT_LT(lumCurrentTimeMillis(), 5000);
}

} // namespace
