// Helpers of the grab tests: a temporary working directory, running the
// independent image readers (libtiff's tools, ImageMagick, djpeg) and
// comparing what they decode.
#ifndef IMAGE_CHECK_H
#define IMAGE_CHECK_H

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// An RGB image, 3 bytes a pixel, top row first.
struct Image {
    int width = 0, height = 0;
    Bytes rgb;
};

// Runs a shell command; stdout and stderr go to `output`. Returns the exit
// status, or -1 when the command did not exit normally.
int runCommand(const std::string& command, std::string* output = nullptr);

Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const Bytes& bytes);
bool fileExists(const std::string& path);

// Decoded by ImageMagick (identify for the size, convert for the pixels).
Image decodeWithImageMagick(const std::string& path);
// The bytes of the first strip as libtiff reads them (tiffinfo -d).
Bytes tiffStrip(const std::string& path);
// Decoded by libjpeg-turbo's djpeg.
Image decodeWithDjpeg(const std::string& path);
// "FORMAT WIDTH HEIGHT" as ImageMagick's identify sees the file.
std::string identify(const std::string& path);

// Largest and mean absolute difference of two byte strings of equal length.
int maxDifference(const Bytes& a, const Bytes& b);
double meanDifference(const Bytes& a, const Bytes& b);

// A fresh directory under /tmp that becomes the working directory; the old
// one is restored and the directory removed at the end. When the variable
// `shareVariable` names an existing directory (a death-test child started by
// its parent), that one is used and left for the parent to remove.
class TempDir {
  public:
    explicit TempDir(const char* shareVariable = nullptr);
    ~TempDir();
    const std::string& path() const { return dir; }

  private:
    std::string dir, previous;
    const char* variable;
    bool owner = true;
};

#endif
