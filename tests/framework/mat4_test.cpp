// The matrix module against the desktop's own GL and GLU (Mesa's): each
// operation applied to random matrices by Mat4 and by the GL call of its
// name, the results read back from GL; and the inverse against
// gluUnProject, which inverts the same product inside GLU.
#include "Mat4.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace {

std::mt19937 randomness(20270102);

float draw(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(randomness);
}

Mat4 randomMatrix() {
    Mat4 r;
    for (float& v : r.m)
        v = draw(-4, 4);
    return r;
}

// Within 1e-5 of the larger of 1 and the element's size.
void expectNear(const float* ours, const float* gl, const std::string& what) {
    for (int i = 0; i < 16; i++) {
        const float scale = std::fmax(1.0f, std::fabs(gl[i]));
        EXPECT_NEAR(ours[i], gl[i], 1e-5f * scale) << what << ", element " << i;
    }
}

struct Operation {
    const char* name;
    std::function<void(Mat4&)> ours;
    std::function<void()> gl;
};

// The operations with arguments drawn afresh for each trial.
std::vector<Operation> operations() {
    const float a = draw(-360, 360), x = draw(-3, 3), y = draw(-3, 3), z = draw(-3, 3);
    const float l = draw(-500, 0), r = draw(1, 500), b = draw(-500, 0), t = draw(1, 500);
    const float n = draw(-10, 0), f = draw(1, 100);
    const double fov = draw(10, 120), aspect = draw(0.3f, 3), near = draw(0.1f, 10),
                 far = near + draw(10, 5000);
    const double eye[3] = {draw(-800, 800), draw(-800, 800), draw(100, 2000)};
    const double centre[3] = {draw(-800, 800), draw(-800, 800), draw(-100, 100)};
    const Mat4 other = randomMatrix();
    return {
        {"translate", [=](Mat4& m) { m.translate(x, y, z); }, [=] { glTranslatef(x, y, z); }},
        {"scale", [=](Mat4& m) { m.scale(x, y, z); }, [=] { glScalef(x, y, z); }},
        {"rotate about an axis", [=](Mat4& m) { m.rotate(a, x, y, z); },
         [=] { glRotatef(a, x, y, z); }},
        {"rotate about x", [=](Mat4& m) { m.rotate(a, x, 0, 0); }, [=] { glRotatef(a, x, 0, 0); }},
        {"rotate about y", [=](Mat4& m) { m.rotate(a, 0, 1, 0); }, [=] { glRotatef(a, 0, 1, 0); }},
        {"rotate about -z", [=](Mat4& m) { m.rotate(a, 0, 0, -1); },
         [=] { glRotatef(a, 0, 0, -1); }},
        {"the view's turn about (0.1, 0, 0)", [=](Mat4& m) { m.rotate(a, 0.1f, 0, 0); },
         [=] { glRotatef(a, 0.1f, 0, 0); }},
        {"multiply", [=](Mat4& m) { m.multiplyBy(other.m); }, [=] { glMultMatrixf(other.m); }},
        {"ortho", [=](Mat4& m) { m.ortho(l, r, b, t, n, f); }, [=] { glOrtho(l, r, b, t, n, f); }},
        {"perspective", [=](Mat4& m) { m.perspective(fov, aspect, near, far); },
         [=] { gluPerspective(fov, aspect, near, far); }},
        {"look at",
         [=](Mat4& m) {
             m.lookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0, 1, 0);
         },
         [=] { gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0, 1, 0); }},
    };
}

TEST(Mat4, EachOperationOnRandomMatricesIsGLsOwn) {
    const int trials = 200;
    int elements = 0, exact = 0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (int trial = 0; trial < trials; trial++) {
        for (const Operation& op : operations()) {
            // From a random matrix, and from the identity, as the frames
            // start.
            for (const bool fromIdentity : {false, true}) {
                Mat4 ours = fromIdentity ? Mat4() : randomMatrix();
                glLoadMatrixf(ours.m);
                op.ours(ours);
                op.gl();
                float gl[16];
                glGetFloatv(GL_MODELVIEW_MATRIX, gl);
                expectNear(ours.m, gl, std::string(op.name) + ", trial " + std::to_string(trial));
                for (int i = 0; i < 16; i++)
                    exact += ours.m[i] == gl[i];
                elements += 16;
            }
        }
    }
    glPopMatrix();
    std::printf("%d of %d elements the same to the bit as Mesa's\n", exact, elements);
}

