// The characters the Type 1 font lacks, drawn by the fallback fonts of
// Debian's packages (DejaVu Sans, Droid Sans Fallback): each character of
// Greek, Cyrillic, Latin beyond Latin-1 and Japanese words is drawn with ink,
// none as the box of a missing glyph; a character no font has is drawn as
// "?"; and every text the Type 1 font holds is laid out and drawn exactly as
// by that font alone, so that a plain tree's picture stays as it was.
#include "BakedGlyphFont.h"
#include "FallbackGlyphFont.h"
#include "FreeTypeGlyphFont.h"
#include "FtglGlyphFont.h"
#include "TextBatch.h"
#include "words_support.h"

#include "lum.h"

#include <GL/gl.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const int width = 1024, height = 768;

FallbackGlyphFont* fallbackFont() {
    static FallbackGlyphFont* font = FallbackGlyphFont::make(
        new FtglGlyphFont(testFont()), WS_FONT, FallbackGlyphFont::fallbackPaths(), 1, nullptr);
    return font;
}

// The pixels of text drawn large in the middle of the window by font.
std::vector<unsigned char> picture(GlyphFont* font, const std::string& text) {
    std::vector<unsigned char> pixels(width * height * 3);
    GlyphQuads quads;
    quads.text = text.c_str();
    lumOpenOrvaFrame();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(width * 0.5f - 150, height * 0.5f - 60, 0);
    glScalef(2, 2, 1);
    glColor4f(0, 0, 0, 1);
    TextBatch::add(quads, font);
    TextBatch::flush();
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    lumCloseOrvaFrame();
    return pixels;
}

int inked(const std::vector<unsigned char>& pixels) {
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        count += pixels[i] < 128;
    return count;
}

// Each character of text, as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> list;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            n++;
        list.push_back(text.substr(i, n));
        i += n;
    }
    return list;
}

} // namespace

// The words of a definition beyond ASCII, each character with ink of its own.
TEST(FallbackFont, EveryCharacterOfWordsInOtherScriptsHasInk) {
    const struct {
        const char* character;
        bool fallback; // drawn by a fallback font (the Type 1 font lacks it)
    } cases[] = {
        {"Ω", false}, {"œ", false}, {"ß", false}, {"ł", false}, {"Д", false},
        {"ж", false}, {"λ", false}, {"ǣ", true},  {"ȝ", true},  {"ȳ", true},
        {"∼", true},  {"ǝ", true},  {"日", true}, {"本", true}, {"語", true},
    };
    const int empty = inked(picture(fallbackFont(), " "));
    EXPECT_EQ(empty, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(fallbackFont()->fontOf(c.character) > 0, c.fallback);
        EXPECT_GT(inked(picture(fallbackFont(), c.character)), 200);
        EXPECT_GT(fallbackFont()->advance(c.character), 10);
    }
    // Whole words: every character adds its own ink and its own width.
    for (const std::string word : {"Москва", "Ωμέγα", "Łódź", "Straße", "œuvre", "日本語"}) {
        SCOPED_TRACE(word);
        std::string shown;
        int last = 0;
        for (const std::string& c : characters(word)) {
            shown += c;
            const int now = inked(picture(fallbackFont(), shown));
            EXPECT_GT(now, last + 100) << "after " << c;
            last = now;
        }
    }
}

// A glyph drawn by a fallback is its own, not the box of a missing glyph.
TEST(FallbackFont, NoCharacterIsDrawnAsTheMissingGlyphsBox) {
    std::unique_ptr<FreeTypeGlyphFont> dejavu(
        FreeTypeGlyphFont::open(FallbackGlyphFont::fallbackPaths()[0], 1, nullptr));
    ASSERT_NE(dejavu, nullptr);
    const std::vector<unsigned char> box = picture(dejavu.get(), "\xee\x80\x80"); // U+E000
    ASSERT_GT(inked(box), 200) << "DejaVu's missing glyph is a box";
    for (const char* c : {"ǣ", "∼", "日", "本"})
        EXPECT_NE(picture(fallbackFont(), c), box) << c;
    // A character that no font has is drawn as "?", with the width of "?".
    EXPECT_EQ(fallbackFont()->fontOf("\xee\x80\x80"), -1);
    EXPECT_EQ(picture(fallbackFont(), "a\xee\x80\x80z"), picture(fallbackFont(), "a?z"));
    EXPECT_EQ(fallbackFont()->advance("a\xee\x80\x80z"), fallbackFont()->advance("a?z"));
}

// What the Type 1 font holds is laid out and drawn by it alone, exactly.
TEST(FallbackFont, TextsOfTheWordsFontAreItsOwnToTheLastBit) {
    for (const std::string text : {"AVATAR,WAVE;To", "na\xc3\xafve caf\xc3\xa9",
                                   "meaning of a word", "Empty", "\xce\xa9mega"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fallbackFont()->advance(text.c_str()), testGlyphFont()->advance(text.c_str()));
        for (size_t i = 0; i < text.size(); i++) {
            EXPECT_EQ(fallbackFont()->characterAdvance(text.c_str() + i),
                      testGlyphFont()->characterAdvance(text.c_str() + i));
        }
        EXPECT_EQ(picture(fallbackFont(), text), picture(testGlyphFont(), text));
    }
}

// The page's glyphs, baked by bakeglyphs with the same fallback fonts from a
// definition of words in other scripts, draw each of their characters with
// ink, where the desktop draws it.
TEST(FallbackFont, ThePagesBakedGlyphsDrawTheSameCharacters) {
    const std::string words = "Ω œ ß ł Москва Ωμέγα Łódź ǣ ȝ ∼ 日本";
    char pattern[] = "/tmp/fallback-baked-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/data.def", std::ios::binary) << words << '\0';
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS}:detect_leaks=0 " +
                          std::string(WS_BUILD_DIR) + "/tools/bakeglyphs " + dir + "/data.def " +
                          WS_FONT + " " + dir + "/glyphs.bin";
    for (const std::string& path : FallbackGlyphFont::fallbackPaths())
        command += " " + path;
    ASSERT_EQ(std::system((command + " >" + dir + "/out.txt").c_str()), 0) << command;
    GlyphFile file;
    std::string error;
    ASSERT_TRUE(file.read((dir + "/glyphs.bin").c_str(), error)) << error;
    std::system(("rm -rf '" + dir + "'").c_str());
    BakedGlyphFont page(file);
    for (const std::string& c : characters(words)) {
        if (c == " ") continue;
        SCOPED_TRACE(c);
        const std::vector<unsigned char> desktop = picture(fallbackFont(), c);
        const std::vector<unsigned char> baked = picture(&page, c);
        EXPECT_GT(inked(baked), 200);
        EXPECT_EQ(page.advance(c.c_str()), fallbackFont()->advance(c.c_str()));
        int differ = 0;
        for (size_t i = 0; i < desktop.size(); i += 3)
            differ += (desktop[i] < 128) != (baked[i] < 128);
        EXPECT_LE(differ, inked(desktop) / 50) << "of " << inked(desktop);
    }
}
