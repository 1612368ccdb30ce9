// The forms of WORDSNAKE_GEOMETRY that name a screen area and those that
// don't, and the chord that ends a kiosk.
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Form {
    const char* text;
    bool valid;
    int x = 0, y = 0, width = 0, height = 0;
};

TEST(ScreenArea, ReadsOnlyWidthHeightAndTwoPlusOffsets) {
    const std::vector<Form> forms = {
        {"1024x768+1024+0", true, 1024, 0, 1024, 768},
        {"1920x1080+0+0", true, 0, 0, 1920, 1080},
        {"1x1+32766+32766", true, 32766, 32766, 1, 1},
        {"32767x32767+0+0", true, 0, 0, 32767, 32767},
        {"0800x600+0001+0", true, 1, 0, 800, 600},
        {"", false},
        {"1024x768", false},      // no place
        {"1024x768+0", false},    // one offset
        {"+0+0", false},          // no size
        {"0x768+0+0", false},     // empty
        {"1024x0+0+0", false},    // empty
        {"1024X768+0+0", false},  // X's separator is a small x
        {"1024x768-0+0", false},  // offsets from the right edge
        {"1024x768+-5+0", false}, // negative offsets
        {"-1024x768+0+0", false}, // signs
        {"1024x768+0+0 ", false}, // anything after
        {" 1024x768+0+0", false}, // anything before
        {"1024x768+0+0x", false}, //
        {"32768x1+0+0", false},   // beyond X's 16 bits
        {"1x1+32768+0", false},   //
        {"123456x1+0+0", false},  // too many digits
        {"99999999999999999999x1+0+0", false},
        {"1e3x768+0+0", false},    // digits only
        {"0x10x768+0+0", false},   //
        {"1024x768+0+0+0", false}, //
        {"1024x768++0+0", false},  //
        {"1024\nx768+0+0", false}, //
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.text);
        int area[4] = {-7, -7, -7, -7};
        EXPECT_EQ(lumParseScreenArea(form.text, area), form.valid);
        if (form.valid) {
            EXPECT_EQ(area[0], form.x);
            EXPECT_EQ(area[1], form.y);
            EXPECT_EQ(area[2], form.width);
            EXPECT_EQ(area[3], form.height);
        } else {
            EXPECT_EQ(area[0] + area[1] + area[2] + area[3], -28) << "a refused form was stored";
        }
    }
}

TEST(KioskChord, IsCtrlAltShiftQAndNothingLess) {
    const int ctrl = GLUT_ACTIVE_CTRL, alt = GLUT_ACTIVE_ALT, shift = GLUT_ACTIVE_SHIFT;
    // With Ctrl held X gives Q as its control character (17).
    EXPECT_TRUE(lumKioskEndChord(17, ctrl | alt | shift));
    EXPECT_TRUE(lumKioskEndChord('Q', ctrl | alt | shift));
    EXPECT_TRUE(lumKioskEndChord('q', ctrl | alt | shift));
    EXPECT_FALSE(lumKioskEndChord(17, ctrl | alt));
    EXPECT_FALSE(lumKioskEndChord(17, ctrl | shift));
    EXPECT_FALSE(lumKioskEndChord('Q', alt | shift));
    EXPECT_FALSE(lumKioskEndChord('q', 0));
    EXPECT_FALSE(lumKioskEndChord(27, ctrl | alt | shift)); // Escape
    EXPECT_FALSE(lumKioskEndChord('w', ctrl | alt | shift));
    EXPECT_FALSE(lumKioskEndChord(23, ctrl | alt | shift)); // Ctrl+W
}

} // namespace
