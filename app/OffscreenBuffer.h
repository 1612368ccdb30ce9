// A framebuffer off screen, colour and depth, that pictures larger than the
// window or of another size are drawn in: a poster's tiles, a film's frames.
// Bound while it is made; unbound and given back when it goes.
#ifndef OFFSCREENBUFFER_H
#define OFFSCREENBUFFER_H

class OffscreenBuffer {
  public:
    OffscreenBuffer() = default;
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;
    ~OffscreenBuffer();

    // Makes the buffer, width x height pixels, and binds it; false when GL
    // can't make it whole.
    bool make(int width, int height);

  private:
    unsigned frame = 0, colour = 0, depth = 0;
};

#endif
