// The desktop program's picture after a number of frames, for comparison with
// the web page's: the program's own start (framework, application, window),
// the pointer held in the middle of the window, and then the main loop's
// idle step and draw, as many times as asked; the last frame is written as a
// binary PPM. The settings come from the environment as the program reads
// them (WORDSNAKE_SEED for the random divisions, WORDSNAKE_TEXT). With
// GROW, the tree is grown to GROW words at once after the first frame (as the
// page's wordsnake_grow does). With HOLDS, what held the page's rings (its
// wordsnake_holds, which a visitor's input, or a stray event of the browser,
// may have made) holds this one's as they were held there.
//   desktop_frames FRAMES OUT.ppm [GROW [HOLDS]]  (in a folder with the program's data files)
#include "HoldRecord.h"
#include "Reading.h"
#include "Settings.h"
#include "TreeGrowth.h"
#include "helloApp.h"
#include "lum.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: desktop_frames FRAMES OUT.ppm [GROW [HOLDS]]\n");
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    const int grow = argc >= 4 ? std::atoi(argv[3]) : 0;
    std::vector<HoldRecord::Change> holds;
    if (argc == 5 && !HoldRecord::parse(argv[4], holds)) {
        std::fprintf(stderr, "desktop_frames: holds not of the form STEPc.SLOT-STEP_: %s\n",
                     argv[4]);
        return 2;
    }
    Settings settings;
    char* name[] = {argv[0], nullptr};
    if (!Settings::parse(1, name, Settings::processEnvironment, settings, stdout, stderr).run)
        return 1;
    lumOpen();
    if (settings.hasSeed) lumSrand(settings.seed);
    // The page reads the words, marking the word under a resting pointer,
    // and shows their panel outside its picture: so does this one, though
    // its pointer rests in the middle.
    settings.reading = true;
    Reading::panelsInWindow = false;
    helloApp* app = new helloApp(settings);
    lumOpenWindow();
    lumGlobalGLSettings();
    lumRegisterApp(app);
    // Until the full-screen window is mapped at its size, nothing is drawn;
    // the frames are counted from then on.
    glutDisplayFunc([] {});
    for (int i = 0; i < 200 && glutGet(GLUT_WINDOW_WIDTH) != glutGet(GLUT_SCREEN_WIDTH); i++)
        glutMainLoopEvent();
    for (int i = 0; i < 20; i++)
        glutMainLoopEvent();
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    lumRegisterCallbacks();
    reshape_cb(width, height);
    // Where a pointer at the window's middle pixel puts the scene.
    app->mouseMove(static_cast<float>(width / 2), static_cast<float>(height - 1 - height / 2));
    app->pointerGone();
    HoldRecord::replay(holds);
    for (int i = 1; i < frames; i++) {
        idle_cb();
        display_cb();
        if (i == 1 && grow > 0) growTreeTo(grow);
    }
    // The last frame as display_cb draws it, read back before the swap.
    idle_cb();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    lumOpenOrvaFrame();
    app->draw();
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    lumCloseOrvaFrame();
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 1;
    std::fprintf(out, "P6 %d %d 255\n", width, height);
    for (int y = height - 1; y >= 0; y--)
        std::fwrite(&pixels[static_cast<size_t>(y) * width * 3], 1, static_cast<size_t>(width) * 3,
                    out);
    return std::fclose(out) == 0 ? 0 : 1;
}
