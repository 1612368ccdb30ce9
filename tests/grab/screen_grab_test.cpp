// Screen grabs of a real window: a known picture is drawn into the back
// buffer, grabbed in every format, decoded by an independent reader and
// compared; the numbering of the files; the external command; the failures.
#define GL_GLEXT_PROTOTYPES
#include "gl_window.h"
#include "image_check.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// The picture: every pixel differs from its neighbours in some channel, and
// every row of the screen has its own red and blue.
void patternAt(int x, int y, unsigned char* rgb) {
    rgb[0] = static_cast<unsigned char>(y);
    rgb[1] = static_cast<unsigned char>(x);
    rgb[2] = static_cast<unsigned char>(((x >> 8) << 2 | (y >> 8)) * 16 + 7);
}

// Bands of 32 rows in distinct, flat colours: a picture JPEG keeps well.
void bandsAt(int, int y, unsigned char* rgb) {
    const int band = y / 32;
    rgb[0] = static_cast<unsigned char>(band * 37 % 256);
    rgb[1] = static_cast<unsigned char>(band * 91 % 256);
    rgb[2] = static_cast<unsigned char>(255 - band * 23 % 256);
}

using Painter = void (*)(int, int, unsigned char*);

// The picture over a rectangle of window pixels, rows top first (or bottom
// first), as a grab of that rectangle should give it.
Bytes expected(Painter paint, int x0, int y0, int width, int height, bool topFirst = true) {
    Bytes rgb(static_cast<size_t>(width) * height * 3);
    for (int row = 0; row < height; row++) {
        const int y = topFirst ? y0 + height - 1 - row : y0 + row;
        for (int x = 0; x < width; x++)
            paint(x0 + x, y, &rgb[(row * width + x) * 3]);
    }
    return rgb;
}

// Draws the picture over the whole window into the back buffer.
void draw(Painter paint) {
    const Bytes rows = expected(paint, 0, 0, lumWindowWidth, lumWindowHeight, false);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glWindowPos2i(0, 0);
    glDrawPixels(lumWindowWidth, lumWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPopAttrib();
    glFinish();
}

// Rows at the top and bottom of a window of that height, sized in rows.
Bytes rowsOf(const Bytes& rgb, int width, int firstRow, int count) {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    return Bytes(rgb.begin() + static_cast<long>(firstRow * rowBytes),
                 rgb.begin() + static_cast<long>((firstRow + count) * rowBytes));
}

// Pumps events until the window has had the size for a while, so that no
// reshape is left on the way.
bool settlesAt(int width, int height, int rounds) {
    int stable = 0;
    for (int i = 0; i < rounds && stable < 10; i++) {
        glutMainLoopEvent();
        usleep(10000);
        const bool there = glutGet(GLUT_WINDOW_WIDTH) == width &&
                           glutGet(GLUT_WINDOW_HEIGHT) == height && lumWindowWidth == width &&
                           lumWindowHeight == height;
        stable = there ? stable + 1 : 0;
    }
    return stable >= 10;
}

// Brings the window to a size through the settings registry. Without a window
// manager the first reshape out of full screen may land elsewhere; ask again.
bool resizeWindow(int width, int height) {
    for (int attempt = 0; attempt < 3; attempt++) {
        const int size[2] = {width, height};
        lumSetIntegerv(LUM_WINDOW_SIZE, size);
        if (settlesAt(width, height, 100)) return true;
    }
    return false;
}

bool restoreFullScreen() {
    glutFullScreen();
    return settlesAt(1024, 768, 300);
}

class GrabTest : public testing::Test {
  protected:
    // A death-test child re-runs the test in the directory of its parent.
    TempDir dir{"WS_GRAB_TEST_DIR"};

    void SetUp() override {
        ASSERT_EQ(lumWindowWidth, 1024);
        reset();
    }
    void TearDown() override { reset(); }

    static void reset() {
        lumScreenGrabX = lumScreenGrabY = lumScreenGrabWidth = lumScreenGrabHeight = 0;
        lumScreenGrabFormat = LUM_GRAB_TIFF;
        lumScreenGrabQuality = 100;
        lumScreenGrabFlip = true;
        apGrabCount = -1;
    }

    static void grabAs(int format, const char* name) {
        lumScreenGrabFormat = format;
        lumScreenGrab(name);
    }
};

// ---------------------------------------------------------------------------
// Each format, top row first.

TEST_F(GrabTest, EveryExactFormatHoldsTheWindowTopRowFirst) {
    draw(patternAt);
    const Bytes want = expected(patternAt, 0, 0, 1024, 768);

    grabAs(LUM_GRAB_TIFF, "g.tif");
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_WIDTH), 1024);
    EXPECT_EQ(lumGetInteger(LUM_SCREEN_GRAB_HEIGHT), 768);
    std::string info;
    EXPECT_EQ(runCommand("tiffinfo g.tif", &info), 0) << info;
    EXPECT_NE(info.find("Image Width: 1024 Image Length: 768"), std::string::npos) << info;
    const Image tiff = decodeWithImageMagick("g.tif");
    EXPECT_EQ(tiff.width, 1024);
    EXPECT_EQ(tiff.height, 768);
    EXPECT_TRUE(tiff.rgb == want) << "TIFF pixels differ";

    grabAs(LUM_GRAB_PPM, "g.ppm");
    const Bytes ppm = readBytes("g.ppm");
    const std::string header = "P6 1024 768 255\n";
    ASSERT_EQ(ppm.size(), header.size() + want.size());
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(header.size())), header);
    const Image decodedPpm = decodeWithImageMagick("g.ppm");
    EXPECT_EQ(decodedPpm.width, 1024);
    EXPECT_TRUE(decodedPpm.rgb == want) << "PPM pixels differ";

    grabAs(LUM_GRAB_RAW, "g.raw");
    const Bytes raw = readBytes("g.raw");
    EXPECT_TRUE(raw == want) << "RAW bytes differ";
    // The buffer keeps the image exactly as it went to the writer.
    ASSERT_NE(lumScreenGrabBuffer, nullptr);
    EXPECT_EQ(std::memcmp(lumScreenGrabBuffer, want.data(), want.size()), 0);
}

