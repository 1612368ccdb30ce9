// The words of the frame last drawn in the window, as the tests read them
// (--frame-words): one line for each word drawn there that reading offers
// (Reading::offers: an em of at least 4 pixels, wholly in front of the eye,
// its box at least in part in the window and not beyond three times its
// size), "word\tx\ty\twidth\theight\n", its glyphs' box in window pixels
// from the top left.
#ifndef FRAMEWORDS_H
#define FRAMEWORDS_H

class FrameWords {
  public:
    // The lines of the last frame; valid until the next call.
    static const char* lines();
};

#endif
