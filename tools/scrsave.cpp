// scrsave NAME X Y WIDTH HEIGHT
//
// Saves a rectangle of the X screen ($DISPLAY, its default screen) as an
// uncompressed SGI image file (".rgb"). It is the external command of the
// screen grab's format 41, which passes the grab rectangle in window pixels
// counted from the lower-left corner. scrsave reads the rectangle at the same
// numbers counted from the lower-left corner of the screen: X pixels from its
// left edge, Y pixels above its bottom edge. For the full-screen window, whose
// corner is the screen's corner, both mean the same pixels. The rectangle must
// lie inside the screen.
//
// File layout (all numbers big-endian): a 512-byte header (magic 474, storage
// 0 = verbatim, 1 byte a sample, dimension 3, width, height, 3 channels,
// minimum 0, maximum 255, the name, colour map 0), then the red, green and
// blue planes, each as HEIGHT rows of WIDTH bytes, bottom row first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kUsage = "usage: scrsave NAME X Y WIDTH HEIGHT";

struct Request {
    const char* name;
    long x, y, width, height;
};

bool parseNumber(const char* text, long lowest, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == 0 && errno == 0 && value >= lowest && value <= INT_MAX;
}

bool parseArguments(int argc, char** argv, Request& request) {
    if (argc != 6 || argv[1][0] == 0) return false;
    request.name = argv[1];
    return parseNumber(argv[2], 0, request.x) && parseNumber(argv[3], 0, request.y) &&
           parseNumber(argv[4], 1, request.width) && parseNumber(argv[5], 1, request.height);
}

// Bit position of the lowest set bit of a colour mask, and its width.
void maskShape(unsigned long mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    while (mask & 1) {
        mask >>= 1;
        bits++;
    }
}

unsigned char channel(unsigned long pixel, unsigned long mask) {
    int shift, bits;
    maskShape(mask, shift, bits);
    if (bits == 0) return 0;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = (1ul << bits) - 1;
    return static_cast<unsigned char>((value * 255 + top / 2) / top);
}

// The three planes of the image, bottom row first.
struct Planes {
    long width, height;
    std::vector<unsigned char> data; // red plane, green plane, blue plane
};

Planes planesOf(XImage* image, long width, long height) {
    Planes planes{width, height, std::vector<unsigned char>(width * height * 3)};
    const size_t plane = static_cast<size_t>(width * height);
    for (long row = 0; row < height; row++) {
        const size_t out = static_cast<size_t>((height - 1 - row) * width); // top row goes last
        for (long column = 0; column < width; column++) {
            const unsigned long pixel = XGetPixel(image, static_cast<int>(column), row);
            planes.data[out + column] = channel(pixel, image->red_mask);
            planes.data[plane + out + column] = channel(pixel, image->green_mask);
            planes.data[2 * plane + out + column] = channel(pixel, image->blue_mask);
        }
    }
    return planes;
}

int readScreen(const Request& request, Planes& planes) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "scrsave: can't open display \"%s\"\n", name ? name : "");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const long screenWidth = DisplayWidth(display, screen);
    const long screenHeight = DisplayHeight(display, screen);
    if (request.x + request.width > screenWidth || request.y + request.height > screenHeight) {
        std::fprintf(
            stderr, "scrsave: rectangle %ld %ld %ld %ld lies outside the screen (%ldx%ld)\n",
            request.x, request.y, request.width, request.height, screenWidth, screenHeight);
        XCloseDisplay(display);
        return 2;
    }
    const long top = screenHeight - request.y - request.height;
    XImage* image = XGetImage(display, RootWindow(display, screen), static_cast<int>(request.x),
                              static_cast<int>(top), static_cast<unsigned>(request.width),
                              static_cast<unsigned>(request.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "scrsave: can't read the screen\n");
        XCloseDisplay(display);
        return 2;
    }
    planes = planesOf(image, request.width, request.height);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}

void putShort(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    out[at] = static_cast<unsigned char>(value >> 8);
    out[at + 1] = static_cast<unsigned char>(value);
}

void putLong(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    putShort(out, at, value >> 16);
    putShort(out, at + 2, value);
}

std::vector<unsigned char> sgiHeader(const char* name, const Planes& planes) {
    std::vector<unsigned char> header(512, 0);
    putShort(header, 0, 474); // magic
    header[2] = 0;            // storage: verbatim
    header[3] = 1;            // one byte a sample
    putShort(header, 4, 3);   // dimension: several channels
    putShort(header, 6, static_cast<uint32_t>(planes.width));
    putShort(header, 8, static_cast<uint32_t>(planes.height));
    putShort(header, 10, 3);                                      // red, green, blue
    putLong(header, 12, 0);                                       // pixmin
    putLong(header, 16, 255);                                     // pixmax
    std::strncpy(reinterpret_cast<char*>(&header[24]), name, 79); // 80 bytes, ends in 0
    putLong(header, 104, 0);                                      // colour map: normal
    return header;
}

int writeFile(const char* name, const Planes& planes) {
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::fprintf(stderr, "scrsave: can't open %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    const std::vector<unsigned char> header = sgiHeader(name, planes);
    std::fwrite(header.data(), 1, header.size(), file);
    std::fwrite(planes.data.data(), 1, planes.data.size(), file);
    struct stat info {};
    const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    if (std::fclose(file) == 0 && written) return 0;
    std::fprintf(stderr, "scrsave: can't write %s\n", name);
    if (regular) std::remove(name);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Request request{};
    if (!parseArguments(argc, argv, request)) {
        std::fprintf(stderr, "%s\n", kUsage);
        std::fprintf(stderr, "  X, Y: lower-left corner, pixels from the screen's lower-left "
                             "corner (0 or more); WIDTH, HEIGHT: 1 or more\n");
        return 2;
    }
    if (request.width > 65535 || request.height > 65535) {
        std::fprintf(stderr, "scrsave: an SGI image holds at most 65535 x 65535 pixels\n");
        return 2;
    }
    Planes planes;
    const int status = readScreen(request, planes);
    if (status != 0) return status;
    return writeFile(request.name, planes);
}
