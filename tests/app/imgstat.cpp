// Colour census of a screen grab written as this program's TIFF, or of a
// binary PPM (a frame decoded from a film): prints
//   WIDTH HEIGHT cream=N blue=N green=N yellowgreen=N other=N
//   box=X0,Y0,X1,Y1 (the extent of all non-cream pixels, top row 0)
// Colours are classed loosely, so that blended text edges count too. The
// panel of a word being read (a near-black backing, which no word ever is)
// is not the picture: the box of its backing is left out of the census.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int be16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

bool dark(const unsigned char* p) {
    return p[0] < 45 && p[1] < 45 && p[2] < 50;
}

// The box of the reading panel's backing: left, top, right, bottom; empty
// (right < left) when there is no panel (fewer than 2000 near-black pixels).
void panelBox(const unsigned char* pixels, int width, int height, int box[4]) {
    long count = 0;
    box[0] = width;
    box[1] = height;
    box[2] = box[3] = -1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            if (!dark(pixels + (static_cast<size_t>(y) * width + x) * 3)) continue;
            count++;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    if (count < 2000) box[2] = -1;
}

const char* classify(int r, int g, int b) {
    if (r >= 245 && g >= 217 && g <= 237 && b >= 166 && b <= 186) return "cream";
    if (b > r + 40 && b > g + 20) return "blue";                  // plain words, hue 0.6
    if (g > r + 40 && g > b + 40) return "green";                 // dying words, hue 0.3
    if (g > b + 60 && r > b + 60 && g >= r) return "yellowgreen"; // settled, hue 0.2
    return "other";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: imgstat FILE.tif|FILE.ppm\n");
        return 2;
    }
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    // Where the pixels start: after the 768-byte header of a grab TIFF, or
    // after the "P6 WIDTH HEIGHT 255" header of a PPM.
    size_t start = 768;
    int width = 0, height = 0;
    if (data.size() > 2 && data[0] == 'P' && data[1] == '6') {
        int maxValue = 0, headerBytes = 0;
        const std::string head(data.begin(), data.begin() + std::min<size_t>(data.size(), 64));
        if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerBytes) !=
                3 ||
            maxValue != 255) {
            std::fprintf(stderr, "imgstat: %s is not an 8-bit PPM\n", argv[1]);
            return 2;
        }
        start = static_cast<size_t>(headerBytes) + 1; // one whitespace byte after 255
    } else if (data.size() >= 768 && data[0] == 'M' && data[1] == 'M') {
        width = be16(&data[30]);
        height = be16(&data[42]);
    } else {
        std::fprintf(stderr, "imgstat: %s is not a grab TIFF or a PPM\n", argv[1]);
        return 2;
    }
    if (data.size() != start + static_cast<size_t>(width) * height * 3) {
        std::fprintf(stderr, "imgstat: %s has the wrong size\n", argv[1]);
        return 2;
    }
    long cream = 0, blue = 0, green = 0, yellowgreen = 0, other = 0;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    int panel[4];
    panelBox(&data[start], width, height, panel);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (x >= panel[0] && x <= panel[2] && y >= panel[1] && y <= panel[3]) continue;
            const unsigned char* p = &data[start + (static_cast<size_t>(y) * width + x) * 3];
            const char* c = classify(p[0], p[1], p[2]);
            switch (c[0]) {
            case 'c':
                cream++;
                continue;
            case 'b':
                blue++;
                break;
            case 'g':
                green++;
                break;
            case 'y':
                yellowgreen++;
                break;
            default:
                other++;
                break;
            }
            if (x < x0) x0 = x;
            if (y < y0) y0 = y;
            if (x > x1) x1 = x;
            if (y > y1) y1 = y;
        }
    }
    std::printf("%d %d cream=%ld blue=%ld green=%ld yellowgreen=%ld other=%ld box=%d,%d,%d,%d\n",
                width, height, cream, blue, green, yellowgreen, other, x0, y0, x1, y1);
    return 0;
}
