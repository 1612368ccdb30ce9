// Finding the texts of the frame last drawn in the window (the record's,
// PictureRecord::shown): the text under a window point (each text's plane
// solved for the point, the nearest text whose glyphs' box holds it), and
// where each text lies in window pixels. Window points are pixels from the
// bottom left.
#ifndef TEXTPICKING_H
#define TEXTPICKING_H

#include "GlyphQuads.h"

#include <vector>

class TextPicking {
  public:
    // A text of the frame last drawn in the window, as it was drawn there.
    struct Shown {
        const GlyphQuads* quads; // the quads that were added (the text's own)
        float m[12];             // the columns x, y and translation to clip coordinates
        float box[4];            // its glyphs' box in its own units: left, bottom, right, top
        float em;                // its em in window pixels
        float baseline;          // the same along its baseline
    };
    // The text of the frame last drawn in the window under the window point
    // x, y: of the texts whose glyph box contains the point and whose em is
    // at least minEm pixels, the nearest; null when there is none.
    static const GlyphQuads* textAt(float x, float y, float minEm = 4);
    // Every text of the frame last drawn in the window.
    static std::vector<Shown> shownTexts();
    // As textAt, among texts kept from an earlier frame of the window (its
    // shownTexts); the window's size must be the same. With `preferred`, the
    // nearest of the texts it accepts there, and only where it accepts none
    // the nearest of all.
    static const GlyphQuads* textAmong(const std::vector<Shown>& texts, float x, float y,
                                       float minEm = 4, bool (*preferred)(const Shown&) = nullptr);
    // The box in window pixels (left, bottom, right, top) around a shown
    // text's glyphs as they were drawn.
    static void shownBounds(const Shown& text, float bounds[4]);
    // The box (left, bottom, right, top) around four corners, x, y four times.
    static void cornerBounds(const float corners[8], float bounds[4]);
    // Where quads' text lies in the frame last drawn in the window: its glyph
    // box's corners in window pixels (x, y four times, counter-clockwise from
    // the bottom left) and its em; false when that frame did not draw it.
    static bool shownPlace(const GlyphQuads* quads, float corners[8], float* em = nullptr);
};

#endif
