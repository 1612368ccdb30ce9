// Finding the word under a point of the window in the text batch's record of
// the frame last drawn there (TextPicking::textAt), checked against OpenGL's
// own answer: each word's glyph box drawn in a colour of its own with the
// depth test, so that the colour at a pixel names the nearest word there.
#include "DataFolder.h"
#include "GlyphFont.h"
#include "Reading.h"
#include "PictureRecord.h"
#include "TextBatch.h"
#include "TextPicking.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"
#include "words_support.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Draws the tree as the application draws a frame: the perspective camera,
// the view of a pointer at x, y with zoom z, the tree, the flush.
void drawFrame(Snake* tree, float x, float y, float zoom, bool show = true) {
    lumOpenOrvaFrame();
    glDisable(GL_LIGHTING);
    const float w = static_cast<float>(lumWindowWidth), h = static_cast<float>(lumWindowHeight);
    lumTranslatef((x - w * 0.5f) * 3 + w * 0.5f, (y - h * 0.5f) * 3 + h * 0.5f, zoom);
    lumRotatef(360.0f / w * x, 0, 1, 0);
    lumRotatef(360.0f / h * y, 0.1f, 0, 0);
    TextBatch::setScene();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    tree->draw();
    TextBatch::flush(show);
    lumCloseOrvaFrame();
}

// Grows a tree from a ring of definition: each frame, words picked by the
// seeded generator grow, until the tree holds about `words` words; then the
// rings settle.
Snake* growTree(Dictionary* dict, const char* definition, int words, float x, float y, float zoom) {
    lumSrand(20261217);
    resetRegistries();
    Snake* tree = new Snake(definition, nullptr, 0, 0, 0, dict);
    for (int frame = 0; frame < 400 && helloApp::newWordPtr < words; frame++) {
        helloApp::wordPtr = helloApp::newWordPtr;
        const int pick = lumRand() % helloApp::wordPtr;
        if (frame % 3 == 0) helloApp::allWords[pick]->growNow();
        drawFrame(tree, x, y, zoom);
    }
    for (int frame = 0; frame < 30; frame++)
        drawFrame(tree, x, y, zoom);
    return tree;
}

// The colour that names text i of the id picture, and back.
void idColour(size_t i, unsigned char rgb[3]) {
    const size_t id = i + 1;
    rgb[0] = static_cast<unsigned char>(id & 0xff);
    rgb[1] = static_cast<unsigned char>((id >> 8) & 0xff);
    rgb[2] = static_cast<unsigned char>((id >> 16) & 0xff);
}

// The id picture of the shown texts: each glyph box filled with its colour,
// nearest in front, as OpenGL's depth test decides.
std::vector<unsigned char> idPicture(const std::vector<TextPicking::Shown>& texts) {
    const int w = lumWindowWidth, h = lumWindowHeight;
    glViewport(0, 0, w, h);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lumMatrixMode(GL_MODELVIEW);
    lumPushMatrix();
    lumLoadIdentity();
    lumMatrixMode(GL_PROJECTION);
    lumPushMatrix();
    for (size_t i = 0; i < texts.size(); i++) {
        const float* m = texts[i].m;
        const float matrix[16] = {m[0], m[1], m[2], m[3], m[4], m[5], m[6],  m[7],
                                  0,    0,    0,    0,    m[8], m[9], m[10], m[11]};
        lumLoadMatrixf(matrix);
        unsigned char rgb[3];
        idColour(i, rgb);
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        const float* b = texts[i].box;
        glBegin(GL_QUADS);
        glVertex2f(b[0], b[1]);
        glVertex2f(b[2], b[1]);
        glVertex2f(b[2], b[3]);
        glVertex2f(b[0], b[3]);
        glEnd();
    }
    lumPopMatrix();
    lumMatrixMode(GL_MODELVIEW);
    lumPopMatrix();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopAttrib();
    return pixels;
}

