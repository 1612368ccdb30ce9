// The application object: construction, the idle step's chance figure, zoom
// and pacing, the first draw and the view that the pointer sets.
#include "Dictionary.h"
#include "Settings.h"
#include "Snake.h"
#include "Vector.h"
#include "ViewDrift.h"
#include "Wander.h"
#include "Word.h"
#include "gl_window.h"
#include "helloApp.h"
#include "lum.h"
#include "test_dict.h"

#include <GL/freeglut.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const DictEntries kEntries = {
    {"definition", "a statement of the meaning of a word"},
    {"word", "a unit of language"},
};

// A working directory with the dictionary and the font, for the whole binary.
std::string workDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/app-test-XXXXXX";
        std::string d = mkdtemp(pattern);
        if (chdir(d.c_str()) != 0) std::abort();
        static std::string removal = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removal.c_str()); });
        writeDictionaryFiles(kEntries);
        std::system("cp '" WS_FONT "' SCALS___.PFB");
        return d;
    }();
    return dir;
}

// One application object for all tests, as in the program.
helloApp* theApp() {
    static helloApp* app = [] {
        workDir();
        auto* a = new helloApp();
        a->resize(0, 0, 1024, 768);
        return a;
    }();
    return app;
}

// Draws one frame of the application inside a view frame; the model-view
// matrix that the draw leaves behind is returned in matrix.
void drawFrame(helloApp* app, float matrix[16] = nullptr) {
    lumOpenOrvaFrame();
    app->draw();
    if (matrix) glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    lumCloseOrvaFrame();
}

class App : public testing::Test {
  protected:
    void SetUp() override {
        app = theApp();
        zooming = 0;
        zoomDepth = -400;
        frameDelay = 40;
        drawTime = 0;
    }
    helloApp* app = nullptr;
};

TEST(AppConstruction, PrintsTheMessageAndStartsWithoutARing) {
    workDir();
    CaptureStdout();
    helloApp fresh;
    EXPECT_EQ(GetCapturedStdout(), "Loading. Please wait...\n");
    EXPECT_EQ(fresh.startSnake, nullptr);
    EXPECT_FLOAT_EQ(fresh.posX, 0.3f);
    EXPECT_FLOAT_EQ(fresh.posY, 0.3f);
    EXPECT_FALSE(once);
    ASSERT_NE(fresh.mDictionary, nullptr);
    EXPECT_STREQ(fresh.mDictionary->lookup("Definition"), "a statement of the meaning of a word");
}

TEST_F(App, FirstDrawOpensTheFontAndBuildsTheFirstRing) {
    drawFrame(app);
    ASSERT_TRUE(once);
    ASSERT_NE(helloApp::appFont, nullptr);
    ASSERT_NE(app->startSnake, nullptr);
    EXPECT_EQ(app->startSnake->mWords->size(), 8);
    EXPECT_EQ(app->startSnake->mDepth, 1);
    EXPECT_EQ(helloApp::wordPtr, 8);
    EXPECT_EQ(helloApp::newWordPtr, 8);
    EXPECT_TRUE(helloApp::alreadyDefined("definition"));
    EXPECT_FALSE(helloApp::alreadyDefined("Definition"));
    // A second draw keeps the ring and the registry.
    Snake* first = app->startSnake;
    drawFrame(app);
    EXPECT_EQ(app->startSnake, first);
    EXPECT_EQ(helloApp::wordPtr, 8);
}

TEST_F(App, DrawsOnCream) {
    lumOpenOrvaFrame();
    app->draw();
    unsigned char px[3];
    glReadPixels(2, 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    lumCloseOrvaFrame();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 227);
    EXPECT_EQ(px[2], 176);
}

TEST_F(App, PointerAtTheCentreTurnsTheSceneUpsideDown) {
    app->mouseMove(512, 384);
    float m[16];
    drawFrame(app, m);
    EXPECT_FLOAT_EQ(viewRotY, 180);
    EXPECT_FLOAT_EQ(viewRotX, 180);
    // Ry(180) then Rx(180): x and y reversed, z kept; centred, at the zoom depth.
    const float expected[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 512, 384, -400, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], expected[i], 1e-4) << i;
}

