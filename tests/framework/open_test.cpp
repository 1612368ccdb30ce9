// The state that lumOpen leaves behind, before any window exists.
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Open, GivesEveryGlobalItsDefault) {
    // Scribble over the globals first: lumOpen must set them, not rely on load values.
    lumWindowWidth = lumWindowHeight = frameDepth = 7;
    lumDebugLevel = 9;
    lumWindowClear = false;
    lumWindowBgColor[1] = 0.5f;
    lumScreenFov = 10;
    lumScreenGrabFormat = 37;
    lumScreenGrabQuality = 5;
    lumScreenGrabFlip = false;
    lumScreenGrabWidth = 3;
    lumVideoProxyCount = 4;
    lumVideoFPS = 1;
    lumtCurrentFont = 3;
    lumtFontNames[4][0] = 'x';

    lumOpen();

    EXPECT_EQ(lumWindowWidth, 0);
    EXPECT_EQ(lumWindowHeight, 0);
    EXPECT_EQ(frameDepth, 0);
    EXPECT_STREQ(lumResourceLocation, "C:/deVaveri/");
    EXPECT_EQ(lumDebugLevel, 3);
    EXPECT_NE(lumDebugStr, nullptr);
    EXPECT_TRUE(lumWindowClear);
    EXPECT_EQ(lumWindowBgColor[0] + lumWindowBgColor[1] + lumWindowBgColor[2], 0.0f);
    EXPECT_EQ(lumScreenFov, 60.0f);
    EXPECT_EQ(lumScreenNear, 1.5f);
    EXPECT_EQ(lumScreenFar, 20.0f);
    EXPECT_EQ(lumScreenGrabFormat, 40);
    EXPECT_EQ(lumScreenGrabQuality, 100);
    EXPECT_TRUE(lumScreenGrabFlip);
    EXPECT_EQ(lumScreenGrabBuffer, nullptr);
    EXPECT_EQ(lumScreenGrabFlipper, nullptr);
    EXPECT_EQ(lumScreenGrabWidth, 0);
    EXPECT_EQ(lumVideoProxyCount, -1);
    EXPECT_EQ(lumVideoFPS, 15);
    EXPECT_FALSE(lumVideoOpened);
    EXPECT_EQ(lumTesselator, nullptr);
    EXPECT_TRUE(lumTextInited);
    EXPECT_EQ(lumtCurrentFont, -1);
    EXPECT_EQ(lumtFontNames[4][0], 0);
    EXPECT_EQ(lumtFontList[49], nullptr);
    EXPECT_EQ(lumDisplayMode, 18u);
    EXPECT_EQ(lumTimeStep, 1);

    int size[2] = {-1, -1};
    lumGetIntegerv(LUM_WINDOW_SIZE, size);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_FORMAT), 40);

    // The clock starts at GLUT's initialisation.
    EXPECT_LT(lumCurrentTimeMillis(), 5000);
}

} // namespace