// The window pixel of a point of a text's plane; false when it lies behind
// the eye.
bool toWindow(const float* m, float u, float v, float& x, float& y) {
    const float w = m[3] * u + m[7] * v + m[11];
    if (!(w > 0)) return false;
    x = ((m[0] * u + m[4] * v + m[8]) / w + 1) * 0.5f * static_cast<float>(lumWindowWidth);
    y = ((m[1] * u + m[5] * v + m[9]) / w + 1) * 0.5f * static_cast<float>(lumWindowHeight);
    return true;
}

struct Precision {
    int tried = 0, read = 0;
    std::string misses;
};

// For every shown text of an em of at least 10 pixels whose glyph box's
// centre is in the window and not covered there by a nearer text: whether
// the point reads it.
Precision readCentres() {
    const std::vector<TextPicking::Shown> texts = TextPicking::shownTexts();
    const std::vector<unsigned char> ids = idPicture(texts);
    Precision p;
    for (size_t i = 0; i < texts.size(); i++) {
        const TextPicking::Shown& t = texts[i];
        float x, y;
        if (t.em < 10 || !toWindow(t.m, (t.box[0] + t.box[2]) / 2, (t.box[1] + t.box[3]) / 2, x, y))
            continue;
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= lumWindowWidth || py >= lumWindowHeight) continue;
        unsigned char rgb[3];
        idColour(i, rgb);
        const unsigned char* at = &ids[(static_cast<size_t>(py) * lumWindowWidth + px) * 3];
        if (at[0] != rgb[0] || at[1] != rgb[1] || at[2] != rgb[2]) continue; // covered
        p.tried++;
        const GlyphQuads* found =
            TextPicking::textAt(static_cast<float>(px), static_cast<float>(py));
        if (found == t.quads)
            p.read++;
        else
            p.misses += std::string(" ") + t.quads->text + "@" + std::to_string(px) + "," +
                        std::to_string(py);
    }
    return p;
}

class ReadingTest : public WordsTest {
  protected:
    void TearDown() override { TextBatch::forgetTexts(); }
};

// The words' own dictionary: WordNet's, as the build makes it for the tests;
// none where it is missing.
Dictionary* wordNet() {
    static Dictionary* dictionary = []() -> Dictionary* {
        const std::string folder = WS_WORDNET_DICT;
        if (access((folder + "/index.def").c_str(), R_OK) != 0) return nullptr;
        DataFolder::set(folder);
        auto* d = new Dictionary();
        DataFolder::set("");
        return d->loadError().empty() ? d : nullptr;
    }();
    return dictionary;
}

void expectPrecise(Dictionary* dict, const char* definition, int words, float x, float y,
                   float zoom) {
    std::unique_ptr<Snake> tree(growTree(dict, definition, words, x, y, zoom));
    const Precision p = readCentres();
    std::printf("%d of %d words read at their centres (%d words in the tree)\n", p.read, p.tried,
                helloApp::newWordPtr);
    EXPECT_GE(p.tried, 20) << "too few words to tell";
    EXPECT_GE(p.read, p.tried * 0.98)
        << p.read << " of " << p.tried << " read; missed:" << p.misses;
    TextBatch::forgetTexts();
}

TEST_F(ReadingTest, TheCentreOfEveryUncoveredWordReadsIt) {
    // Views of the tree from near and far, turned by the pointer.
    struct View {
        float x, y, zoom;
    };
    for (const View v : {View{512, 384, -400}, View{430, 300, -150}, View{600, 450, -1200}}) {
        SCOPED_TRACE("view " + std::to_string(v.x) + "," + std::to_string(v.y));
        // Words the small dictionary mostly lacks: they grow rings of
        // their own all the same.
        expectPrecise(dict,
                      "a statement of the meaning of a word or phrase or symbol set out in small "
                      "type around rings that turn and tilt while every cat and feline reads "
                      "along from one little letter to the next unit of language",
                      400, v.x, v.y, v.zoom);
    }
}