TEST_F(App, PointerAtTheLowerLeftShiftsWithoutTurning) {
    app->mouseDrag(0, 0, 0);
    zoomDepth = -250;
    float m[16];
    drawFrame(app, m);
    EXPECT_FLOAT_EQ(viewRotY, 0);
    EXPECT_FLOAT_EQ(viewRotX, 0);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1024, -768, -250, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], expected[i], 1e-4) << i;
}

TEST_F(App, ZoomFollowsTheButtonsThatMatch) {
    struct Step {
        bool down;
        int button;
        int zoomingAfter;
    } steps[] = {
        {true, 1, 0},  // the middle button neither starts a zoom...
        {true, 0, 1},  // left: zoom in
        {true, 2, 2},  // right while left held: zoom out
        {false, 0, 2}, // releasing left does not stop it
        {false, 1, 2}, // ...nor stops one
        {false, 2, 0}, // releasing right does
        {true, 2, 2},  {false, 0, 2}, {false, 2, 0},
    };
    for (const Step& s : steps) {
        if (s.down)
            app->mouseDown(10, 10, s.button);
        else
            app->mouseUp(10, 10, s.button);
        EXPECT_EQ(zooming, s.zoomingAfter) << (s.down ? "press " : "release ") << s.button;
    }
}

TEST_F(App, IdleStepsTheZoomBy50) {
    const int saved = helloApp::wordPtr;
    helloApp::wordPtr = 9999; // keep the idle step to its first part
    zooming = 1;
    app->idle();
    app->idle();
    EXPECT_FLOAT_EQ(zoomDepth, -300);
    zooming = 2;
    app->idle();
    EXPECT_FLOAT_EQ(zoomDepth, -350);
    zooming = 0;
    app->idle();
    EXPECT_FLOAT_EQ(zoomDepth, -350);
    helloApp::wordPtr = saved;
}

TEST_F(App, ChanceFigureFallsWithTheRegistry) {
    // Words that decline at once (they already have a child) fill the registry.
    static Word settled;
    settled.mChild = reinterpret_cast<Snake*>(&settled);
    const int saved = helloApp::wordPtr;
    for (int i = 0; i < 9998; i++)
        helloApp::allWords[i] = &settled;
    const struct {
        int words;
        float chance;
    } cases[] = {{0, 0.0005f},
                 {3, 0.0005f},
                 {4, 0.0005f * (1 - 4 / 10000.0f)},
                 {5000, 0.00025f},
                 {9998, 0.0005f * (1 - 9998 / 10000.0f)}};
    for (const auto& c : cases) {
        helloApp::wordPtr = c.words;
        app->idle();
        EXPECT_NEAR(helloApp::divideChance, c.chance, 1e-9) << c.words << " words";
    }
    helloApp::wordPtr = saved;
}

// The chance figure lets the largest draw of the generator through up to
// 9389 registered words and no further: from 9390 on no word can divide.
TEST_F(App, NoDrawPassesTheChanceFrom9390Words) {
    static Word settled;
    settled.mChild = reinterpret_cast<Snake*>(&settled);
    const int saved = helloApp::wordPtr;
    for (int i = 0; i < 9998; i++)
        helloApp::allWords[i] = &settled;
    for (const int words : {4, 5000, 9388, 9389, 9390, 9391, 9998}) {
        helloApp::wordPtr = words;
        app->idle();
        EXPECT_EQ(Word::drawPasses(lumRandomfMax()), words < 9390) << words << " words";
    }
    helloApp::wordPtr = saved;
}

TEST_F(App, IdleWaitsUntilTheFrameDelayHasPassedSinceTheDraw) {
    static Word settled;
    settled.mChild = reinterpret_cast<Snake*>(&settled);
    const int saved = helloApp::wordPtr;
    helloApp::allWords[0] = &settled;
    helloApp::wordPtr = 1;
    frameDelay = 300;
    drawTime = static_cast<float>(lumCurrentTimeMillis());
    app->idle();
    EXPECT_GE(idleTime - drawTime, 300);
    EXPECT_GE(lumCurrentTimeMillis() - drawTime, 300);
    helloApp::wordPtr = saved;
}

