// View frames: the pixel-aligned camera, nesting and the depth warning.
#include "gl_window.h"
#include "lum.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Checks the view frames that lumOpenOrvaFrame and lumCloseOrvaFrame nest, by reading back GL
// state, matrices, pixels and the globals behind them. The outermost open sets up camera, GL state
// and background, while inner ones save and restore the matrices; frameDepth counts the frames
// that are open. Each test must start at depth 0 with a 1024 by 768 window, so TearDown closes
// frames that a failed assertion left open and restores the globals.
class Frames : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(frameDepth, 0);
        lumWindowWidth = 1024;
        lumWindowHeight = 768;
        lumWindowClear = true;
    }
    void TearDown() override {
        while (frameDepth > 0)
            lumCloseOrvaFrame();
        lumWindowWidth = 1024;
        lumWindowHeight = 768;
        lumWindowClear = true;
        lumWindowBgColor[0] = lumWindowBgColor[1] = lumWindowBgColor[2] = 0;
    }
};

// Leaves the window size at w by h, which TearDown resets. The eye stands where the window's
// height fills a 60 degree angle: for 480 rows that is 240 * 1.732, about 415.7, with the near
// plane at 41.57 and the far plane at 4157.
void expectConstants(int w, int h) {
    lumWindowWidth = w;
    lumWindowHeight = h;
    updateOrvaViewConstants();
    const double eye = (h / 2.0) * std::sqrt(3.0); // (h/2) / tan 30°
    EXPECT_FLOAT_EQ(viewHalfWidth, w / 2.0f);
    EXPECT_FLOAT_EQ(viewHalfHeight, h / 2.0f);
    EXPECT_NEAR(viewEyeDistance, eye, eye * 1e-6);
    EXPECT_NEAR(viewNear, eye * 0.1, eye * 1e-6);
    EXPECT_NEAR(viewFar, eye * 10, eye * 1e-5);
    EXPECT_FLOAT_EQ(viewAspect, static_cast<float>(w) / h);
}

TEST_F(Frames, ViewConstantsForCommonWindowSizes) {
    expectConstants(640, 480);
    EXPECT_FLOAT_EQ(viewAspect, 4.0f / 3.0f);
    expectConstants(1024, 768);
    expectConstants(100, 100);
    EXPECT_FLOAT_EQ(viewAspect, 1.0f);
}

// The aspect is width over height, so a height of 0 must not reach the division as it is, nor
// collapse the eye distance and the near and far planes to 0.
TEST_F(Frames, AZeroHeightWindowKeepsTheConstantsFinite) {
    lumWindowWidth = 300;
    lumWindowHeight = 0;
    updateOrvaViewConstants();
    EXPECT_TRUE(std::isfinite(viewAspect));
    EXPECT_GT(viewEyeDistance, 0.0f);
    EXPECT_GT(viewFar, viewNear);
}