TEST_F(GrabTest, JpegIsCloseToTheWindowTopRowFirst) {
    draw(bandsAt);
    grabAs(LUM_GRAB_JPEG, "g.jpg");
    const Image image = decodeWithDjpeg("g.jpg");
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    const Bytes want = expected(bandsAt, 0, 0, 1024, 768);
    EXPECT_LT(meanDifference(image.rgb, want), 1.5);
    // Away from the band edges every pixel is close.
    for (int row = 8; row < 768; row += 32)
        EXPECT_LE(maxDifference(rowsOf(image.rgb, 1024, row, 16), rowsOf(want, 1024, row, 16)), 6)
            << "row " << row;
    EXPECT_EQ(identify("g.jpg"), "JPEG 1024 768");
}

TEST_F(GrabTest, WithoutTheFlipTheBottomRowComesFirst) {
    draw(patternAt);
    lumScreenGrabFlip = false;
    grabAs(LUM_GRAB_TIFF, "g.tif");
    const Image image = decodeWithImageMagick("g.tif");
    EXPECT_TRUE(image.rgb == expected(patternAt, 0, 0, 1024, 768, false)) << "pixels differ";
}

TEST_F(GrabTest, RectangleInsideTheWindow) {
    draw(patternAt);
    const int rect[4] = {10, 300, 301, 201};
    lumSetIntegerv(LUM_SCREEN_GRAB_RECT, rect);
    grabAs(LUM_GRAB_RAW, "r.raw");
    EXPECT_TRUE(readBytes("r.raw") == expected(patternAt, 10, 300, 301, 201)) << "pixels differ";
    // Two successive grabs: the buffer always holds the image written last.
    lumScreenGrabX = 700;
    grabAs(LUM_GRAB_RAW, "s.raw");
    const Bytes second = expected(patternAt, 700, 300, 301, 201);
    EXPECT_TRUE(readBytes("s.raw") == second) << "pixels differ";
    EXPECT_EQ(std::memcmp(lumScreenGrabBuffer, second.data(), second.size()), 0);
}

