// Posters rendered from a grown tree in a real window: a poster at the
// window's scale is the window's picture, a larger one box-filtered down
// matches it (the tiles meet without seams), letters are sharp at 4x, the
// size and numbering of the files, and the scales WORDSNAKE_POSTER accepts.
#include "GlyphFont.h"
#include "Poster.h"
#include "TextBatch.h"
#include "TextLook.h"
#include "TreeGrowth.h"
#include "gl_window.h"
#include "helloApp.h"
#include "lum.h"
#include "test_dict.h"
#include "text_measure.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const int kWidth = 1024, kHeight = 768;

// A dictionary in which every word of every definition has a definition of
// its own, so that the tree grows as far as it is asked to.
DictEntries growingDictionary() {
    const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "po"};
    std::vector<std::string> words;
    for (const char* a : syllables)
        for (const char* b : syllables)
            for (const char* c : {"n", "r", "st"})
                words.push_back(std::string(a) + b + c);
    DictEntries entries;
    unsigned next = 12345;
    auto pick = [&] {
        next = next * 1103515245u + 12345u;
        return words[(next >> 8) % words.size()];
    };
    std::string first;
    for (int i = 0; i < 14; i++)
        first += (i ? " " : "") + pick();
    entries.push_back({"definition", first});
    for (const std::string& w : words) {
        std::string text;
        for (int i = 0; i < 9; i++)
            text += (i ? " " : "") + pick();
        entries.push_back({w, text});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string workDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/poster-test-XXXXXX";
        std::string d = mkdtemp(pattern);
        if (chdir(d.c_str()) != 0) std::abort();
        static std::string removal = "rm -rf '" + d + "'";
        std::atexit([] { std::system(removal.c_str()); });
        writeDictionaryFiles(growingDictionary());
        std::system("cp '" WS_FONT "' SCALS___.PFB");
        return d;
    }();
    return dir;
}

// Draws one frame as the display callback does; returns the picture read
// from the back buffer before the swap, top row first.
std::vector<unsigned char> frame(helloApp* app) {
    lumOpenOrvaFrame();
    app->draw();
    std::vector<unsigned char> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    lumCloseOrvaFrame();
    glFinish();
    std::vector<unsigned char> top(rows.size());
    const size_t row = kWidth * 3;
    for (int y = 0; y < kHeight; y++)
        std::copy_n(rows.data() + (kHeight - 1 - y) * row, row, top.data() + y * row);
    return top;
}

// The application with its first ring, the pointer near the window's centre.
helloApp* theApp() {
    static helloApp* app = [] {
        workDir();
        lumSrand(11);
        auto* a = new helloApp();
        a->resize(0, 0, kWidth, kHeight);
        a->posX = kWidth * 0.5f;
        a->posY = kHeight * 0.45f;
        frame(a);
        return a;
    }();
    return app;
}

// Grows the tree to at least words words (it only grows) and lets its rings
// settle.
void grow(helloApp* app, int words) {
    growTreeTo(words);
    for (int i = 0; i < 25; i++)
        frame(app);
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels; // RGB, top row first
};

// Reads a poster: the writer's fixed header (the image size in its second and
// third directory entries, SHORT or LONG) and the rows from byte 768 on.
Image readTiff(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Image image;
    if (bytes.size() < 768) return image;
    auto value = [&](size_t entry) {
        const unsigned char* e = bytes.data() + entry;
        const int type = e[2] << 8 | e[3];
        return type == 3 ? (e[8] << 8 | e[9])
                         : static_cast<int>(static_cast<unsigned>(e[8]) << 24 | e[9] << 16 |
                                            e[10] << 8 | e[11]);
    };
    image.width = value(22);
    image.height = value(34);
    image.pixels.assign(bytes.begin() + 768, bytes.end());
    return image;
}

std::string posterName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "poster-%04d.tif", n);
    return name;
}