TEST_F(Frames, ThePlaneZeroMapsOneUnitToOnePixel) {
    lumOpenOrvaFrame();
    double model[16], proj[16];
    int view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[2], 1024);
    EXPECT_EQ(view[3], 768);
    const double points[][2] = {{0, 0}, {1024, 768}, {512, 384}, {100, 700}};
    for (const auto& p : points) {
        double wx, wy, wz;
        // gluProject counts window rows from the bottom, as the frame's own coordinates do, so x
        // and y must come back unchanged.
        ASSERT_TRUE(gluProject(p[0], p[1], 0, model, proj, view, &wx, &wy, &wz));
        EXPECT_NEAR(wx, p[0], 1e-3);
        EXPECT_NEAR(wy, p[1], 1e-3);
    }
    // Nearer things grow: a point at z > 0 lands further from the centre.
    double wx, wy, wz;
    // The eye is about 665 from the plane, so at z = 100 the offset of 488 from the centre grows
    // by 665/565 to about 574, and x lands near 1086.
    gluProject(1000, 384, 100, model, proj, view, &wx, &wy, &wz);
    EXPECT_GT(wx, 1000.5);

    // Pixels: a point drawn at each corner lights exactly that corner pixel.
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    // Pixel centres lie at halves: 0.5 falls in pixel 0 and 1023.5 in pixel 1023. The diagonal
    // neighbours read below must stay black, which shows a shift or a scale that is slightly off.
    glBegin(GL_POINTS);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(1023.5f, 767.5f, 0);
    glEnd();
    unsigned char px[3];
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    glReadPixels(1023, 767, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    glReadPixels(1, 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    glReadPixels(1022, 766, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    lumCloseOrvaFrame();
}

// Depth testing is turned off and texturing on beforehand, so the checks on these two can pass
// only if opening the frame changes them.
TEST_F(Frames, OutermostFrameSetsTheFrameState) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    lumOpenOrvaFrame();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetIntegerv(GL_DEPTH_FUNC, &mode);
    EXPECT_EQ(mode, GL_LEQUAL);
    lumCloseOrvaFrame();
}

TEST_F(Frames, ClearsToTheBackgroundOnlyWhenAsked) {
    lumWindowBgColor[0] = 1.0f;
    lumWindowBgColor[1] = 0.89f;
    lumWindowBgColor[2] = 0.69f;
    lumOpenOrvaFrame();
    unsigned char px[3];
    glReadPixels(500, 400, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    // A colour byte is the component times 255, rounded: 0.89 gives 226.95, so 227, and 0.69 gives
    // 175.95, so 176.
    EXPECT_EQ(px[1], 227);
    EXPECT_EQ(px[2], 176);
    // Paint a mark, then open a frame that must not clear.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    lumCloseOrvaFrame();
    // The blue is painted again after the close, so that it is in the buffer the next frame opens
    // on, whatever the close did with the first one.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    lumWindowClear = false;
    lumOpenOrvaFrame();
    glReadPixels(500, 400, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    // A clear would have brought back the background, with red at 255 and blue at 176.
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    lumCloseOrvaFrame();
}

TEST_F(Frames, ConstantsAreRecomputedOnlyWhenTheSizeChanges) {
    lumOpenOrvaFrame();
    lumCloseOrvaFrame();
    viewHalfWidth = -1; // a recomputation would overwrite this
    lumOpenOrvaFrame();
    lumCloseOrvaFrame();
    EXPECT_EQ(viewHalfWidth, -1);
    // A change of height alone must be enough: the width stays 1024, yet the half width returns
    // from -1 to 512.
    lumWindowHeight = 700;
    lumOpenOrvaFrame();
    lumCloseOrvaFrame();
    EXPECT_EQ(viewHalfWidth, 512);
    EXPECT_EQ(viewHalfHeight, 350);
    EXPECT_EQ(viewCachedHeight, 700);
}

TEST_F(Frames, InnerFramesRestoreBothMatrices) {
    lumOpenOrvaFrame();
    glTranslatef(5, 6, 7);
    float before[16], proj[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    lumOpenOrvaFrame();
    EXPECT_EQ(frameDepth, 2);
    float inner[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, inner);
    // GL stores matrices by columns, so element 12 is the shift along x, here the 5 from
    // glTranslatef.
    EXPECT_EQ(inner[12], 5); // starts as a copy of the enclosing one
    glRotatef(30, 0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    lumCloseOrvaFrame();
    float after[16], projAfter[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetFloatv(GL_PROJECTION_MATRIX, projAfter);
    // The comparison is exact on purpose: the saved matrices must come back bit for bit, where
    // undoing the rotation by calculation could leave rounding errors.
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(projAfter[i], proj[i]);
    }
    EXPECT_EQ(frameDepth, 1);
    lumCloseOrvaFrame();
    EXPECT_EQ(frameDepth, 0);
}

// The warning names the depth before the open, so the twelfth open reports 11. The first eleven
// opens find depths 0 to 10 and stay silent. It only warns: the frame is still opened, and the
// depth goes on to 13.
TEST_F(Frames, DepthWarningAtTheTwelfthAndThirteenthFrame) {
    CaptureStderr();
    for (int i = 0; i < 11; i++)
        lumOpenOrvaFrame();
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    lumOpenOrvaFrame();
    EXPECT_EQ(GetCapturedStderr(), "Warning, frameDepth already at 11\n\n");
    CaptureStderr();
    lumOpenOrvaFrame();
    EXPECT_EQ(GetCapturedStderr(), "Warning, frameDepth already at 12\n\n");
    EXPECT_EQ(frameDepth, 13);
    for (int i = 0; i < 13; i++)
        lumCloseOrvaFrame();
    EXPECT_EQ(frameDepth, 0);
}

// If the stray close took the depth to -1, the next open would bring it to 0 instead of 1, and a
// frame that is open would count as none.
TEST_F(Frames, ACloseWithoutAnOpenKeepsTheDepthAtZero) {
    lumCloseOrvaFrame();
    EXPECT_EQ(frameDepth, 0);
    lumOpenOrvaFrame();
    EXPECT_EQ(frameDepth, 1);
    lumCloseOrvaFrame();
    EXPECT_EQ(frameDepth, 0);
}

} // namespace