TEST_F(GrabTest, ZeroWidthTakesTheWindowSize) {
    draw(patternAt);
    lumScreenGrabWidth = 0;
    lumScreenGrabHeight = 100;
    grabAs(LUM_GRAB_RAW, "w.raw");
    EXPECT_EQ(lumScreenGrabWidth, 1024);
    EXPECT_EQ(lumScreenGrabHeight, 768);
    EXPECT_EQ(readBytes("w.raw").size(), 1024u * 768 * 3);
}

// A window 641 pixels wide: rows of 1923 bytes, no padding. Then the window
// shrinks under a rectangle fixed at full screen: the buffers grow to it.
TEST_F(GrabTest, OddWidthWindowAndARectangleLargerThanTheWindow) {
    draw(patternAt);
    grabAs(LUM_GRAB_RAW, "full.raw"); // fixes the rectangle at 1024 x 768
    ASSERT_TRUE(resizeWindow(641, 480))
        << glutGet(GLUT_WINDOW_WIDTH) << "x" << glutGet(GLUT_WINDOW_HEIGHT);
    EXPECT_EQ(lumScreenGrabBuffer, nullptr); // freed by the window-size setting

    draw(patternAt);
    grabAs(LUM_GRAB_TIFF, "big.tif");
    const size_t bigBytes = 1024u * 768 * 3;
    EXPECT_GE(malloc_usable_size(lumScreenGrabBuffer), bigBytes);
    EXPECT_GE(malloc_usable_size(lumScreenGrabFlipper), bigBytes);
    const Image big = decodeWithImageMagick("big.tif");
    EXPECT_EQ(big.width, 1024);
    EXPECT_EQ(big.height, 768);
    // The window's pixels lie in the lower-left corner of the rectangle.
    Bytes corner;
    for (int row = 768 - 480; row < 768; row++) {
        const Bytes r = rowsOf(big.rgb, 1024, row, 1);
        corner.insert(corner.end(), r.begin(), r.begin() + 641 * 3);
    }
    EXPECT_TRUE(corner == expected(patternAt, 0, 0, 641, 480)) << "window pixels differ";

    lumScreenGrabWidth = 0;
    grabAs(LUM_GRAB_TIFF, "odd.tif");
    grabAs(LUM_GRAB_RAW, "odd.raw");
    grabAs(LUM_GRAB_PPM, "odd.ppm");
    const Bytes want = expected(patternAt, 0, 0, 641, 480);
    EXPECT_EQ(readBytes("odd.tif").size(), 768 + 641u * 480 * 3);
    EXPECT_TRUE(decodeWithImageMagick("odd.tif").rgb == want) << "TIFF pixels differ";
    EXPECT_TRUE(decodeWithImageMagick("odd.ppm").rgb == want) << "PPM pixels differ";
    const Bytes raw = readBytes("odd.raw");
    ASSERT_EQ(raw.size(), 1923u * 480);
    EXPECT_TRUE(rowsOf(raw, 641, 0, 1) == rowsOf(want, 641, 0, 1)); // top row
    EXPECT_TRUE(raw == want) << "RAW bytes differ";

    ASSERT_TRUE(restoreFullScreen());
}

// ---------------------------------------------------------------------------
// File names.

void touch(const char* name) {
    writeBytes(name, Bytes{'o', 'l', 'd'});
}