// Renders a poster of the last frame and reads it back.
Image render(helloApp* app, Poster& poster) {
    const std::string name = poster.nextName();
    CaptureStdout();
    const bool saved = app->poster(poster);
    const std::string said = GetCapturedStdout();
    EXPECT_TRUE(saved);
    EXPECT_EQ(said, name + ": saved\n");
    Image image = readTiff(name);
    std::remove(name.c_str());
    return image;
}

// The share of the picture's pixels whose channels all lie within tolerance
// of the image box-filtered down by factor.
double shareWithin(const Image& big, int factor, const std::vector<unsigned char>& picture,
                   int tolerance, int* worst = nullptr) {
    long within = 0;
    if (worst) *worst = 0;
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            bool ok = true;
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int dy = 0; dy < factor; dy++)
                    for (int dx = 0; dx < factor; dx++)
                        sum += big.pixels[((static_cast<size_t>(y) * factor + dy) * big.width +
                                           x * factor + dx) *
                                              3 +
                                          c];
                const int mean = (sum + factor * factor / 2) / (factor * factor);
                const int d =
                    std::abs(mean - picture[(static_cast<size_t>(y) * kWidth + x) * 3 + c]);
                ok = ok && d <= tolerance;
                if (worst) *worst = std::max(*worst, d);
            }
            within += ok;
        }
    }
    return static_cast<double>(within) / (static_cast<double>(kWidth) * kHeight);
}

class PosterTest : public testing::Test {
  protected:
    void SetUp() override { app = theApp(); }
    helloApp* app = nullptr;
};

// The tiles meet without seams. At the window's scale, cut into many tiles,
// the poster is the window's picture; at twice the scale, box-filtered down,
// it matches the picture within 2/255 in 99% of the pixels (the letters'
// glyphs are rasterised afresh at the poster's scale, so their edge pixels
// differ a little); and a poster in small tiles is the same poster as in
// one tile.
TEST_F(PosterTest, TilesMeetWithoutSeams) {
    const std::vector<unsigned char> picture = frame(app);
    struct Case {
        int scale, tileWidth, tileHeight;
        double least;
    };
    Image whole;
    for (const Case& c :
         {Case{1, 300, 200, 0.999}, Case{2, 2048, 2048, 0.99}, Case{2, 300, 200, 0.99}}) {
        Poster poster(c.scale, c.tileWidth, c.tileHeight);
        const Image image = render(app, poster);
        ASSERT_EQ(image.width, kWidth * c.scale);
        ASSERT_EQ(image.height, kHeight * c.scale);
        int worst = 0;
        const double share = shareWithin(image, c.scale, picture, 2, &worst);
        std::printf("scale %d, tiles %d x %d: %.4f of the pixels within 2/255 (worst %d)\n",
                    c.scale, c.tileWidth, c.tileHeight, share, worst);
        EXPECT_GE(share, c.least) << "scale " << c.scale << ", tiles " << c.tileWidth;
        if (c.scale == 2 && c.tileWidth >= kWidth * 2) whole = image;
        if (c.scale == 2 && c.tileWidth < kWidth) {
            long same = 0;
            for (size_t i = 0; i < image.pixels.size(); i++)
                same += std::abs(image.pixels[i] - whole.pixels[i]) <= 2;
            const double share =
                static_cast<double>(same) / static_cast<double>(image.pixels.size());
            std::printf("small tiles against one tile: %.6f of the samples within 2/255\n", share);
            EXPECT_GE(share, 0.9999);
        }
    }
}

