/*
 * Runs command-line image tools through the shell and turns what they print or write into bytes
 * that tests can compare. The decoders go through runCommand, and when a tool fails they record a
 * non-fatal test failure and return an image or strip without pixels, so the caller carries on.
 * Relative paths and the scratch file of decodeWithImageMagick land in the working directory,
 * which TempDir switches for as long as it lives.
 */
#include "image_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

int runCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        text.append(chunk, got);
    // The pipe is read to its end first, so a command with much output can't block on a full pipe
    // while pclose waits for it.
    const int status = pclose(pipe);
    if (output) *output = text;
    // A tool the shell can't find gives 127, so callers see it as an ordinary failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Bytes readBytes(const std::string& path) {
    // A file that can't be opened gives an empty vector, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string identify(const std::string& path) {
    std::string out;
    // The error text takes the place of the result, so a comparison that fails shows it.
    if (runCommand("identify -format '%m %w %h' '" + path + "'", &out) != 0) return "error: " + out;
    return out;
}

Image decodeWithImageMagick(const std::string& path) {
    Image image;
    std::string out;
    if (runCommand("identify -format '%w %h' '" + path + "'", &out) != 0) {
        ADD_FAILURE() << "identify failed on " << path << ": " << out;
        return image;
    }
    std::istringstream(out) >> image.width >> image.height;
    const std::string raw = "decoded.bin";
    // The "rgb:" output has no header, which is why the size has to come from identify beforehand.
    if (runCommand("convert '" + path + "' -depth 8 'rgb:" + raw + "'", &out) != 0) {
        ADD_FAILURE() << "convert failed on " << path << ": " << out;
        return image;
    }
    image.rgb = readBytes(raw);
    std::remove(raw.c_str());
    return image;
}

Bytes tiffStrip(const std::string& path) {
    std::string out;
    if (runCommand("tiffinfo -d '" + path + "'", &out) != 0) {
        ADD_FAILURE() << "tiffinfo failed on " << path << ": " << out;
        return {};
    }
    const size_t start = out.find("Strip 0:\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no strip in " << out.substr(0, 500);
        return {};
    }
    Bytes strip;
    // 9 is the length of "Strip 0:\n".
    std::istringstream in(out.substr(start + 9));
    std::string word;
    // Stops at the first word that isn't two characters long with a leading hex digit; "ff" is
    // stored as 255.
    while (in >> word && word.size() == 2 && std::isxdigit(static_cast<unsigned char>(word[0])))
        strip.push_back(static_cast<unsigned char>(std::stoi(word, nullptr, 16)));
    return strip;
}

namespace {

// A binary PPM as djpeg writes it: "P6", width, height, maxval, one white
// space, then the samples.
Image parsePpm(const Bytes& bytes) {
    Image image;
    std::string text(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    std::istringstream in(text);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    if (magic != "P6" || maxval != 255) {
        ADD_FAILURE() << "not an 8-bit P6 file";
        return image;
    }
    // For "P6\n1024 768\n255\n" tellg gives 15, just after maxval, and the samples start at 16.
    const size_t start = static_cast<size_t>(in.tellg()) + 1;
    image.rgb.assign(bytes.begin() + static_cast<long>(start), bytes.end());
    return image;
}

} // namespace

Image decodeWithDjpeg(const std::string& path) {
    const std::string ppm = path + ".ppm";
    std::string out;
    if (runCommand("djpeg -ppm -outfile '" + ppm + "' '" + path + "'", &out) != 0) {
        ADD_FAILURE() << "djpeg failed on " << path << ": " << out;
        return {};
    }
    Image image = parsePpm(readBytes(ppm));
    std::remove(ppm.c_str());
    return image;
}

int maxDifference(const Bytes& a, const Bytes& b) {
    // Bytes differ by 255 at most, so 256 fails any limit a real difference could meet.
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); i++)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

double meanDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

TempDir::TempDir(const char* shareVariable) : variable(shareVariable) {
    char here[4096];
    if (getcwd(here, sizeof here)) previous = here;
    const char* shared = variable ? std::getenv(variable) : nullptr;
    if (shared && *shared) {
        dir = shared;
        owner = false;
    } else {
        // An array, because mkdtemp writes the final name over the X's.
        char pattern[] = "/tmp/ws-grab-XXXXXX";
        if (!mkdtemp(pattern)) ADD_FAILURE() << "mkdtemp failed";
        dir = pattern;
        chmod(dir.c_str(), 0755);
        // Child processes inherit the variable and so take the branch above.
        if (variable) setenv(variable, dir.c_str(), 1);
    }
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "can't enter " << dir;
}

TempDir::~TempDir() {
    // Leaves the directory before it is removed.
    if (!previous.empty() && chdir(previous.c_str()) != 0) ADD_FAILURE() << "can't go back";
    if (!owner) return;
    if (variable) unsetenv(variable);
    // Write permission comes back first, since rm can't empty a directory that lacks it.
    runCommand("chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'");
}