TEST_F(ReadingTest, TheCentreOfEveryUncoveredWordOfAWordNetTreeReadsIt) {
    Dictionary* real = wordNet();
    ASSERT_NE(real, nullptr) << "no WordNet dictionary in " WS_WORDNET_DICT
                                ": the build makes it from WordNet's files (package wordnet-base)";
    struct View {
        float x, y, zoom;
    };
    for (const View v : {View{512, 384, -400}, View{470, 330, 300}, View{560, 420, -900}}) {
        SCOPED_TRACE("view " + std::to_string(v.x) + "," + std::to_string(v.y));
        expectPrecise(real, real->lookup("definition"), 1500, v.x, v.y, v.zoom);
    }
}

// Adds text to the batch under a pixel projection, its em em pixels, its
// origin at x, y.
void addInPixels(GlyphQuads& text, float x, float y, float em) {
    glViewport(0, 0, lumWindowWidth, lumWindowHeight);
    lumMatrixMode(GL_PROJECTION);
    lumLoadIdentity();
    lumOrtho(0, lumWindowWidth, 0, lumWindowHeight, -1, 1);
    lumMatrixMode(GL_MODELVIEW);
    lumLoadIdentity();
    lumTranslatef(x, y, 0);
    lumScalef(em / 80, em / 80, 1);
    TextBatch::add(text, testGlyphFont());
}

// The middle of text as last shown in the window, in whole pixels.
bool middleOf(const GlyphQuads& text, float& x, float& y) {
    float corners[8];
    if (!TextPicking::shownPlace(&text, corners)) return false;
    x = std::floor((corners[0] + corners[4]) / 2);
    y = std::floor((corners[1] + corners[5]) / 2);
    return true;
}

TEST_F(ReadingTest, WordsUnderFourPixelsAreNotOffered) {
    struct Case {
        float em;
        bool offered;
    };
    for (const Case c :
         {Case{2, false}, Case{3.9f, false}, Case{4.1f, true}, Case{12, true}, Case{60, true}}) {
        SCOPED_TRACE("em " + std::to_string(c.em));
        GlyphQuads text;
        text.text = "feline";
        addInPixels(text, 300, 200, c.em);
        TextBatch::flush();
        float x, y;
        ASSERT_TRUE(middleOf(text, x, y));
        EXPECT_EQ(TextPicking::textAt(x, y) == &text, c.offered);
        EXPECT_EQ(TextPicking::textAt(x, y, 0), &text); // smaller ones are there all the same
        text.release();
    }
}

// Adds text to the batch under a pixel projection as addInPixels, nearer the
// eye by `nearer` pixels and turned by `turn` degrees about the vertical.
void addTurned(GlyphQuads& text, float x, float y, float em, float nearer, float turn) {
    glViewport(0, 0, lumWindowWidth, lumWindowHeight);
    lumMatrixMode(GL_PROJECTION);
    lumLoadIdentity();
    lumOrtho(0, lumWindowWidth, 0, lumWindowHeight, -1000, 1000);
    lumMatrixMode(GL_MODELVIEW);
    lumLoadIdentity();
    lumTranslatef(x, y, nearer);
    lumRotatef(turn, 0, 1, 0);
    lumScalef(em / 80, em / 80, 1);
    TextBatch::add(text, testGlyphFont());
}