TEST_F(GrabTest, NumberingStartsAfterTheFilesPresent) {
    draw(patternAt);
    touch("screen-0000.tif");
    touch("screen-0001.tif");
    touch("screen-0000.jpg"); // another extension does not count
    testApp->screenGrab();
    EXPECT_EQ(identify("screen-0002.tif"), "TIFF 1024 768");
    EXPECT_EQ(readBytes("screen-0001.tif"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(apGrabCount, 3);
}

TEST_F(GrabTest, NumberingFillsAGapAndThenWritesOverTheNextFile) {
    draw(patternAt);
    touch("screen-0000.tif");
    touch("screen-0002.tif");
    testApp->screenGrab();
    EXPECT_EQ(identify("screen-0001.tif"), "TIFF 1024 768");
    EXPECT_EQ(readBytes("screen-0002.tif"), (Bytes{'o', 'l', 'd'}));
    testApp->screenGrab();
    EXPECT_EQ(identify("screen-0002.tif"), "TIFF 1024 768");
    EXPECT_EQ(readBytes("screen-0000.tif"), (Bytes{'o', 'l', 'd'}));
}

TEST_F(GrabTest, FormatChangeAfterThreeGrabsKeepsCounting) {
    draw(bandsAt);
    for (int i = 0; i < 3; i++)
        testApp->screenGrab();
    const int jpeg = LUM_GRAB_JPEG;
    lumSetIntegerv(LUM_SCREEN_GRAB_FORMAT, &jpeg);
    testApp->screenGrab();
    EXPECT_EQ(identify("screen-0002.tif"), "TIFF 1024 768");
    EXPECT_EQ(identify("screen-0003.jpg"), "JPEG 1024 768");
    EXPECT_FALSE(fileExists("screen-0003.tif"));
    EXPECT_FALSE(fileExists("screen-0000.jpg"));
}

TEST_F(GrabTest, UnknownFormatWritesNothingButCounts) {
    draw(patternAt);
    lumScreenGrabFormat = 99;
    testApp->screenGrab();
    EXPECT_EQ(apGrabCount, 1);
    std::string listing;
    runCommand("ls", &listing);
    EXPECT_EQ(listing, "");
    // The pixels were still read and turned.
    EXPECT_EQ(std::memcmp(lumScreenGrabBuffer, expected(patternAt, 0, 0, 1024, 768).data(),
                          1024 * 768 * 3),
              0);
    lumScreenGrabFormat = LUM_GRAB_TIFF;
    testApp->screenGrab();
    EXPECT_TRUE(fileExists("screen-0001.tif"));
}

// ---------------------------------------------------------------------------
// The external command.

class ExternalGrabTest : public GrabTest {
  protected:
    std::string oldPath;
    void SetUp() override {
        GrabTest::SetUp();
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (std::string(WS_BUILD_DIR) + "/tools:" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        GrabTest::TearDown();
    }
};

// A piece of an image, rows top first.
Bytes crop(const Image& image, int left, int top, int width, int height) {
    Bytes part;
    for (int row = top; row < top + height; row++) {
        const auto start = image.rgb.begin() + (static_cast<long>(row) * image.width + left) * 3;
        part.insert(part.end(), start, start + width * 3);
    }
    return part;
}

// scrsave reads screen pixels counted from the screen's lower-left corner.
// Without a window manager freeglut leaves the "full-screen" window a pixel
// off the corner, so the test places the window's picture where it is shown.
TEST_F(ExternalGrabTest, PrintsAndRunsScrsaveOnTheShownPicture) {
    draw(patternAt);
    glutSwapBuffers(); // scrsave reads the screen, not the back buffer
    glFinish();
    const int left = glutGet(GLUT_WINDOW_X), top = glutGet(GLUT_WINDOW_Y);
    const int bottom = 768 - top - lumWindowHeight; // window's bottom edge, screen pixels
    ASSERT_TRUE(std::abs(left) < 10 && std::abs(top) < 10) << left << "," << top;

    lumScreenGrabFormat = LUM_GRAB_SCRSAVE;
    testing::internal::CaptureStdout();
    testApp->screenGrab();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "scrsave screen-0000.rgb 0 0 1024 768\nscreen-0000.rgb: saved\n");
    EXPECT_EQ(identify("screen-0000.rgb"), "SGI 1024 768");
    const Image whole = decodeWithImageMagick("screen-0000.rgb");
    ASSERT_EQ(whole.rgb.size(), 1024u * 768 * 3);
    // The part of the screen that the window covers.
    const int x0 = std::max(0, left), x1 = std::min(1024, left + 1024);
    const int y0 = std::max(0, top), y1 = std::min(768, top + 768);
    EXPECT_TRUE(crop(whole, x0, y0, x1 - x0, y1 - y0) ==
                expected(patternAt, x0 - left, 768 - (y1 - top), x1 - x0, y1 - y0))
        << "screen pixels differ";

    // A rectangle away from the corner.
    const int rect[4] = {100, 50, 200, 120};
    lumSetIntegerv(LUM_SCREEN_GRAB_RECT, rect);
    testing::internal::CaptureStdout();
    testApp->screenGrab();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "scrsave screen-0001.rgb 100 50 200 120\nscreen-0001.rgb: saved\n");
    const Image part = decodeWithImageMagick("screen-0001.rgb");
    EXPECT_EQ(part.width, 200);
    EXPECT_EQ(part.height, 120);
    EXPECT_TRUE(part.rgb == expected(patternAt, 100 - left, 50 - bottom, 200, 120))
        << "screen pixels differ";
}

TEST_F(ExternalGrabTest, SgiHeaderHoldsTheFixedFields) {
    lumScreenGrabFormat = LUM_GRAB_SCRSAVE;
    testing::internal::CaptureStdout();
    lumScreenGrab("h.rgb");
    testing::internal::GetCapturedStdout();
    const Bytes file = readBytes("h.rgb");
    ASSERT_EQ(file.size(), 512u + 1024 * 768 * 3);
    EXPECT_EQ(
        Bytes(file.begin(), file.begin() + 20),
        (Bytes{0x01, 0xDA, 0, 1, 0, 3, 0x04, 0x00, 0x03, 0x00, 0, 3, 0, 0, 0, 0, 0, 0, 0, 255}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[24])), "h.rgb");
    EXPECT_EQ(Bytes(file.begin() + 104, file.begin() + 108), (Bytes{0, 0, 0, 0}));
}

