// Everything the application makes has an owner that frees it: a tree when it
// is let go, the dictionary and the fonts with the application. Here an
// application grows a tree with divided words, lets it go for another
// outside a draw, draws still pictures at a poster's raster (which opens the
// posters' font) and is taken down. In the sanitizer build the address checks
// see every step and the leak check at the end everything that was not freed.
#include "Snake.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"
#include "test_dict.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const DictEntries kEntries = {
    {"definition", "a statement of the meaning of a word"},
    {"statement", "a message that is stated"},
    {"meaning", "the idea that is meant"},
    {"word", "a unit of language"},
};

// A working directory with the dictionary and the font, removed at exit.
void enterWorkDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/owners-test-XXXXXX";
        const std::string d = mkdtemp(pattern);
        if (chdir(d.c_str()) != 0) std::abort();
        writeDictionaryFiles(kEntries);
        if (std::system("cp '" WS_FONT "' SCALS___.PFB") != 0) std::abort();
        return d;
    }();
    if (chdir(dir.c_str()) != 0) std::abort();
}

void drawFrame(helloApp* app) {
    lumOpenOrvaFrame();
    app->draw();
    lumCloseOrvaFrame();
}

// Pixels of a still picture at twice the window's raster (the posters' font)
// that are not the cream background.
long inkOfStill(helloApp* app) {
    static const float sameClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glViewport(0, 0, 1024, 768);
    if (!app->drawStill(2, sameClip)) return -1;
    std::vector<unsigned char> px(1024 * 768 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    long ink = 0;
    for (size_t i = 0; i < px.size(); i += 3)
        ink += px[i] != 255 || px[i + 1] != 227 || px[i + 2] != 176;
    return ink;
}

// Every word of the first ring divides: the tree then holds rings that words
// grew, each owned by its word.
void divideEveryWord(helloApp* app) {
    helloApp::divideChance = 2.0f; // every draw of the generator passes
    for (int i = 0; i < helloApp::wordPtr; i++)
        helloApp::allWords[i]->maybeDivide();
    for (int frame = 0; frame < 22; frame++)
        drawFrame(app);
}

TEST(Owners, AnApplicationFreesItsTreesDictionaryAndFonts) {
    enterWorkDir();
    auto* app = new helloApp();
    app->resize(0, 0, 1024, 768);
    app->posX = 512; // the tree in the middle of the view
    app->posY = 384;
    drawFrame(app);
    divideEveryWord(app);
    int words = helloApp::newWordPtr;
    ASSERT_GT(words, 8) << "no word divided";
    EXPECT_GT(inkOfStill(app), 1000);

    // The tree goes outside a draw: the still picture no longer shows it.
    app->growFrom("word");
    EXPECT_EQ(helloApp::newWordPtr, 4);
    EXPECT_EQ(inkOfStill(app), 0);
    drawFrame(app);
    divideEveryWord(app);
    EXPECT_GT(inkOfStill(app), 1000);

    words = std::max(words, helloApp::newWordPtr);
    const int defined = helloApp::definedPtr;
    ASSERT_GT(defined, 1);
    delete app;
    // Nothing points to what was freed.
    EXPECT_EQ(helloApp::appFont, nullptr);
    EXPECT_EQ(helloApp::wordPtr, 0);
    EXPECT_EQ(helloApp::newWordPtr, 0);
    EXPECT_EQ(helloApp::definedPtr, 0);
    EXPECT_TRUE(std::all_of(helloApp::allWords, helloApp::allWords + words,
                            [](const Word* w) { return w == nullptr; }));
    EXPECT_TRUE(std::all_of(helloApp::definedWords, helloApp::definedWords + defined,
                            [](const char* t) { return t == nullptr; }));
}

} // namespace
