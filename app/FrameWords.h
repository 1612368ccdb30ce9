// The words of the frame last drawn in the window, as the tests read them
// (--frame-words): one line for each word drawn there that reading offers
// (Reading::offers: an em of at least 4 pixels, wholly in front of the eye,
// its box at least in part in the window and not beyond three times its
// size), "word\tx\ty\twidth\theight\n", its glyphs' box in window pixels
// from the top left; and
// where the words of that frame lie, the largest first among them, where the
// page's tests and the benchmarks read a word.
#ifndef FRAMEWORDS_H
#define FRAMEWORDS_H

#include <vector>

class FrameWords {
  public:
    // The lines of the last frame; valid until the next call.
    static const char* lines();

    // A word of the last frame: the middle of its glyphs' box, in window
    // pixels from the bottom left, and its em in pixels.
    struct Spot {
        float x, y, em;
        const char* text;
    };
    // The words of the last frame whose middle lies in the window, in the
    // order drawn.
    static std::vector<Spot> spots();
    // Of those, the one with the largest em (the first drawn among equals);
    // false (spot untouched) when there is none.
    static bool largest(Spot& spot);
};

#endif