// The wait sleeps to a point on the framework clock, whatever the clock's
// time step, a draw time ahead of the clock (the wait is on the distance), a
// signal that interrupts the sleep, or a full registry (which offers no word
// a division: its slots are empty here, and a visit would crash).
TEST_F(App, IdleWaitsOnTheFrameworkClock) {
    static Word settled;
    settled.mChild = reinterpret_cast<Snake*>(&settled);
    const int saved = helloApp::wordPtr;
    const int savedNew = helloApp::newWordPtr;
    const int full = helloApp::registrySize - 1;
    std::vector<Word*> savedWords(helloApp::allWords, helloApp::allWords + full);
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    struct sigaction previous {};
    sigaction(SIGALRM, &quiet, &previous);
    const struct {
        int timeStep;
        float drawAhead; // ticks by which the draw time is ahead of the clock
        bool interrupted;
        bool registryFull;
    } cases[] = {{1, 0, false, false}, {3, 0, false, false}, {1, 20, false, false},
                 {1, 0, true, false},  {2, 0, true, false},  {1, 0, false, true}};
    for (const auto& c : cases) {
        if (c.registryFull) {
            std::fill(helloApp::allWords, helloApp::allWords + full, nullptr);
            helloApp::wordPtr = helloApp::newWordPtr = full;
        } else {
            helloApp::allWords[0] = &settled;
            helloApp::wordPtr = 1;
        }
        lumTimeStep = c.timeStep;
        frameDelay = 40;
        drawTime = static_cast<float>(lumCurrentTimeMillis()) + c.drawAhead;
        itimerval alarm{};
        alarm.it_value.tv_usec = 15000; // in the middle of the wait
        if (c.interrupted) setitimer(ITIMER_REAL, &alarm, nullptr);
        app->idle();
        const float after = static_cast<float>(lumCurrentTimeMillis());
        EXPECT_GE(idleTime - drawTime, 40)
            << "time step " << c.timeStep << ", full " << c.registryFull;
        EXPECT_GE(after, idleTime) << "time step " << c.timeStep;
        if (c.registryFull) {
            EXPECT_NEAR(helloApp::divideChance, 0.0005f * (1 - full / 10000.0f), 1e-9);
        }
    }
    lumTimeStep = 1;
    sigaction(SIGALRM, &previous, nullptr);
    std::copy(savedWords.begin(), savedWords.end(), helloApp::allWords);
    helloApp::wordPtr = saved;
    helloApp::newWordPtr = savedNew;
}

TEST_F(App, KeyGGrabsAndCapitalGDoesNot) {
    lumOpenOrvaFrame();
    app->draw();
    app->keyDown('G');
    EXPECT_NE(access("screen-0000.tif", F_OK), 0);
    CaptureStdout();
    app->keyDown('g');
    EXPECT_EQ(GetCapturedStdout(), "screen-0000.tif: saved\n");
    lumCloseOrvaFrame();
    EXPECT_EQ(access("screen-0000.tif", F_OK), 0);
    EXPECT_EQ(access("screen-0001.tif", F_OK), -1);
}

// A grab that the disk cannot hold (a file size limit stands in for a full
// disk) is reported as not written, and nothing says it was saved.
[[noreturn]] void grabOnAFullDisk() {
    dup2(2, 1); // what the grab says, where the death test reads it
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    helloApp* app = theApp();
    lumOpenOrvaFrame();
    app->draw();
    app->keyDown('g');
    lumCloseOrvaFrame();
    std::fflush(stdout);
    std::exit(0);
}

TEST(AppDeathTest, AGrabThatFailsIsNotSaidToBeSaved) {
    workDir();
    EXPECT_EXIT(grabOnAFullDisk(), testing::ExitedWithCode(0),
                testing::AllOf(testing::HasSubstr("can't write screen-"),
                               testing::Not(testing::HasSubstr("saved"))));
}

Settings startingFrom(const char* startWord) {
    Settings settings;
    settings.startWord = startWord;
    return settings;
}

