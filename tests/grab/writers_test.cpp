// The TIFF, RAW and JPEG writers: the TIFF layout byte for byte, every file
// opened again by an independent reader, and the failures (a name that can't
// be opened ends the process; a failed write is reported and cleaned up).
#include "image_check.h"
#include "lum.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Deterministic bytes that differ from pixel to pixel and row to row.
Bytes noisePixels(int width, int height) {
    // Widening the first factor makes the whole product a size_t. The result holds three bytes per
    // pixel with no padding between rows, the layout that the writers and decoders here are
    // compared in.
    Bytes pixels(static_cast<size_t>(width) * height * 3);
    uint32_t state = 12345;
    for (unsigned char& byte : pixels) {
        // Unsigned arithmetic wraps, so the sequence is the same on every call and platform: the
        // first state is 3554416254, whose bits 16 to 23 give the byte 220. The byte comes from
        // those bits because the low bits of such a generator repeat after very short cycles.
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    return pixels;
}

Bytes slice(const Bytes& bytes, size_t from, size_t count) {
    // A range that runs past the end yields an empty vector, so a file that is too short shows up
    // as a failed comparison instead of a read out of bounds. Two empty slices do compare equal,
    // so check the sizes first when both sides are sliced.
    if (from + count > bytes.size()) return {};
    return Bytes(bytes.begin() + static_cast<long>(from),
                 bytes.begin() + static_cast<long>(from + count));
}

class WriterTest : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so files don't carry over. The tests use bare
    // names and dir.path() for the same files, which relies on this directory being the current
    // one while the fixture lives.
    TempDir dir;
};

// ---------------------------------------------------------------------------
// TIFF layout.

struct TiffCase {
    int width, height;
    // The last four bytes of a directory entry as they stand in the file, high byte first. A SHORT
    // fills the first two and leaves zeros after it. heightField serves twice, for ImageLength and
    // RowsPerStrip, because the whole image is one strip.
    Bytes widthField, heightField, byteCountField;
};

class TiffLayoutTest : public WriterTest, public testing::WithParamInterface<TiffCase> {};

TEST_P(TiffLayoutTest, FileFollowsTheFixedLayout) {
    const TiffCase& c = GetParam();
    const Bytes pixels = noisePixels(c.width, c.height);
    lumWriteTiffFile("t.tif", pixels.data(), c.width, c.height);
    const Bytes file = readBytes("t.tif");

    // The pixels start at 768: 10 bytes of header and entry count, 9 entries of 12 bytes up to
    // 118, a 4-byte link up to 122, 6 bytes of sample sizes up to 128, then 640 bytes of padding.
    ASSERT_EQ(file.size(), 768 + pixels.size());
    // "MM" for big-endian, the number 42, the directory's offset 8, and the count of nine entries
    // that begins the directory.
    EXPECT_EQ(slice(file, 0, 10), (Bytes{0x4D, 0x4D, 0x00, 0x2A, 0, 0, 0, 0x08, 0x00, 0x09}));
    // Tag, type, count and value of each entry, in the ascending tag order that TIFF requires. The
    // four rows with only eight bytes depend on the image size and get their last four from the
    // table below.
    const Bytes entries[9] = {
        {0x00, 0xFE, 0x00, 0x04, 0, 0, 0, 1, 0, 0, 0, 0},    // NewSubfileType
        {0x01, 0x00, 0x00, 0x03, 0, 0, 0, 1},                // ImageWidth
        {0x01, 0x01, 0x00, 0x03, 0, 0, 0, 1},                // ImageLength
        {0x01, 0x02, 0x00, 0x03, 0, 0, 0, 3, 0, 0, 0, 0x7A}, // BitsPerSample at 122
        {0x01, 0x06, 0x00, 0x03, 0, 0, 0, 1, 0, 2, 0, 0},    // RGB
        {0x01, 0x11, 0x00, 0x04, 0, 0, 0, 1, 0, 0, 0x03, 0}, // StripOffsets 768
        {0x01, 0x15, 0x00, 0x03, 0, 0, 0, 1, 0, 3, 0, 0},    // SamplesPerPixel
        {0x01, 0x16, 0x00, 0x03, 0, 0, 0, 1},                // RowsPerStrip
        {0x01, 0x17, 0x00, 0x04, 0, 0, 0, 1},                // StripByteCounts
    };
    // Parallel to entries: a null pointer marks a row that is already complete.
    const Bytes* values[9] = {nullptr, &c.widthField, &c.heightField, nullptr,          nullptr,
                              nullptr, nullptr,       &c.heightField, &c.byteCountField};
    for (int i = 0; i < 9; i++) {
        Bytes expected = entries[i];
        if (values[i]) expected.insert(expected.end(), values[i]->begin(), values[i]->end());
        // Entry i starts at 10 + 12 * i, so StripOffsets, with i = 5, is at byte 70.
        EXPECT_EQ(slice(file, 10 + 12 * i, 12), expected) << "entry " << i + 1;
    }
    // The zero link says that no second directory follows. The three SHORTs of 8 after it sit at
    // 122, where the BitsPerSample entry points.
    EXPECT_EQ(slice(file, 118, 10), (Bytes{0, 0, 0, 0, 0, 8, 0, 8, 0, 8}));
    EXPECT_EQ(slice(file, 128, 640), Bytes(640, 0));
    EXPECT_EQ(slice(file, 768, pixels.size()), pixels);
}

