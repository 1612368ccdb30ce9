// libFuzzer target for the construction of a ring of words from a definition
// text, as a definition of any content can come out of a dictionary file:
// long words, thousands of words, tabs, control bytes, invalid UTF-8.
//
// The input, up to its first NUL, is the definition. A ring is built from it
// with the real texture font in a real GL context (a GLUT window, so the
// target runs under an X server such as Xvfb), drawn once, checked and taken
// apart again. The checks: at least one word and at most Snake::maxWords;
// every word a non-empty valid UTF-8 text without a space that fits its
// buffer; one word per space-separated piece of the definition while there
// is room; arcs that tile 360 down to 20 degrees without a gap; finite sizes.
#include "FtglGlyphFont.h"
#include "Snake.h"
#include "TextBatch.h"
#include "TextUtil.h"
#include "Vector.h"
#include "Word.h"
#include "helloApp.h"
#include "lum.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef WS_FONT
#define WS_FONT "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"
#endif

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    fprintf(stderr, "snake_fuzz: %s\n", what);
    abort();
}

bool validUtf8(const char* text) {
    while (*text) {
        const int length = utf8CharLength(text);
        if (length == 0) return false;
        text += length;
    }
    return true;
}

// The number of words the ring should hold: the space-separated pieces of
// the definition, at most maxWords, or 1 ("Empty") when there are none.
int expectedWords(const std::string& definition) {
    int pieces = 0;
    bool inPiece = false;
    for (const char c : definition) {
        if (c != ' ' && !inPiece) pieces++;
        inPiece = c != ' ';
    }
    if (pieces == 0) return 1;
    return pieces < Snake::maxWords ? pieces : Snake::maxWords;
}

Word* wordAt(const Snake* snake, int i) {
    return static_cast<Word*>(snake->mWords->elementAt(i));
}

void checkRing(const Snake* snake, const std::string& definition) {
    const int count = snake->mWords->size();
    check(count == expectedWords(definition), "words lost or invented");
    if (definition.find_first_not_of(' ') == std::string::npos) {
        check(std::strcmp(wordAt(snake, 0)->mText, "Empty") == 0, "no Empty ring");
    }
    float previousEnd = 360.0f;
    for (int i = 0; i < count; i++) {
        const Word* word = wordAt(snake, i);
        const size_t length = std::strlen(word->mText);
        check(length > 0 && length < static_cast<size_t>(Snake::wordBufferSize),
              "word text empty or longer than its buffer");
        check(std::strchr(word->mText, ' ') == nullptr, "space inside a word");
        check(validUtf8(word->mText), "word text is not valid UTF-8");
        check(std::isfinite(word->mStartTheta) && std::isfinite(word->mEndTheta) &&
                  std::isfinite(word->mAround),
              "arc not finite");
        check(word->mStartTheta == previousEnd, "arcs do not join");
        check(word->mEndTheta <= word->mStartTheta, "arc runs backwards");
        previousEnd = word->mEndTheta;
    }
    check(std::fabs(previousEnd - 20.0f) < 1e-2f, "the ring does not end at 20 degrees");
    check(snake->mFinalRadius >= 0 && snake->mRadius == 4 * snake->mFinalRadius,
          "radius out of step");
}

// Each ring is freed after its input, and the registries emptied, so that
// the run stays small and every input starts alike.
void takeApart(Snake* snake) {
    delete snake;
    helloApp::newWordPtr = 0;
    helloApp::wordPtr = 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (getenv("DISPLAY") == nullptr) {
        fprintf(stderr, "snake_fuzz: needs an X display (run it under xvfb-run)\n");
        exit(1);
    }
    lumOpen();
    glutCreateWindow("lum");
    lumGlobalGLSettings();
    FTFont* font = new FTTextureFont(WS_FONT);
    check(font->Error() == 0 && font->FaceSize(80, 72), "can't open the font");
    helloApp::appFont = new FtglGlyphFont(font, true);
    // One ring drawn before the inputs: the driver compiles its programs and
    // the text capture makes its context at the first draw, which on a busy
    // machine takes longer than a unit's time-out.
    Snake* warmUp = new Snake("warm up", nullptr, 0, 0, 0, nullptr);
    warmUp->draw();
    TextBatch::flush();
    glFinish();
    takeApart(warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const std::string definition = input.substr(0, input.find('\0'));
    Snake* snake = new Snake(definition.c_str(), nullptr, 0, 0, 0, nullptr);
    checkRing(snake, definition);
    snake->draw();
    TextBatch::flush();
    check(glGetError() == GL_NO_ERROR, "drawing the ring raised a GL error");
    takeApart(snake);
    return 0;
}