// The first ring of a start word of the settings, in a process of its own:
// its words, then whether the word itself counts as divided.
[[noreturn]] void firstRingFrom(const char* startWord) {
    static helloApp* app = new helloApp(startingFrom(startWord)); // kept, as the program keeps it
    app->resize(0, 0, 1024, 768);
    drawFrame(app);
    for (int i = 0; i < app->startSnake->mWords->size(); i++)
        std::fprintf(stderr, "%s ",
                     static_cast<Word*>(app->startSnake->mWords->elementAt(i))->mText);
    std::fprintf(stderr, "| %s never divides: %d", startWord, helloApp::alreadyDefined(startWord));
    std::exit(0);
}

TEST(AppDeathTest, TheFirstRingIsTheStartWordsDefinition) {
    workDir();
    const struct {
        const char* word;
        const char* ring;
    } cases[] = {{"word", "^a unit of language \\| word never divides: 1$"},
                 {"Words", "^a unit of language \\| Words never divides: 1$"},
                 {"zebra", "^Empty \\| zebra never divides: 1$"}};
    for (const auto& c : cases)
        EXPECT_EXIT(firstRingFrom(c.word), testing::ExitedWithCode(0), c.ring) << c.word;
}

[[noreturn]] void constructWithStartWord(const char* startWord) {
    static helloApp* app = new helloApp(startingFrom(startWord));
    (void)app;
    std::exit(0);
}

// What the program says of a start word whose own term the dictionary does
// not know, and nothing for one it knows (letter case aside).
[[noreturn]] void sayShownTerm(const char* startWord) {
    dup2(2, 1);
    constructWithStartWord(startWord);
}

TEST(AppDeathTest, AStartWordNotKnownItselfSaysWhatIsShown) {
    workDir();
    const struct {
        const char* word;
        const char* said;
    } cases[] = {{"word", "^Loading. Please wait...\n$"},
                 {"WORD", "^Loading. Please wait...\n$"},
                 {"Definition", "^Loading. Please wait...\n$"},
                 {"wordsmith", "\nstart word \"wordsmith\": showing \"word\"\n$"},
                 {"Words", "\nstart word \"Words\": showing \"word\"\n$"},
                 {"zebra", "\nstart word \"zebra\": no beginning of it is known, showing "
                           "\"Empty\"\n$"}};
    for (const auto& c : cases)
        EXPECT_EXIT(sayShownTerm(c.word), testing::ExitedWithCode(0), c.said) << c.word;
}

// The ink of the last frame drawn: how far its pixels are from the cream
// background, summed over the colour components.
long ink() {
    std::vector<unsigned char> px(1024 * 768 * 3);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    static const int cream[3] = {255, 227, 176};
    long sum = 0;
    for (size_t i = 0; i < px.size(); i++)
        sum += std::abs(px[i] - cream[i % 3]);
    return sum;
}

// In installation mode a full tree fades into the background, all but a
// trace of it, and is freed, and a new first ring grows with empty
// registries. Runs in a process of its
// own; what it saw goes to standard error.
[[noreturn]] void regrowOnce() {
    Settings settings;
    settings.regrowMinutes = 0.001; // 60 ms
    dup2(2, 1);                     // what the program says, where the death test reads it
    static helloApp* app = new helloApp(settings); // kept, as the program keeps it
    app->resize(0, 0, 1024, 768);
    app->posX = 512;
    app->posY = 384;
    frameDelay = 1;
    drawFrame(app);
    const Snake* first = app->startSnake;
    zoomDepth = -700; // zoomed out by someone: the new tree starts at its own zoom
    // A full registry, whose slots the idle step must not visit.
    std::fill(helloApp::allWords, helloApp::allWords + helloApp::registrySize - 1, nullptr);
    helloApp::wordPtr = helloApp::registrySize - 1;
    long before = -1, last = -1;
    // The program's clock moves 5 ms a frame, as the test's frames say.
    long now = lumCurrentTimeMillis();
    for (int frame = 0; frame < 2000 && app->startSnake == first; frame++) {
        app->idle();
        lumOpenOrvaFrame();
        app->draw();
        if (before < 0) before = ink();
        if (app->startSnake == first) last = ink();
        lumCloseOrvaFrame();
        lumSetFilmClock(now += 5);
    }
    const float fits = ViewDrift::fittingZoom(static_cast<float>(app->startSnake->mFinalRadius),
                                              1024, 768, viewEyeDistance);
    std::printf("regrown %d, shown before %d, faded %d, words %d %d, defined %d, zoom fits %d\n",
                app->startSnake != first, before > 100000, last > 0 && last < before / 5,
                helloApp::wordPtr, app->startSnake->mWords->size(), helloApp::definedPtr,
                zoomDepth == fits && fits != -700 && fits != kStartZoom);
    std::fflush(stdout);
    std::exit(0);
}

