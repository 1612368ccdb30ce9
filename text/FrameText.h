// One text of a frame, as the batch takes it, draws it and the record keeps
// it: its quads, its font, the matrix that takes its corners to clip
// coordinates (the columns for x, y and the translation, four rows each: the
// text lies at z = 0), its colour and its place within the scene.
#ifndef FRAMETEXT_H
#define FRAMETEXT_H

#include "Mat4.h"

#include <algorithm>
#include <vector>

class GlyphFont;
class GlyphQuads;

struct FrameText {
    GlyphQuads* quads; // the quads drawn (the look's or a redraw's font's, or the text's own)
    GlyphFont* font;
    float m[12];
    float colour[4];
    float local[12];          // the same columns of its model-view within the scene's
    const GlyphQuads* source; // the quads added (quads may be another font's)

    // The size in window pixels of the text's em (80 of its units, upwards
    // from its origin) as its matrix projects it; 0 where it lies behind the
    // eye.
    float emPixels() const;
    // The same along its baseline (80 of its units rightwards): far under
    // its em where the text is seen nearly edge on.
    float baselinePixels() const;

    // The columns x, y and translation (four rows each) of a times the same
    // columns of b: b's, taken by a.
    template <typename A> static void timesColumns(const A* a, const float* b, float* out) {
        float product[16];
        Mat4::multiply(a, b, product);
        const int columns[3] = {0, 1, 3};
        for (int j = 0; j < 3; j++)
            std::copy(product + 4 * columns[j], product + 4 * columns[j] + 4, out + 4 * j);
    }

    // Takes the texts drawn with font out of texts.
    static void eraseFont(std::vector<FrameText>& texts, const GlyphFont* font);
};

#endif