// A word seen as a word is read through a text in front of it that a
// visitor sees as haze: one magnified past reading near the eye, or a sliver
// seen edge on; where only the haze is, it is read; of two words, the one
// in front.
TEST_F(ReadingTest, AWordIsReadThroughTheHazeInFrontOfIt) {
    struct Case {
        const char* what;
        float em, turn; // of the text in front
        bool frontRead;
    };
    const float tall = lumWindowHeight * Reading::kHazeHeights;
    for (const Case c : {Case{"a word in front", 30, 0, true},
                         Case{"a word in front, turned a little", 30, 60, true},
                         Case{"a text magnified near the eye", tall * 1.2f, 0, false},
                         Case{"a text seen edge on", 30, 80, false},
                         Case{"a text just short of haze", tall * 0.9f, 0, true}}) {
        SCOPED_TRACE(c.what);
        GlyphQuads behind, front;
        behind.text = "statement";
        front.text = "having";
        addTurned(behind, 300, 300, 24, 0, 0);
        float x, y;
        TextBatch::flush();
        ASSERT_TRUE(middleOf(behind, x, y));
        // The text in front is drawn over the word's middle.
        addTurned(behind, 300, 300, 24, 0, 0);
        addTurned(front, x - 10, y - c.em / 4, c.em, 200, c.turn);
        TextBatch::flush();
        const std::vector<TextPicking::Shown> both = TextPicking::shownTexts();
        ASSERT_EQ(TextPicking::textAmong(both, x, y), &front) << "the front text is not over it";
        EXPECT_EQ(Reading::textSeenAt(both, x, y), c.frontRead ? &front : &behind);
        // Alone, the text in front is read whatever it looks like.
        addTurned(front, x - 10, y - c.em / 4, c.em, 200, c.turn);
        TextBatch::flush();
        EXPECT_EQ(Reading::textSeenAt(TextPicking::shownTexts(), x, y), &front);
        behind.release();
        front.release();
    }
}

// The words are found where the window last showed them: a step whose
// picture is only kept, or a poster drawn from the record, leaves them where
// they were; a frame of the window drawn from the record moves them.
TEST_F(ReadingTest, WordsAreFoundWhereTheWindowLastShowedThem) {
    GlyphQuads text;
    text.text = "statement";
    addInPixels(text, 100, 500, 40);
    TextBatch::flush();
    float leftX, leftY;
    ASSERT_TRUE(middleOf(text, leftX, leftY));
    EXPECT_EQ(TextPicking::textAt(leftX, leftY), &text);

    addInPixels(text, 600, 100, 40); // the next step's picture, kept
    TextBatch::flush(false);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tile[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};
    PictureRecord::redrawBetween(1, nullptr, tile); // a poster's tile
    EXPECT_EQ(TextPicking::textAt(leftX, leftY), &text);
    float x, y;
    ASSERT_TRUE(middleOf(text, x, y));
    EXPECT_EQ(x, leftX);

    PictureRecord::redrawBetween(1, nullptr, identity, 0, nullptr, true); // the window's frame
    EXPECT_EQ(TextPicking::textAt(leftX, leftY), nullptr);
    ASSERT_TRUE(middleOf(text, x, y));
    EXPECT_GT(x, 500);
    EXPECT_EQ(TextPicking::textAt(x, y), &text);

    text.release(); // the words go: nothing is found
    EXPECT_EQ(TextPicking::textAt(x, y), nullptr);
    EXPECT_FALSE(middleOf(text, x, y));
}

// The record holds the last two steps: a step kept since the window's frame
// leaves that frame as the one before, still found; a second one takes it out
// of the record, and no word is found, neither where the window showed it
// nor where the kept steps put it.
TEST_F(ReadingTest, NoWordIsFoundOnceTheWindowsFrameLeavesTheRecord) {
    GlyphQuads text;
    text.text = "statement";
    const float places[3][2] = {{100, 500}, {600, 100}, {300, 300}}; // shown, kept, kept
    float shownX = 0, shownY = 0, x, y;
    for (int step = 0; step < 3; step++) {
        addInPixels(text, places[step][0], places[step][1], 40);
        TextBatch::flush(step == 0);
        if (step == 0) {
            ASSERT_TRUE(middleOf(text, shownX, shownY));
        }
        const bool inRecord = step < 2; // the window's frame is one of the last two steps
        EXPECT_EQ(TextPicking::textAt(shownX, shownY) == &text, inRecord) << step;
        EXPECT_EQ(middleOf(text, x, y), inRecord) << step;
        if (inRecord) {
            EXPECT_EQ(x, shownX) << step;
        }
    }
    EXPECT_TRUE(TextPicking::shownTexts().empty());
    // The kept steps are in the record all the same: a window's frame drawn
    // from it shows the last one.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    PictureRecord::redrawBetween(1, nullptr, identity, 0, nullptr, true);
    ASSERT_TRUE(middleOf(text, x, y));
    EXPECT_EQ(TextPicking::textAt(x, y), &text);
    EXPECT_EQ(TextPicking::textAt(shownX, shownY), nullptr);
}

} // namespace

