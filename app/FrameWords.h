// The words of the frame last drawn in the window, as the tests read them
// (--frame-words): one line for each word drawn there with an em of at least
// 4 pixels whose box lies at least in part in the window, "word\tx\ty\t
// width\theight\n", its glyphs' box in window pixels from the top left.
#ifndef FRAMEWORDS_H
#define FRAMEWORDS_H

class FrameWords {
  public:
    static constexpr float kLeastEm = 4;
    // The lines of the last frame; valid until the next call.
    static const char* lines();
};

#endif
