// Event dispatch: coordinates, call order, the built-in keys.
#include "gl_window.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Dispatch : public testing::Test {
  protected:
    void SetUp() override { testApp->calls.clear(); }
    void TearDown() override {
        lumWindowWidth = 1024;
        lumWindowHeight = 768;
    }
};

TEST_F(Dispatch, MouseCoordinatesCountRowsFromTheBottom) {
    lumWindowHeight = 480;
    mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0); // top-left pixel
    mouse_cb(GLUT_LEFT_BUTTON, GLUT_UP, 0, 479); // bottom-left pixel
    mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 17, 100);
    passive_motion_cb(3, 4);
    const std::vector<std::string> expected = {"down 0 479 0", "up 0 0 0", "down 17 379 2",
                                               "move 3 475"};
    EXPECT_EQ(testApp->calls, expected);
}

TEST_F(Dispatch, MotionWithAButtonGivesTwoDragsWithTheLastButton) {
    mouse_cb(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    testApp->calls.clear();
    motion_cb(20, 30);
    const std::vector<std::string> expected = {"drag2 20 737", "drag3 20 737 1"};
    EXPECT_EQ(testApp->calls, expected);
    mouse_cb(GLUT_RIGHT_BUTTON, 7, 1, 1); // unknown state: no call, button still noted
    EXPECT_EQ(testApp->calls.size(), 2u);
    EXPECT_EQ(apLastMouseButton, GLUT_RIGHT_BUTTON);
}

TEST_F(Dispatch, KeysCarryOnlyTheKey) {
    keyboard_cb('a', 100, 200);
    special_key_cb(GLUT_KEY_F2, 100, 200); // not F1: nothing happens
    const std::vector<std::string> expected = {"key 97"};
    EXPECT_EQ(testApp->calls, expected);
    EXPECT_EQ(apfullScreen, 1);
}

TEST_F(Dispatch, ReshapeStoresTheSizeAndResizesTheApp) {
    reshape_cb(640, 480);
    EXPECT_EQ(lumWindowWidth, 640);
    EXPECT_EQ(lumWindowHeight, 480);
    EXPECT_EQ(testApp->W, 640);
    EXPECT_EQ(testApp->H, 480);
    EXPECT_EQ(testApp->X, 0);
    reshape_cb(1024, 768);
}

TEST_F(Dispatch, IdleCallsTheAppAndDisplayDrawsInsideAFrame) {
    const int idles = testApp->idles, draws = testApp->draws;
    idle_cb();
    EXPECT_EQ(testApp->idles, idles + 1);
    display_cb();
    EXPECT_EQ(testApp->draws, draws + 1);
    EXPECT_EQ(frameDepth, 0);
}

TEST(PointInside, IgnoresThePositionOfTheArea) {
    luApp app;
    app.resize(50, 60, 200, 100);
    EXPECT_TRUE(app.pointInside(0, 0));
    EXPECT_FALSE(app.pointInside(200, 0));
    EXPECT_TRUE(app.pointInside(199, 99));
    EXPECT_FALSE(app.pointInside(0, 100));
    EXPECT_FALSE(app.pointInside(-1, 5));
}

TEST(AppConstruction, ResetsTheGrabCountAndWindowValidity) {
    apGrabCount = 12;
    apValidWindowSize = true;
    luApp app;
    EXPECT_EQ(apGrabCount, -1);
    EXPECT_FALSE(apValidWindowSize);
    EXPECT_EQ(app.W, 100);
    EXPECT_EQ(app.H, 100);
    EXPECT_EQ(app.X, 0);
}

// The following change the shared window or end the process: each runs in a
// child of its own (the "threadsafe" death test style re-runs main there).

void dragBeforeAnyPress() {
    motion_cb(5, 5);
    std::exit(testApp->calls.back() == "drag3 5 762 0" ? 0 : 1);
}

void drawOnlyOnceTheWindowHasAWidth() {
    luApp fresh; // a new application object makes the window size unknown again
    const int draws = testApp->draws;
    lumWindowWidth = 0;
    display_cb();
    if (testApp->draws != draws || apValidWindowSize) std::exit(1);
    lumWindowWidth = 1024;
    display_cb();
    lumWindowWidth = 0; // once valid, a width of 0 no longer stops drawing
    display_cb();
    std::exit(testApp->draws == draws + 2 ? 0 : 2);
}

void escapeThenFiveIdles() {
    keyboard_cb(27, 0, 0);
    if (lumWindowWidth != 100 || lumWindowHeight != 100 || quitAtOne != 5) std::exit(1);
    for (int i = 0; i < 4; i++)
        winddown_cb();
    if (quitAtOne != 1) std::exit(2);
    winddown_cb();
    std::exit(3); // not reached: the fifth call ends the process
}

// An app whose idle must never run again after Escape.
class NoIdleAfterEscape : public luApp {
  public:
    bool escaped = false;
    void idle() override {
        if (escaped) std::exit(7);
    }
};

void escapeThenMainLoop() {
    auto* app = new NoIdleAfterEscape();
    app->subStart();
    idle_cb();
    app->escaped = true;
    keyboard_cb(27, 0, 0);
    glutMainLoop();
    std::exit(4);
}

void switchWithF1() {
    special_key_cb(GLUT_KEY_F1, 0, 0);
    if (apfullScreen != 0 || apWinW != 954 || apWinH != 678 || apWinX != 35 || apWinY != 55 ||
        lumWindowWidth != 954 || lumWindowHeight != 678)
        std::exit(1);
    pumpEvents(20);
    // Back to full screen: the window's position and size are remembered.
    testApp->resize(0, 0, 954, 678);
    special_key_cb(GLUT_KEY_F1, 0, 0);
    if (apfullScreen != 1 || apWinW != 954 || apWinH != 678) std::exit(2);
    if (apWinX != glutGet(GLUT_WINDOW_X) || apWinY != glutGet(GLUT_WINDOW_Y)) std::exit(3);
    if (!waitForWindowSize(1024, 768, 300)) std::exit(4);
    // Third F1: the remembered geometry, not the margins again.
    apWinW = 500;
    apWinH = 400;
    special_key_cb(GLUT_KEY_F1, 0, 0);
    if (lumWindowWidth != 500 || lumWindowHeight != 400 || aphaveShrunk != 1) std::exit(5);
    std::exit(0);
}

TEST(DispatchDeathTest, ADragBeforeAnyPressCarriesButtonZero) {
    EXPECT_EXIT(dragBeforeAnyPress(), testing::ExitedWithCode(0), "");
}

TEST(DispatchDeathTest, NothingIsDrawnBeforeTheWindowHasAWidth) {
    EXPECT_EXIT(drawOnlyOnceTheWindowHasAWidth(), testing::ExitedWithCode(0), "");
}

TEST(DispatchDeathTest, EscapeShrinksTheWindowAndEndsOnTheFifthIdle) {
    EXPECT_EXIT(escapeThenFiveIdles(), testing::ExitedWithCode(0), "");
}

TEST(DispatchDeathTest, AfterEscapeTheMainLoopNoLongerIdlesTheApp) {
    EXPECT_EXIT(escapeThenMainLoop(), testing::ExitedWithCode(0), "");
}

TEST(DispatchDeathTest, F1SwitchesBetweenFullScreenAndAWindow) {
    EXPECT_EXIT(switchWithF1(), testing::ExitedWithCode(0), "");
}

} // namespace