TEST_P(TiffLayoutTest, LibtiffAndImageMagickReadThePixels) {
    const TiffCase& c = GetParam();
    const Bytes pixels = noisePixels(c.width, c.height);
    lumWriteTiffFile("t.tif", pixels.data(), c.width, c.height);

    std::string info;
    ASSERT_EQ(runCommand("tiffinfo t.tif", &info), 0) << info;
    EXPECT_NE(info.find("Image Width: " + std::to_string(c.width) +
                        " Image Length: " + std::to_string(c.height)),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("Photometric Interpretation: RGB color"), std::string::npos) << info;
    // Leaving out the first letter matches both "Warning" and "warning".
    EXPECT_EQ(info.find("arning"), std::string::npos) << info;
    EXPECT_EQ(runCommand("tiff2rgba t.tif rgba.tif", &info), 0) << info;

    // Comparing inside EXPECT_TRUE prints the short message on a mismatch, not the contents of the
    // two vectors.
    EXPECT_TRUE(tiffStrip("t.tif") == pixels) << "libtiff reads other pixels";
    const Image image = decodeWithImageMagick("t.tif");
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(image.rgb == pixels) << "ImageMagick reads other pixels";
}

// 641 is 0x0281, 480 is 0x01E0, and 641 * 480 * 3 = 923040 is 0x0E15A0. The odd width gives rows
// of 1923 bytes, so any padding of rows to an even or fourfold length would change the size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TiffLayoutTest,
    testing::Values(
        TiffCase{2, 1, {0, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 6}},
        TiffCase{641, 480, {0x02, 0x81, 0, 0}, {0x01, 0xE0, 0, 0}, {0x00, 0x0E, 0x15, 0xA0}}));

TEST_F(WriterTest, TiffEntryPutsASingleShortInTheFirstTwoValueBytes) {
    FILE* file = std::fopen("entries", "wb");
    ASSERT_NE(file, nullptr);
    // 640 is 0x0280 and must come out as 02 80 00 00: in a big-endian file a lone SHORT is
    // left-justified in the value field.
    writeTiffFileEntry(file, 256, 3, 1, 640);        // one SHORT: shifted
    // Three SHORTs take six bytes and don't fit in the four of the value field, so the number is
    // an offset and must stay unshifted.
    writeTiffFileEntry(file, 258, 3, 3, 122);        // three SHORTs: an offset
    writeTiffFileEntry(file, 279, 4, 1, 0x01020304); // LONG
    writeTiffFileEntry(file, 257, 3, 1, 65535);      // the largest SHORT
    // Closing flushes the buffered entries; they must be on disk before the file is read back.
    std::fclose(file);
    EXPECT_EQ(readBytes("entries"),
              (Bytes{0x01, 0x00, 0x00, 0x03, 0, 0, 0, 1, 0x02, 0x80, 0x00, 0x00,
                     0x01, 0x02, 0x00, 0x03, 0, 0, 0, 3, 0x00, 0x00, 0x00, 0x7A,
                     0x01, 0x17, 0x00, 0x04, 0, 0, 0, 1, 0x01, 0x02, 0x03, 0x04,
                     0x01, 0x01, 0x00, 0x03, 0, 0, 0, 1, 0xFF, 0xFF, 0x00, 0x00}));
}

