// The zoom of installation mode while nobody is at the pointer: a tree too
// small to fill its share of the screen is framed nearer, a little a look,
// until its words cover enough of it or it spans most of the window; once
// it has grown past the window, or the words are mostly off the screen, it
// is framed back out, never farther than the zoom it started at. A young tree of a short definition
// (a ring of five words) would otherwise stand as a speck in the middle of a large screen until it
// grew, or for good when its words have little to grow from.
//
// The framing looks at the texts of the frame last drawn, as boxes in window
// pixels: their share of the window (each box clipped to it, overlaps
// counted twice) and their extent.
#ifndef TREEFRAMING_H
#define TREEFRAMING_H

#include <cstddef>
#include <limits>
#include <vector>

class TreeFraming {
  public:
    struct Box {
        float x0, y0, x1, y1; // window pixels, x0 <= x1, y0 <= y1
        // The share of the box that the text's own quad covers (less than
        // all for a word turned aslant or seen edge on).
        float fill = 1;
    };
    // The texts' boxes must cover this share of the window (about a tenth
    // of a glyph box is ink: the boxes hold much paper).
    static constexpr float kLeastShare = 0.15f;
    // Nearer only while the texts span less than kNearSpan of the window's
    // width and height (a little past the edges: thin rings show more ink
    // so); back out once they span more than kMostSpan of it.
    static constexpr float kNearSpan = 1.2f;
    static constexpr float kMostSpan = 1.8f;
    // Nearer only while at least kNearOnScreen of the words' boxes' area is
    // on the screen; back out while less than kBackOnScreen is (apart, so
    // that the framing settles between them).
    static constexpr float kNearOnScreen = 0.7f;
    static constexpr float kBackOnScreen = 0.25f;
    // A tree covering less than kLeastFramedShare comes nearer whatever it
    // spans, while at least kSparseOnScreen of its words' area is on the
    // screen.
    static constexpr float kSparseOnScreen = 0.4f;
    // In that on-screen share a word weighs its box's area up to this share
    // of the window, so that a few large words weigh as a few words.
    static constexpr float kMostWordShare = 1.0f / 400;
    // A word whose box is wider or taller than the window is near the eye;
    // such words, at most the largest quarter of them, are left out of the
    // span and of the on-screen share: a word the view passes does not make
    // the tree wide nor take it off the screen.

    // From this many words on, the span leaves out the farthest kSpanCut of
    // their weight (a word's area, up to kMostWordShare of the window) on
    // each side.
    static constexpr double kSpanCut = 0.1;
    static constexpr size_t kManyBoxes = 40;
    // The scale of the scene changes by this factor a second at most, on
    // the clock (a slow renderer's few frames frame the tree as fast).
    static constexpr float kPerSecond = 2.0f;
    // The nearest framing: the scene at this many times the scale of the
    // plane where a unit is a pixel.
    static constexpr float kMostScale = 16.0f;

    // The scale at which a scene at z translation zoom, seen from
    // eyeDistance (the distance at which a unit is a pixel), shows.
    static float scaleAt(float zoom, float eyeDistance);
    // The zoom for the next frames, seconds after the last look: zoom moved
    // nearer or back out by what those seconds allow (at most one second's
    // worth), or kept, for the texts' boxes of the last frame in a window of
    // width x height; startZoom is the tree's own framing, the farthest.
    // It comes no nearer than mostScale (ViewDrift::mostScale: where the
    // glide's view keeps the tree's middle on the screen), and never goes
    // back out for it.
    static float nextZoom(float zoom, float startZoom, const std::vector<Box>& boxes, float width,
                          float height, float eyeDistance, float seconds,
                          float mostScale = std::numeric_limits<float>::infinity());
    // The glide's reach (a share of ViewDrift's, 1 by default) for the next
    // frames, seconds after the last look: a tree that covers less than its
    // share of the window (one that the turn of the view swings out past an
    // edge, rings seen edge on) draws the glide in towards the middle, down
    // to kLeastReach, and one that covers it lets the glide out again; by at
    // most kReachPerSecond a second, so that the view glides rather than
    // jumps.
    static float nextReach(float reach, float share, float seconds);
    static constexpr float kLeastReach = 0.25f;
    static constexpr float kReachPerSecond = 0.25f;
    // The share of the window that the texts' boxes of a new tree, seen at
    // zoom with its middle in the window's middle, come to cover once the
    // framing has brought it as near as it goes (nextZoom's looks, a fifth
    // of a second each, until it holds). spread is the radius the first
    // ring was drawn at over its final radius (a ring is born wider and
    // contracts): the boxes' places are drawn in towards the middle by it,
    // their sizes kept.
    static float framedShare(const std::vector<Box>& boxes, float width, float height,
                             float eyeDistance, float zoom, float startZoom, float spread = 1);
    // A new tree whose framedShare is below this is too small for the screen
    // however near it is framed (a ring of two or three short words): under
    // half its share, under about 0.75% of the pixels in ink, it would stand
    // as a speck until it grows. Installation mode grows another one.
    static constexpr float kLeastFramedShare = kLeastShare / 2;
    // The factor (at most 1) by which a new tree's first ring, its middle in
    // the window's middle, is to be shown smaller so that its words' boxes
    // come within kFitWindow of the window's width and height; spread as
    // for framedShare (the ring as it will settle).
    static float fittingShrink(const std::vector<Box>& boxes, float width, float height,
                               float spread = 1);
    static constexpr float kFitWindow = 0.96f;
    // The texts' share of the window, boxes clipped to it; from kManyBoxes
    // boxes on, each by its fill.
    static float share(const std::vector<Box>& boxes, float width, float height);
};

#endif