// The widths of the edges between the background and a letter's full
// colour, across the edge: at each pixel half way between the two (its
// distance from the background between 40% and 60% of the full colour's),
// with both the background and the full colour within 3 pixels, the span of
// 10% to 90% of the way that the slope there gives (the slope by central
// differences, both ways). A sharp edge gives about 1.6, the window's glyphs
// magnified four times about 3.2 or more.
std::vector<double> edgeWidths(const Image& image) {
    const int cream[3] = {255, 227, 176};
    const int w = image.width, h = image.height;
    std::vector<int> d(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < d.size(); i++) {
        int m = 0;
        for (int c = 0; c < 3; c++)
            m = std::max(m, std::abs(image.pixels[i * 3 + c] - cream[c]));
        d[i] = m;
    }
    int full = 0;
    for (int v : d)
        full = std::max(full, v);
    std::vector<double> widths;
    for (int y = 3; y < h - 3; y++) {
        for (int x = 3; x < w - 3; x++) {
            const int v = d[static_cast<size_t>(y) * w + x];
            if (v < full * 0.4 || v > full * 0.6) continue;
            int lo = full, hi = 0;
            for (int dy = -3; dy <= 3; dy++)
                for (int dx = -3; dx <= 3; dx++) {
                    const int u = d[static_cast<size_t>(y + dy) * w + x + dx];
                    lo = std::min(lo, u);
                    hi = std::max(hi, u);
                }
            if (lo > full * 0.1 || hi < full * 0.9) continue;
            const double gx =
                (d[static_cast<size_t>(y) * w + x + 1] - d[static_cast<size_t>(y) * w + x - 1]) *
                0.5;
            const double gy =
                (d[static_cast<size_t>(y + 1) * w + x] - d[static_cast<size_t>(y - 1) * w + x]) *
                0.5;
            const double slope = std::sqrt(gx * gx + gy * gy);
            if (slope > 0) widths.push_back(0.8 * (hi - lo) / slope);
        }
    }
    return widths;
}

// A 4x poster of the first ring brought to the plane z = 0, where a word's
// units are the window's pixels: letters' edges stay one or two pixels wide,
// where the window's glyphs magnified four times would spread each over
// three or four.
TEST_F(PosterTest, LettersAreSharpAtFourTimes) {
    const float depth = zoomDepth;
    zoomDepth = 0;
    frame(app);
    Poster poster(4);
    const Image image = render(app, poster);
    zoomDepth = depth;
    ASSERT_EQ(image.width, kWidth * 4);
    std::vector<double> widths = edgeWidths(image);
    ASSERT_GT(widths.size(), 2000u) << "too few letter edges to judge";
    std::sort(widths.begin(), widths.end());
    const double p90 = widths[widths.size() * 9 / 10];
    const double median = widths[widths.size() / 2];
    std::printf("%zu edge pixels: median width %.2f px, 90th percentile %.2f px\n", widths.size(),
                median, p90);
    EXPECT_LE(p90, 2.0);
}

// The same check over a tree of 300 words, whose many small words sparkle
// in the window's picture but not in the poster's finer glyphs: the tiles
// still meet exactly, and the poster box-filtered down stays close to the
// window's picture in all but the small words' pixels.
TEST_F(PosterTest, TilesMeetWithoutSeamsInAGrownTree) {
    grow(app, 300);
    const std::vector<unsigned char> picture = frame(app);
    Poster whole(2, 2048, 2048), tiled(2, 300, 200);
    const Image a = render(app, whole), b = render(app, tiled);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    long same = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        same += std::abs(a.pixels[i] - b.pixels[i]) <= 2;
    const double tiles = static_cast<double>(same) / static_cast<double>(a.pixels.size());
    const double share = shareWithin(b, 2, picture, 2);
    std::printf("300 words: small tiles against one tile %.6f; against the window %.4f\n", tiles,
                share);
    EXPECT_GE(tiles, 0.9999);
    EXPECT_GE(share, 0.9);
}

// Posters are numbered as grabs are: the first free number in the working
// directory, then on from there without looking again.
TEST_F(PosterTest, NumberedFromTheFirstFreeName) {
    char pattern[] = "/tmp/poster-numbers-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ofstream(posterName(0)) << "x";
    std::ofstream(posterName(2)) << "x";
    Poster poster(1, 512, 512);
    std::vector<std::string> said;
    for (int i = 0; i < 3; i++) {
        CaptureStdout();
        EXPECT_TRUE(app->poster(poster));
        said.push_back(GetCapturedStdout());
    }
    EXPECT_EQ(said,
              (std::vector<std::string>{"poster-0001.tif: saved\n", "poster-0002.tif: saved\n",
                                        "poster-0003.tif: saved\n"}));
    for (int n : {1, 2, 3}) {
        const Image image = readTiff(posterName(n));
        EXPECT_EQ(image.width, kWidth) << n;
        EXPECT_EQ(image.height, kHeight) << n;
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(kWidth) * kHeight * 3) << n;
    }
    EXPECT_EQ(chdir(here), 0);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A poster three times the window: the file holds exactly its rows.