TEST_F(ExternalGrabTest, ScrsaveRefusesARectangleOffTheScreen) {
    std::string output;
    EXPECT_NE(runCommand("scrsave off.rgb 1000 0 100 100", &output), 0);
    EXPECT_EQ(output, "scrsave: rectangle 1000 0 100 100 lies outside the screen (1024x768)\n");
    EXPECT_NE(runCommand("scrsave off.rgb 0 700 10 69", &output), 0);
    EXPECT_FALSE(fileExists("off.rgb"));
    EXPECT_EQ(runCommand("scrsave edge.rgb 1014 758 10 10", &output), 0) << output;
    EXPECT_EQ(identify("edge.rgb"), "SGI 10 10");
}

// The name reaches the command as one argument: no shell reads it.
TEST_F(ExternalGrabTest, NameWithShellCharactersIsOneArgument) {
    lumScreenGrabFormat = LUM_GRAB_SCRSAVE;
    const int rect[4] = {0, 0, 8, 8};
    lumSetIntegerv(LUM_SCREEN_GRAB_RECT, rect);
    const char* name = "a b;touch injected.rgb $(touch sub.rgb).rgb";
    testing::internal::CaptureStdout();
    lumScreenGrab(name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("scrsave ") + name + " 0 0 8 8\n");
    EXPECT_TRUE(fileExists(name));
    EXPECT_FALSE(fileExists("injected.rgb"));
    EXPECT_FALSE(fileExists("sub.rgb"));
    EXPECT_FALSE(fileExists("a"));
}

// ---------------------------------------------------------------------------
// Grabs that are refused.

