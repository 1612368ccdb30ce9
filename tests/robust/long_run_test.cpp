// Installations run the program for days. A ring's spin and a word's wobble
// phase advance every frame; held as ever-growing floats they would lose
// precision and then stop changing (after 2^24 frames the spin no longer
// moves). They are kept within one period instead: the same angles, bounded.
#include "FtglGlyphFont.h"
#include "Snake.h"
#include "TextBatch.h"
#include "Vector.h"
#include "Word.h"
#include "gl_window.h"
#include "helloApp.h"

#include <FTGL/ftgl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LongRun, SpinAndWobbleStayWithinOnePeriodAndKeepTheirAngles) {
    auto* font = new FTTextureFont(WS_FONT);
    ASSERT_EQ(font->Error(), 0);
    ASSERT_TRUE(font->FaceSize(80, 72));
    helloApp::appFont = new FtglGlyphFont(font, true);
    Snake ring("word", nullptr, 0, 0, 0, nullptr);
    Word* word = static_cast<Word*>(ring.mWords->elementAt(0));
    const double phase0 = word->mPhase;
    for (int frame = 1; frame <= 2000; frame++) {
        ring.draw();
        TextBatch::flush();
        ASSERT_GE(ring.mCircleOffset, 0.0f) << frame;
        ASSERT_LT(ring.mCircleOffset, 360.0f) << frame;
        ASSERT_EQ(ring.mCircleOffset, static_cast<float>(frame % 360)) << frame;
        ASSERT_GE(word->mPhase, 0.0f) << frame;
        ASSERT_LT(word->mPhase, 180.0f) << frame;
        // The wobble, a sine of twice the phase in degrees, is the one of the
        // phase grown without bound.
        const double unbounded = phase0 + 5.0 * frame;
        ASSERT_NEAR(std::sin(2 * word->mPhase * M_PI / 180), std::sin(2 * unbounded * M_PI / 180),
                    1e-4)
            << frame;
    }
}

} // namespace
