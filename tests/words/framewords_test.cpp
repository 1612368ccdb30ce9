// Where the words of the frame last drawn in the window lie (FrameWords:
// spots, largest), which the page's probes and the benchmarks aim at: texts
// drawn at known places and sizes, some of them beyond the window.
#include "FrameWords.h"
#include "GlyphQuads.h"
#include "TextBatch.h"
#include "TextPicking.h"
#include "words_support.h"

#include "lum.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A text to draw: its origin in window pixels and its em in pixels.
struct Placed {
    const char* text;
    float x, y, em;
};

class FrameWordsTest : public WordsTest {
  protected:
    void TearDown() override { TextBatch::forgetTexts(); }

    // Draws the texts in the window's pixels, in their order, as one frame.
    void show(const std::vector<Placed>& placed) {
        mQuads.clear();
        glViewport(0, 0, lumWindowWidth, lumWindowHeight);
        lumMatrixMode(GL_PROJECTION);
        lumLoadIdentity();
        lumOrtho(0, lumWindowWidth, 0, lumWindowHeight, -1, 1);
        lumMatrixMode(GL_MODELVIEW);
        for (size_t i = 0; i < placed.size(); i++) {
            mQuads.push_back(std::make_unique<GlyphQuads>());
            mQuads[i]->text = placed[i].text;
            lumLoadIdentity();
            lumTranslatef(placed[i].x, placed[i].y, 0);
            lumScalef(placed[i].em / 80, placed[i].em / 80, 1);
            TextBatch::add(*mQuads[i], testGlyphFont());
        }
        TextBatch::flush();
    }

    std::vector<std::unique_ptr<GlyphQuads>> mQuads;
};

std::string textsOf(const std::vector<FrameWords::Spot>& spots) {
    std::string texts;
    for (const FrameWords::Spot& s : spots)
        texts += std::string(texts.empty() ? "" : " ") + s.text;
    return texts;
}

// The largest word of the window is the largest whose middle lies in it:
// a larger one beyond the edge, or with its middle past it, is passed over,
// and of two as large the one drawn first is taken.
TEST_F(FrameWordsTest, TheLargestWordIsTheLargestWhoseMiddleTheWindowShows) {
    const float w = static_cast<float>(lumWindowWidth), h = static_cast<float>(lumWindowHeight);
    ASSERT_GT(w, 500);
    ASSERT_GT(h, 400);
    show({{"feline", w + 200, h / 2, 90}, // beyond the right edge
          {"bovine", w - 40, h / 2, 80},  // begins in the window, its middle beyond it
          {"canine", 100, 100, 40},       // the largest the window shows
          {"equine", 300, h - 100, 40},   // as large, drawn later
          {"ant", w / 2, h / 2, 12},      // smaller
          {"owl", 200, -300, 120}});      // below the bottom edge
    const std::vector<FrameWords::Spot> spots = FrameWords::spots();
    EXPECT_EQ(textsOf(spots), "canine equine ant");
    for (const FrameWords::Spot& s : spots) {
        SCOPED_TRACE(s.text);
        EXPECT_GE(s.x, 0);
        EXPECT_LT(s.x, w);
        EXPECT_GE(s.y, 0);
        EXPECT_LT(s.y, h);
    }
    FrameWords::Spot largest{};
    ASSERT_TRUE(FrameWords::largest(largest));
    EXPECT_STREQ(largest.text, "canine");
    EXPECT_NEAR(largest.em, 40, 1);
    // The middle of its glyphs: the word is found there.
    const GlyphQuads* there = TextPicking::textAt(largest.x, largest.y);
    ASSERT_NE(there, nullptr);
    EXPECT_STREQ(there->text, "canine");
}

// Before any frame, or once the texts are forgotten, there is no word.
TEST_F(FrameWordsTest, NoWordIsFoundWhereNoFrameShowsOne) {
    show({{"feline", 100, 100, 40}});
    TextBatch::forgetTexts();
    EXPECT_TRUE(FrameWords::spots().empty());
    FrameWords::Spot spot{1, 2, 3, "untouched"};
    EXPECT_FALSE(FrameWords::largest(spot));
    EXPECT_STREQ(spot.text, "untouched");
    EXPECT_EQ(spot.x, 1);
}

} // namespace
