// The web page's font: the glyphs baked by the desktop build's tool
// (bakeglyphs) from the desktop's own font, read back from the glyph file.
// The page draws from them what the desktop draws from the font.
#include "BakedGlyphFont.h"
#include "GlyphFile.h"
#include "TextBatch.h"
#include "words_support.h"

#include "lum.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int width = 1024, height = 768;

// Texts that hold kerned pairs, characters of several bytes, a byte that is not
// UTF-8 (shown as "?"), spaces and punctuation.
const std::vector<std::string> kTexts = {"AVATAR,WAVE;To", "na\xc3\xafve caf\xc3\xa9",
                                         "meaning of a word", "Empty",
                                         "x\xff"
                                         "y"};

// A scratch folder with a data.def of kTexts, baked by the tool into
// glyphs.bin there.
struct Baked {
    std::string dir;
    GlyphFile file;
    Baked() {
        char pattern[] = "/tmp/baked-font-XXXXXX";
        dir = mkdtemp(pattern);
        std::ofstream data(dir + "/data.def", std::ios::binary);
        for (const std::string& text : kTexts)
            data << text << '\0';
        data.close();
        // In the sanitizer build the tool's exit with GL and X still open
        // is not this test's concern: only its file is.
        const std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS}:detect_leaks=0 " +
                                    std::string(WS_BUILD_DIR) + "/tools/bakeglyphs " + dir +
                                    "/data.def " + WS_FONT + " " + dir + "/glyphs.bin >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::string error;
        EXPECT_TRUE(file.read((dir + "/glyphs.bin").c_str(), error)) << error;
    }
    ~Baked() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

Baked& baked() {
    static Baked* b = new Baked();
    return *b;
}

// The texts drawn turned, tilted and scaled in the application's view, by the
// batch, with font; the pixels read back.
std::vector<unsigned char> picture(GlyphFont* font, const std::vector<std::string>& texts) {
    std::vector<unsigned char> pixels(width * height * 3);
    std::vector<GlyphQuads> quads(texts.size());
    lumOpenOrvaFrame();
    glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lumTranslatef(width * 0.5f, height * 0.5f, 0);
    for (size_t i = 0; i < texts.size(); i++) {
        lumPushMatrix();
        lumRotatef(35.0f * i - 50, 0, 0, 1);
        lumTranslatef(-250, 70.0f * i - 150, 20.0f * i);
        lumRotatef(20.0f * i - 30, 1, 0, 0);
        lumScalef(0.7f + 0.2f * i, 0.7f + 0.2f * i, 1);
        lumColorHsb(0.6f, 0.7f, 0.7f, i == 2 ? 0.55f : 1.0f);
        quads[i].text = texts[i].c_str();
        TextBatch::add(quads[i], font);
        lumPopMatrix();
    }
    TextBatch::flush();
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    lumCloseOrvaFrame();
    return pixels;
}

TEST(BakedFont, AdvancesAreTheDesktopFontsToTheLastBit) {
    BakedGlyphFont font(baked().file);
    for (std::string text : kTexts) {
        if (text == "x\xff"
                    "y")
            text = "x?y"; // as the ring shows it
        EXPECT_EQ(font.advance(text.c_str()), testGlyphFont()->advance(text.c_str())) << text;
        for (size_t i = 0; i < text.size(); i++) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            EXPECT_EQ(font.characterAdvance(text.c_str() + i),
                      testGlyphFont()->characterAdvance(text.c_str() + i))
                << text << " at " << i;
        }
    }
    // A character that was not baked takes no room.
    EXPECT_EQ(font.advance("\xe4\xb8\xad"), 0.0f);
}

// The same pixels show the same colours but for the rounding of the texture's
// format (white with alpha on the page, alpha alone on the desktop: the
// software renderer's modulation by a white of 255 is not exact), which turns
// a few of the faintest edge pixels to cream or back. A glyph out of place by
// a texel, or another glyph, would differ by far more.
TEST(BakedFont, CoversTheSamePixelsAsTheDesktopFont) {
    BakedGlyphFont font(baked().file);
    std::vector<std::string> texts(kTexts.begin(), kTexts.end() - 1);
    texts.push_back("x?y");
    const std::vector<unsigned char> desktop = picture(testGlyphFont(), texts);
    const std::vector<unsigned char> page = picture(&font, texts);
    const auto cream = [](const std::vector<unsigned char>& p, size_t i) {
        return p[i] == 255 && p[i + 1] == 227 && p[i + 2] == 176;
    };
    int covered = 0, otherCover = 0, most = 0;
    for (size_t i = 0; i < desktop.size(); i += 3) {
        covered += !cream(desktop, i);
        otherCover += cream(desktop, i) != cream(page, i);
        for (int c = 0; c < 3; c++)
            most = std::max(most, std::abs(desktop[i + c] - page[i + c]));
    }
    ASSERT_GT(covered, 5000);
    EXPECT_LE(otherCover, covered / 200) << "of " << covered << " pixels of text";
    EXPECT_LE(most, 2);
}

// The file keeps only the corner of the font's texture that the glyphs use,
// a power of two on each side.
TEST(BakedFont, KeepsOnlyTheUsedCornerOfTheTexture) {
    const GlyphFile& file = baked().file;
    ASSERT_EQ(file.textures.size(), 1u);
    const GlyphFile::Texture& t = file.textures[0];
    EXPECT_EQ(t.width & (t.width - 1), 0);
    EXPECT_EQ(t.height & (t.height - 1), 0);
    EXPECT_LE(static_cast<size_t>(t.width) * t.height, 1024u * 1024u);
    float highest = 0;
    for (const auto& g : file.glyphs)
        for (const GlyphQuads::Corner& c : g.second.corners)
            highest = std::max({highest, c.s, c.t});
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest, 0.5f); // no smaller power of two would do
}

// What reading a file that is not a whole glyph file says: missing, cut
// short anywhere, or longer than its contents.
TEST(BakedFont, ReadingADamagedFileSaysSo) {
    const std::string path = baked().dir + "/glyphs.bin";
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    const std::string damaged = baked().dir + "/damaged.bin";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another magic", "WSGLYPH2" + whole.substr(8)},
        {"cut in the texture", whole.substr(0, 1000)},
        {"cut before the pairs", whole.substr(0, whole.size() - 4)},
        {"bytes after the end", whole + "x"},
    };
    for (const Case& c : cases) {
        std::ofstream(damaged, std::ios::binary) << c.bytes;
        GlyphFile file;
        std::string error;
        EXPECT_FALSE(file.read(damaged.c_str(), error)) << c.what;
        EXPECT_EQ(error, damaged + " is not a whole glyph file") << c.what;
    }
    GlyphFile file;
    std::string error;
    EXPECT_FALSE(file.read((baked().dir + "/missing.bin").c_str(), error));
    EXPECT_EQ(error, "can't open " + baked().dir + "/missing.bin");
}

} // namespace
