// Screen grabs: reads a rectangle of the window back and hands it, top row
// first, to one of the image writers; luApp::screenGrab numbers the files.
#include "luApp.h"
#include "lum.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// What the grab allocated behind one of its two buffer pointers. The size
// counts only while the pointer still holds that allocation: the window-size
// setting frees both buffers and nulls the pointers behind our back.
struct Allocation {
    const unsigned char* data = nullptr;
    size_t bytes = 0;
};

Allocation bufferAllocation, flipperAllocation;

size_t windowBytes() {
    if (lumWindowWidth <= 0 || lumWindowHeight <= 0) return 0;
    return static_cast<size_t>(lumWindowWidth) * static_cast<size_t>(lumWindowHeight) * 3;
}

// Makes `buffer` hold at least `need` bytes. A new buffer is sized for the
// window, or for the rectangle when that is larger. False when memory is short;
// the old buffer is then kept.
bool ensureBuffer(unsigned char*& buffer, Allocation& allocation, size_t need) {
    const bool ours = buffer && buffer == allocation.data;
    if (ours && allocation.bytes >= need) return true;
    const size_t bytes = std::max(need, windowBytes());
    unsigned char* fresh = new (std::nothrow) unsigned char[bytes];
    if (!fresh) return false;
    if (ours) delete[] buffer;
    buffer = fresh;
    allocation = {fresh, bytes};
    return true;
}

void reportNoMemory(size_t bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "Screen grab skipped: can't allocate %zu bytes", bytes);
    lumDebug(2, text);
}

// Format 41: the external command makes the file from the screen itself.
void runGrabCommand(const char* name, int x, int y, int width, int height) {
    char command[256];
    const int length =
        std::snprintf(command, sizeof command, "scrsave %s %d %d %d %d", name, x, y, width, height);
    if (length < 0 || length >= static_cast<int>(sizeof command)) {
        lumDebug(2, "Screen grab command longer than 255 characters; not run");
        return;
    }
    std::printf("%s\n", command);
    std::fflush(stdout); // the command's own output comes after ours

    // Run without a shell: the name reaches the command as one argument,
    // whatever characters it holds. Its result is not looked at.
    char numbers[4][16];
    const int values[4] = {x, y, width, height};
    for (int i = 0; i < 4; i++)
        std::snprintf(numbers[i], sizeof numbers[i], "%d", values[i]);
    char program[] = "scrsave";
    char* argv[] = {
        program, const_cast<char*>(name), numbers[0], numbers[1], numbers[2], numbers[3], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace

void lumReadPixels(int x, int y, int width, int height, unsigned char* into) {
    // Tightly packed rows, whatever the pixel-store state of the context.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, into);
    glPopClientAttrib();
}

namespace {

// Puts the rows top first: copies them in reverse order into the flipper and
// exchanges the two buffers.
bool flipRows(int width, int height, size_t bytes) {
    if (!ensureBuffer(lumScreenGrabFlipper, flipperAllocation, bytes)) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int i = 0; i < height; i++)
        std::memcpy(lumScreenGrabFlipper + i * rowBytes,
                    lumScreenGrabBuffer + (height - 1 - i) * rowBytes, rowBytes);
    std::swap(lumScreenGrabBuffer, lumScreenGrabFlipper);
    std::swap(bufferAllocation, flipperAllocation);
    return true;
}

void writePpmFile(const char* name, const unsigned char* pixels, int width, int height) {
    FILE* file = lumOpenImageFile(name);
    if (file == nullptr) return;
    std::fprintf(file, "%s %d %d %d\n", "P6", width, height, 255);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    int error = 0;
    if (std::fwrite(pixels, 1, bytes, file) != bytes) error = errno;
    lumCloseImageFile(file, name, error != 0, error);
}

void writeGrab(const char* name, int width, int height) {
    const unsigned char* pixels = lumScreenGrabBuffer;
    switch (lumScreenGrabFormat) {
    case LUM_GRAB_JPEG:
        lumWriteJpegFile(name, pixels, width, height, lumScreenGrabQuality);
        break;
    case LUM_GRAB_RAW:
        lumWriteRawFile(name, pixels, width * height * 3);
        break;
    case LUM_GRAB_PPM:
        writePpmFile(name, pixels, width, height);
        break;
    case LUM_GRAB_TIFF:
        lumWriteTiffFile(name, pixels, width, height);
        break;
    default:
        break; // no file for an unknown format
    }
}

const char* grabExtension(int format) {
    switch (format) {
    case LUM_GRAB_JPEG:
        return "jpg";
    case LUM_GRAB_RAW:
        return "raw";
    case LUM_GRAB_PPM:
        return "ppm";
    case LUM_GRAB_TIFF:
        return "tif";
    case LUM_GRAB_SCRSAVE:
        return "rgb";
    default:
        return "img"; // nothing is written under this name
    }
}

} // namespace

void lumScreenGrab(const char* name) {
    if (lumScreenGrabWidth == 0 || lumScreenGrabHeight == 0) {
        lumScreenGrabWidth = lumWindowWidth;
        lumScreenGrabHeight = lumWindowHeight;
    }
    const int x = lumScreenGrabX, y = lumScreenGrabY;
    const int width = lumScreenGrabWidth, height = lumScreenGrabHeight;
    if (lumScreenGrabFormat == LUM_GRAB_SCRSAVE) {
        runGrabCommand(name, x, y, width, height);
        return;
    }
    if (width < 0 || height < 0) {
        lumDebug(2, "Screen grab skipped: negative rectangle size");
        return;
    }
    // The byte count must also fit the writers' int sizes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (bytes > static_cast<size_t>(INT_MAX) ||
        !ensureBuffer(lumScreenGrabBuffer, bufferAllocation, bytes)) {
        reportNoMemory(bytes);
        return;
    }
    lumReadPixels(x, y, width, height, lumScreenGrabBuffer);
    if (lumScreenGrabFlip && !flipRows(width, height, bytes)) {
        reportNoMemory(bytes);
        return;
    }
    writeGrab(name, width, height);
}

void luApp::screenGrab() {
    if (!lumEnterOutputFolder()) return;
    const char* extension = grabExtension(lumGetInteger(LUM_SCREEN_GRAB_FORMAT));
    char name[64];
    if (apGrabCount == -1) {
        // Start after the grab files already in the working directory.
        apGrabCount = 0;
        for (;;) {
            std::snprintf(name, sizeof name, "screen-%04d.%s", apGrabCount, extension);
            const int fd = open(name, O_RDONLY);
            if (fd < 0) break;
            close(fd);
            apGrabCount++;
        }
    }
    std::snprintf(name, sizeof name, "screen-%04d.%s", apGrabCount, extension);
    lumScreenGrab(name);
    apGrabCount++;
    // The name is new (the numbering starts after the files already there):
    // a file under it is this grab's, written whole (a failed write removes
    // what it wrote).
    if (access(name, F_OK) == 0) {
        std::printf("%s: saved\n", name);
        std::fflush(stdout);
    }
}

// Posters go to files in the working directory, as grabs do.
bool lumPostersToFiles() {
    return true;
}