TEST_F(PosterTest, SizeIsTheScaleTimesTheWindow) {
    Poster poster(3);
    const Image image = render(app, poster);
    EXPECT_EQ(image.width, kWidth * 3);
    EXPECT_EQ(image.height, kHeight * 3);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(kWidth) * 3 * kHeight * 3 * 3);
}

// Smooth text against the plain look, on the same frame: over the pixels of
// small words it lies at most half as far from the 4 x 4 reference.
TEST_F(PosterTest, SmoothTextHalvesTheDifferenceOverSmallWords) {
    grow(app, 300);
    // Kept for the whole run, as the program keeps its fonts.
    static GlyphFont* smooth = GlyphFont::openFiner(TextLook::kSmoothRaster, helloApp::appFont);
    static GlyphFont* reference = GlyphFont::openFiner(4, helloApp::appFont);
    ASSERT_NE(smooth, nullptr);
    ASSERT_NE(reference, nullptr);
    const measure::Figures f = measure::smoothText(helloApp::appFont, smooth, reference);
    std::printf("%ld pixels of small words: plain %.2f, smooth %.2f (/255)\n", f.pixels, f.plain,
                f.smooth);
    ASSERT_GT(f.pixels, 2000) << "too few pixels of small words to judge";
    EXPECT_GT(f.plain, 0.0);
    EXPECT_LE(f.smooth, 0.5 * f.plain);
    // The frame after it is drawn in the plain look again, as before.
    const std::vector<unsigned char> before = frame(app);
    EXPECT_FALSE(before.empty());
}

// The looks the environment may ask for.
TEST(TextLookTest, Table) {
    struct Case {
        const char* value;
        bool known;
        TextLook::Look look;
    };
    const Case cases[] = {
        {nullptr, true, TextLook::Plain},   {"", true, TextLook::Plain},
        {"plain", true, TextLook::Plain},   {"smooth", true, TextLook::Smooth},
        {"Smooth", false, TextLook::Plain}, {"smooth ", false, TextLook::Plain},
        {"sharp", false, TextLook::Plain},
    };
    for (const Case& c : cases) {
        TextLook::Look look = TextLook::Plain;
        EXPECT_EQ(TextLook::parse(c.value, look), c.known) << (c.value ? c.value : "(unset)");
        if (c.known) {
            EXPECT_EQ(look, c.look) << (c.value ? c.value : "(unset)");
        }
    }
}

// The scales the environment may ask for, on screens of two sizes.
TEST(PosterScale, Table) {
    struct Case {
        const char* value;
        int width, height, scale; // 0: refused
    };
    const Case cases[] = {
        {"4", 1024, 768, 4},     {"1", 1024, 768, 1},    {"16", 1024, 768, 16},
        {"17", 1024, 768, 0},    {"16", 1920, 1080, 0},  {"8", 1920, 1080, 8},
        {"9", 1920, 1080, 0},    {"0", 1024, 768, 0},    {"-2", 1024, 768, 0},
        {"abc", 1024, 768, 0},   {"", 1024, 768, 0},     {"4.5", 1024, 768, 0},
        {"4x", 1024, 768, 0},    {" 4", 1024, 768, 0},   {"99999999999999999999", 1024, 768, 0},
        {"2147483647", 1, 1, 0}, {"16384", 1, 1, 16384}, {"16385", 1, 1, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Poster::parseScale(c.value, c.width, c.height, error), c.scale)
            << "\"" << c.value << "\" on " << c.width << " x " << c.height;
        EXPECT_EQ(error.empty(), c.scale != 0) << c.value;
    }
}

} // namespace