namespace {

// The panel's words: the word, how the lookup found it, why it can't grow,
// and its definition, for words that the dictionary holds, holds only a
// beginning of, and lacks.
TEST_F(ReadingTest, ThePanelSaysWhatTheLookupFoundAndWhyAWordCannotGrow) {
    Reading reading(dict);
    Snake* first = ring("cat cats zebra Small c\xc3\xa0t F\xc3\x89LINE");
    struct Case {
        int word;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0, {"cat", "a small feline"}},
        {1, {"cats", "cats → cat", "a small feline"}},
        {2, {"zebra", "not in the dictionary"}},
        {3, {"Small", "little"}}, // the lookup folds the case: nothing shortened
        // Found by folding its accents, said as shortening is.
        {4, {"c\xc3\xa0t", "c\xc3\xa0t \xe2\x86\x92 cat", "a small feline"}},
        {5, {"F\xc3\x89LINE", "F\xc3\x89LINE \xe2\x86\x92 feline", "of cats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        EXPECT_EQ(ReadingPanel::texts(reading.pageOf(*wordAt(first, c.word), "")), c.texts);
    }
    const ReadingPanel::Page page = reading.pageOf(*wordAt(first, 0), "already grown");
    EXPECT_EQ(ReadingPanel::texts(page),
              (std::vector<std::string>{"cat", "already grown", "a small feline"}));
}

TEST_F(ReadingTest, AWordGrowsAtOnceOnlyIfItMay) {
    Snake* first = ring("cat small feline word");
    Word* cat = wordAt(first, 0);
    EXPECT_EQ(cat->growNow(), Word::Growth::Grows);
    EXPECT_TRUE(cat->mMarkedForDeath);
    EXPECT_EQ(cat->growNow(), Word::Growth::AlreadyGrown);
    EXPECT_EQ(Reading::whyNot(static_cast<int>(Word::Growth::AlreadyGrown)), "already grown");

    // The same text elsewhere has grown already.
    Snake* other = ring("cat");
    EXPECT_EQ(wordAt(other, 0)->growNow(), Word::Growth::AlreadyGrown);

    Word* small = wordAt(first, 1);
    small->mDepth = 5;
    EXPECT_EQ(small->growNow(), Word::Growth::TooDeep);
    EXPECT_EQ(Reading::whyNot(static_cast<int>(Word::Growth::TooDeep)), "too deep to grow");
    EXPECT_FALSE(small->mMarkedForDeath);

    Word* feline = wordAt(first, 2);
    const int registered = helloApp::newWordPtr;
    helloApp::newWordPtr = helloApp::registrySize - 1;
    EXPECT_EQ(feline->growNow(), Word::Growth::TreeFull);
    EXPECT_EQ(Reading::whyNot(static_cast<int>(Word::Growth::TreeFull)), "the tree is full");
    helloApp::newWordPtr = registered;
    EXPECT_FALSE(feline->mMarkedForDeath);
    EXPECT_EQ(feline->growNow(), Word::Growth::Grows);

    // A word picked grows its ring through the usual death phase.
    for (int frame = 0; frame < 25; frame++)
        captureFeedback([&] { first->draw(); });
    ASSERT_NE(feline->mChild, nullptr);
    EXPECT_EQ(static_cast<Word*>(feline->mChild->mWords->elementAt(0))->mText, std::string("of"));
}

} // namespace
