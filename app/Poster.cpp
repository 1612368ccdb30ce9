/*
 * Draws a picture larger than the window in tiles and writes it to a TIFF file one row of tiles at
 * a time. The output folder is entered before a name is sought, since names are relative to it.
 * For each tile the caller's function draws under a clip matrix, and the pixels are read back into
 * a strip as wide as the poster, which is written out before the next row reuses it.
 */
#include "Poster.h"

#include "OffscreenBuffer.h"
#include "lum.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool exists(const std::string& name) {
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

} // namespace

int Poster::parseScale(const char* value, int screenWidth, int screenHeight, std::string& error) {
    // Digits only (no sign, no spaces), and few enough that the number fits.
    const size_t digits = std::strspn(value, "0123456789");
    if (digits == 0 || value[digits] != '\0' || std::strtol(value, nullptr, 10) < 1) {
        error = "must be a whole number from 1 up";
        return 0;
    }
    const long side = std::max(std::max(screenWidth, screenHeight), 1);
    // Beyond nine digits the number is not converted but taken as too large. On a screen 1920
    // wide, 8 passes with 15360 pixels and 9 is refused with 17280.
    const long scale = digits > 9 ? kMaxSide + 1L : std::strtol(value, nullptr, 10);
    if (scale > kMaxSide || scale * side > kMaxSide) {
        error = "makes a side larger than " + std::to_string(kMaxSide) + " pixels (the screen is " +
                std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + ")";
        return 0;
    }
    return static_cast<int>(scale);
}

// The shift multiplies w, the clip coordinates' fourth component, so that it
// holds under perspective.
void Poster::tileClip(int x, int y, int w, int h, int pw, int ph, float m[16]) {
    std::fill(m, m + 16, 0.0f);
    const double sx = static_cast<double>(pw) / w;
    const double sy = static_cast<double>(ph) / h;
    m[0] = static_cast<float>(sx);
    m[5] = static_cast<float>(sy);
    m[10] = 1.0f;
    m[15] = 1.0f;
    // Example: the right half of a picture 200 wide has x = 100 and w = 100, so sx is 2 and the
    // shift is 2 - 300 / 100 = -1; clip 0 goes to -1, and 1 stays 1.
    m[12] = static_cast<float>(sx - (2.0 * x + w) / w);
    m[13] = static_cast<float>(sy - (2.0 * y + h) / h);
}

int Poster::defaultScale(int screenWidth, int screenHeight) {
    const int side = std::max(std::max(screenWidth, screenHeight), 1);
    // A side of 1920 would allow 8 and gets 4; 5120 gets 3; a side beyond kMaxSide divides to 0
    // and is raised to 1.
    return std::max(1, std::min(kDefaultScale, kMaxSide / side));
}

// The default tiles keep the strip of a 16,384-pixel-wide poster at 12 MB,
// and let a poster take few redraws of the picture.
Poster::Poster(int scale, int tileWidth, int tileHeight)
    : mScale(scale), mTileWidth(std::max(tileWidth, 1)), mTileHeight(std::max(tileHeight, 1)),
      mCount(-1) {}

std::string Poster::nextName() {
    char name[32];
    // The folder is searched only for the first name; after that the count alone gives the number.
    if (mCount < 0) {
        mCount = 0;
        for (;; mCount++) {
            std::snprintf(name, sizeof name, "poster-%04d.tif", mCount);
            if (!exists(name)) break;
        }
    }
    std::snprintf(name, sizeof name, "poster-%04d.tif", mCount);
    return name;
}

bool Poster::render(int width, int height, const std::function<void(const float*)>& draw) {
    if (!lumEnterOutputFolder()) return false;
    const std::string name = nextName();
    // The number is spent before anything can fail, so a poster that fails leaves a gap in this
    // run's numbers.
    mCount++;
    const int pw = width * mScale, ph = height * mScale;
    if (width < 1 || height < 1 || pw > kMaxSide || ph > kMaxSide) {
        std::fprintf(stderr, "can't write %s: %d x %d pixels is no poster's size\n", name.c_str(),
                     pw, ph);
        return false;
    }
    FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "can't write %s: %s\n", name.c_str(), std::strerror(errno));
        return false;
    }
    const int tw = std::min(pw, mTileWidth), th = std::min(ph, mTileHeight);
    OffscreenBuffer tiles;
    if (!tiles.make(tw, th)) {
        std::fprintf(stderr, "can't write %s: no offscreen buffer of %d x %d pixels\n",
                     name.c_str(), tw, th);
        std::fclose(file);
        std::remove(name.c_str());
        return false;
    }
    lumWriteTiffHeader(file, pw, ph);
    // One row of tiles at a time, from the top: the file's rows go top first.
    std::vector<unsigned char> strip(static_cast<size_t>(pw) * th * 3);
    // Rows of RGB bytes need not be a multiple of four long, so padding is turned off; the row
    // length makes each tile's rows land a whole poster's width apart in the strip.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, pw);
    bool failed = false;
    int error = 0;
    float clip[16];
    for (int top = ph; top > 0 && !failed; top -= th) {
        // The lowest row of tiles may be shorter: a height of 600 with tiles of 256 gives rows at
        // 344, 88 and 0, the last 88 high.
        const int y = std::max(top - th, 0), h = top - y;
        for (int x = 0; x < pw; x += tw) {
            const int w = std::min(tw, pw - x);
            glViewport(0, 0, w, h);
            tileClip(x, y, w, h, pw, ph, clip);
            draw(clip);
            glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, strip.data() + x * 3);
        }
        // The strip holds its rows bottom first.
        const size_t row = static_cast<size_t>(pw) * 3;
        for (int r = h - 1; r >= 0 && !failed; r--) {
            failed = std::fwrite(strip.data() + r * row, 1, row, file) != row;
            // Kept at once, because later calls may change errno before the failure is reported.
            if (failed) error = errno;
        }
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (!lumCloseImageFile(file, name.c_str(), failed, error)) return false;
    std::printf("%s: saved\n", name.c_str());
    std::fflush(stdout);
    return true;
}