TEST(AppDeathTest, AFullTreeFadesAndANewOneGrowsInItsPlace) {
    workDir();
    EXPECT_EXIT(regrowOnce(), testing::ExitedWithCode(0),
                "word registry full: 9999 words after 0:00\n"
                "regrowth 1: a new tree from \"Definition\"\n"
                "regrown 1, shown before 1, faded 1, words 8 8, defined 1, zoom fits 1\n$");
}

// Without its font the first draw draws nothing and asks the main loop to
// end with status 1, after naming the file and the reason.
void firstDrawWithoutFont() {
    if (unlink("SCALS___.PFB") != 0) std::exit(9);
    helloApp* app = new helloApp();
    app->resize(0, 0, 1024, 768);
    drawFrame(app);
    std::exit(lumExitStatus() == 1 && app->startSnake == nullptr ? 0 : 8);
}

TEST(AppDeathTest, AMissingFontEndsTheLoopWithStatusOneAndSaysWhy) {
    workDir();
    EXPECT_EXIT(firstDrawWithoutFont(), testing::ExitedWithCode(0),
                "^can't open the font SCALS___.PFB: No such file or directory\n$");
}

// A grab that can't be created (its name leads into a folder that is not
// there, which stops root as well) says why, and the program draws on: the
// picture is not lost for one file.
[[noreturn]] void grabIntoAFolderThatIsGone() {
    dup2(2, 1);
    helloApp* app = theApp();
    if (symlink("/nonexistent-ws-dir/screen.tif", "screen-0000.tif") != 0) std::exit(9);
    lumOpenOrvaFrame();
    app->draw();
    app->keyDown('g');
    lumCloseOrvaFrame();
    const int before = helloApp::wordPtr;
    for (int i = 0; i < 3; i++)
        drawFrame(app);
    std::printf("drew on: %d\n", helloApp::wordPtr >= before && app->startSnake != nullptr);
    std::fflush(stdout);
    std::exit(0);
}

TEST(AppDeathTest, AGrabThatCantBeCreatedIsReportedAndTheProgramGoesOn) {
    workDir();
    EXPECT_EXIT(
        grabIntoAFolderThatIsGone(), testing::ExitedWithCode(0),
        "\ncan't open screen-0000.tif: No such file or directory \\(errno 2\\)\ndrew on: 1\n$");
}

// A tree grown from another word, in a process of its own, after a first
// draw from "Definition" or before any draw: the words of the ring shown,
// then whether each start word counts as divided, and how many texts do.
[[noreturn]] void growFromAnotherWord(bool drawnFirst) {
    dup2(2, 1); // what the program says, where the death test reads it
    // The registries as a fresh process has them, whatever the tests before
    // left.
    helloApp::wordPtr = helloApp::newWordPtr = helloApp::definedPtr = 0;
    static helloApp* app = new helloApp(); // kept, as the program keeps it
    app->resize(0, 0, 1024, 768);
    if (drawnFirst) drawFrame(app);
    app->growFrom("word");
    drawFrame(app);
    for (int i = 0; i < app->startSnake->mWords->size(); i++)
        std::printf("%s ", static_cast<Word*>(app->startSnake->mWords->elementAt(i))->mText);
    std::printf("| word %d, definition %d, %d defined\n", helloApp::alreadyDefined("word"),
                helloApp::alreadyDefined("definition"), helloApp::definedPtr);
    std::fflush(stdout);
    std::exit(0);
}