// Sizes above 65535 don't fit the SHORT fields; they go in as LONGs, which
// readers accept for the image size and the rows per strip.
TEST_F(WriterTest, TiffWiderThanAShortUsesALong) {
    const Bytes pixels = noisePixels(70000, 1);
    lumWriteTiffFile("wide.tif", pixels.data(), 70000, 1);
    const Bytes file = readBytes("wide.tif");
    // Entry 1 starts at byte 22. Its type is now 4 and 70000 fills all four bytes as 0x00011170,
    // while the height of 1 in the next entry stays a SHORT: the type is chosen for each field by
    // its value.
    EXPECT_EQ(slice(file, 22, 12),
              (Bytes{0x01, 0x00, 0x00, 0x04, 0, 0, 0, 1, 0x00, 0x01, 0x11, 0x70}));
    EXPECT_EQ(slice(file, 34, 12), (Bytes{0x01, 0x01, 0x00, 0x03, 0, 0, 0, 1, 0x00, 0x01, 0, 0}));
    std::string info;
    EXPECT_EQ(runCommand("tiffinfo wide.tif", &info), 0) << info;
    EXPECT_NE(info.find("Image Width: 70000 Image Length: 1"), std::string::npos) << info;
    EXPECT_TRUE(tiffStrip("wide.tif") == pixels) << "decoded pixels differ";
}

TEST_F(WriterTest, WritingOverAFileReplacesAllOfIt) {
    // The old 5000 bytes are longer than either new file, so a writer that didn't truncate would
    // leave a tail of 0xAB. The TIFF must shrink to 768 + 6 = 774 bytes.
    writeBytes("t.tif", Bytes(5000, 0xAB));
    const Bytes pixels = noisePixels(2, 1);
    lumWriteTiffFile("t.tif", pixels.data(), 2, 1);
    EXPECT_EQ(readBytes("t.tif").size(), 774u);
    writeBytes("r.raw", Bytes(5000, 0xAB));
    lumWriteRawFile("r.raw", pixels.data(), 6);
    EXPECT_EQ(readBytes("r.raw"), pixels);
}

TEST_F(WriterTest, RawHoldsExactlyTheBytes) {
    const Bytes pixels = noisePixels(2, 1);
    lumWriteRawFile("two.raw", pixels.data(), 6);
    EXPECT_EQ(readBytes("two.raw"), pixels);
    // A count of zero is no error: the file is still created, and empty.
    lumWriteRawFile("none.raw", pixels.data(), 0);
    EXPECT_TRUE(fileExists("none.raw"));
    EXPECT_TRUE(readBytes("none.raw").empty());
}

// ---------------------------------------------------------------------------
// JPEG.

TEST_F(WriterTest, JpegOfOnePixelKeepsItsColour) {
    const Bytes pixel = {200, 120, 40};
    lumWriteJpegFile("one.jpg", pixel.data(), 1, 1, 100);
    const Image image = decodeWithDjpeg("one.jpg");
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    // JPEG is lossy even at quality 100, through colour conversion and rounding, so the colour is
    // only required to be near.
    EXPECT_LE(maxDifference(image.rgb, pixel), 4);
    EXPECT_EQ(identify("one.jpg"), "JPEG 1 1");
}

TEST_F(WriterTest, JpegQualityIsConfinedByTheLibrary) {
    const Bytes pixels = noisePixels(32, 16);
    const int qualities[] = {0, 1, 100, 150, 50};
    for (const int q : qualities) {
        const std::string name = "q" + std::to_string(q) + ".jpg";
        lumWriteJpegFile(name.c_str(), pixels.data(), 32, 16, q);
    }
    // libjpeg raises a quality of 0 to 1 and lowers 150 to 100, so each pair must match byte for
    // byte.
    EXPECT_EQ(readBytes("q0.jpg"), readBytes("q1.jpg"));
    EXPECT_EQ(readBytes("q150.jpg"), readBytes("q100.jpg"));
    // Shows that the quality reaches the encoder at all; without this, a writer that ignored it
    // would pass the two checks above.
    EXPECT_NE(readBytes("q50.jpg"), readBytes("q100.jpg"));
    EXPECT_EQ(decodeWithDjpeg("q0.jpg").width, 32);
}