// The camera of the view frames, built from the identity as the frame
// builds it: the product of the projection and a scene's shift and turns.
TEST(Mat4, TheViewsMatrixIsTheProductGLMakes) {
    for (int trial = 0; trial < 50; trial++) {
        const float w = draw(320, 3840), h = draw(240, 2160);
        const double eye = h / 2 / std::tan(M_PI / 6);
        const float tx = draw(-3000, 3000), ty = draw(-3000, 3000), zoom = draw(-5000, 1000);
        const float turnY = draw(-180, 180), turnX = draw(-180, 180);
        Mat4 projection;
        projection.perspective(60, w / h, eye / 10, eye * 10)
            .lookAt(w / 2, h / 2, eye, w / 2, h / 2, 0, 0, 1, 0);
        Mat4 view;
        view.translate(tx, ty, zoom).rotate(turnY, 0, 1, 0).rotate(turnX, 0.1f, 0, 0);
        const Mat4 ours = projection * view;

        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(60, w / h, eye / 10, eye * 10);
        gluLookAt(w / 2, h / 2, eye, w / 2, h / 2, 0, 0, 1, 0);
        float p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(tx, ty, zoom);
        glRotatef(turnY, 0, 1, 0);
        glRotatef(turnX, 0.1f, 0, 0);
        float v[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, v);
        glPopMatrix();
        const std::string what = "trial " + std::to_string(trial);
        expectNear(projection.m, p, "projection, " + what);
        expectNear(view.m, v, "view, " + what);
        // The product, against the same product of GL's own two matrices.
        glLoadMatrixf(p);
        glMultMatrixf(v);
        float product[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, product);
        glLoadIdentity();
        expectNear(ours.m, product, "product, " + what);
    }
}

// The inverse that picking uses: a point taken to the window by GLU and back
// by the inverse is the point again, where GLU's own unprojection puts it.
TEST(Mat4, TheInverseUndoesTheProductAsGLUsUnprojectionDoes) {
    const GLint viewport[4] = {0, 0, 1024, 768};
    for (int trial = 0; trial < 200; trial++) {
        Mat4 model = randomMatrix();
        Mat4 projection;
        projection.perspective(draw(20, 100), draw(0.5f, 2), draw(1, 10), draw(500, 5000));
        double modelD[16], projectionD[16], clipD[16], inverse[16];
        for (int i = 0; i < 16; i++)
            modelD[i] = model.m[i], projectionD[i] = projection.m[i];
        Mat4::multiply(projectionD, modelD, clipD);
        ASSERT_TRUE(Mat4::invert(clipD, inverse));
        double identity[16];
        Mat4::multiply(inverse, clipD, identity);
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(identity[i], i % 5 == 0 ? 1 : 0, 1e-9) << "trial " << trial;
        // A point of the window at a depth, through GLU and through ours.
        const double wx = draw(0, 1024), wy = draw(0, 768), wz = draw(0.1f, 0.9f);
        double glu[3];
        ASSERT_TRUE(
            gluUnProject(wx, wy, wz, modelD, projectionD, viewport, &glu[0], &glu[1], &glu[2]));
        const double ndc[4] = {wx / 1024 * 2 - 1, wy / 768 * 2 - 1, wz * 2 - 1, 1};
        double object[4] = {0, 0, 0, 0};
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                object[r] += inverse[4 * c + r] * ndc[c];
        for (int i = 0; i < 3; i++) {
            const double ours = object[i] / object[3];
            EXPECT_NEAR(ours, glu[i], 1e-5 * std::fmax(1.0, std::fabs(glu[i])))
                << "trial " << trial << ", coordinate " << i;
        }
    }
    // A matrix without an inverse has none, and leaves out alone.
    double singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}, out[16] = {7};
    EXPECT_FALSE(Mat4::invert(singular, out));
    EXPECT_EQ(out[0], 7);
}

} // namespace