TEST(AppDeathTest, AnotherStartWordGrowsANewTreeInPlaceOfTheOneShown) {
    workDir();
    const std::string ring = "a unit of language \\| word 1, definition 0, 1 defined\n$";
    EXPECT_EXIT(growFromAnotherWord(true), testing::ExitedWithCode(0),
                "^Loading. Please wait...\nregrowth 1: a new tree from \"word\"\n" + ring);
    EXPECT_EXIT(growFromAnotherWord(false), testing::ExitedWithCode(0),
                "^Loading. Please wait...\n" + ring);
}

// Wandering in installation mode, a new tree too small for the screen
// however near it would be framed (the ring of a definition of two letters)
// is passed over before it shows, said, and the tree grows from the next
// word of the last tree in its place, on a 4K screen. In a process of its own, in a folder
// with its own small dictionary; the random draw is set so that Wander picks
// "speck" first.
[[noreturn]] void regrowPastASpeck(bool speckOnly) {
    char pattern[] = "/tmp/app-speck-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    if (chdir(folder.c_str()) != 0) std::exit(9);
    DictEntries entries = {{"definition", speckOnly ? "speck of" : "speck story"},
                           {"speck", "a b"}};
    if (!speckOnly) entries.push_back({"story", "a tale told aloud"});
    writeDictionaryFiles(entries);
    if (std::system("cp '" WS_FONT "' SCALS___.PFB") != 0) std::exit(9);
    helloApp::wordPtr = helloApp::newWordPtr = helloApp::definedPtr = 0;
    Settings settings;
    settings.regrowMinutes = 0.001; // 60 ms
    settings.wander = true;
    dup2(2, 1); // what the program says, where the death test reads it
    static helloApp* app = new helloApp(settings); // kept, as the program keeps it
    // A 4K screen, as the program's matrices see it: at 1024 x 768 the same
    // ring framed at the nearest covers its share. (The pixels drawn stay
    // those of the test's window.)
    lumWindowWidth = 3840;
    lumWindowHeight = 2160;
    app->resize(0, 0, 3840, 2160);
    frameDelay = 1;
    drawFrame(app);
    const Snake* first = app->startSnake;
    // A full registry of the first ring's words: the tree is complete.
    const int ring = first->mWords->size();
    for (int i = 0; i < helloApp::registrySize - 1; i++)
        helloApp::allWords[i] = static_cast<Word*>(first->mWords->elementAt(i % ring));
    helloApp::wordPtr = helloApp::newWordPtr = helloApp::registrySize - 1;
    // The seed whose first draw picks "speck" (nothing else draws until the
    // regrowth: a full registry offers no divisions).
    unsigned seed = 1;
    for (; seed < 100; seed++) {
        lumSrand(seed);
        if (Wander::pick("definition", *app->mDictionary) == "speck") break;
    }
    lumSrand(seed);
    // The program's clock moves 5 ms a frame, as the test's frames say.
    long now = lumCurrentTimeMillis();
    for (int frame = 0; frame < 2000 && app->startSnake == first; frame++) {
        app->idle();
        drawFrame(app);
        lumSetFilmClock(now += 5);
    }
    std::string words;
    for (int i = 0; i < app->startSnake->mWords->size(); i++)
        words +=
            std::string(static_cast<Word*>(app->startSnake->mWords->elementAt(i))->mText) + " ";
    std::printf("shown: %s\n", words.c_str());
    std::fflush(stdout);
    if (chdir("/") != 0 || std::system(("rm -rf '" + folder + "'").c_str()) != 0) std::exit(9);
    std::exit(0);
}

TEST(AppDeathTest, AWanderingTreeTooSmallForTheScreenGivesWayToAnother) {
    workDir();
    EXPECT_EXIT(regrowPastASpeck(false), testing::ExitedWithCode(0),
                "\na tree from \"speck\" is too small for the screen: passed over\n"
                "regrowth 1: a new tree from \"story\"\nshown: a tale told aloud \n$");
    // With no other word to grow from, the speck grows all the same.
    EXPECT_EXIT(regrowPastASpeck(true), testing::ExitedWithCode(0),
                "\nregrowth 1: a new tree from \"speck\"\nshown: a b \n$");
}

} // namespace