TEST_F(WriterTest, JpegFirstRowInMemoryIsTheTopRow) {
    const int width = 32, height = 64;
    Bytes pixels;
    for (int row = 0; row < height; row++)
        for (int x = 0; x < width; x++) {
            // Only the top quarter is red, so a picture turned upside down can't look the same.
            // Half of its rows would then be wrong by 255 in two of three channels, 85 per byte on
            // average, far above the limit of 3.
            const bool red = row < 16;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(red ? 255 : 0), 0,
                                         static_cast<unsigned char>(red ? 0 : 255)});
        }
    lumWriteJpegFile("red-top.jpg", pixels.data(), width, height, 100);
    const Image image = decodeWithDjpeg("red-top.jpg");
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_LT(meanDifference(image.rgb, pixels), 3.0);
    // Away from the edge, where JPEG blurs the colours, rows match closely.
    const size_t rowBytes = width * 3;
    // Cuts out rows from up to but not including to. Rows 12 to 19, around the colour change at
    // 16, are left out of both comparisons below.
    const auto rows = [&](const Bytes& rgb, int from, int to) {
        return slice(rgb, from * rowBytes, (to - from) * rowBytes);
    };
    EXPECT_LE(maxDifference(rows(image.rgb, 0, 12), rows(pixels, 0, 12)), 12);
    EXPECT_LE(maxDifference(rows(image.rgb, 20, 64), rows(pixels, 20, 64)), 12);
    EXPECT_EQ(identify("red-top.jpg"), "JPEG 32 64");
}

TEST_F(WriterTest, JpegOfASmoothPictureDecodesCloseToIt) {
    // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
    // filled, and the comparison covers those pixels too. The colours stay within 198, 222 and 54
    // to 227, so no cast wraps.
    const int width = 100, height = 75;
    Bytes pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixels.insert(pixels.end(),
                          {static_cast<unsigned char>(x * 2), static_cast<unsigned char>(y * 3),
                           static_cast<unsigned char>(128 + x - y)});
    lumWriteJpegFile("smooth.jpg", pixels.data(), width, height, 100);
    const Image djpeg = decodeWithDjpeg("smooth.jpg");
    const Image magick = decodeWithImageMagick("smooth.jpg");
    EXPECT_EQ(djpeg.width, width);
    EXPECT_EQ(djpeg.height, height);
    EXPECT_LE(maxDifference(djpeg.rgb, pixels), 8);
    EXPECT_LE(maxDifference(magick.rgb, pixels), 8);
}

// ---------------------------------------------------------------------------
// Failures.

using Writer = std::function<void(const char*)>;

// 100 * 100 * 3 = 30000 bytes, well above the 1000-byte limit used further down. Noise compresses
// badly, so the JPEG at quality 100 exceeds that limit as well.
const Bytes kSmall = noisePixels(100, 100);

// Gives the three writers one signature so that each failure test can loop over them. The TIFF
// writer's result is dropped here and has a test of its own.
const std::pair<const char*, Writer> kWriters[] = {
    {"tiff", [](const char* name) { lumWriteTiffFile(name, kSmall.data(), 100, 100); }},
    {"raw", [](const char* name) { lumWriteRawFile(name, kSmall.data(), 30000); }},
    {"jpeg", [](const char* name) { lumWriteJpegFile(name, kSmall.data(), 100, 100, 100); }},
};

// Root may write anywhere; a child that wants to meet a permission error
// gives up its privileges first.
void becomeNobody() {
    if (geteuid() != 0) return;
    // The group goes first, since after setuid the process may no longer change it. If either call
    // fails, exit code 42 fails the expected 0, so the test can't pass with root's rights still in
    // place.
    if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(42);
}