TEST_F(ExternalGrabTest, OverlongCommandIsNotRun) {
    // "scrsave NAME 0 0 1024 768": 21 characters besides the name.
    const std::string name = std::string(231, 'n') + ".rgb";
    lumScreenGrabFormat = LUM_GRAB_SCRSAVE;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    lumScreenGrab(name.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(err, "Screen grab command longer than 255 characters; not run\n");
    EXPECT_FALSE(fileExists(name));
    // One character less fits: 255 characters are run.
    const std::string fits = std::string(230, 'f') + ".rgb";
    testing::internal::CaptureStdout();
    lumScreenGrab(fits.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 256u);
    EXPECT_EQ(identify(fits), "SGI 1024 768");
}

TEST_F(GrabTest, NegativeRectangleIsRefused) {
    lumScreenGrabWidth = -5;
    lumScreenGrabHeight = 10;
    testing::internal::CaptureStderr();
    lumScreenGrab("neg.tif");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screen grab skipped: negative rectangle size\n");
    EXPECT_FALSE(fileExists("neg.tif"));
}

// Holds the address space close to what the process uses, so that the
// buffers for a rectangle of 3000 x 3000 pixels can't be had, and grabs.
[[noreturn]] void grabWithoutMemory() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize()) + (8 << 20);
    const rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    lumScreenGrabWidth = 3000;
    lumScreenGrabHeight = 3000;
    lumScreenGrab("big.tif");
    std::fprintf(stderr, "still running\n");
    std::exit(fileExists("big.tif") ? 3 : 0);
}

TEST_F(GrabTest, FailedAllocationSkipsTheGrab) {
    EXPECT_EXIT(grabWithoutMemory(), testing::ExitedWithCode(0),
                "^Screen grab skipped: can't allocate 27000000 bytes\nstill running\n$");
    EXPECT_FALSE(fileExists("big.tif"));
}

TEST_F(GrabTest, RectangleTooLargeForTheWritersIsRefused) {
    lumScreenGrabWidth = 30000;
    lumScreenGrabHeight = 30000;
    testing::internal::CaptureStderr();
    lumScreenGrab("huge.raw");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screen grab skipped: can't allocate 2700000000 bytes\n");
    EXPECT_FALSE(fileExists("huge.raw"));
}

struct FormatName {
    int format;
    const char* name;
};

class GrabFailure : public GrabTest, public testing::WithParamInterface<FormatName> {};

TEST_P(GrabFailure, UnwritableNameIsReportedAndTheProgramGoesOn) {
    const std::string name = std::string("/nonexistent-ws-dir/") + GetParam().name;
    testing::internal::CaptureStderr();
    grabAs(GetParam().format, name.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "can't open " + name + ": No such file or directory (errno 2)\n");
    EXPECT_FALSE(fileExists(name.c_str()));
}

TEST_P(GrabFailure, FullDeviceIsReportedAndTheProgramGoesOn) {
    testing::internal::CaptureStderr();
    grabAs(GetParam().format, "/dev/full");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "can't write /dev/full: " + std::string(std::strerror(ENOSPC)) + " (errno " +
                  std::to_string(ENOSPC) + ")\n");
}

// Grabs with a file size limit standing in for a full disk, tells that the
// program went on, and ends the process.
[[noreturn]] void grabOnFullDisk(int format, const char* name) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    lumScreenGrabFormat = format;
    lumScreenGrab(name);
    std::fprintf(stderr, "still running\n");
    std::exit(0);
}

TEST_P(GrabFailure, PartlyWrittenGrabIsRemoved) {
    draw(patternAt);
    const char* name = GetParam().name;
    EXPECT_EXIT(grabOnFullDisk(GetParam().format, name), testing::ExitedWithCode(0),
                std::string("can't write ") + name + ": " + std::strerror(EFBIG) + " \\(errno " +
                    std::to_string(EFBIG) + "\\)\nstill running\n$");
    EXPECT_FALSE(fileExists(name));
}

INSTANTIATE_TEST_SUITE_P(Writers, GrabFailure,
                         testing::Values(FormatName{LUM_GRAB_JPEG, "f.jpg"},
                                         FormatName{LUM_GRAB_RAW, "f.raw"},
                                         FormatName{LUM_GRAB_PPM, "f.ppm"},
                                         FormatName{LUM_GRAB_TIFF, "f.tif"}));

} // namespace
