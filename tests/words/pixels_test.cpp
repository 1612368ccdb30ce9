#include "words_support.h"

#include "TextBatch.h"
#include "lum.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

const int width = 1024, height = 768;

// Draws the ring frames times in the view the application uses (a cream
// background, texturing and blending on, lighting off), centred in the window,
// and reads back the last frame before it is swapped.
std::vector<unsigned char> drawCentred(Snake* snake, int frames) {
    std::vector<unsigned char> pixels(width * height * 3);
    for (int f = 0; f < frames; f++) {
        lumOpenOrvaFrame();
        glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        lumTranslatef(width * 0.5f, height * 0.5f, 0);
        snake->draw();
        TextBatch::flush();
        if (f == frames - 1) {
            glFinish();
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        }
        lumCloseOrvaFrame();
    }
    return pixels;
}

// Pixels fully covered by text of the plain first-ring colour.
struct TextPixels {
    std::vector<double> radii;  // distance from the window's centre
    std::vector<double> angles; // degrees counter-clockwise from +y, 0..360
};

TextPixels textPixels(const std::vector<unsigned char>& pixels) {
    const auto rgba = hsbColour(0.6f, 0.7f, 0.7f, 1.0f);
    TextPixels found;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const unsigned char* p = &pixels[(y * width + x) * 3];
            bool text = true;
            for (int c = 0; c < 3; c++)
                text = text && std::abs(p[c] - rgba[c] * 255) <= 10;
            if (!text) continue;
            const double dx = x + 0.5 - width * 0.5, dy = y + 0.5 - height * 0.5;
            found.radii.push_back(std::hypot(dx, dy));
            double angle = std::atan2(-dx, dy) * 180 / M_PI;
            found.angles.push_back(angle < 0 ? angle + 360 : angle);
        }
    }
    return found;
}

using RingPixelsTest = WordsTest;

TEST_F(RingPixelsTest, RingOfWordsLiesOnItsCircle) {
    Snake* snake = ring("a statement of the meaning of a word");
    const auto found = textPixels(drawCentred(snake, 30));
    const double radius = snake->mFinalRadius;
    ASSERT_EQ(snake->mRadius, snake->mFinalRadius);
    ASSERT_GT(found.radii.size(), 1000u);
    int onCircle = 0;
    bool sectors[36] = {};
    for (size_t i = 0; i < found.radii.size(); i++) {
        EXPECT_GT(found.radii[i], radius * 0.75) << "text near the centre";
        if (found.radii[i] < radius + 60) {
            onCircle++;
            sectors[static_cast<int>(found.angles[i] / 10) % 36] = true;
        }
    }
    EXPECT_GT(onCircle, static_cast<int>(found.radii.size() / 2));
    int covered = 0;
    for (const bool s : sectors)
        covered += s;
    EXPECT_GE(covered, 24) << "the words go round the ring";
}

// The "Empty" ring has its one word at 190 degrees, turned by the spin of one
// degree a frame: after 30 frames at 220 degrees, below right of the centre.
TEST_F(RingPixelsTest, EmptyRingShowsItsWordWhereTheLayoutSays) {
    Snake* snake = ring("");
    const auto found = textPixels(drawCentred(snake, 30));
    ASSERT_GT(found.radii.size(), 200u);
    double sx = 0, sy = 0;
    for (size_t i = 0; i < found.radii.size(); i++) {
        const double a = found.angles[i] * M_PI / 180;
        sx += found.radii[i] * -std::sin(a);
        sy += found.radii[i] * std::cos(a);
        EXPECT_GT(found.radii[i], snake->mFinalRadius * 0.5);
    }
    const double cx = sx / found.radii.size(), cy = sy / found.radii.size();
    double angle = std::atan2(-cx, cy) * 180 / M_PI;
    if (angle < 0) angle += 360;
    EXPECT_NEAR(angle, 220, 4);
    const double distance = std::hypot(cx, cy);
    EXPECT_GT(distance, snake->mFinalRadius);
    EXPECT_LT(distance, snake->mFinalRadius + 40);
}

} // namespace