// The TIFF writer says whether it wrote the file, as the poster and the
// film do: true for a whole file, false for one it could not open or write.
TEST_F(WriterTest, TiffWriterSaysWhetherItWrote) {
    const struct {
        // The second name fails on opening; /dev/full opens normally and fails on writing, so both
        // kinds of failure are covered.
        const char* name;
        bool written;
    } cases[] = {{"whole.tif", true}, {"/nonexistent-ws-dir/x.tif", false}, {"/dev/full", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the expected error messages out of the test output. Each capture must be ended
        // before the next begins, as GoogleTest allows one at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(lumWriteTiffFile(c.name, kSmall.data(), 100, 100), c.written);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(readBytes("whole.tif").size(), 768u + 100 * 100 * 3);
}

// The reason goes with the name, and the program goes on: no file, and what
// was there before stays.
TEST_F(WriterTest, NameThatCannotBeOpenedIsReportedAndTheProgramGoesOn) {
    writeBytes("old.img", Bytes{'o', 'l', 'd'});
    // Two ways to be refused: an existing file without write permission, and a directory in which
    // no new file can be made.
    chmod("old.img", 0444);
    mkdir("locked", 0555);
    for (const auto& [format, write] : kWriters) {
        SCOPED_TRACE(format);
        // Each name with the reason that the message gives for it.
        const std::pair<std::string, std::string> names[] = {
            {"/nonexistent-ws-dir/x.img", "No such file or directory \\(errno 2\\)"},
            {dir.path() + "/old.img", "Permission denied \\(errno 13\\)"},
            {dir.path() + "/locked/new.img", "Permission denied \\(errno 13\\)"}};
        for (const auto& [name, reason] : names) {
            // The block runs in a child process, so the dropped privileges don't affect the
            // parent. The pattern covers the child's whole stderr: one message, then "went on",
            // which shows that the writer returned. The reasons escape their parentheses because
            // the text is a regular expression.
            EXPECT_EXIT(
                {
                    becomeNobody();
                    write(name.c_str());
                    std::fputs("went on\n", stderr);
                    std::exit(0);
                },
                testing::ExitedWithCode(0), "^can't open " + name + ": " + reason + "\nwent on\n$");
        }
        EXPECT_EQ(readBytes("old.img"), (Bytes{'o', 'l', 'd'}));
        EXPECT_FALSE(fileExists("locked/new.img"));
    }
}

TEST_F(WriterTest, FullDeviceIsReportedAndTheProgramGoesOn) {
    for (const auto& [format, write] : kWriters) {
        SCOPED_TRACE(format);
        testing::internal::CaptureStderr();
        write("/dev/full");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "can't write /dev/full: " + std::string(std::strerror(ENOSPC)) + " (errno " +
                      std::to_string(ENOSPC) + ")\n");
        struct stat info {};
        // Cleaning up after a failed write must not remove the device or put a regular file in its
        // place, which a process running as root could do.
        EXPECT_EQ(stat("/dev/full", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

// Runs a writer with a file size limit of 1000 bytes (a disk that is "full"
// after them), tells that the program went on, and ends the process.
[[noreturn]] void writeOnFullDisk(const Writer& write, const char* name) {
    // The default action of SIGXFSZ ends the process; once it is ignored, a write beyond the limit
    // fails with EFBIG and the writer can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    // The limit holds for the rest of the process, so this function belongs in a death test's
    // child.
    setrlimit(RLIMIT_FSIZE, &limit);
    write(name);
    std::fprintf(stderr, "still running\n");
    std::exit(0);
}

// The half-written image must not stay behind, whether the name was new or
// an older file.
TEST_F(WriterTest, PartlyWrittenFileIsRemoved) {
    for (const auto& [format, write] : kWriters) {
        SCOPED_TRACE(format);
        // Made anew for each format, because the previous writer is expected to have removed it.
        writeBytes("older.img", Bytes(10, 1));
        for (const char* name : {"fresh.img", "older.img"}) {
            EXPECT_EXIT(writeOnFullDisk(write, name), testing::ExitedWithCode(0),
                        std::string("^can't write ") + name + ": " + std::strerror(EFBIG) +
                            " \\(errno " + std::to_string(EFBIG) + "\\)\nstill running\n$");
            EXPECT_FALSE(fileExists(name));
        }
    }
}

} // namespace
